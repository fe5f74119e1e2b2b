# The Debian 12 packages the project needs; installs what is missing.
# Sourced by scripts/demo (building and running), scripts/test (also the tests), scripts/web
# and scripts/fuzz.
# With KX_PACKAGES_DRY_RUN=1 nothing is installed and nothing else is done: the missing
# packages are listed on a line starting "Would install:" (or "Nothing to install"), and the
# script ends there with exit code 0.

# What building and running both programs needs, with dpkg-dev for the Debian packages
# (packaging/build-debs needs debhelper too).
KX_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  zlib1g-dev libpng-dev libpulse-dev libsdl2-dev libx11-dev libchafa-dev libcli11-dev nlohmann-json3-dev
  libavformat-dev libavcodec-dev libavutil-dev
  console-data help2man file dpkg-dev
)

# What the Python package needs: Debian's Python 3 with pybind11, and for its wheel
# python3-build with the setuptools backend and python3-venv to install it into.
KX_PYTHON_PACKAGES=(python3-dev pybind11-dev python3-pybind11 python3-build python3-setuptools
  python3-wheel python3-venv)

# What the fuzzers need: clang with libFuzzer and its sanitizer run-times.
KX_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# What the tests and benchmarks need besides: the speaker's tests play to a sound server of
# their own (pulseaudio, with pactl to ask it what it plays).
KX_TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev libswscale-dev libncurses-dev
  xvfb xauth xdotool imagemagick tmux procps git pulseaudio pulseaudio-utils
  "${KX_FUZZ_PACKAGES[@]}" "${KX_PYTHON_PACKAGES[@]}"
  python3-pytest python3-rich python3-numpy python3-pil
)

# What packaging/build-debs needs besides the build's packages: Debian's packaging helpers.
KX_PACKAGING_PACKAGES=(debhelper dh-python)

# What bench/sound.sh needs: a sound server of its own and its recorder (the tests' too).
# Neither building nor running the programs needs them.
KX_BENCH_PACKAGES=(pulseaudio pulseaudio-utils)

# What building the web page needs besides (scripts/web), and what its tests under Node and
# in Chromium add: Chromium's setuid sandbox helper too, for a user on a machine without
# unprivileged user namespaces. npm comes with some Node.js builds; Debian's is a package of
# its own.
KX_WEB_PACKAGES=(emscripten nodejs)
KX_WEB_TEST_PACKAGES=(chromium chromium-sandbox googletest)
command -v npm >/dev/null || KX_WEB_TEST_PACKAGES+=(npm)

kx_missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      echo "$package"
  done
}

# apt-get's own summary (how much it downloads and needs on disk), then a line now and then
# while it downloads and sets up, so that a long install is seen to move.
kx_apt_progress() {
  awk '
    /^[0-9]+ upgraded, [0-9]+ newly installed/ { total = $3 + $1; print "  " $0; fflush(); next }
    /^(Need to get|After this operation)/ { print "  " $0; fflush(); next }
    /^Get:[0-9]+ / { got++; if (total && (got % 25 == 0 || got == total)) {
                       printf "  downloaded %d of %d packages\n", got, total; fflush() } next }
    /^Setting up / { set++; if (total && (set % 25 == 0 || set == total)) {
                       printf "  set up %d of %d packages\n", set, total; fflush() } next }
  '
}

# Installs those of the named packages that are missing.
kx_install_missing() {
  local missing
  mapfile -t missing < <(kx_missing_packages "$@")
  if [ "${KX_PACKAGES_DRY_RUN:-0}" = 1 ]; then
    if [ ${#missing[@]} -eq 0 ]; then
      echo "Nothing to install: all $# packages are there"
    else
      echo "Would install: ${missing[*]}"
    fi
    exit 0
  fi
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dpkg::Use-Pty=0)
  echo "Installing ${#missing[@]} Debian packages and what they need: ${missing[*]}"
  echo "  reading the package lists"
  "${apt[@]}" update >/dev/null
  "${apt[@]}" install -y "${missing[@]}" | kx_apt_progress
}
