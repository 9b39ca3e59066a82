#!/usr/bin/env bash
# Compiler launcher of the header check: runs the compile it is given with -fsyntax-only and
# creates the empty object file the build expects, once the compile has passed.
set -euo pipefail
out=
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[i]}" = -o ]; then out=${args[i + 1]}; fi
done
"$@" -fsyntax-only
[ -z "$out" ] || : > "$out"
