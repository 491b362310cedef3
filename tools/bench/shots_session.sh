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

# Waits up to 10 s for a shown window whose title begins with TITLE_START; sets DIALOG, or returns 1.
find_dialog() { # TITLE_START
  for _ in $(seq 100); do
    DIALOG=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1)
    [ -n "$DIALOG" ] && return 0
    sleep 0.1
  done
  return 1
}
