#!/usr/bin/env bash
# Screenshots of the configuration pages and their dialogs with the built-in skin, taken from the
# real program under Xvfb against the demo content server, in a temporary home (the real one is not
# touched). The program is driven with xdotool at the places of the controls.
#   tools/bench/config_shots.sh [OUT_DIR]        (default /tmp/shots-config)
# Writes general.png, content.png, servers.png (two servers typed, the second no address),
# notes.png (a note of each type, the third one selected), skins.png, about.png, editor-add.png,
# editor-edit.png, news-fetching.png, news-list.png, news-manual.png, general-x2.png and
# servers-x2.png (QT_SCALE_FACTOR=2), each cut to the main window.
set -u
cd "$(dirname "$0")/../.."
out=${1:-/tmp/shots-config}
mkdir -p "$out"
source tools/bench/shots_session.sh
write_settings
# One note of each type, in the days to come.
write_notes <<'NOTES'
0|Zebranie wspólnoty mieszkaniowej|Sala na parterze, godz. 18
1|Józefem i Łucją|
2|ślubu rodziców|Kwiaty i tort
3|Małgosi|Prezent: książka o żaglówkach
4|Zapłacić za gaz i prąd|
NOTES

start_server
# The first root's answers: ok, hang (nothing comes), nomarker (a news list without sources).
server_mode() {
  python3 -c "import urllib.request, sys; urllib.request.urlopen('http://$root0' + '__control?root=0&mode=' + sys.argv[1]).read()" "$1"
}

# The configuration page's corner is at (11, 130), its pages at (110, 50) inside it.
click_page() { click $((121 + $1)) $((180 + $2)); }
config_row() { click 59 $((130 + 54 + 24 * $1 + 12)); }
shot() {
  sleep 0.5
  import -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$out/$1.png"
  echo "$out/$1.png"
}
wait_dialog() { # TITLE_START; sets DIALOG
  find_dialog "$1" || { echo "no dialog $1" >&2; exit 1; }
}
wait_closed() { # WINDOW
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
}
# On the page "Serwery": a server over TLS in the first field, no address in the second.
type_servers() {
  click_page 150 42
  xdotool type --delay 20 'https://tresci.example.pl/rozbudzik/'
  click_page 150 68
  xdotool type --delay 20 'serwer:80a'
}
# Inside the dialogs, which stand at (112, 172) in the main window.
click_dialog() { click $((112 + $1)) $((172 + $2)); }

start_display 1024x768
start_program 1
click 71 448 # btConfig
shot general
config_row 1
shot content
config_row 2
type_servers
shot servers
config_row 3
click_page $((10 + 100)) $((15 + 2 * 15 + 7)) # the third note
shot notes
config_row 4
shot skins
config_row 5
shot about

config_row 3
click_page 38 201 # Dodaj
wait_dialog "Dodanie nowej notatki"
shot editor-add
click_dialog 243 209 # Anuluj
wait_closed "$DIALOG"
click_page $((10 + 100)) $((15 + 3 * 15 + 7))
click_page 98 201 # Edytuj
wait_dialog "Edycja notatki"
shot editor-edit
click_dialog 243 209
wait_closed "$DIALOG"

config_row 1
server_mode hang
click_page 53 64 # Wybierz
wait_dialog "Wiadomości RSS"
shot news-fetching
click_dialog 237 210 # Anuluj
wait_closed "$DIALOG"
server_mode ok
click_page 53 64
wait_dialog "Wiadomości RSS"
for _ in $(seq 50); do grep -q 'getnews.php$' "$work/requests.log" && break; sleep 0.1; done
click_dialog 82 $((50 + 16 * 2)) # the third source
shot news-list
click_dialog 237 210
wait_closed "$DIALOG"
server_mode nomarker
click_page 53 64
wait_dialog "Wiadomości RSS"
for _ in $(seq 100); do xdotool getwindowname "$DIALOG" | grep -q 'Tryb' && break; sleep 0.1; done
sleep 1.5 # the full list loads into the view
click_dialog 63 210 # the number field
xdotool windowfocus "$DIALOG" type 12
shot news-manual
click_dialog 237 210
wait_closed "$DIALOG"
server_mode ok
click 474 412 # btCfgCancel
click 495 448 # btClose
wait "$program" 2>/dev/null

start_display 2200x1400
start_program 2
S=2
click 71 448
shot general-x2
config_row 2
type_servers
shot servers-x2
click 495 448
wait "$program" 2>/dev/null
