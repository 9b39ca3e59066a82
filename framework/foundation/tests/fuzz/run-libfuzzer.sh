#!/usr/bin/env bash
# Builds the command-language fuzz target with clang and libFuzzer (installing clang with
# apt-get when it is missing) and runs it on a copy of the seed corpus.
#
#     run-libfuzzer.sh [seconds]      (default 60)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../../.." && pwd)
seconds=${1:-60}

if ! command -v clang++ >/dev/null; then
  sudo=$([ "$(id -u)" = 0 ] || echo sudo)
  $sudo apt-get install -y clang libclang-rt-dev || $sudo apt-get install -y clang
fi

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DQUADREL_SANITIZE=ON -DQUADREL_FUZZ=ON -DQUADREL_TESTS=OFF -DQUADREL_BENCH=OFF >/dev/null
cmake --build "$build" -j 3 -t ScriptFuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/corpus/* "$work"/
"$build/fuzz/ScriptFuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 "$work"
