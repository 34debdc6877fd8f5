# Language level, warnings and sanitizers for the project's own targets, as
# one interface target they link (Tessarin::BuildOptions): the platform
# layer's library links it publicly, so every target built on it has it; the
# few targets that stand alone link it themselves.
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()
set(CMAKE_CXX_EXTENSIONS OFF)

add_library(tessarin_build_options INTERFACE)
add_library(Tessarin::BuildOptions ALIAS tessarin_build_options)
target_compile_features(tessarin_build_options INTERFACE cxx_std_20)

if(MSVC)
  target_compile_options(tessarin_build_options INTERFACE /W4 /permissive- /utf-8
                         $<$<BOOL:${TESSARIN_WERROR}>:/WX>)
else()
  target_compile_options(tessarin_build_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    $<$<BOOL:${TESSARIN_WERROR}>:-Werror>)
endif()

if(TESSARIN_SANITIZE)
  target_compile_options(tessarin_build_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tessarin_build_options INTERFACE -fsanitize=address,undefined)
endif()

if(TESSARIN_BUILD_FUZZ)
  # Coverage for every library the fuzz targets reach, not just the targets.
  target_compile_options(tessarin_build_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Hardening as Debian's dpkg-buildflags gives it: a stack protector,
# fortified libc calls where the code is optimized (they need it), format
# strings checked, full RELRO and symbols bound at start. Not for Windows,
# nor where sanitizers or coverage instrument the code.
if(NOT MSVC AND NOT WIN32 AND NOT TESSARIN_SANITIZE AND NOT TESSARIN_BUILD_FUZZ)
  target_compile_options(tessarin_build_options INTERFACE
    -fstack-protector-strong -Wformat -Werror=format-security
    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  target_link_options(tessarin_build_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
