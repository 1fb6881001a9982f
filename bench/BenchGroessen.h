#pragma once
// Sizes of the benchmarks. The test script's smoke run sets ROVU_BENCH_SMOKE:
// then every benchmark runs once on small data, so none can rot unseen and
// the run stays short; no figure is judged there.
#include <cstdint>
#include <cstdlib>

inline bool BenchRauchlauf() {
  const char* s = std::getenv("ROVU_BENCH_SMOKE");
  return s != nullptr && *s != '\0' && *s != '0';
}

// The size to measure with, or the small one of the smoke run.
inline int64_t BenchGroesse(int64_t gross, int64_t klein) { return BenchRauchlauf() ? klein : gross; }

// A minimum time set in the code outranks the command line's, so the smoke
// run's short one is given here.
inline double BenchMindestzeit(double sekunden) { return BenchRauchlauf() ? 0.001 : sekunden; }
