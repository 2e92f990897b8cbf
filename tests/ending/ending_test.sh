#!/usr/bin/env bash
# A run left in the middle is banked as the program ends in good order: after SIGTERM or
# SIGINT its stars, gems and kill counts are in the store, once. Real processes: the scenario
# runner headless, the scenario runner through the window, and the game in its window.
# Usage: ending_test.sh PATH_TO_SPACESHOOTER headless|window (window: on a display, see
# tests/in_xvfb.sh).
set -uo pipefail
game=$1
mode=$2
scratch=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
# The game's own folders (settings, device secret) stay in the scratch folder.
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
mkdir -p "$HOME"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# holds STORE LINE...: a scenario of these lines passes against the store.
holds() {
  local store=$1
  shift
  printf '%s\n' "$@" >"$scratch/check.scn"
  "$game" --scenario "$scratch/check.scn" --prefs "$store" >"$scratch/check.out" 2>&1
}

# until_true SECONDS COMMAND...: runs the command every 0.1 s until it succeeds; false when the
# time is up or the game has ended meanwhile.
until_true() {
  local tries=$(($1 * 10))
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# stop SIGNAL: sends the signal to the game and waits for it; its exit code is in `code`.
stop() {
  kill -"$1" "$pid"
  wait "$pid"
  code=$?
  pid=
}

# A scenario holds a run with stars, gems and kills, and waits for a long time, paused (so
# that the run's values stay what they are).
cat >"$scratch/hold.scn" <<'SCN'
prefs set TotalStars int 100
load SampleScene
set GameManager.StarsNow 12
set GameManager.GemsNow 3
set GameManager.Enemies 30
call PauseMenu.Pause
print GameManager.StarsNow
wait 100000 dt 0.02
SCN
printed() { grep -q "GameManager.StarsNow = 12" "$scratch/out"; }

# scenario_stopped SIGNAL CODE [--window]: the scenario, stopped in its wait, banks the run.
scenario_stopped() {
  local signal=$1 want=$2
  shift 2
  local store=$scratch/$signal$*.db
  "$game" --scenario "$scratch/hold.scn" --prefs "$store" "$@" >"$scratch/out" 2>"$scratch/err" &
  pid=$!
  if ! until_true 60 printed; then
    fail "the scenario $* did not reach its wait: $(cat "$scratch/err")"
    return
  fi
  stop "$signal"
  [ "$code" -eq "$want" ] || fail "scenario $* stopped by $signal: exit $code, wanted $want"
  grep -q "hold.scn:8: stopped by $signal; the lines after it did not run" "$scratch/err" ||
    fail "scenario $* stopped by $signal said: $(cat "$scratch/err")"
  holds "$store" "expect prefs TotalStars == 112" "expect prefs TotalGems == 3" \
    "expect prefs TotalEnemies == 30" ||
    fail "scenario $* stopped by $signal did not bank the run: $(cat "$scratch/check.out")"
}

if [ "$mode" = headless ]; then
  scenario_stopped SIGTERM 143
  scenario_stopped SIGINT 130
  # The end of a scenario banks too, once.
  store=$scratch/end.db
  head -n 6 "$scratch/hold.scn" >"$scratch/short.scn"
  "$game" --scenario "$scratch/short.scn" --prefs "$store" >/dev/null 2>&1 ||
    fail "the short scenario did not pass"
  holds "$store" "expect prefs TotalStars == 112" "expect prefs TotalEnemies == 30" ||
    fail "the end of a scenario did not bank the run: $(cat "$scratch/check.out")"
else
  scenario_stopped SIGINT 130 --window
  # The game in its window, in a run, on a fresh store: SIGTERM ends it in good order (exit
  # 0) and the run is banked (its totals were never written before it ended).
  store=$scratch/game.db
  "$game" --prefs "$store" --scene SampleScene --window-height 640 >"$scratch/out" 2>&1 &
  pid=$!
  if until_true 60 holds "$store" "expect prefs 2GamesAd == 1"; then
    sleep 1
    holds "$store" "expect prefs TotalStars missing" || fail "the run was banked before it ended"
    stop TERM
    [ "$code" -eq 0 ] || fail "the game stopped by SIGTERM: exit $code: $(cat "$scratch/out")"
    holds "$store" "expect prefs TotalStars >= 0" "expect prefs TotalGems >= 0" \
      "expect prefs TotalEnemies >= 0" ||
      fail "the game stopped by SIGTERM did not bank the run: $(cat "$scratch/check.out")"
  else
    fail "the game did not start its run: $(cat "$scratch/out")"
  fi
fi

[ "$failures" -eq 0 ] && echo "ending ($mode): passed"
exit $((failures > 0))
