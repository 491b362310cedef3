#!/usr/bin/env bash
# Screenshots of the real main window with a skin and its outline, under Xvfb against the demo
# content server, in a temporary home (the real one is not touched).
#   tools/bench/skin_window_shots.sh OUT.png [SKIN_NAME [SCALE]]
# SKIN_NAME "Kształt" chooses the shaped test skin (magenta corners and a notch), installed in the
# temporary data folder; empty chooses the built-in skin. SCALE sets QT_SCALE_FACTOR.
# Prints the style= values the server received.
set -u
cd "$(dirname "$0")/../.."
out=$1
skin=${2:-}
scale=${3:-1}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill $(pgrep -P "$pid") 2>/dev/null
    kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$work/config/Kalmora/QX" "$work/data/rozbudzik"
QT_QPA_PLATFORM=offscreen build/bin/shaped-skin "$work/data/rozbudzik/ksztalt.qxskin"
# Settings: version 30, not the first day of use, the window shows itself once the page is ready.
python3 - "$work/config/Kalmora/QX/Config" "$skin" <<'PY'
import struct, sys
record = bytearray(157)
record[0] = 30
record[1:9] = struct.pack('<d', 45000.0)
name = sys.argv[2].encode('cp1250')
record[102] = len(name)
record[103:103 + len(name)] = name
record[153] = 1
open(sys.argv[1], 'wb').write(record)
PY

build/bin/content-server --exit-with-parent --log "$work/requests.log" --root 0 --root 0 --root 0 >"$work/server.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -qx ready "$work/server.out" && break; sleep 0.1; done
export ROZBUDZIK_SERVERS=$(awk '$1 == "root" { printf "%s%s", sep, $3; sep = "," }' "$work/server.out")

Xvfb -displayfd 3 -screen 0 1280x1100x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(tr -d '[:space:]' <"$work/display")
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
# In a PID namespace: the program ends every scheduler it can see at its exit.
unshare --pid --fork --mount-proc build/bin/rozbudzik >"$work/program.out" 2>&1 &
pids+=($!)
sleep 10
import -window root "$out"
grep -o 'style=[^&]*' "$work/requests.log" | sort | uniq -c
