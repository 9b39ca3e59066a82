#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test. Tests labelled gui need a display: the whole run happens under Xvfb so that
# one CTest summary closes the output.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/setup.sh

build=${QUADREL_TEST_BUILD:-build-test}
jobs=$(nproc)
# -g1: line tables, enough for the sanitizers' reports to name functions, files and lines; full
# debug information makes every object and link larger and slower.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DQUADREL_SANITIZE=ON -DQUADREL_TESTS=ON -DQUADREL_BENCH=ON -DQUADREL_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"

# intercept_tls_get_addr=0: once Mesa's driver is loaded, LeakSanitizer's record of the
# thread-local blocks of modules loaded at run time (GCC 12 on glibc 2.36) holds a block with a
# bogus start, and its tracer crashed reading it at exit now and then ("Tracer caught signal 11").
# The gui test programs have it built in; here it reaches the program the start-up tests run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LIBGL_ALWAYS_SOFTWARE=1
# Mesa's software rasteriser draws on the calling thread: its worker threads, still ending when a
# test program exits, could crash LeakSanitizer's thread stop (seen once under load).
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# Mesa's on-disk shader cache writes from a thread of its own ("disk$0"), which Mesa joins only
# while the process exits, right before LeakSanitizer stops every thread for its check: the
# check's tracer crashed (signal 11) on that thread as it ended. MESA_SHADER_CACHE_DISABLE, Mesa's
# switch for the cache, leaves the thread out; the cache only saves compile time across runs.
export MESA_SHADER_CACHE_DISABLE=${MESA_SHADER_CACHE_DISABLE:-true}
# LeakSanitizer cannot follow the leaks of the X and Mesa libraries; its suppressions live here.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}

# -noreset: without it Xvfb starts over each time its last client leaves, and closes every
# connection still being set up as it does; a test connecting at that moment found "the display
# cannot be opened". The starting over also cost time at every gap between window tests.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600
