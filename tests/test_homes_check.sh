#!/usr/bin/env bash
# Every test of the build runs with its own HOME and XDG folders below ROOT, never the real
# user's (see cmake/test_homes.cmake): lists the tests that do not.
# Usage: test_homes_check.sh CTEST BUILD_DIR ROOT
set -uo pipefail
ctest=$1 build=$2 root=$3
listing=$(cd "$build" && "$ctest" -N -V 2>&1) || { echo "ctest -N failed:"; echo "$listing"; exit 1; }
# For each test, the variables its environment sets below ROOT; then those that miss one.
missing=$(awk -v root="$root/" '
  function finish() {
    if (name == "") return
    for (i = 1; i <= n; i++) if (!(wanted[i] in seen)) { print name " (" wanted[i] ")"; break }
  }
  BEGIN { n = split("HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME", wanted, " ") }
  /^[0-9]+:  [A-Z_]+=/ {
    line = $0; sub(/^[0-9]+:  /, "", line)
    eq = index(line, "="); var = substr(line, 1, eq - 1); value = substr(line, eq + 1)
    sub(/^set:/, "", value)  # an ENVIRONMENT_MODIFICATION
    if (index(value, root) == 1) seen[var] = 1
  }
  # test-homes makes the folders; a gtest program not built stands as NAME_NOT_BUILT (no run).
  /^  Test +#[0-9]+: / {
    name = $0; sub(/^  Test +#[0-9]+: /, "", name)
    if (name != "test-homes" && name !~ /_NOT_BUILT$/) finish()
    delete seen
  }
' <<<"$listing")
total=$(grep -c '^  Test \+#' <<<"$listing")
if [ -n "$missing" ]; then
  echo "tests without folders of their own below $root:"
  echo "$missing" | sed 's/^/    /'
  exit 1
fi
echo "all $total tests have their own HOME and XDG folders"
