#!/usr/bin/env bash
# The rules cannot see the screens: no file in a rules folder includes a screen, the composition root or a
# front end. The build runs this before the rules library and ctest runs it as a test.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}/src"
rules=(platform core fight rankings events economy objectives persistence shell history)
if hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](ui|game|app|cli)/' "${rules[@]}"); then
  echo "A rules folder includes the layer above it (the rules reach the screens through shell/Shell.h):" >&2
  echo "$hits" >&2
  exit 1
fi
