#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
rz_install_deps
rz_build
exec build/bin/rozbudzik "$@"
