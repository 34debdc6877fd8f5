/*
 * Decides, before any heavy library is loaded, whether a conversion needs the shared module, and
 * hands the whole run to it. LookAtInput peeks at up to twelve bytes of the input. A named file,
 * or standard input that is a regular file, is read by position and left where it stood. A pipe's
 * bytes are consumed and flagged as taken. NeedsModuleReader matches the first two bytes against
 * the PNG, JPEG and RIFF signatures. RunInModule loads the module found beside the running program
 * and calls its entry with the taken bytes, so the module can put them back in front of standard
 * input.
 */
#include "cli/FullModule.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace cli {
namespace {

constexpr std::size_t kHeadBytes = 12;

// Reads up to kHeadBytes from `fd` at `offset`, or from where it stands
// when `offset` is negative.
std::vector<std::uint8_t> ReadHead(int fd, off_t offset) {
  std::vector<std::uint8_t> head(kHeadBytes);
  std::size_t got = 0;
  while (got < head.size()) {
    // A negative offset reads with read, consuming bytes from a pipe. Otherwise pread reads at
    // offset + got and leaves the file position alone, so whoever reads a regular standard input
    // later still starts where it stood.
    const ssize_t read_now = offset < 0 ? ::read(fd, head.data() + got, head.size() - got)
                                        : ::pread(fd, head.data() + got, head.size() - got,
                                                  offset + static_cast<off_t>(got));
    // EINTR retries. End of input or any other error stops with what was got, so a three-byte file
    // yields a three-byte head.
    if (read_now < 0 && errno == EINTR) continue;
    if (read_now <= 0) break;
    got += static_cast<std::size_t>(read_now);
  }
  head.resize(got);
  return head;
}

// The module, installed (and built) at this path from the program's folder.
std::filesystem::path ModulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // An unreadable link gives an empty path, and RunInModule then skips dlopen and reports failure.
  if (error) return {};
  return program.parent_path() / TESSARIN_CLI_MODULE_FROM_PROGRAM;
}

}  // namespace

TInputHead LookAtInput(const std::string& input_file) {
  TInputHead head;
  if (input_file != "-") {
    // O_NONBLOCK keeps opening a FIFO named as input from waiting for a writer; the fstat check
    // then leaves bytes empty for anything that is not a regular file.
    const int fd = ::open(input_file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return head;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) head.bytes = ReadHead(fd, 0);
    ::close(fd);
    return head;
  }
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) != 0) return head;
  if (S_ISREG(status.st_mode)) {
    // The current offset is where the run's own reader will begin, so the head is read from there
    // with pread.
    const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (at >= 0) head.bytes = ReadHead(STDIN_FILENO, at);
    return head;
  }
  // A pipe or terminal cannot be re-read, so the bytes are consumed and marked taken for the
  // caller to give back.
  head.bytes = ReadHead(STDIN_FILENO, -1);
  head.taken = true;
  return head;
}

bool NeedsModuleReader(std::span<const std::uint8_t> head) {
  // Fewer than two bytes, including the empty head of an unreadable input, keeps the run out of
  // the module; the conversion that opens the input then says why.
  if (head.size() < 2) return false;
  return (head[0] == 0x89 && head[1] == 'P') ||   // PNG
         (head[0] == 0xFF && head[1] == 0xD8) ||  // JPEG
         (head[0] == 'R' && head[1] == 'I');      // WebP's RIFF
}

int RunInModule(int argc, char** argv, std::span<const std::uint8_t> taken) {
  const std::filesystem::path path = ModulePath();
  void* module = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  using Entry = int (*)(int, char**, const std::uint8_t*, std::size_t);
  Entry entry = module == nullptr
                    ? nullptr
                    : reinterpret_cast<Entry>(::dlsym(module, "tessarin_cli_module_main"));
  if (entry == nullptr) {
    // dlerror describes the last dlopen or dlsym failure. When the path was empty neither ran and
    // it may be null, so the path is printed instead.
    const char* reason = ::dlerror();
    std::fprintf(stderr, "tessarin-cli: cannot load the detection layer and picture readers (%s)\n",
                 reason != nullptr ? reason : path.c_str());
    return 1;
  }
  return entry(argc, argv, taken.data(), taken.size());
}

}  // namespace cli
