#!/usr/bin/env bash
# Idle cost of the program under Xvfb with a tray host (trayer), so that the window can also stay
# hidden in the tray: build/bin/idle-cost with the modes shown, hidden and bare, in turns.
# Usage: tools/bench/idle-cost.sh [ROUNDS (default 3)] [SECONDS (default 60)]
# Offscreen instead (no tray, so no hidden mode):
#   QT_QPA_PLATFORM=offscreen build/bin/idle-cost build/bin/content-server build/bin/rozbudzik build/bin/bare-webview
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v trayer >/dev/null || { echo "idle-cost.sh needs a tray host: apt-get install trayer" >&2; exit 2; }
rounds=${1:-3}
seconds=${2:-60}
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
trayer --edge top --align right --widthtype pixel --width 100 --height 24 >/dev/null 2>&1 &
pids+=($!)
sleep 1
unset QT_QPA_PLATFORM
build/bin/idle-cost build/bin/content-server build/bin/rozbudzik build/bin/bare-webview "$rounds" "$seconds" \
  shown,hidden,bare
