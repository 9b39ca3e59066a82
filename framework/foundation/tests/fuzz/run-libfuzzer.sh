#!/usr/bin/env bash
# Builds a fuzz target of this folder with clang and libFuzzer (installing clang with apt-get
# when it is missing) and runs it on a copy of its seed corpus. The libraries are built with
# coverage for the fuzzer, so that it steers by what the reader does.
#
#     run-libfuzzer.sh [seconds] [target]    (default 60 and ScriptFuzz; PreferenceFuzz reads
#                                             preference-corpus/ and corpus/)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../../.." && pwd)
seconds=${1:-60}
target=${2:-ScriptFuzz}
corpus=corpus
[ "$target" = PreferenceFuzz ] && corpus="preference-corpus corpus"

if ! command -v clang++ >/dev/null; then
  sudo=$([ "$(id -u)" = 0 ] || echo sudo)
  $sudo apt-get install -y clang
fi

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
      -DQUADREL_SANITIZE=ON -DQUADREL_FUZZ=ON -DQUADREL_TESTS=OFF -DQUADREL_BENCH=OFF >/dev/null
cmake --build "$build" -j 3 -t "$target"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in $corpus; do cp "$here"/$folder/* "$work"/; done
"$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 "$work"
