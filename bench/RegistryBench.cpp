// Reading the registry file at start-up: a store with n values in one key
// and n keys must read in time that grows with n, not with n squared.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/registry/Registry.h"

namespace {

void readStore(benchmark::State& state, bool keys) {
  testsupport::ScopedRegistryFolder folder;
  const auto file = folder.path() / "HKEY_CURRENT_USER.reg";
  const auto fresh = folder.path() / "fresh.reg";
  std::string text = "; rovu registry file, version 1\n[Software]\n";
  for (int64_t i = 0; i < state.range(0); ++i) {
    text += keys ? "[Software\\S" + std::to_string(i) + "]\n" : "\"Wert" + std::to_string(i) + "\"=dword:00000001\n";
  }
  platform::Registry reg(platform::RegistryRoot::CurrentUser);
  for (auto _ : state) {
    state.PauseTiming();
    // A new file (new inode) makes the registry read it again.
    std::ofstream(fresh, std::ios::binary) << text;
    std::filesystem::rename(fresh, file);
    state.ResumeTiming();
    benchmark::DoNotOptimize(reg.valueExists("Software", "Wert0"));
  }
  state.SetComplexityN(state.range(0));
}

void BM_RegistryReadValues(benchmark::State& state) { readStore(state, false); }
void BM_RegistryReadKeys(benchmark::State& state) { readStore(state, true); }

}  // namespace

BENCHMARK(BM_RegistryReadValues)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryReadKeys)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Complexity()->Unit(benchmark::kMillisecond);
