# Sourced by run.sh and test.sh: installs the Debian packages the project needs, only those missing.
ROZBUDZIK_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin libgl-dev qt6-wayland qt6-translations-l10n
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libical-dev
  xvfb xauth xdotool fonts-dejavu-core fonts-dejavu-extra
  # The accessibility test: a session bus, the AT-SPI bus it starts, and pyatspi to read it.
  dbus-daemon at-spi2-core python3-pyatspi
)
# What building and checking the Debian package needs besides (tools/package/): dpkg-shlibdeps
# (dpkg-dev, file) for the dependencies, debootstrap for a fresh Debian root, lintian.
ROZBUDZIK_PACKAGE_TOOLS=(dpkg-dev file debootstrap lintian)

rz_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

rz_install_deps() {
  rz_install_packages "${ROZBUDZIK_PACKAGES[@]}"
}

rz_install_package_tools() {
  rz_install_packages "${ROZBUDZIK_PACKAGES[@]}" "${ROZBUDZIK_PACKAGE_TOOLS[@]}"
}

rz_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)"
}
