#!/usr/bin/env bash
# Installs what is missing, makes an optimised build and runs every benchmark program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/setup.sh

build=${QUADREL_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUADREL_TESTS=OFF -DQUADREL_BENCH=ON \
      -DQUADREL_WERROR=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
for b in "$build"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
