#!/usr/bin/env bash
# Runs a command on a virtual display of its own (Xvfb), so window tests run on machines
# without a screen and never share one. Exits 77 (a skipped test) when Xvfb is missing.
set -uo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r -t 10 display <"$fifo"
rm -f "$fifo"
if [ -z "${display:-}" ]; then
  kill "$xvfb" 2>/dev/null
  echo "Xvfb did not start"
  exit 1
fi
DISPLAY=":$display" "$@"
code=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $code
