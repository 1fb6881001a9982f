#pragma once
// Pushes everything a benchmark touched out of the caches, by writing to
// every line of a buffer larger than the last-level cache one core shares.
//
// A step that walks data made just before it (linking a route right after
// merging its modules) finds a small data set still in the last-level cache
// and a larger one mostly in memory: its time then jumps where the data
// outgrows the cache, whatever the step's own growth. Started cold at every
// size, the figures compare the work alone. A route of a thousand modules
// outgrows the caches of today's machines, so for real routes the cold
// figure is also the one a user waits for.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "BenchGroessen.h"

inline void BenchCacheLeeren() {
  // 256 MiB: beyond the last-level cache of one core's group on the
  // machines we measure on; the smoke run only has to pass through.
  static std::vector<unsigned char> puffer(BenchRauchlauf() ? size_t{1} << 20 : size_t{256} << 20);
  for (size_t i = 0; i < puffer.size(); i += 64) puffer[i] = static_cast<unsigned char>(puffer[i] + 1);
  benchmark::ClobberMemory();
}
