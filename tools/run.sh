#!/usr/bin/env bash
# Installs what is missing, makes an optimised build and starts Quadrel.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/setup.sh

build=${QUADREL_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUADREL_TESTS=OFF -DQUADREL_BENCH=OFF \
      -DQUADREL_WERROR=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ -x "$build/bin/Quadrel" ]; then
  exec "$build/bin/Quadrel" "$@"
fi
echo "Quadrel: the libraries are built in $build/lib, but there is no program yet to start."
