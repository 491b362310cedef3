# Sourced by the screenshot scripts (run from the repository's root): a temporary home with the
# program's settings, the demo content server, virtual displays, and their end at exit. The real
# home is not touched.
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
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu

# Settings: version 30, not the first day of use, the window shows itself once the page is ready,
# news source 1; the skin named SKIN_NAME (empty: the built-in skin).
write_settings() { # [SKIN_NAME]
  python3 - "$work/config/Kalmora/QX/Config" "${1:-}" <<'PY'
import struct, sys
record = bytearray(157)
record[0] = 30
record[1:9] = struct.pack('<d', 45000.0)
news = 'rano24.pl - Wiadomości'.encode('cp1250')
record[37] = len(news)
record[38:38 + len(news)] = news
record[98:102] = struct.pack('<i', 1)
name = sys.argv[2].encode('cp1250')
record[102] = len(name)
record[103:103 + len(name)] = name
record[153] = 1
open(sys.argv[1], 'wb').write(record)
PY
}

# The notes file with the notes read from standard input, one a line: TYPE|TITLE|DESCRIPTION; the
# Nth note falls 3 + 9 * N days from today.
write_notes() {
  python3 -c '
import datetime, struct, sys
data = bytearray()
today = datetime.date.today()
lines = [line.rstrip("\n").split("|") for line in sys.stdin if line.strip()]
for number, (kind, title, description) in enumerate(lines):
    day = today + datetime.timedelta(days=3 + 9 * number)
    record = bytearray(276)
    record[0] = int(kind)
    t = title.encode("cp1250")
    record[1] = len(t)
    record[2:2 + len(t)] = t
    d = description.encode("cp1250")
    record[62] = len(d)
    record[63:63 + len(d)] = d
    record[263] = day.month
    record[264] = day.day
    record[268:272] = struct.pack("<i", day.year)
    record[272:276] = b"\x03\x7c\x49\x45"
    data += record
open(sys.argv[1], "wb").write(data)
' "$work/data/rozbudzik/calendar.dat"
}

# The demo server with three roots, its request log in $work/requests.log; sets ROZBUDZIK_SERVERS
# and root0 (the first root).
start_server() {
  build/bin/content-server --exit-with-parent --log "$work/requests.log" --root 0 --root 0 --root 0 \
    >"$work/server.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do grep -qx ready "$work/server.out" && break; sleep 0.1; done
  export ROZBUDZIK_SERVERS=$(awk '$1 == "root" { printf "%s%s", sep, $3; sep = "," }' "$work/server.out")
  root0=$(awk '$1 == "root" && $2 == 0 { print $3 }' "$work/server.out")
}

# A new Xvfb of WIDTHxHEIGHT pixels; sets DISPLAY and QT_QPA_PLATFORM for the program.
start_display() { # WIDTHxHEIGHT
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")" QT_QPA_PLATFORM=xcb
}

# Waits until the program's main window stands in the bottom-right corner of the screen, 5 pixels
# inside it at the scale SCALE; sets WX, WY, WW, WH (its place and size) and WID (its window).
wait_corner() { # SCALE
  read -r SW SH < <(xdotool getdisplaygeometry)
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --name '^Rozbudzik!$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
      if [ "$((X + WIDTH))" -eq "$((SW - 5 * $1))" ] && [ "$((Y + HEIGHT))" -eq "$((SH - 5 * $1))" ]; then
        WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT WID=$id
        return 0
      fi
    done
    sleep 0.2
  done
  echo "the window did not show itself" >&2
  exit 1
}

# Starts build/bin/rozbudzik (or PROGRAM) at the scale SCALE in a PID namespace of its own, and
# waits until its window stands in the bottom-right corner; sets program (the namespace's first
# process), WX, WY, WW, WH (the window's place and size).
start_program() { # SCALE [PROGRAM]
  QT_SCALE_FACTOR=$1 unshare --kill-child --pid --fork --mount-proc "${2:-build/bin/rozbudzik}" \
    >>"$work/program.out" 2>&1 &
  program=$!
  pids+=($program)
  wait_corner "$1"
}

# Clicks at a place of the main window given in unscaled pixels at the scale S.
S=1
click() { xdotool mousemove $((WX + S * $1)) $((WY + S * $2)) click 1; }

# Waits up to 10 s for a shown window whose title begins with TITLE_START; sets DIALOG, or returns 1.
find_dialog() { # TITLE_START
  for _ in $(seq 100); do
    DIALOG=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1)
    [ -n "$DIALOG" ] && return 0
    sleep 0.1
  done
  return 1
}
