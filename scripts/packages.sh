# The Debian 12 packages the project needs to build, run and test; installs what is missing.
# Sourced by scripts/demo and scripts/test.
KX_PACKAGES=(
  g++ cmake ninja-build pkg-config
  zlib1g-dev libpng-dev libsdl2-dev libchafa-dev libcli11-dev nlohmann-json3-dev
  libgtest-dev libbenchmark-dev
  console-data
  xvfb xauth xdotool imagemagick tmux procps
)

kx_install_missing() {
  local missing=()
  for package in "${KX_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}
