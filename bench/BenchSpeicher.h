#pragma once
// Keeps freed memory with the process: no block of its own per large
// allocation, no return of the heap's top to the system. Without it a
// benchmark that allocates per iteration measures the page faults of memory
// that comes new from the system every time (here 10-50 us per 4 KiB page
// under load), not the code; with it every iteration after the first reuses
// pages already touched. Both sides of a comparison must run under it.
#include <malloc.h>

#include <climits>

inline void BenchSpeicherBehalten() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
}
