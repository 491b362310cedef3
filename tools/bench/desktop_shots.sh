#!/usr/bin/env bash
# Screenshots of the desktop's first meetings with the program under Xvfb and openbox, taken from
# the real program against the demo content server in a temporary home (the real one is not
# touched), driven with xdotool: a tap on the window's background, the damaged-notes box at the
# start without a tray, the focus in the configuration and after Escape in the note editor, and
# the pictures at the top of the configuration and of the connecting page.
#   tools/bench/desktop_shots.sh [OUT_DIR [PREFIX [BIN_DIR]]]   (default /tmp/shots-desktop, shot, build/bin)
set -u
cd "$(dirname "$0")/../.."
out=${1:-/tmp/shots-desktop}
prefix=${2:-shot}
bin=${3:-build/bin}
mkdir -p "$out"
source tools/bench/shots_session.sh
write_settings
notes=$work/data/rozbudzik/calendar.dat
# Three notes in the days to come.
write_notes <<'NOTES'
1|Józefem|
3|Małgosi|
4|Zapłacić za gaz|
NOTES
start_server
server_mode() {
  python3 -c "import urllib.request, sys; urllib.request.urlopen('http://$root0' + '__control?root=0&mode=' + sys.argv[1]).read()" "$1"
}
start_openbox() {
  openbox --sm-disable >/dev/null 2>&1 &
  openbox=$!
  pids+=($openbox)
  sleep 1
}
run_program() {
  unshare --kill-child --pid --fork --mount-proc "$bin/rozbudzik" >>"$work/program.out" 2>&1 &
  program=$!
  pids+=($program)
}
wait_window() { wait_corner 1; }
click() { xdotool mousemove $((WX + $1)) $((WY + $2)) click 1; }
click_page() { click $((121 + $1)) $((180 + $2)); }
config_row() { click 59 $((130 + 54 + 24 * $1 + 12)); }
shot() { # NAME [whole]
  sleep 0.6
  if [ "${2:-}" = whole ]; then
    import -window root +repage "$out/$prefix-$1.png"
  else
    import -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$out/$prefix-$1.png"
  fi
  echo "$out/$prefix-$1.png"
}
stop_program() {
  # unshare does not pass the signal on; its child ends the namespace.
  kill $(pgrep -P "$program") 2>/dev/null
  wait "$program" 2>/dev/null
}

start_display 1024x768
start_openbox

# A tap on the window's background, then the pointer moves on without a button.
run_program
wait_window
xdotool mousemove $((WX + 200)) $((WY + 40)) mousedown 1 mouseup 1
sleep 0.3
for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- -30 -30; sleep 0.05; done
sleep 0.5
shot tap whole
xdotool click 1
stop_program

# The configuration: the pictures at its top, the page list clicked (it has the focus).
run_program
wait_window
# Before that, Tab round the window from the page (mail, www, config, help, close, Humor, Info)
# into the page again.
xdotool windowactivate "$WID"
sleep 0.5
for _ in $(seq 8); do xdotool key Tab; sleep 0.2; done
shot view-focus
click 71 448 # btConfig
config_row 1
shot config-focus
# The notes page: the second note selected, "Edytuj" from the keyboard, Escape in the editor.
config_row 2
click_page $((10 + 100)) $((15 + 1 * 15 + 7))
click_page 98 201 # Edytuj
sleep 0.8
xdotool key Escape
shot editor-escape
click 474 412 # btCfgCancel
# The connecting page's picture while a page is requested from a server that does not answer.
server_mode hang
click 455 113 # btInfo
sleep 1
shot connecting
server_mode ok
stop_program

# A damaged notes file and no tray: the box of the start, and the window once the page is there.
printf 'x%.0s' $(seq 276) >"$notes"
run_program
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Błąd' >/dev/null 2>&1 && break; sleep 0.1; done
# The page is delivered meanwhile.
for _ in $(seq 50); do grep -q 'p=humour' "$work/requests.log" && break; sleep 0.1; done
sleep 2
shot damaged-box whole
xdotool key Return
sleep 1
shot damaged-box-answered whole
stop_program

# The same without a window manager, where nothing keeps the box above the window.
kill "$openbox" 2>/dev/null
sleep 0.5
printf 'x%.0s' $(seq 276) >"$notes"
run_program
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Błąd' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 3
shot damaged-box-nowm whole
stop_program
