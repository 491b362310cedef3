#!/usr/bin/env bash
# Times `rozbudzik /auto` on a day that already had its first start (the path every logon takes)
# beside a program that only creates a QApplication, the two run in turns (A B, B A, A B, ...).
# Everything runs in a temporary home and in a PID namespace of its own in which SLEEPERS sleeping
# processes of the benchmark's own are started first: the exit tasks' scan of /proc then reads
# about as many processes of the same user as on a desktop, and the only schedulers it could end
# are the namespace's own (there are none). Nothing of the user's is seen or touched.
# Usage: tools/bench/auto-start.sh [PAIRS (default 40)] [SLEEPERS (default 300)]
# Prints each pair, then median, middle half and min-max of both sides and of their ratio.
set -euo pipefail
cd "$(dirname "$0")/../.."
pairs=${1:-40}
sleepers=${2:-300}
bin=$PWD/build/bin
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# A record whose first start of the day is now: from then on /auto is not a new day.
mkdir -p "$home/config/Kalmora/QX"
python3 - "$home/config/Kalmora/QX/Config" <<'PY'
import struct, sys, datetime
p = sys.argv[1]
b = bytearray(157)
b[17] = b[18] = 1
now = datetime.datetime.now()
days = (now - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
b[0] = 30
b[9:17] = struct.pack('<d', days)
open(p, 'wb').write(b)
PY

cat >"$home/inside.sh" <<'INSIDE'
set -euo pipefail
# The namespace's first process: when it ends, the kernel ends everything started in here.
if [ "$$" -ne 1 ]; then
  echo "auto-start.sh: not the first process of a PID namespace of its own; nothing was run" >&2
  exit 1
fi
pairs=$1 sleepers=$2 bin=$3 out=$4
for _ in $(seq "$sleepers"); do sleep 100000 & done
# One run of a command in microseconds, from bash's own clock (no process started to read it).
run() {
  local t0=$EPOCHREALTIME t1
  "$@" >/dev/null 2>&1 || { echo "auto-start.sh: $* failed" >&2; exit 1; }
  t1=$EPOCHREALTIME
  echo $(( ${t1/./} - ${t0/./} ))
}
echo "processes visible in /proc: $(ls -d /proc/[0-9]* | wc -l)"
run "$bin/rozbudzik" /auto >/dev/null
run "$bin/bare-qapplication" >/dev/null
for i in $(seq "$pairs"); do
  if (( i % 2 )); then
    a=$(run "$bin/rozbudzik" /auto); b=$(run "$bin/bare-qapplication")
  else
    b=$(run "$bin/bare-qapplication"); a=$(run "$bin/rozbudzik" /auto)
  fi
  echo "$a $b" >>"$out"
done
INSIDE

unshare --pid --fork --mount-proc bash "$home/inside.sh" "$pairs" "$sleepers" "$bin" "$home/pairs.txt"
if [ ! -s "$home/config/autostart/rozbudzik.desktop" ]; then
  echo "auto-start.sh: the program did not run its exit tasks (no autostart entry)" >&2
  exit 1
fi
awk -v pairs="$pairs" '
function stats(v, n,    i, j, t) {
  for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
  return sprintf("median %s, middle half %s-%s, min-max %s-%s", q(v, n, 0.5), q(v, n, 0.25), q(v, n, 0.75), v[1], v[n])
}
function q(v, n, p,    k) { k = p * (n - 1) + 1; return v[int(k)] + (k - int(k)) * (v[int(k) + 1] - v[int(k)]) }
{ n++; a[n] = $1; b[n] = $2; r[n] = sprintf("%.3f", $1 / $2); printf "pair %d: rozbudzik %d us, bare %d us\n", n, $1, $2 }
END {
  print "runs in turns: " n " pairs (rozbudzik first in odd pairs, bare first in even ones)"
  print "rozbudzik /auto, not a new day (us): " stats(a, n)
  print "bare QApplication, " ENVIRON["QT_QPA_PLATFORM"] " (us): " stats(b, n)
  print "ratio rozbudzik/bare per pair: " stats(r, n)
}' "$home/pairs.txt"
