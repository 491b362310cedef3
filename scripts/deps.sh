# Sourced by run.sh and test.sh: installs the Debian packages the project needs, only those missing.
ROZBUDZIK_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin libgl-dev qt6-wayland qt6-translations-l10n
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libical-dev libpng-dev zlib1g-dev
  # The humour page's jokes and the horoscope's texts: Debian's Polish fortune files.
  fortunes-pl
  # The content servers' HTTP front.
  libmicrohttpd-dev
  xvfb xauth xdotool fonts-dejavu-core fonts-dejavu-extra
  # The window drag test: a real window manager on the virtual display.
  openbox
  # The accessibility test: a session bus, the AT-SPI bus it starts, and pyatspi to read it.
  dbus-daemon at-spi2-core python3-pyatspi
  # The metainfo file's test: AppStream's validator.
  appstream
  # The TLS tests (news client, news page, web view): openssl makes their self-signed certificates.
  openssl
)
# What building and checking the Debian package needs besides (tools/package/): dpkg-shlibdeps
# (dpkg-dev, file) for the dependencies, debootstrap for a fresh Debian root, lintian.
ROZBUDZIK_PACKAGE_TOOLS=(dpkg-dev file debootstrap lintian)

rz_install_packages() {
  # One question to dpkg for all of them (a question per package took seconds).
  local -A installed=()
  local name status
  while read -r name status; do
    [ "$status" = "install ok installed" ] && installed[$name]=1
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null)
  local missing=()
  local p
  for p in "$@"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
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

# How many compilers a build runs at once: ROZBUDZIK_JOBS, or one per processor.
rz_jobs() {
  echo "${ROZBUDZIK_JOBS:-$(nproc)}"
}

# Builds the targets named (all without names) in build/. The folder is configured only when it has
# no build files yet: once configured, the build itself configures again when a CMake file changed,
# and configuring on every call took seconds. Ninja's folder is built by ninja itself, which is done
# sooner with a tree that is up to date than through cmake --build.
rz_build() {
  if [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  if [ -f build/build.ninja ] && command -v ninja >/dev/null; then
    ninja -C build -j"$(rz_jobs)" "$@"
    return
  fi
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build build -j"$(rz_jobs)" "${targets[@]}"
}
