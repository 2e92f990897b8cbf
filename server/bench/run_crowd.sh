#!/usr/bin/env bash
# Latency of ordinary requests behind 11,000 idle connections from one address, and behind
# 1,000 readers (from addresses of their own) taking a 20 MB file at one byte a second, on the
# loopback with the SQLite store and the game's page served (--web). Also what the kernel holds
# in the server's send queues meanwhile.
# Usage: server/bench/run_crowd.sh [BUILD_DIR] [SECONDS] [SERVER_PROGRAM]
set -euo pipefail

build=${1:-build/release/server}
seconds=${2:-20}
server=${3:-$build/spaceshooter-online}
seed="$build/bench/server_bench_seed"
crowd="$build/bench/server_bench_crowd"

. "$(dirname "$0")/bench_server.sh"
bench_need "$server" "$seed" "$crowd"
mkdir -p "$work/web"
echo '<!doctype html><title>game</title>' >"$work/web/index.html"
head -c $((20 << 20)) /dev/zero | tr '\0' 'd' >"$work/web/big.data"
head -c $((60 << 10)) /dev/zero | tr '\0' 'm' >"$work/web/medium.data"

bench_start_server --web "$work/web"
"$seed" "$port" "$write_code" "$read_code" 1000 >/dev/null

# The sum of the server's send queues (bytes), from the kernel's table of TCP sockets.
send_queues() {
  local hex sum=0 queue
  hex=$(printf '%04X' "$port")
  for queue in $(awk -v p=":$hex" '$2 ~ p"$" { split($5, q, ":"); print q[1] }' /proc/net/tcp); do
    sum=$((sum + 16#$queue))
  done
  echo "$sum"
}

printf 'one address, 11000 idle: '
"$crowd" "$port" idle 11000 "$seconds" "$read_code" || true
printf '1000 readers at 1 byte/s: '
"$crowd" "$port" slow 1000 "$seconds" /big.data /medium.data &
reader=$!
sleep $((seconds / 2))
queued=$(send_queues)
wait "$reader" || true
echo "server send queues half-way through the readers: $((queued / 1024 / 1024)) MiB"
echo "server peak memory: $(awk '/VmHWM/ {print $2, $3}' "/proc/$pid/status")"
