#!/usr/bin/env bash
# Runs a program of the browser build under Node.js: node, the program's .js, its arguments.
# Exits 77 (skipped) when the web build (scripts/web) has not made it.
set -euo pipefail
node=$1 tool=$2
shift 2
if [ ! -f "$tool" ]; then
  echo "skipped: $tool is missing (build the browser's programs with scripts/web)"
  exit 77
fi
# Emscripten 3.1.6 loads its .wasm with fetch() when Node has one, which takes no file paths.
exec "$node" --no-experimental-fetch "$tool" "$@"
