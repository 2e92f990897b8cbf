#!/usr/bin/env bash
# Remakes the reference recordings of tests/replays/: the game in its real window on a
# virtual display of its own (Xvfb), played with the mouse and the keyboard through xdotool,
# recorded with --record. Each session below is what its recording holds (README.md). Then
# every new recording is replayed headless, and its last line kept in expected.txt.
#   tests/replays/record.sh [--into DIR] [GAME] [NAME...]
# DIR: where the recordings and expected.txt go (default: tests/replays); GAME: the game's
# executable (default: build/release/app/spaceshooter); NAME: the sessions to play (default:
# the references). A session takes its own real time (20 to 60 s). Exits 77 when Xvfb or
# xdotool is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
into=$here
if [ "${1:-}" = --into ]; then
  into=$2
  shift 2
  mkdir -p "$into"
fi
game=$here/../../build/release/app/spaceshooter
if [ $# -gt 0 ] && [ -f "$1" ] && [ -x "$1" ]; then
  game=$(realpath "$1")
  shift
fi
[ -x "$game" ] || { echo "record: $game is missing (build the game first)" >&2; exit 1; }
for tool in Xvfb xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "record: $tool is missing (scripts/setup test)"; exit 77; }
done

work=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
  set +e  # everything is undone, whatever of it is already gone
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A portrait screen; the window is 675x1200 in it, whatever the machine's own displays.
fifo=$work/display
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r -t 10 display <"$fifo" || { echo "record: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

# ---- playing the window: positions in window pixels (675x1200) ---------------------------
window=""
at() { xdotool mousemove --window "$window" "$1" "$2"; }
tap() {
  at "$1" "$2"
  xdotool click 1
  sleep "${3:-1}"
}
key() {
  xdotool key --window "$window" "$1"
  sleep "${2:-0.5}"
}
# Holds a key down for SECONDS (keyboard steering).
hold_key() {
  xdotool keydown --window "$window" "$1"
  sleep "$2"
  xdotool keyup --window "$window" "$1"
}
# A finger on the screen: down at X Y, then through each following X Y, a step every 1/30 s
# along straight lines of SECONDS each, then up.
drag() {  # seconds x y [x y]...
  local seconds=$1 x=$2 y=$3
  shift 3
  at "$x" "$y"
  xdotool mousedown 1
  local steps
  steps=$(awk -v s="$seconds" 'BEGIN { n = int(s * 30); print (n < 1 ? 1 : n) }')
  while [ $# -ge 2 ]; do
    local tx=$1 ty=$2
    shift 2
    for ((i = 1; i <= steps; i++)); do
      at $((x + (tx - x) * i / steps)) $((y + (ty - y) * i / steps))
      sleep 0.033
    done
    x=$tx y=$ty
  done
  xdotool mouseup 1
}
# Minimised and restored: no window manager runs here, so the window's state is set the way
# one would set it (SDL reads _NET_WM_STATE).
minimise() {
  xprop -id "$window" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
  sleep "$1"
  xprop -id "$window" -remove _NET_WM_STATE
  sleep 0.5
}
# The input focus goes to the desktop (the root window) and comes back.
focus_away() {
  xdotool windowfocus "$(xwininfo -root | awk '/Window id/ { print $4 }')"
  sleep "$1"
  xdotool windowfocus "$window"
  sleep 0.5
}

# The menu's and the run's controls, in window pixels.
play() { tap 338 743 2; }
hangar() { tap 338 905 1.5; }
hangar_next() { tap 623 418 1; }
hangar_button() { tap 338 600 1; }  # unlock / equip
hangar_health() { tap 545 808 1; }
back() { tap 58 166 1.5; }
resume() { tap 338 565 1; }

# A store prepared beforehand through a scenario (the same keys the game writes).
prepare_store() {  # store, lines of the scenario...
  local store=$1
  shift
  printf '%s\n' "$@" >"$work/prepare.scn"
  "$game" --scenario "$work/prepare.scn" --prefs "$store" >/dev/null
}
start_game() {  # name, store
  "$game" --prefs "$2" --window-height 1200 --record "$work/$1.rec" >"$work/$1.log" 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --pid "$pid" | head -n1) || true
  if [ -z "$window" ]; then
    echo "record: the game's window did not open:" >&2
    cat "$work/$1.log" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window"
  sleep 2
}
# Ends the session as a player closing the game would (SIGTERM, as the desktop sends at log out).
stop_game() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

# ---- the sessions -------------------------------------------------------------------------

# Ship 1 on a fresh store: drags left and right, a pause with Escape and back.
session_vanguard_drags_pause() {
  local store=$work/store.db
  start_game vanguard_drags_pause "$store"
  play
  drag 1.5 338 940 150 900 520 860 338 960
  drag 2 338 960 120 700 560 700 338 940
  key Escape 2
  key Escape 1
  drag 2 338 940 200 820 480 820 338 900 338 1000
  drag 1.5 338 1000 600 950 80 950 338 960
  drag 2 338 960 338 600 338 1000
  sleep 2
  stop_game
}

# Ship 2 bought and equipped in the window's own hangar, its health upgraded; a focus change.
session_pheonix_hangar_focus() {
  local store=$work/store.db
  prepare_store "$store" "prefs set TotalStars int 6000"
  start_game pheonix_hangar_focus "$store"
  hangar
  hangar_next
  hangar_button
  hangar_button
  hangar_health
  back
  play
  drag 2 338 940 180 880 500 880 338 940
  focus_away 2
  drag 2 338 940 100 800 600 800 338 960
  drag 2 338 960 250 700 420 1000 338 940
  sleep 2
  drag 1.5 338 940 550 900 120 900
  stop_game
}

# Ship 3 from a store prepared beforehand: minimised for two seconds, back paused, resumed.
session_ship3_minimise() {
  local store=$work/store.db
  prepare_store "$store" "prefs set PlayerUnlocked2 int 1" "prefs set SelectedPlayer int 3"
  start_game ship3_minimise "$store"
  play
  drag 2 338 940 120 900 560 900 338 940
  drag 1.5 338 940 338 700 338 1000
  minimise 2
  resume
  drag 2 338 1000 500 800 150 800 338 950
  drag 2.5 338 950 80 1000 600 1000 338 900
  sleep 3
  stop_game
}

# Ship 5 steered with the keyboard (arrows, WASD) and paused with P; a mouse drag at the end.
session_ship5_keyboard() {
  local store=$work/store.db
  prepare_store "$store" "prefs set PlayerUnlocked4 int 1" "prefs set SelectedPlayer int 5"
  start_game ship5_keyboard "$store"
  play
  hold_key Left 1.2
  hold_key Right 2
  hold_key Up 0.8
  hold_key a 1
  hold_key d 1.5
  key p 1.5
  key p 0.5
  hold_key Down 0.6
  hold_key Left 1
  hold_key w 0.5
  drag 2 338 900 150 850 520 850 338 950
  hold_key Right 1
  sleep 2
  stop_game
}

# Ship 4, barely flown: worn down until the game is over, home to the menu, a second run
# from there, worn down again with a few drags, and left on its game-over panel. The recording
# holds that second run (the session's latest), which begins from what the first one left.
session_ship4_game_over() {
  local store=$work/store.db
  prepare_store "$store" "prefs set PlayerUnlocked3 int 1" "prefs set SelectedPlayer int 4"
  start_game ship4_game_over "$store"
  play
  sleep 50
  tap 478 1018 2  # HOME on the game-over panel
  play
  drag 1 338 940 200 940
  sleep 15
  drag 1 200 940 480 940
  sleep 30
  stop_game
}

# A short session for the tests (made afresh each time, so always of this build's
# simulation): drags, a pause with Escape, a focus change and a minimise.
session_short_mix() {
  local store=$work/store.db
  prepare_store "$store" "prefs set PlayerUnlocked int 1" "prefs set SelectedPlayer int 2"
  start_game short_mix "$store"
  play
  drag 1.5 338 940 150 900 520 880 338 940
  key Escape 1
  key Escape 0.5
  drag 1 338 940 200 820 480 820
  focus_away 1
  drag 1 480 940 150 940
  minimise 1
  resume
  drag 1.5 338 940 560 900 120 860 338 960
  sleep 1
  stop_game
}

sessions=(vanguard_drags_pause pheonix_hangar_focus ship3_minimise ship5_keyboard ship4_game_over)
[ $# -gt 0 ] && sessions=("$@")
for name in "${sessions[@]}"; do
  declare -F "session_$name" >/dev/null || { echo "record: no session $name" >&2; exit 2; }
  echo "record: $name"
  rm -f "$work/store.db"
  start=$SECONDS
  "session_$name"
  [ -s "$work/$name.rec" ] || { echo "record: $name wrote no recording" >&2; cat "$work/$name.log" >&2; exit 1; }
  line=$("$game" --replay "$work/$name.rec" | tail -n1) || {
    echo "record: $name does not replay: $line" >&2
    exit 1
  }
  cp "$work/$name.rec" "$into/$name.rec"
  touch "$into/expected.txt"
  grep -v "^$name: " "$into/expected.txt" >"$work/expected.txt" || true
  echo "$name: $line" >>"$work/expected.txt"
  sort "$work/expected.txt" >"$into/expected.txt"
  echo "record: $name: $((SECONDS - start)) s, $(stat -c %s "$into/$name.rec") bytes; $line"
done
