# Shared by the benchmark scripts (sourced): checks the programs they run, makes a work folder
# that goes at exit, and starts a server on the loopback with fresh codes and without pacing, so
# that the seeding and the measured clients are never held back.
#   bench_need PROGRAM...        exits when one is missing
#   bench_start_server ARGS...   starts "$server" (extra ARGS added); sets port, pid and the codes

work=$(mktemp -d)
pid=
bench_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap bench_cleanup EXIT
ulimit -n "$(ulimit -Hn)"

bench_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (build first)"; exit 1; }
  done
}

bench_start_server() {
  port=$((20000 + RANDOM % 40000))
  write_code=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 44 || true)
  read_code=$(LC_ALL=C tr -dc '0-9a-f' </dev/urandom | head -c 24 || true)
  "$server" --listen "127.0.0.1:$port" --data-dir "$work/data" --write-code "$write_code" \
    --read-code "$read_code" --pace-loopback no --verify off "$@" >"$work/out" 2>"$work/log" &
  pid=$!
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.05
  done
}
