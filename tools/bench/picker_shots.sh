#!/usr/bin/env bash
# Screenshots of the news-source picker on the program's own list at scale 1 and 2, each on a new
# Xvfb, in a temporary home (the real one is not touched).
#   tools/bench/picker_shots.sh [OUT_DIR]      (default /tmp/shots-picker)
# Writes picker-x1-list.png, picker-x1-manual.png, picker-x1-cut.png and the same for x2.
set -eu
cd "$(dirname "$0")/../.."
out=${1:-/tmp/shots-picker}
mkdir -p "$out"
work=$(mktemp -d)
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
for scale in 1 2; do
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  while [ ! -s "$work/display" ]; do sleep 0.1; done
  DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
    build/bin/picker-shots "$out/picker-x$scale" || status=$?
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  rm -f "$work/display"
done
rm -rf "$work"
exit "${status:-0}"
