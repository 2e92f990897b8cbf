#!/usr/bin/env bash
# scripts/online-server as scripts/play uses it: with the game's settings naming a board on
# this machine it starts spaceshooter-online on a free port with the file's codes while the
# command runs and hands its address to the command in SPACESHOOTER_ONLINE (the board answers
# with those codes, and the codes are not on the server's command line), and stops it
# afterwards. Another server on the settings' port (here one with codes of its own, as a board
# started by hand for a phone would be) is never handed on. With a board elsewhere it starts
# none.
#   server_script.sh SCRIPT GAME SERVER
set -euo pipefail
script=$1 game=$2 server=$3

home=$(mktemp -d)
foreign=
cleanup() {
  [ -n "$foreign" ] && kill "$foreign" 2>/dev/null && wait "$foreign" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
export XDG_DATA_HOME=$home
settings=$("$game" --print-settings-path)
[ "$settings" = "$home/spaceshooter/settings.conf" ] || { echo "settings at $settings"; exit 1; }
[ "$(stat -c %a "$settings")" = 600 ] || { echo "settings file not private"; exit 1; }

value() { sed -n "s/^$1 = //p" "$settings"; }
write_code=$(value privateCode)
read_code=$(value publicCode)
[ ${#write_code} -eq 44 ] && [ ${#read_code} -eq 24 ] || { echo "no fresh codes"; exit 1; }

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=
for _ in $(seq 50); do
  # Below the kernel's range for outgoing connections (32768 up), whose ports a busy machine
  # holds by the thousand: a port one of them holds cannot be listened on.
  candidate=$((20000 + RANDOM % 12000))
  listening "$candidate" || { port=$candidate; break; }
done
[ -n "$port" ] || { echo "no free port"; exit 1; }
sed -i "s|^webURL = .*|webURL = http://127.0.0.1:$port/lb/|" "$settings"

# Another board on that port, with codes of its own.
mkdir -m 700 "$home/foreign"
"$server" --listen "127.0.0.1:$port" --data-dir "$home/foreign" >/dev/null 2>&1 &
foreign=$!
for _ in $(seq 100); do listening "$port" && break; sleep 0.05; done
listening "$port" || { echo "the other board did not start"; exit 1; }

# GET a path on the server at 127.0.0.1:$1; prints the status line.
status() {
  exec 3<>"/dev/tcp/127.0.0.1/$1"
  printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' "$2" >&3
  head -n 1 <&3 | tr -d '\r'
  exec 3<&-
}
export -f status listening
export port write_code read_code

# While the command runs, the board it is handed answers with the game's codes.
[ "$(status "$port" "/lb/$read_code/pipe/")" = "HTTP/1.1 403 Forbidden" ] ||
  { echo "the other board takes the game's codes"; exit 1; }
code=0
"$script" "$game" "$server" -- bash -c '
  set -e
  [[ $SPACESHOOTER_ONLINE =~ ^http://127\.0\.0\.1:([0-9]+)$ ]]
  ours=${BASH_REMATCH[1]}
  [ "$ours" != "$port" ]
  [ "$(status "$ours" "/lb/$read_code/pipe/")" = "HTTP/1.1 200 OK" ]
  # It verifies: a score without a run behind it does not land.
  [ "$(status "$ours" "/lb/$write_code/add/Ann/12")" = "HTTP/1.1 422 Unprocessable Entity" ]
  [ "$(status "$ours" "/lb/0123456789abcdef01234567/pipe/")" = "HTTP/1.1 403 Forbidden" ]
  ! pgrep -af spaceshooter-online | grep -qF -- "$write_code"
  echo "$ours" >"$XDG_DATA_HOME/our-port"
  exit 7' || code=$?
[ $code -eq 7 ] || { echo "the command's exit code was not passed on ($code)"; exit 1; }
ours=$(cat "$home/our-port")
for _ in $(seq 40); do listening "$ours" || break; sleep 0.05; done
! listening "$ours" || { echo "the server was not stopped"; exit 1; }
listening "$port" || { echo "the other board was stopped"; exit 1; }
[ -f "$home/spaceshooter/online-server/board.sqlite3" ] || { echo "no data beside the store"; exit 1; }
[ "$(stat -c %a "$home/spaceshooter/online-server")" = 700 ] || { echo "data folder not private"; exit 1; }

# A board elsewhere: nothing is started.
sed -i "s|^webURL = .*|webURL = http://board.example:$port/lb/|" "$settings"
"$script" "$game" "$server" -- bash -c '[ -z "${SPACESHOOTER_ONLINE:-}" ]'
echo "online-server: ok"
