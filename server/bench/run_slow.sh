#!/usr/bin/env bash
# Latency of board downloads (1,000 entries) behind slow and idle connections, and the
# server's peak memory, on the loopback with the SQLite store.
# Usage: server/bench/run_slow.sh [BUILD_DIR] [SECONDS] [SERVER_PROGRAM]
set -euo pipefail

build=${1:-build-server}
seconds=${2:-20}
server=${3:-$build/spaceshooter-online}
seed="$build/bench/server_bench_seed"
slow="$build/bench/server_bench_slow"

for tool in "$server" "$seed" "$slow"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (build first)"; exit 1; }
done

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

ulimit -n "$(ulimit -Hn)"
port=$((20000 + RANDOM % 40000))
write_code=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 44 || true)
read_code=$(LC_ALL=C tr -dc '0-9a-f' </dev/urandom | head -c 24 || true)
"$server" --listen "127.0.0.1:$port" --data-dir "$work/data" --write-code "$write_code" \
  --read-code "$read_code" --pace-loopback no >"$work/out" 2>"$work/log" &
pid=$!
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done
"$seed" "$port" "$write_code" "$read_code" 1000 >/dev/null

for load in "0 0" "1000 0" "0 1000" "500 500"; do
  set -- $load
  printf 'idle %4s slow %4s: ' "$1" "$2"
  "$slow" "$port" "$read_code" "$1" "$2" "$seconds" || true
done
echo "server peak memory: $(awk '/VmHWM/ {print $2, $3}' "/proc/$pid/status")"
