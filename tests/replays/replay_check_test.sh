#!/usr/bin/env bash
# replay_check.sh, the replay tests' judge, on programs that answer as a replay would: it
# passes only a replay that exits 0 with the expected last line, fails a differing hash, a
# refused file, a crash or another last line, and skips what is not there to check (and a
# recording of another simulation version or file format).
set -uo pipefail
check=$(dirname "$0")/replay_check.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line="replay: 120 frames, score 3, stars 1, hashes 2 of 2"
echo "run: $line" >"$work/expected.txt"
touch "$work/run.rec"
failures=0
# want (pass, fail or skip), what, the replay's output, its exit code [, recording, built]
case_() {
  local want=$1 what=$2 output=$3 code=$4 rec=${5:-$work/run.rec} built=${6:-$check}
  "$check" "$work/expected.txt" run "$rec" "$built" -- sh -c 'printf "%s\n" "$1"; exit "$2"' \
    sh "$output" "$code" >"$work/out" 2>&1
  local got=$?
  local seen=fail
  [ $got -eq 0 ] && seen=pass
  [ $got -eq 77 ] && seen=skip
  if [ "$seen" != "$want" ]; then
    echo "FAILED: $what: expected $want, got $seen (exit $got):"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  fi
}
case_ pass "all hashes matched" "$line" 0
case_ fail "a hash differs" "replay: 120 frames, score 3, stars 1, hashes 1 of 2" 3
case_ fail "a bad file" "cannot replay: the recording is cut short" 2
case_ skip "of another simulation version" \
  "cannot replay: the recording was made by another version of the game (simulation a, this one is b)" 2
case_ skip "of another file format" \
  "cannot replay: the recording is in format 1; this game reads format 2" 2
case_ fail "a crash" "$line" 139
case_ fail "another last line" "replay: 120 frames, score 4, stars 1, hashes 2 of 2" 0
case_ fail "no last line" "" 0
case_ skip "the recording was not made" "$line" 0 "$work/none.rec"
case_ skip "the build is not there" "$line" 0 "$work/run.rec" "$work/none"
# A recording with no expected line is an error, not a pass.
echo "other: $line" >"$work/expected.txt"
case_ fail "no expected line" "$line" 0
[ $failures -eq 0 ] && echo "replay_check.sh: all cases held"
exit $((failures > 0))
