#!/usr/bin/env bash
# The game, headless, against a real spaceshooter-online on the loopback: a scenario run with
# --online-settings logs in through the login dialog, uploads its best score, opens the board
# and finds its row there. Options after the scenario go to the server.
#   end_to_end.sh GAME SERVER SCENARIO [SERVER-OPTION...]
set -euo pipefail
game=$1 server=$2 scenario=$3
shift 3

dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# Fresh codes for this board, handed to the server in its config file (not on its command line).
write=
while [ ${#write} -lt 44 ]; do write+=$(head -c 64 /dev/urandom | tr -dc 'A-Za-z0-9'); done
write=${write:0:44}
read_code=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
mkdir -m 700 "$dir/server" "$dir/game"
umask 077
printf 'write_code = %s\nread_code = %s\n' "$write" "$read_code" >"$dir/server/spaceshooter-online.conf"

"$server" --listen 127.0.0.1:0 --data-dir "$dir/server" "$@" \
  >"$dir/server.out" 2>"$dir/server.err" &
pid=$!
url=
for _ in $(seq 200); do
  url=$(sed -n 's/.*serving the board at \(http:[^ ]*\/lb\/\) .*/\1/p' "$dir/server.out")
  [ -n "$url" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$url" ]; then
  echo "the server did not start:" >&2
  cat "$dir/server.err" >&2
  exit 1
fi

printf 'webURL = %s\nprivateCode = %s\npublicCode = %s\n' "$url" "$write" "$read_code" \
  >"$dir/game/settings.conf"
set +e
"$game" --scenario "$scenario" --online-settings "$dir/game/settings.conf" --verbose \
  2>"$dir/game.log"
code=$?
set -e
if [ $code -ne 0 ]; then
  echo "--- the game's log:" >&2
  cat "$dir/game.log" >&2
  echo "--- the server's request log:" >&2
  cat "$dir/server.err" >&2
fi
# Neither code nor the device secret ever reaches the server's log or the game's; the game's
# files beside the settings hold no code either.
secret=$(cat "$dir/game/device_secret" 2>/dev/null || true)
[ ${#secret} -ge 32 ] || { echo "no device secret was made" >&2; exit 1; }
for text in "$write" "$read_code" "$secret"; do
  if grep -qF -- "$text" "$dir/server.err" "$dir/game.log"; then
    echo "a secret was written to a log" >&2
    exit 1
  fi
done
for text in "$write" "$read_code"; do
  if grep -qF -- "$text" "$dir/game/device_secret" "$dir/game/social_name"; then
    echo "a code was written to the game's files" >&2
    exit 1
  fi
done
exit $code
