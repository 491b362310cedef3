#!/usr/bin/env bash
# The real program's memory and main-thread CPU time around its configuration with 65,536 notes
# (the most the notes file holds), under Xvfb against the demo content server in a temporary home
# (the real one is not touched): once the window is shown, then ROUNDS rounds (default 5) of the
# configuration opened and confirmed with OK, then opened and closed with Cancel, driven with
# xdotool. After each step it waits SETTLE seconds (default 1) and prints the main thread's CPU
# time since the step began (from /proc/PID/task/PID/schedstat) and Rss, Pss and anonymous memory
# of the program's main process (from /proc/PID/smaps_rollup), and the Pss of its whole tree.
#   tools/bench/config_memory.sh [PROGRAM [ROUNDS [SETTLE]]]     (default build/bin/rozbudzik)
set -u
cd "$(dirname "$0")/../.."
binary=${1:-build/bin/rozbudzik}
rounds=${2:-5}
settle=${3:-1}
source tools/bench/shots_session.sh
write_settings
python3 -c 'for i in range(65536): print(f"{i % 5}|Notatka nr {i}|Zażółć gęślą jaźń, opis notatki {i}")' | write_notes
start_server
start_display 1280x1024
start_program 1 "$binary"
main=$(pgrep -P "$program")

cpu_ns() { cut -d' ' -f1 "/proc/$main/task/$main/schedstat"; }
kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$2/smaps_rollup"; }
tree() { # PID: the process and all its descendants
  echo "$1"
  for child in $(pgrep -P "$1"); do tree "$child"; done
}
report() { # WHAT START_NS
  sleep "$settle"
  local tree_pss=0
  for pid in $(tree "$main"); do tree_pss=$((tree_pss + $(kib Pss "$pid" 2>/dev/null || echo 0))); done
  printf '%7.1f ms  %-22s Rss %7.1f MiB  Pss %7.1f MiB  Anonymous %7.1f MiB  tree Pss %7.1f MiB\n' \
    "$(echo "($(cpu_ns) - $2) / 1000000" | bc -l)" "$1" "$(echo "$(kib Rss "$main") / 1024" | bc -l)" \
    "$(echo "$(kib Pss "$main") / 1024" | bc -l)" "$(echo "$(kib Anonymous "$main") / 1024" | bc -l)" \
    "$(echo "$tree_pss / 1024" | bc -l)"
}
step() { # WHAT X Y: clicks the window at X, Y and reports
  local start
  start=$(cpu_ns)
  click "$2" "$3"
  report "$1" "$start"
}

sleep 2 # the page and the notes merge settle
report "window shown" "$(cpu_ns)"
for round in $(seq "$rounds"); do
  echo "round $round"
  step "after open" 71 448    # btConfig
  step "after OK" 443 412     # btCfgOK
  step "after open" 71 448
  step "after Cancel" 474 412 # btCfgCancel
done
click 495 448 # btClose
wait "$program" 2>/dev/null
