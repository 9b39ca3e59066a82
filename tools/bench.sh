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
# Benchmarks that draw with OpenGL need an X display: without one they run under Xvfb.
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi
for b in "$build"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "${run[@]}" "$b" "$@"
done
