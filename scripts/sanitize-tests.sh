#!/usr/bin/env bash
# Builds the tests labelled "sanitize" with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them (which tests, and why those: tests/CMakeLists.txt). Arguments go to
# ctest, e.g. scripts/sanitize-tests.sh -R NotesTest to run one of them again.
#   ROZBUDZIK_JOBS  how many compilers the build runs at once (default: one per processor)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
rz_install_deps

# Configured once, as rz_build does build/. Debug, so that the assertions of Qt's containers and of
# the program hold as well; -Og -g1 (line tables only) rather than the default -O0 -g or -O2 -g:
# the test programs, heavy with GoogleTest's templates, compile in half the time of -O2 -g (with
# the sanitizers, that is most of this step), and the reports still name file and line.
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DROZBUDZIK_SANITIZE=ON -DROZBUDZIK_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" >/dev/null
fi
ninja -C build-asan -j"$(rz_jobs)" sanitize-tests
# The sanitizers' options and suppressions come with each test's environment (tests/CMakeLists.txt).
ctest --test-dir build-asan -L sanitize --output-on-failure -j2 --timeout 300 "$@"
