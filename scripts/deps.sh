# Installs the Debian packages given as arguments that are not installed yet.
# Sourced by the other scripts; uses apt-get as root, sudo otherwise.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ "${#missing[@]}" -eq 0 ] && return 0

  # env carries DEBIAN_FRONTEND through sudo, which would drop it.
  local as_root=(env DEBIAN_FRONTEND=noninteractive)
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root, then run this again:" >&2
      echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
      return 1
    fi
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What every build needs: the compiler, and the detection layer's decoder
# (zxing-cpp), the PNG, JPEG and WebP readers (libspng, libjpeg-turbo,
# libwebp), the text renderer (FreeType, fontconfig, HarfBuzz to shape text
# as browsers do) and the decoders phones use beside zxing-cpp (OpenCV's
# wechat_qrcode, zbar).
BUILD_PACKAGES=(cmake g++ make pkg-config libzxing-dev libspng-dev libturbojpeg0-dev libjpeg62-turbo-dev libwebp-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libopencv-contrib-dev libzbar-dev)
# The window, its icon's SVG reader and its text font.
APP_PACKAGES=(qt6-base-dev libgl-dev libqt6svg6 fonts-wqy-microhei qt6-tools-dev qt6-l10n-tools)
# The test suite, with libqrencode as an independent encoder (and its command,
# which the end-to-end runs make pictures with), ccache (the core's compiles
# shared between the test trees); three CJK fonts,
# Pillow, zbarimg, OpenCV's Python WeChat decoder and node (for zxing-wasm)
# to check the rendered verdict, with headless Chromium and xterm (under
# Xvfb) as the real destinations it is checked against;
# help2man, which the suite's tree writes tessarin-cli's manual page with
# when it is configured (the installed tree and the package take it from there).
TEST_PACKAGES=(libgtest-dev libqrencode-dev qrencode ccache qt6-image-formats-plugins fonts-wqy-microhei
  fonts-wqy-zenhei fonts-noto-cjk fonts-arphic-uming fonts-dejavu-core python3-pil python3-opencv zbar-tools
  nodejs help2man chromium xterm xvfb x11-utils imagemagick)
# Installing and packaging checks: the manual page, the desktop entry and
# metadata validators, the Debian package's tools.
PACKAGING_PACKAGES=(help2man desktop-file-utils appstream lintian dpkg-dev man-db file)
# The cross-builds and the emulators that run them.
CROSS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 g++-aarch64-linux-gnu qemu-user googletest)
# The benchmarks: Google Benchmark, whole-program timings and peak memory,
# the pictures they time, and the decoders they are set beside.
BENCH_PACKAGES=(libbenchmark-dev hyperfine time qrencode imagemagick zxing-cpp-tools zbar-tools)
# The fuzz targets and the sanitizer build's clang runtime.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
