#!/usr/bin/env bash
# Measures spaceshooter-online with wrk on the loopback: 64 connections, a board of 1,000
# entries, pipe and add requests and a 9:1 mix of both, for the SQLite and the Redis store; and
# the cached pipe over HTTPS (--tls-cert, a certificate made for this run) on the SQLite board.
# The server logs every request (to a file here), as it does in service. All load comes from
# this machine, so the pacing of clients is switched off (--pace-loopback no).
# Usage: server/bench/run_wrk.sh [BUILD_DIR] [SECONDS]
set -euo pipefail

build=${1:-build/release/server}
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
server="$build/spaceshooter-online"
seed="$build/bench/server_bench_seed"
connections=64
threads=4
entries=1000

for tool in wrk redis-server openssl "$server" "$seed"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (run scripts/setup and build)"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A port nothing answers on right now.
free_port() {
  local port
  while true; do
    port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}
# Fresh codes for this run only (tr ends by SIGPIPE once head has enough).
write_code=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 44 || true)
read_code=$(LC_ALL=C tr -dc '0-9a-f' </dev/urandom | head -c 24 || true)

wait_for_port() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "nothing listens on port $1"; exit 1
}

# Prints "requests/s p50 p99 bytes/s" from wrk's --latency output.
measure() {
  local out
  out=$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "$@")
  echo "$out" >>"$work/wrk.log"
  local rps p50 p99 rate
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  rate=$(awk '/Transfer\/sec/ {print $2}' <<<"$out")
  local errors
  errors=$(awk '/Non-2xx|Socket errors/' <<<"$out")
  printf '%10s/s  p50 %8s  p99 %8s  %9s/s  %s\n' "$rps" "$p50" "$p99" "$rate" "$errors"
}

run_backend() {
  local label=$1 store=$2
  local port
  port=$(free_port)
  "$server" --listen "127.0.0.1:$port" --data-dir "$work/$label" --store "$store" \
    --write-code "$write_code" --read-code "$read_code" --pace-loopback no --verify off \
    >"$work/$label.out" 2>"$work/$label.log" &
  pids+=($!)
  wait_for_port "$port"
  "$seed" "$port" "$write_code" "$read_code" "$entries" >/dev/null
  local base="http://127.0.0.1:$port/lb"
  wrk -t"$threads" -c"$connections" -d2s "$base/$read_code/pipe/" >/dev/null  # warm up
  printf '%-7s pipe ' "$label"
  measure "$base/$read_code/pipe/"
  printf '%-7s add  ' "$label"
  measure -s "$here/add.lua" "$base/" -- "$write_code" "$entries"
  printf '%-7s mix  ' "$label"
  measure -s "$here/mixed.lua" "$base/" -- "$write_code" "$read_code" "$entries"
  local lines
  lines=$(curl -s "$base/$read_code/pipe/" | wc -l)
  echo "        board still holds $lines entries; $(wc -l <"$work/$label.log") request log lines"
}

# The same SQLite board served over HTTPS by a second server: wrk keeps its connections, so
# this is the cost of TLS on the answers themselves (each connection's handshake is one of many
# requests).
run_tls() {
  local label=$1
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 \
    -keyout "$work/tls.key" -out "$work/tls.crt" -subj /CN=localhost \
    -addext subjectAltName=IP:127.0.0.1 2>/dev/null
  local port
  port=$(free_port)
  "$server" --listen "127.0.0.1:$port" --data-dir "$work/$label" --store sqlite \
    --write-code "$write_code" --read-code "$read_code" --pace-loopback no --verify off \
    --tls-cert "$work/tls.crt" --tls-key "$work/tls.key" \
    >"$work/$label-tls.out" 2>"$work/$label-tls.log" &
  pids+=($!)
  wait_for_port "$port"
  local base="https://127.0.0.1:$port/lb"
  wrk -t"$threads" -c"$connections" -d2s "$base/$read_code/pipe/" >/dev/null  # warm up
  printf '%-7s pipe over TLS ' "$label"
  measure "$base/$read_code/pipe/"
}

echo "wrk: $threads threads, $connections connections, ${seconds}s per run, board of $entries entries"
run_backend sqlite sqlite
run_tls sqlite

redis_port=$(free_port)
mkdir -p "$work/redis"
redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no \
  --dir "$work/redis" >"$work/redis.log" 2>&1 &
pids+=($!)
wait_for_port "$redis_port"
run_backend redis "redis://127.0.0.1:$redis_port"
