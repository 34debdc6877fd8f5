/*
 * Loads the shared module that holds the extra decoders, once per process. It finds the folder of
 * the binary containing this code, tries two candidate paths in turn, and accepts a path only when
 * both entry points resolve. A failure is remembered and rethrown to every later caller.
 */
#include "scan/DecoderModule.h"

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/Errors.h"

namespace scan {
namespace {

// The folder of the file this function was loaded from.
std::string OwnFolder() {
  Dl_info info{};
  // dladdr on a function of this code names the file it was loaded from; with no answer, the
  // current folder is used.
  if (::dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) {
    return ".";
  }
  const std::string file = info.dli_fname;
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? "." : file.substr(0, slash);
}

TDecoderModule Load() {
  const std::string folder = OwnFolder();
  const std::vector<std::string> places = {
      folder + "/" + TESSARIN_DECODERS_MODULE,
      folder + "/../" + TESSARIN_DECODERS_DIR + "/" + TESSARIN_DECODERS_MODULE,
  };
  std::string why;
  for (const std::string& place : places) {
    // RTLD_NOW resolves every symbol at load, so a module with unresolved dependencies fails here
    // rather than at its first call.
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* error = ::dlerror();
      why = error != nullptr ? error : place;
      continue;
    }
    TDecoderModule loaded{reinterpret_cast<TModuleReads>(::dlsym(module, "tessarin_wechat_reads")),
                          reinterpret_cast<TModuleReads>(::dlsym(module, "tessarin_zbar_reads"))};
    if (loaded.wechat_reads != nullptr && loaded.zbar_reads != nullptr) return loaded;
    why = place + " lacks the decoders' entry points";
  }
  throw rtl::Exception("the decoders' module cannot be loaded (" + why + ")");
}

}  // namespace

const TDecoderModule& DecoderModule() {
  // Kept for the process's life: the module is never unloaded.
  static std::once_flag once;
  static TDecoderModule module;
  // The message is kept because call_once never runs the loader again, so each later call rethrows
  // the same failure instead of retrying.
  static std::string failure;
  std::call_once(once, [] {
    try {
      module = Load();
    } catch (const rtl::Exception& error) {
      failure = std::string(error.Message());
    }
  });
  if (!failure.empty()) throw rtl::Exception(failure);
  return module;
}

}  // namespace scan
