#!/usr/bin/env bash
# Runs Rozbudzik! against the demo content server: three roots on free ports of 127.0.0.1, handed to
# the program through ROZBUDZIK_SERVERS. Arguments go to the program. Without a display it runs
# under Xvfb. The server ends with the program.
#
#   ROZBUDZIK_DEMO_ROOTS   root settings of the server (default "0 0 0"); e.g. "0:down 0:nomarker 0"
#                          shows the fail-over to the third server (see content-server --help)
#   ROZBUDZIK_DEMO_LOG     file for the server's request log (default: a temporary file, removed)
set -euo pipefail
cd "$(dirname "$0")/.."

server=build/bin/content-server
program=build/bin/rozbudzik
for binary in "$server" "$program"; do
  if [ ! -x "$binary" ]; then
    echo "demo: $binary is missing; build first (cmake -S . -B build -G Ninja && cmake --build build)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
server_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

read -r -a root_specs <<<"${ROZBUDZIK_DEMO_ROOTS:-0 0 0}"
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
ROZBUDZIK_SERVERS=$(awk '$1 == "root" { printf "%s%s", sep, $3; sep = "," }' "$work/server.out")
export ROZBUDZIK_SERVERS
echo "demo: content servers $ROZBUDZIK_SERVERS" >&2

runner=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "demo: no display and no xvfb-run (Debian package xvfb)" >&2
    exit 1
  fi
  echo "demo: no display found, running under Xvfb (xvfb-run -a)" >&2
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
fi
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

# In the background, so that a signal to this script reaches the traps at once and ends the program.
"${runner[@]}" "$program" "$@" &
program_pid=$!
status=0
wait "$program_pid" || status=$?
program_pid=""
exit "$status"
