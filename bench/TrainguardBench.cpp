// The Trainguard's share of one step of the player's train: the governing
// target computed anew from every point of the look-ahead (line speeds,
// signals, LZB points), alternately restrictions and increases. A look-ahead
// holds some dozens of points on a line; the cost must grow linearly with
// them and stay far below a step.
#include <benchmark/benchmark.h>

#include "BenchGroessen.h"
#include "cab/protection/RovuTrainguard.h"
#include "track/Streckenvorschau.h"

namespace {

void BM_TrainguardZiel(benchmark::State& state) {
  TStreckenvorschau vorschau;
  vorschau.StreckenGrenze = 33.3f;
  const uint8_t arten[] = {VorschauStrecke, VorschauSignal, VorschauLZB, VorschauPZB};
  for (int64_t i = 0; i < state.range(0); ++i) {
    TVorschaupunktEintrag p;
    p.Art = arten[i % 4];
    p.Entfernung = 50.0f * float(i + 1);
    p.Geschw = i % 2 == 0 ? 15.0f + float(i % 7) : 30.0f;
    vorschau.Punkte.push_back(p);
  }
  float summe = 0;
  for (auto _ : state) {
    const TTrainguardZiel z = TTrainguard::Ziel(vorschau, TrainguardITC, 22.2f, 200, 0, 0, 0);
    summe += z.SollGeschw;
  }
  benchmark::DoNotOptimize(summe);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["Punkte"] = double(state.range(0));
}

const int64_t kGross = BenchGroesse(4096, 16);
BENCHMARK(BM_TrainguardZiel)->RangeMultiplier(4)->Range(16, kGross)->MinTime(BenchMindestzeit(0.2));

}  // namespace
