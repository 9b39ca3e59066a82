#pragma once

#include <malloc.h>

// For benchmarks whose runs allocate and free tens of megabytes: left to the defaults, glibc maps
// such blocks afresh on every run and hands freed heap back to the system, and the times measure
// the page faults of the machine (slow on a loaded virtual machine) more than the work. Keeping
// freed memory in the heap lets both sides of a comparison reuse it alike. Called first in main.
inline void keepFreedMemoryInTheHeap() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}
