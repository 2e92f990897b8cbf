#!/usr/bin/env bash
# Latency of ordinary requests behind 11,000 idle connections from one address, and behind
# 1,000 readers (from addresses of their own) taking a 20 MB file at one byte a second, on the
# loopback with the SQLite store and the game's page served (--web). Also what the kernel holds
# in the server's send queues meanwhile.
# Usage: server/bench/run_crowd.sh [BUILD_DIR] [SECONDS] [SERVER_PROGRAM]
set -euo pipefail

build=${1:-build-server}
seconds=${2:-20}
server=${3:-$build/spaceshooter-online}
seed="$build/bench/server_bench_seed"
crowd="$build/bench/server_bench_crowd"

for tool in "$server" "$seed" "$crowd"; do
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
mkdir -p "$work/web"
echo '<!doctype html><title>game</title>' >"$work/web/index.html"
head -c $((20 << 20)) /dev/zero | tr '\0' 'd' >"$work/web/big.data"
head -c $((60 << 10)) /dev/zero | tr '\0' 'm' >"$work/web/medium.data"

port=$((20000 + RANDOM % 40000))
write_code=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 44 || true)
read_code=$(LC_ALL=C tr -dc '0-9a-f' </dev/urandom | head -c 24 || true)
"$server" --listen "127.0.0.1:$port" --data-dir "$work/data" --write-code "$write_code" \
  --read-code "$read_code" --web "$work/web" >"$work/out" 2>"$work/log" &
pid=$!
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done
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
