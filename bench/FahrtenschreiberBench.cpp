// Preparing the speed recorder for drawing. The record mixes samples with
// long stretches of text entries (no distance) and samples without a line
// limit, the shape that made the preparation grow with the square of its
// length. Time per entry should stay flat from 10,000 to 1,000,000 entries.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGroessen.h"
#include "run/Fahrtenschreiber.h"

namespace {

void Fuellen(TFahrtenschreiber& f, int64_t anzahl) {
  for (int64_t i = 0; i < anzahl; ++i) {
    auto e = std::make_unique<TFahrtenschreiberEintrag>();
    e->FahrtZeit = 45000.0 + static_cast<double>(i) / 86400.0;
    // The first and last fifth carry values; in between, every other entry
    // is a text entry and no sample has a line limit.
    const bool rand = i < anzahl / 5 || i >= anzahl - anzahl / 5;
    if (!rand && i % 2 == 1) {
      e->FahrtTyp = 3;
      e->FahrtWeg = e->Fahrtsp = e->FahrtspStrecke = e->FahrtspSignal = e->FahrtspZugsicherung = -1.0f;
      e->FahrtText = "Zwangsbremsung";
    } else {
      e->FahrtWeg = static_cast<float>(i) * 10.0f;
      e->Fahrtsp = 20.0f;
      e->FahrtspStrecke = rand ? 27.0f : -1.0f;
      e->FahrtspSignal = -1.0f;
      e->FahrtspZugsicherung = -1.0f;
    }
    f.Eintraege.push_back(std::move(e));
  }
}

// The first preparation after a load: every prepared copy is made anew.
void AufbereitenErstmals(benchmark::State& state) {
  const int64_t anzahl = BenchGroesse(state.range(0), 100);
  TFahrtenschreiber f;
  Fuellen(f, anzahl);
  for (auto _ : state) {
    state.PauseTiming();
    f.AufbereiteteEintraege.clear();
    f.Aufbereitet = false;
    state.ResumeTiming();
    f.Aufbereiten();
    benchmark::DoNotOptimize(f.AufbereiteteEintraege.data());
  }
  if (f.AufbereiteteEintraege.size() != static_cast<size_t>(anzahl)) state.SkipWithError("entries lost");
  state.SetItemsProcessed(state.iterations() * anzahl);
  state.SetComplexityN(anzahl);
}

// A redraw after the run has added entries: the earlier copies are reused.
void AufbereitenErneut(benchmark::State& state) {
  const int64_t anzahl = BenchGroesse(state.range(0), 100);
  TFahrtenschreiber f;
  Fuellen(f, anzahl);
  f.Aufbereiten();
  for (auto _ : state) {
    f.Aufbereitet = false;
    f.Aufbereiten();
    benchmark::DoNotOptimize(f.AufbereiteteEintraege.data());
  }
  if (f.AufbereiteteEintraege.size() != static_cast<size_t>(anzahl)) state.SkipWithError("entries lost");
  state.SetItemsProcessed(state.iterations() * anzahl);
  state.SetComplexityN(anzahl);
}

void Groessen(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(BenchMindestzeit(0.5));
  b->Complexity(benchmark::oN);
}

BENCHMARK(AufbereitenErstmals)->Apply(Groessen);
BENCHMARK(AufbereitenErneut)->Apply(Groessen);

}  // namespace
