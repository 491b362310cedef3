#!/usr/bin/env bash
# Start to ready page on two CPUs: rozbudzik on its own local content (no server named, the jokes
# from fortunes-pl as on a user's machine) beside a bare QWebEngineView showing the same page from
# the demo content server, which runs on other CPUs, in alternating runs (A B B A A B ...). Each run is
# build/bin/until-ready in a process group of its own, pinned with taskset, ended with its group
# right after its ready line. Prints the median, the middle half and the min-max of each side and of
# the ratio A/B taken pair by pair, and the load average before and after.
# Usage: tools/bench/pinned-start.sh [PAIRS (default 30)]
#   ROZBUDZIK_BENCH_CPUS         the CPUs of both sides (taskset -c; default 0,1)
#   ROZBUDZIK_BENCH_SERVER_CPUS  the CPUs of the demo server (default: all but those)
#   ROZBUDZIK_BENCH_A            the program of side A (default build/bin/rozbudzik)
#   ROZBUDZIK_BENCH_B            a program for side B instead of the bare view, on its local content
#                                too: two builds side by side (e.g. another checkout's build/bin/rozbudzik)
#   ROZBUDZIK_BENCH_BIN          where the built programs are (default build/bin)
# Both sides share one temporary home (HOME and the XDG folders in it): a home of each side's own
# soon differs (the desktop's caches, a first-run record) and that alone moves the ratio.
set -euo pipefail
cd "$(dirname "$0")/../.."
pairs=${1:-30}
cpus=${ROZBUDZIK_BENCH_CPUS:-0,1}
bin=${ROZBUDZIK_BENCH_BIN:-build/bin}
for binary in "$bin/rozbudzik" "$bin/bare-webview" "$bin/until-ready" "$bin/content-server"; do
  [ -x "$binary" ] || { echo "pinned-start: build it first: ninja -C build ${binary##*/}" >&2; exit 2; }
done
if ! unshare --pid --fork --mount-proc true 2>/dev/null; then
  echo "pinned-start: needs a PID namespace (unshare --pid), so that the program's exit tasks do not end this user's scheduler" >&2
  exit 2
fi
side_a=${ROZBUDZIK_BENCH_A:-$bin/rozbudzik}
side_b=${ROZBUDZIK_BENCH_B:-}
if [ -z "${ROZBUDZIK_BENCH_SERVER_CPUS:-}" ]; then
  # Every online CPU but the benchmark's.
  ROZBUDZIK_BENCH_SERVER_CPUS=$(python3 -c 'import os,sys; o=set(os.sched_getaffinity(0)); b=set()
for p in sys.argv[1].split(","):
  a,_,z=p.partition("-"); b.update(range(int(a),int(z or a)+1))
print(",".join(map(str,sorted(o-b))) or "0")' "$cpus")
fi

work=$(mktemp -d /tmp/pinned-start.XXXXXX)
server_pid=""
group=""
ms=""
cleanup() {
  if [ -n "$group" ]; then kill -KILL -- "-$group" 2>/dev/null || true; fi
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

home=$work/home
mkdir -p "$home"/{config,data,cache,state,runtime}
chmod 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home/runtime
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
export QT_LOGGING_RULES=rozbudzik.page.info=true
unset ROZBUDZIK_SERVERS

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
taskset -c "$ROZBUDZIK_BENCH_SERVER_CPUS" "$bin/content-server" --root "$port" --log "$work/requests.log" \
  --exit-with-parent >/dev/null &
server_pid=$!
for _ in $(seq 1 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

# One run in milliseconds into the variable ms (not through a subshell, so that the process group
# is known to the cleanup when the script is ended during a run).
run() {
  local start end
  start=$EPOCHREALTIME
  setsid taskset -c "$cpus" "$@" >/dev/null 2>&1 &
  group=$!
  wait "$group" || true
  end=$EPOCHREALTIME
  stop_group
  ms=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) * 1000 }')
}
# Ends what a run left in its process group (the program and its engine processes) and waits until
# they are gone (zombies aside, which whoever reaps orphans here takes in its own time): the next
# run does not share its CPUs with their exit.
stop_group() {
  kill -KILL -- "-$group" 2>/dev/null || true
  for _ in $(seq 1 500); do
    pgrep -g "$group" -r D,R,S,T,t >/dev/null || break
    sleep 0.01
  done
  group=""
}

# Two starts of side A, each ended with SIGTERM so that it runs its exit tasks and keeps its
# settings, as a user's start does: the first is the day's first start, the second tells the page
# the program asks for on every later start (its identifier and style from those settings), which
# the bare view then asks the demo server for. The exit tasks end every scheduler of the user they
# can see, so the program runs in a PID namespace of its own, where it sees only itself; the
# signal goes to the program, the namespace's first process.
start_and_end() {
  QT_LOGGING_RULES='rozbudzik.page.debug=true;rozbudzik.page.info=true' setsid unshare --pid --fork --mount-proc --kill-child \
    "$side_a" >/dev/null 2>"$1" &
  group=$!
  local program=""
  for _ in $(seq 1 300); do
    grep -q 'page ready' "$1" && break
    sleep 0.05
  done
  program=$(cat "/proc/$group/task/$group/children" 2>/dev/null || true)
  program=${program%% *}
  kill -TERM "${program:-$group}" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$group" 2>/dev/null || break
    sleep 0.05
  done
  local pid=$group
  stop_group
  wait "$pid" 2>/dev/null || true
}
start_and_end "$work/first.log"
start_and_end "$work/second.log"
query=$(sed -n 's|.*page request "http://[^/]*/\(?[^"]*\)".*|\1|p' "$work/second.log" | head -n 1)
[ -n "$query" ] || { echo "pinned-start: the program's page request is not in its log" >&2; exit 1; }
url="http://127.0.0.1:$port/$query"
if [ -n "$side_b" ]; then
  side_b_run=("$bin/until-ready" "$side_b")
  side_b_name=$side_b
else
  side_b_run=("$bin/until-ready" "$bin/bare-webview" "$url")
  side_b_name="bare view"
fi

echo "pinned-start: $pairs pairs on CPUs $cpus (server on $ROZBUDZIK_BENCH_SERVER_CPUS), page $query"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
run "$bin/until-ready" "$side_a"
run "${side_b_run[@]}"
: >"$work/times"
# A first in odd pairs, B first in even ones: a run's start overlaps what the kernel still does to
# end the run before it, the same for both sides.
for i in $(seq 1 "$pairs"); do
  if ((i % 2)); then
    run "$bin/until-ready" "$side_a" && a=$ms
    run "${side_b_run[@]}" && b=$ms
  else
    run "${side_b_run[@]}" && b=$ms
    run "$bin/until-ready" "$side_a" && a=$ms
  fi
  echo "$a $b" >>"$work/times"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Median, middle half (quartiles) and min-max of a column of numbers.
stats() {
  sort -g | awk '{ v[NR] = $1 }
    function at(q,   i, f) { i = 1 + (NR - 1) * q; f = int(i); return v[f] + (i - f) * (v[f + 1] - v[f]) }
    END { printf "median %s  middle half %s-%s  min-max %s-%s\n", at(0.5), at(0.25), at(0.75), v[1], v[NR] }'
}
printf 'A %s (ms)      ' "$side_a"
awk '{ print $1 }' "$work/times" | stats
printf 'B %s (ms)      ' "$side_b_name"
awk '{ print $2 }' "$work/times" | stats
printf 'A/B pair by pair   '
awk '{ printf "%.4f\n", $1 / $2 }' "$work/times" | stats
