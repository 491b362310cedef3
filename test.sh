#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests run offscreen).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
rz_install_deps
rz_build
ctest --test-dir build --output-on-failure -j2 --timeout 300
