#!/bin/sh
# Peak resident memory and CPU time of startplan while it waits for its set time.
# Usage: startplan_memory.sh PATH_TO_STARTPLAN [SECONDS]   (needs /usr/bin/time, Debian package "time")
# Runs startplan with a time that is never reached ("/t=25:00"), lets it wait SECONDS (default 300),
# ends it with SIGTERM and prints what /usr/bin/time -v measured.
set -eu
program=$1
seconds=${2:-300}
report=$(mktemp)
trap 'rm -f "$report"' EXIT

/usr/bin/time -v -o "$report" "$program" /t=25:00 &
timer=$!
# startplan is the only child of time.
child=""
while [ -z "$child" ]; do
  sleep 0.1
  child=$(cat "/proc/$timer/task/$timer/children" 2>/dev/null || true)
done
child=${child% }
sleep "$seconds"
grep -E 'VmHWM|VmRSS|RssAnon|RssFile' "/proc/$child/status"
kill -TERM "$child"
wait "$timer" || true
grep -E 'Maximum resident|User time|System time|Elapsed|Exit status|Voluntary context' "$report"
