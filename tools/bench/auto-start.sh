#!/usr/bin/env bash
# Times `rozbudzik /auto` on a day that already had its first start (the path every logon takes)
# beside a program that only creates a QApplication. Runs in a temporary home and a PID namespace of
# its own, so the exit tasks see no scheduler of the user's. Usage: tools/bench/auto-start.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-50}
bin=build/bin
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
measure() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do unshare --pid --fork --mount-proc "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000 ))
}
measure true >/dev/null
ns=$(measure true)
auto=$(measure "$bin/rozbudzik" /auto)
bare=$(measure "$bin/bare-qapplication")
echo "runs: $runs (each in a new PID namespace; the namespace alone costs ${ns} us)"
echo "rozbudzik /auto, not a new day: $auto us per run"
echo "bare QApplication ($QT_QPA_PLATFORM):   $bare us per run"
