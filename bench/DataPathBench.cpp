// Resolving stored data-file names: every file access of a route load goes
// through it, so its cost per name matters when thousands of files load.
#include <benchmark/benchmark.h>

#include "TempDir.h"
#include "platform/fs/DataPath.h"

static void BM_ResolveExactSpelling(benchmark::State& state) {
  testsupport::TempDir dir;
  dir.write("Strecken/Nord/Modul.st3", "x");
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::resolveDataPath("Strecken\\Nord\\Modul.st3", dir.path()));
  }
}
BENCHMARK(BM_ResolveExactSpelling);

// A folder of n entries where the name's case differs, so every component
// needs a scan of its folder.
static void BM_ResolveOtherCase(benchmark::State& state) {
  testsupport::TempDir dir;
  for (int i = 0; i < state.range(0); ++i) dir.write("Objekte/Datei" + std::to_string(i) + ".ls3", "");
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::resolveDataPath("OBJEKTE\\datei7.LS3", dir.path()));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ResolveOtherCase)->Range(16, 4096)->Complexity();
