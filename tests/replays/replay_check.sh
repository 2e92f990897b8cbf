#!/usr/bin/env bash
# Replays one recording on one build and checks what it prints:
#   replay_check.sh EXPECTED NAME RECORDING BUILT [--cpu FLAG...] -- COMMAND...
# EXPECTED: the file of expected last lines ("NAME: replay: ..."); BUILT: the file COMMAND
# needs, made by the build being checked; --cpu: the processor features that build needs.
# Skipped (exit 77) when the recording or the build is not there, this processor lacks a
# feature, or the recording is of another simulation version or file format. Passes when the
# command exits 0 and its last line is the expected one.
set -uo pipefail
expected=$1 name=$2 recording=$3 built=$4
shift 4
cpu=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  [ "$1" = --cpu ] || cpu+=("$1")
  shift
done
shift
if [ ! -e "$recording" ]; then
  echo "skipped: $recording was not made"
  exit 77
fi
if [ ! -e "$built" ]; then
  echo "skipped: $built is not built (scripts/test builds it)"
  exit 77
fi
for flag in "${cpu[@]}"; do
  if ! grep -qw "$flag" /proc/cpuinfo; then
    echo "skipped: this processor has no $flag"
    exit 77
  fi
done
want=$(grep "^$name: " "$expected" | head -n1)
want=${want#"$name: "}
if [ -z "$want" ]; then
  echo "no expected line for $name in $expected"
  exit 1
fi
output=$("$@" 2>&1)
code=$?
printf '%s\n' "$output"
got=$(printf '%s\n' "$output" | tail -n1)
case $code in
  0) ;;
  3)
    echo "FAILED: a state hash differs from the recording's: this build plays the run otherwise"
    exit 1
    ;;
  2)
    # Made by other rules of the game (the simulation changed since): nothing to compare with
    # this build, which the recording made as the tests run is compared on instead.
    if printf '%s\n' "$output" |
      grep -qE "made by another version of the game|the recording is in format [0-9]+; this game"; then
      echo "skipped: the recording is of another version of the game; remake the references"
      echo "with tests/replays/record.sh (tests/replays/README.md)"
      exit 77
    fi
    echo "FAILED: the recording is refused"
    exit 1
    ;;
  *)
    echo "FAILED: exit code $code"
    exit 1
    ;;
esac
if [ "$got" != "$want" ]; then
  echo "FAILED: the last line differs from the expected one:"
  echo "  expected: $want"
  echo "  got:      $got"
  exit 1
fi
