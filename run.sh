#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program against the bundled demo content server
# (three roots on free loopback ports; under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
rz_install_deps
# What the demo runs: the program with its window module and scheduler, and the content server.
rz_build rozbudzik rozbudzik_ui startplan content-server
exec scripts/demo.sh "$@"
