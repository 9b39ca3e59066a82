#!/usr/bin/env bash
# Builds (without running) the optimised configuration with tests and benchmarks, warnings as
# errors: some warnings appear only at -O3. Run by hand before a release; CI does not run it, since
# a user's build does not stop on a warning (QUADREL_WERROR is off by default).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/setup.sh

build=${QUADREL_RELEASE_CHECK_BUILD:-build-release-check}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQUADREL_TESTS=ON -DQUADREL_BENCH=ON -DQUADREL_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
