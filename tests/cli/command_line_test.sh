#!/usr/bin/env bash
# The game's command line as a player meets it: wrong options, names and paths are refused
# before any window opens, with exit code 2 and a message that says what is wrong; without a
# display the game says so and exits 1. Usage: command_line_test.sh PATH_TO_SPACESHOOTER
set -uo pipefail
game=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
passes=0

# expect CODE TEXT ARGS...: the game exits with CODE and its output holds TEXT.
expect() {
  local code=$1 text=$2
  shift 2
  local out rc
  out=$("$game" "$@" 2>&1 </dev/null)
  rc=$?
  if [ "$rc" -ne "$code" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL: spaceshooter $*: exit $rc (wanted $code), output:"
    echo "$out" | sed 's/^/    /'
    echo "    wanted to find: $text"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}

# No display for the runs below: a check that passes goes on to the display check (exit 1)
# instead of opening a window.
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

# Help and usage.
expect 0 "F11" --help
expect 0 "F3" -h
expect 2 "--after goes with --screenshot" --after 2
expect 2 "--icon-size goes with --write-icon" --icon-size 64
expect 2 "unknown option '-x'" -x
SPACESHOOTER_ONLINE=ftp://board.example expect 2 "SPACESHOOTER_ONLINE needs an http:// or https:// address, got 'ftp://board.example'"

# Scene names: the help lists exactly those --scene takes.
expect 2 "there is no scene named 'Nowhere'; the scenes are " --scene Nowhere
listed=$("$game" --help | sed -n 's/.*--scene NAME *start in this scene: //p')
refused=$("$game" --scene Nowhere 2>&1 | sed -n 's/.*the scenes are //p')
if [ -z "$listed" ] || [ "$listed" != "$refused" ]; then
  echo "FAIL: --help lists scenes '$listed' but --scene takes '$refused'"
  failures=$((failures + 1))
fi
IFS=', ' read -r -a scenes <<<"$listed"
for scene in "${scenes[@]}"; do
  [ -n "$scene" ] && expect 1 "no display" --scene "$scene"
done

# Screenshots: an unwritable path fails at once; a writable one is not left behind.
expect 2 "cannot write the screenshot '$scratch/missing/shot.png'" --screenshot "$scratch/missing/shot.png"
expect 2 "cannot write the screenshot '$scratch'" --screenshot "$scratch"
expect 1 "no display" --screenshot "$scratch/shot.png" --after 1
[ -e "$scratch/shot.png" ] && { echo "FAIL: the screenshot check left $scratch/shot.png"; failures=$((failures + 1)); }

# Store files the game did not make are refused and left exactly as they were.
mkdir "$scratch/folder"
printf 'my own notes\n' >"$scratch/notes.txt"
# The header of an SQLite database of another program (application id 0x01020304).
{ printf 'SQLite format 3\0'; head -c 52 /dev/zero; printf '\x01\x02\x03\x04'; head -c 4064 /dev/zero; } >"$scratch/other.db"
before=$(cd "$scratch" && ls -A && md5sum notes.txt other.db)
expect 2 "--prefs '$scratch/folder' is not the game's store (a folder)" --prefs "$scratch/folder"
expect 2 "is not the game's store (not an SQLite database)" --prefs "$scratch/notes.txt"
expect 2 "is not the game's store (an SQLite database of another program" --prefs "$scratch/other.db"
expect 2 "is not the game's store" --scenario /dev/null --prefs "$scratch/notes.txt"
expect 2 "is not the game's store (not a regular file)" --prefs /dev/null
after=$(cd "$scratch" && ls -A && md5sum notes.txt other.db)
[ "$before" == "$after" ] || { echo "FAIL: refused store files were changed"; failures=$((failures + 1)); }
# A new file is fine (it is created when the game starts).
expect 1 "no display" --prefs "$scratch/new/prefs.db"

# Without a display.
expect 1 "no display to open the window on" --window-height 640
printf 'frame\n' >"$scratch/one.scn"
expect 1 "no display to open the window on" --scenario "$scratch/one.scn" --window
expect 0 "" --scenario "$scratch/one.scn"
expect 1 "DISPLAY is not set (" --window-height 640
# A display that is named but cannot be opened is named, with the reason (no server there).
free=97
while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
DISPLAY=":$free" expect 1 \
  "the X display ':$free' could not be opened (no X server runs there: /tmp/.X11-unix/X$free does not exist" \
  --window-height 640
if DISPLAY=":$free" "$game" --window-height 640 2>&1 | grep -q "set DISPLAY"; then
  echo "FAIL: with DISPLAY=:$free set, the game still asks to set DISPLAY"
  failures=$((failures + 1))
fi

# With a display (a virtual one): the window opens, the screenshot is written, and probing for
# sound prints nothing but the game's own line.
if command -v xvfb-run >/dev/null; then
  # (A sanitizer build reports the allocations the display's own libraries, D-Bus and Mesa,
  # keep until the process ends; they are not the game's.)
  out=$(ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 xvfb-run -a -s "-screen 0 540x960x24" "$game" --window-height 640 --prefs "$scratch/window.db" \
    --screenshot "$scratch/window.png" --after 0.3 2>&1)
  rc=$?
  if [ "$rc" -ne 0 ] || [ ! -s "$scratch/window.png" ] || grep -q "^ALSA lib" <<<"$out"; then
    echo "FAIL: the game under Xvfb: exit $rc, output:"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
  # The game's log lines (here: an upload to a board that is not there) reach the terminal
  # only with --verbose or SPACESHOOTER_VERBOSE=1. (The board's address comes from --online,
  # or from SPACESHOOTER_ONLINE as scripts/online-server hands it on.)
  printf 'prefs set FBLogged text true\nprefs set deviceID text 572184191279190\nprefs set HighScore int 500\n' \
    >"$scratch/logged_in.scn"
  "$game" --scenario "$scratch/logged_in.scn" --prefs "$scratch/logged_in.db" >/dev/null
  for verbose in none option variable; do
    args=(--online http://127.0.0.1:9) env=()
    [ $verbose = option ] && args+=(--verbose)
    [ $verbose = variable ] && args=() env=(SPACESHOOTER_VERBOSE=1 SPACESHOOTER_ONLINE=http://127.0.0.1:9/)
    out=$(env "${env[@]}" ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 xvfb-run -a \
      -s "-screen 0 540x960x24" "$game" --window-height 640 --prefs "$scratch/logged_in.db" \
      --scene 01_MainMenu --screenshot "$scratch/board.png" \
      --after 2.5 "${args[@]}" 2>&1)
    logged=no wanted=yes
    grep -q "^Error uploading.*127.0.0.1 port 9" <<<"$out" && logged=yes
    [ $verbose = none ] && wanted=no
    if [ $logged != $wanted ]; then
      echo "FAIL: the game's log lines with verbose=$verbose: logged=$logged, output:"
      echo "$out" | sed 's/^/    /'
      failures=$((failures + 1))
    else
      passes=$((passes + 1))
    fi
  done
else
  echo "skipped: the window under Xvfb (no xvfb-run)"
fi

# Recordings: a scenario's run is written with --record and plays again with --replay; a file
# that is no recording, or options that do not go with --replay, are refused.
printf 'seed 4\nload SampleScene\ntouch began 500 600\nframe\ntouch moved 700 600\nwait 2\n' \
  >"$scratch/steer.scn"
expect 0 "passed" --scenario "$scratch/steer.scn" --record "$scratch/steer.rec"
expect 0 "hashes 2 of 2" --replay "$scratch/steer.rec"
expect 2 "cannot replay '$scratch/notes.txt': not a recording of this game" --replay "$scratch/notes.txt"
expect 2 "cannot read the recording '$scratch/none.rec'" --replay "$scratch/none.rec"
head -c 100 "$scratch/steer.rec" >"$scratch/cut.rec"
expect 2 "cut short" --replay "$scratch/cut.rec"
expect 2 "--replay takes no other options" --replay "$scratch/steer.rec" --prefs "$scratch/p.db"
# The replay view in the window: its options, and a file that is no recording, are refused
# before any window opens; a recording that plays needs a display.
expect 2 "--speed needs 1, 2 or 4, got '3'" --replay "$scratch/steer.rec" --window --speed 3
expect 2 "--speed goes with --replay FILE --window" --replay "$scratch/steer.rec" --speed 2
expect 2 "--speed goes with --replay FILE --window" --speed 2
expect 2 "--window takes only --window-height and --speed" --replay "$scratch/steer.rec" --window \
  --prefs "$scratch/p.db"
expect 2 "cannot replay '$scratch/notes.txt': not a recording of this game" \
  --replay "$scratch/notes.txt" --window
expect 1 "or replay it headless without --window" --replay "$scratch/steer.rec" --window --speed 4
expect 2 "--record: '$scratch' is a folder" --scenario "$scratch/steer.scn" --record "$scratch"

# A recording as a scenario: written, it passes as a scenario of its own; nothing is written
# for a file that is no recording, or where it cannot be written.
expect 0 "to-scenario: 121 frames written to $scratch/steer-again.scn" \
  --replay "$scratch/steer.rec" --to-scenario "$scratch/steer-again.scn"
expect 0 "passed" --scenario "$scratch/steer-again.scn"
expect 2 "cannot convert '$scratch/cut.rec': the recording is cut short" \
  --replay "$scratch/cut.rec" --to-scenario "$scratch/cut.scn"
[ -e "$scratch/cut.scn" ] && { echo "FAIL: a scenario was written for a cut recording"; failures=$((failures + 1)); }
expect 2 "cannot write '$scratch/none/out.scn'" --replay "$scratch/steer.rec" --to-scenario "$scratch/none/out.scn"
expect 2 "--to-scenario goes with --replay" --to-scenario "$scratch/out.scn"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
