#!/usr/bin/env bash
# Latency of board downloads (1,000 entries) behind slow and idle connections, and the
# server's peak memory, on the loopback with the SQLite store.
# Usage: server/bench/run_slow.sh [BUILD_DIR] [SECONDS] [SERVER_PROGRAM]
set -euo pipefail

build=${1:-build/release/server}
seconds=${2:-20}
server=${3:-$build/spaceshooter-online}
seed="$build/bench/server_bench_seed"
slow="$build/bench/server_bench_slow"

. "$(dirname "$0")/bench_server.sh"
bench_need "$server" "$seed" "$slow"
bench_start_server
"$seed" "$port" "$write_code" "$read_code" 1000 >/dev/null

for load in "0 0" "1000 0" "0 1000" "500 500"; do
  set -- $load
  printf 'idle %4s slow %4s: ' "$1" "$2"
  "$slow" "$port" "$read_code" "$1" "$2" "$seconds" || true
done
echo "server peak memory: $(awk '/VmHWM/ {print $2, $3}' "/proc/$pid/status")"
