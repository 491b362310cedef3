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
source tools/bench/shots_session.sh

QT_QPA_PLATFORM=offscreen build/bin/shaped-skin "$work/data/rozbudzik/ksztalt.qxskin"
write_settings "$skin"
start_server
start_display 1280x1100
export QT_SCALE_FACTOR=$scale
# In a PID namespace: the program ends every scheduler it can see at its exit.
unshare --pid --fork --mount-proc build/bin/rozbudzik >"$work/program.out" 2>&1 &
pids+=($!)
sleep 10
import -window root "$out"
grep -o 'style=[^&]*' "$work/requests.log" | sort | uniq -c
