// Resolving stored data-file names: every file access of a route load goes
// through it, so its cost per name matters when thousands of files load, and
// a folder of thousands of textures must cost about what a small one does.
#include <benchmark/benchmark.h>

#include <chrono>

#include "TempDir.h"
#include "platform/fs/DataPath.h"

namespace {

// A folder of n entries that has stood still for an hour, as a route's
// folders do once installed.
void OrdnerAnlegen(const testsupport::TempDir& dir, int64_t n) {
  for (int64_t i = 0; i < n; ++i) dir.write("Objekte/Datei" + std::to_string(i) + ".ls3", "");
  const auto vorher = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(dir / "Objekte", vorher);
  std::filesystem::last_write_time(dir.path(), vorher);
}

void Aufloesen(benchmark::State& state, const char* name, const char* erwartet) {
  testsupport::TempDir dir;
  OrdnerAnlegen(dir, state.range(0));
  if (platform::resolveDataPath(name, dir.path()) != dir / erwartet) {
    state.SkipWithError("the name resolves to the wrong file");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(platform::resolveDataPath(name, dir.path()));
  state.SetComplexityN(state.range(0));
}

void BM_ResolveExactSpelling(benchmark::State& state) { Aufloesen(state, "Objekte\\Datei7.ls3", "Objekte/Datei7.ls3"); }
BENCHMARK(BM_ResolveExactSpelling)->Arg(16)->Arg(4096);

// The name's case differs in every component, so each needs its folder's listing.
void BM_ResolveOtherCase(benchmark::State& state) { Aufloesen(state, "OBJEKTE\\datei7.LS3", "Objekte/Datei7.ls3"); }
BENCHMARK(BM_ResolveOtherCase)->Arg(16)->Arg(4096)->Complexity();

}  // namespace
