#!/usr/bin/env bash
# Screenshots of a start without a tray on a desktop with a window manager (openbox under Xvfb, no
# panel), in a temporary home (the real one is not touched):
#   tools/bench/start_shots.sh [OUT_DIR [PROGRAM [SUFFIX]]]   (default /tmp/shots-start, build/bin/rozbudzik)
# Writes, each name ending in SUFFIX:
#   show-servers-down.png   the whole screen 8 s after the start on three roots that all fail (down,
#                           a page without the marker, down);
#   show-panel.png          the window with its connection-error panel (brought up by the window
#                           manager's activation where it did not show itself);
#   show-problems.png       the connection-problems dialog opened from the panel;
#   show-picker.png         the news-source picker where the list cannot be fetched (its root went
#                           down after the first page).
set -u
cd "$(dirname "$0")/../.."
out=${1:-/tmp/shots-start}
program_file=${2:-build/bin/rozbudzik}
suffix=${3:-}
mkdir -p "$out"
source tools/bench/shots_session.sh
write_settings

# The demo server with the given roots; sets ROZBUDZIK_SERVERS and roots[] (their addresses).
start_roots() { # ROOT...
  local args=() root_spec
  for root_spec in "$@"; do args+=(--root "$root_spec"); done
  : >"$work/server.out"
  build/bin/content-server --exit-with-parent --log "$work/requests.log" "${args[@]}" >"$work/server.out" 2>&1 &
  server=$!
  pids+=($server)
  for _ in $(seq 50); do grep -qx ready "$work/server.out" && break; sleep 0.1; done
  export ROZBUDZIK_SERVERS=$(awk '$1 == "root" { printf "%s%s", sep, $3; sep = "," }' "$work/server.out")
  mapfile -t roots < <(awk '$1 == "root" { print $3 }' "$work/server.out")
}
server_mode() { # ASKED_ROOT_INDEX ROOT_INDEX MODE
  python3 -c "import urllib.request, sys; urllib.request.urlopen('http://' + sys.argv[1] + '__control?root=' + sys.argv[2] + '&mode=' + sys.argv[3]).read()" "${roots[$1]}" "$2" "$3"
}
start_program() {
  unshare --kill-child --pid --fork --mount-proc "$program_file" >>"$work/program.out" 2>&1 &
  program=$!
  pids+=($program)
}
stop_program() {
  cp "$work/program.out" "$out/program$suffix.out" 2>/dev/null
  kill $(pgrep -P "$program") 2>/dev/null
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null
}
# The program's main window, shown or not; sets WID.
find_window() {
  for _ in $(seq 100); do
    WID=$(xdotool search --name '^Rozbudzik!$' 2>/dev/null | head -1)
    [ -n "$WID" ] && return 0
    sleep 0.1
  done
  echo "no window" >&2
  exit 1
}
# Waits until the main window is on the screen; sets WX, WY, WW, WH.
wait_shown() {
  for _ in $(seq 150); do
    for id in $(xdotool search --onlyvisible --name '^Rozbudzik!$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
      if [ "$WIDTH" -gt 100 ]; then
        WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}
click() { xdotool mousemove $((WX + $1)) $((WY + $2)) click 1; }
shot_window() {
  sleep 0.7
  import -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$out/$1$suffix.png"
  echo "$out/$1$suffix.png"
}

start_display 1024x768
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Every root fails.
start_roots 0:down 0:nomarker 0:down
start_program
find_window
sleep 8
import -window root "$out/show-servers-down$suffix.png"
echo "$out/show-servers-down$suffix.png"
if ! wait_shown; then
  # It stayed iconic: brought up the way a taskbar would.
  for id in $(xdotool search --name '^Rozbudzik!$' 2>/dev/null); do
    xdotool windowactivate "$id" 2>/dev/null || xdotool windowmap "$id" 2>/dev/null
  done
  wait_shown || { echo "the window did not show" >&2; exit 1; }
fi
shot_window show-panel
# "Więcej informacji" stands 12 px into the panel, which grows upwards from 301 px into the content
# area at (11, 130) with the length of its text: tried from the bottom up.
for y in $(seq 402 -6 300); do
  click 374 "$y"
  find_dialog "Problemy z" && break
done
sleep 1
shot_window show-problems
stop_program
kill "$server" 2>/dev/null

# The first page comes; then the root goes down and the picker cannot have the list.
start_roots 0 0 0
start_program
wait_shown || { echo "the window did not show" >&2; exit 1; }
sleep 1
server_mode 1 0 down
click 71 448 # btConfig
click 59 $((130 + 54 + 24 + 12)) # the content page
click $((121 + 53)) $((180 + 64)) # Wybierz
find_dialog "Wiadomości RSS" || { echo "no picker" >&2; exit 1; }
for _ in $(seq 100); do xdotool getwindowname "$DIALOG" | grep -q 'Tryb' && break; sleep 0.1; done
sleep 2
shot_window show-picker
stop_program
