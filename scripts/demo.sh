#!/usr/bin/env bash
# Runs Rozbudzik! on its default content, the pages it serves itself (jokes from fortunes-pl), with
# the news from a feed that the demo content server serves on a free port of 127.0.0.1, named in the
# profile's list of news sources. With ROZBUDZIK_DEMO_ROOTS the program asks the demo server's roots
# instead, handed to it through ROZBUDZIK_SERVERS. Arguments go to the program. Without a display it
# runs under an Xvfb of its own.
#
# The demo keeps to a profile of its own: HOME and the XDG folders of the program point into it,
# so its settings, autostart entry, skin file type, notes, skins and caches stay there, and the
# desktop's own folders are left alone. The profile is kept between runs; delete it to start afresh.
# Whichever way the demo ends (the program closed, Ctrl-C, SIGTERM or SIGHUP of this script), the
# program, the server and the Xvfb end with it and the temporary files go.
#
#   ROZBUDZIK_DEMO_PROFILE  the profile folder (default build/demo-profile)
#   ROZBUDZIK_DEMO_BIN      folder of the built programs (default build/bin)
#   ROZBUDZIK_DEMO_ROOTS    the program asks the demo server's roots with these settings instead of
#                           its own content; e.g. "0 0 0", or "0:down 0:nomarker 0" shows the
#                           fail-over to the third server (see content-server --help)
#   ROZBUDZIK_DEMO_LOG      file for the server's request log (default: a temporary file, removed)
set -euo pipefail
cd "$(dirname "$0")/.."

bin=${ROZBUDZIK_DEMO_BIN:-build/bin}
server=$bin/content-server
program=$bin/rozbudzik
for binary in "$server" "$program"; do
  if [ ! -x "$binary" ]; then
    echo "demo: $binary is missing; build first (cmake -S . -B build -G Ninja && cmake --build build)" >&2
    exit 1
  fi
done

profile=${ROZBUDZIK_DEMO_PROFILE:-build/demo-profile}
mkdir -p "$profile"/{home,config,data,cache,state}
profile=$(cd "$profile" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/rozbudzik-demo.XXXXXX")
server_pid=""
xvfb_pid=""
program_pid=""
isolation=()

# True while the process runs (a child that ended but was not waited for yet does not count).
running() {
  [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}
# Ends a process, and with "group" also what is left of the process group it leads: SIGTERM (to
# the program itself when it runs in a PID namespace under unshare), and SIGKILL for what is still
# there after five seconds.
stop() {
  local pid=$1 group=${2:-}
  local target=$pid
  if [ -n "$group" ] && [ ${#isolation[@]} -gt 0 ]; then
    target=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null || true)
    target=${target%% *}
    target=${target:-$pid}
  fi
  kill -TERM "$target" 2>/dev/null || true
  for _ in $(seq 1 50); do
    running "$pid" || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -n "$group" ]; then
    kill -TERM -- "-$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 -- "-$pid" 2>/dev/null || return 0
      sleep 0.1
    done
    kill -KILL -- "-$pid" 2>/dev/null || true
  fi
}
cleanup() {
  trap - EXIT INT TERM HUP
  if [ -n "$program_pid" ]; then
    stop "$program_pid" group
  fi
  if [ -n "$xvfb_pid" ]; then
    stop "$xvfb_pid"
  fi
  if [ -n "$server_pid" ]; then
    stop "$server_pid"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

read -r -a root_specs <<<"${ROZBUDZIK_DEMO_ROOTS:-0}"
server_args=(--exit-with-parent --log "${ROZBUDZIK_DEMO_LOG:-$work/requests.log}")
for rootSpec in "${root_specs[@]}"; do
  server_args+=(--root "$rootSpec")
done
"$server" "${server_args[@]}" >"$work/server.out" 2>"$work/server.err" </dev/null &
server_pid=$!

# The server prints "root N ADDRESS MODE" per root, then "ready".
for _ in $(seq 1 100); do
  grep -qx ready "$work/server.out" 2>/dev/null && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "demo: the content server did not start:" >&2
    cat "$work/server.err" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -qx ready "$work/server.out"; then
  echo "demo: the content server did not become ready" >&2
  exit 1
fi
if [ -n "${ROZBUDZIK_DEMO_ROOTS:-}" ]; then
  ROZBUDZIK_SERVERS=$(awk '$1 == "root" { printf "%s%s", sep, $3; sep = "," }' "$work/server.out")
  export ROZBUDZIK_SERVERS
  echo "demo: content servers $ROZBUDZIK_SERVERS" >&2
else
  unset ROZBUDZIK_SERVERS
  # The demo's feed is source 1 of the profile's news list; the list is kept between runs (sources
  # added in the program stay), and only the feed's address follows the server's new port.
  feed="http://$(awk '$1 == "root" { print $3; exit }' "$work/server.out")rss/wiadomosci.xml"
  list=$profile/config/rozbudzik/news.opml
  mkdir -p "$(dirname "$list")"
  if [ -f "$list" ]; then
    sed -i -E "s#http://127\.0\.0\.1:[0-9]+/rss/wiadomosci\.xml#$feed#" "$list"
  else
    cat >"$list" <<OPML
<?xml version="1.0" encoding="UTF-8"?>
<opml version="2.0">
  <head><title>Źródła wiadomości (demo)</title></head>
  <body>
    <outline text="Wiadomości serwera demonstracyjnego" type="rss" xmlUrl="$feed" number="1"/>
  </body>
</opml>
OPML
  fi
  echo "demo: the program serves its own content; news from the demo's feed $feed" >&2
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
    echo "demo: no display, and no Xvfb or xauth to make one (Debian packages xvfb and xauth)" >&2
    exit 1
  fi
  # An X server with a free display number and a cookie of its own; the server reads every cookie
  # of its authority file whatever display the entry names, the clients look theirs up by number.
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  export XAUTHORITY=$work/Xauthority
  xauth -q -f "$XAUTHORITY" add :0 . "$cookie" 2>/dev/null
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "demo: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=:$(tr -d '\n' <"$work/display")
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
  echo "demo: no display found, running under Xvfb on $DISPLAY" >&2
  export QT_QPA_PLATFORM=xcb
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
fi
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

# X clients find the display's cookie in ~/.Xauthority when nothing else is named: keep the desktop's.
if [ -n "${DISPLAY:-}" ] && [ -z "${XAUTHORITY:-}" ] && [ -n "${HOME:-}" ] && [ -f "$HOME/.Xauthority" ]; then
  export XAUTHORITY=$HOME/.Xauthority
fi
export HOME=$profile/home
export XDG_CONFIG_HOME=$profile/config
export XDG_DATA_HOME=$profile/data
export XDG_CACHE_HOME=$profile/cache
export XDG_STATE_HOME=$profile/state
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime
fi
echo "demo: profile $profile (settings, autostart entry, skin file type, notes, skins, caches;" \
  "kept between runs, delete it to start afresh)" >&2

# The program's exit tasks end every startplan of this user and, with a start time set, start one:
# in a PID namespace of its own they meet only the demo's processes, and nothing the demo starts
# outlives it. Unprivileged users get one together with a user namespace.
isolation=()
if unshare --pid --fork --mount-proc true 2>/dev/null; then
  isolation=(unshare --pid --fork --mount-proc --kill-child)
elif unshare --user --map-current-user --pid --fork --mount-proc true 2>/dev/null; then
  isolation=(unshare --user --map-current-user --pid --fork --mount-proc --kill-child)
else
  echo "demo: no PID namespace here: the program's exit ends this user's other startplan processes" >&2
fi

# In a process group of its own, in the background: a signal to this script reaches the traps at
# once, and the cleanup ends the program with every helper process it started.
setsid "${isolation[@]}" "$program" "$@" &
program_pid=$!
status=0
wait "$program_pid" || status=$?
stop "$program_pid" group
program_pid=""
exit "$status"
