#!/usr/bin/env bash
# rozbudzik-server side by side with nginx serving a saved copy of the same page, both on loopback,
# loaded by the same wrk with the same connections, in alternating runs (A B A B ...). Prints each
# run's requests per second and p99 latency, then the median and the spread (min-max) of each, and
# the server's resident memory before and after.
# Usage: tools/bench/server-vs-nginx.sh [PAIRS (default 5)] [SECONDS (default 10)] [CONNECTIONS (default 200)]
#   ROZBUDZIK_BENCH_TARGET  the page asked for (default "/?p=humour")
#   ROZBUDZIK_BENCH_WRK_THREADS  wrk's threads (default 4)
#   ROZBUDZIK_BENCH_SERVER_CPUS, ROZBUDZIK_BENCH_WRK_CPUS  CPU lists (taskset -c) for both servers and
#     for wrk, to keep them apart on a shared machine (default: no pinning)
# Needs build/bin/rozbudzik-server (ninja -C build rozbudzik-server); installs nginx-light and wrk
# from Debian when missing (benchmark tools, not build or test dependencies).
set -euo pipefail
cd "$(dirname "$0")/../.."
pairs=${1:-5}
seconds=${2:-10}
connections=${3:-200}
target=${ROZBUDZIK_BENCH_TARGET:-/?p=humour}
wrk_threads=${ROZBUDZIK_BENCH_WRK_THREADS:-4}
server_pin=()
wrk_pin=()
[ -n "${ROZBUDZIK_BENCH_SERVER_CPUS:-}" ] && server_pin=(taskset -c "$ROZBUDZIK_BENCH_SERVER_CPUS")
[ -n "${ROZBUDZIK_BENCH_WRK_CPUS:-}" ] && wrk_pin=(taskset -c "$ROZBUDZIK_BENCH_WRK_CPUS")
server=build/bin/rozbudzik-server
[ -x "$server" ] || { echo "server-vs-nginx: build it first: ninja -C build rozbudzik-server" >&2; exit 2; }
. scripts/deps.sh
command -v nginx >/dev/null || rz_install_packages nginx-light
command -v wrk >/dev/null || rz_install_packages wrk
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
wrk_bin=$(command -v wrk)
wrk() { "${wrk_pin[@]}" "$wrk_bin" "$@"; }

work=$(mktemp -d /tmp/server-vs-nginx.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# rozbudzik-server on a free port, its home folders in the work folder.
mkdir -p "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache \
  "${server_pin[@]}" "$server" --listen 127.0.0.1:0 >"$work/server.out" 2>&1 &
server_pid=$!
pids+=("$server_pid")
for _ in $(seq 100); do grep -q 'nasłuchuje' "$work/server.out" && break; sleep 0.05; done
server_port=$(sed -n 's/.*nasłuchuje na http:\/\/127.0.0.1:\([0-9]*\)\/.*/\1/p' "$work/server.out")
[ -n "$server_port" ] || { cat "$work/server.out" >&2; exit 1; }

# nginx with the page saved from the server as its index, answering the same target.
mkdir -p "$work/www" "$work/nginx"
curl -sf "http://127.0.0.1:$server_port$target" -o "$work/www/index.html"
chmod -R a+rX "$work/www"
nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$work/nginx/nginx.conf" <<EOF
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
daemon off;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 1000000;
  default_type text/html;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    location / { index index.html; }
  }
}
EOF
"${server_pin[@]}" "$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" 2>"$work/nginx/start.err" &
pids+=($!)
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$nginx_port$target" -o /dev/null && break; sleep 0.05; done
cmp -s <(curl -sf "http://127.0.0.1:$server_port$target") <(curl -sf "http://127.0.0.1:$nginx_port$target") ||
  echo "note: the two bodies differ (the page changes between requests)"

rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }
# wrk's p99 in milliseconds from its "99%" line (us, ms or s).
p99_ms() {
  awk '$1 == "99%" { v = $2; u = v; sub(/[0-9.]+/, "", u); sub(/[a-z]+$/, "", v);
    if (u == "us") v /= 1000; else if (u == "s") v *= 1000; printf "%.2f\n", v }' "$1"
}
rps() { awk '/^Requests\/sec:/ { printf "%.0f\n", $2 }' "$1"; }
stats() { sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
  printf "median %s  min %s  max %s", m, v[1], v[NR] }'; }

echo "== load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "== page $target: $(stat -c %s "$work/www/index.html") bytes; wrk -t$wrk_threads -c$connections -d${seconds}s --latency"
echo "== servers on CPUs ${ROZBUDZIK_BENCH_SERVER_CPUS:-any}, wrk on CPUs ${ROZBUDZIK_BENCH_WRK_CPUS:-any}"
rss_before=$(rss_kb "$server_pid")
# A short warm-up of each, not counted.
wrk -t"$wrk_threads" -c"$connections" -d2s "http://127.0.0.1:$server_port$target" >/dev/null
wrk -t"$wrk_threads" -c"$connections" -d2s "http://127.0.0.1:$nginx_port$target" >/dev/null
: >"$work/rozbudzik-server.runs"
: >"$work/nginx.runs"
for pair in $(seq "$pairs"); do
  for name in rozbudzik-server nginx; do
    port=$server_port
    [ "$name" = nginx ] && port=$nginx_port
    out="$work/$name.$pair.txt"
    wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency "http://127.0.0.1:$port$target" >"$out"
    errors=$(grep -E 'Socket errors|Non-2xx' "$out" | tr -s ' ' | tr '\n' ';' || true)
    printf '%-17s run %d: %8s requests/s  p99 %7s ms %s\n' "$name" "$pair" "$(rps "$out")" "$(p99_ms "$out")" "$errors"
    echo "$(rps "$out") $(p99_ms "$out")" >>"$work/$name.runs"
  done
done
rss_after=$(rss_kb "$server_pid")
nginx_rss=0
nginx_master=$(cat "$work/nginx/nginx.pid")
for pid in "$nginx_master" $(pgrep -P "$nginx_master" || true); do nginx_rss=$((nginx_rss + $(rss_kb "$pid"))); done

echo "== summary ($pairs runs each)"
for name in rozbudzik-server nginx; do
  echo "$name: requests/s $(cut -d' ' -f1 "$work/$name.runs" | stats)"
  echo "$name: p99 ms     $(cut -d' ' -f2 "$work/$name.runs" | stats)"
done
# The ratio of each pair (the runs next to each other share the machine's load), then their spread.
paste -d' ' "$work/rozbudzik-server.runs" "$work/nginx.runs" |
  awk '{ printf "%.2f %.2f\n", $1 / $3, $2 / $4 }' >"$work/ratios"
echo "rozbudzik-server / nginx per pair: requests/s $(cut -d' ' -f1 "$work/ratios" | stats) (goal >= 0.5)"
echo "rozbudzik-server / nginx per pair: p99        $(cut -d' ' -f2 "$work/ratios" | stats) (goal <= 2)"
echo "rozbudzik-server RSS: ${rss_before} kB before, ${rss_after} kB after; nginx (all processes) ${nginx_rss} kB after"
echo "== load after: $(cut -d' ' -f1-3 /proc/loadavg)"
