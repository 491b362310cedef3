#!/usr/bin/env bash
# Builds the Debian package (rozbudzik_VERSION_ARCH.deb) from this tree: a build of its own in
# build-deb/ (or the folder given) with the prefix /usr and Debian's hardening flags, without tests
# and benchmarks; CPack gathers what the install rules install and names the libraries it needs.
#   tools/package/build-package.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/deps.sh
rz_install_package_tools

folder=${1:-build-deb}
# Debian's compiler and linker flags, read by CMake when the folder is first configured.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DROZBUDZIK_BUILD_TESTS=OFF -DROZBUDZIK_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$folder" -j"$(rz_jobs)"
(cd "$folder" && cpack -G DEB >/dev/null)
ls -1 "$folder"/rozbudzik_*.deb
