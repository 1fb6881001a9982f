// The per-frame step of many computer-driven trains beyond visibility range:
// forces from the composition's totals, integration, the look-ahead and the
// walk of head and tail along a long straight line. A train nearing the end
// of the line is placed anew at its start.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchGroessen.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"

namespace {

void ZuegeSchritt(benchmark::State& state) {
  constexpr int kElemente = 2000;
  constexpr float kLaenge = 50;
  TStrecke strecke;
  for (int i = 0; i < kElemente; ++i) {
    auto e = std::make_unique<TStreckenelement>();
    e->Nr = i + 1;
    e->g = {kLaenge * static_cast<float>(i), 0, 0};
    e->b = {kLaenge * static_cast<float>(i + 1), 0, 0};
    e->LaengeBerechnen();
    if (i > 0) {
      e->LadeInfo->NachGegen.push_back(i);
      e->AnschlussBitSetzen(false, 1, true);
      strecke.Element(i)->LadeInfo->NachNorm.push_back(i + 1);
    }
    strecke.ElementHinzufuegen(std::move(e));
  }
  strecke.NachfolgerVerknuepfen();
  const auto n = static_cast<size_t>(BenchGroesse(state.range(0), 2));
  std::vector<std::unique_ptr<TZug>> zuege;
  for (size_t i = 0; i < n; ++i) {
    auto z = std::make_unique<TZug>();
    z->Strecke = &strecke;
    // A composition of totals alone: the far step needs no vehicle objects
    // beyond the controlling one's presence, which the totals stand for here.
    z->Masse = 400000;
    z->Laenge = 200;
    z->Leistung = 4.0e6f;
    z->MaxZugkraft = 250000;
    z->MaxBremskraft = 300000;
    z->cwA = 10;
    z->Zustand = ZugFern;
    z->ZugspitzeSetzen({{200 + static_cast<float>(i % 50), 0, 0}, strecke.Element(5), true});
    z->ZugschlussSetzen({{static_cast<float>(i % 50), 0, 0}, strecke.Element(1), true});
    z->Vorschau->Zuruecksetzen(*z->Spitze, 2, z.get(), -1);
    z->Geschwindigkeit = 20;
    zuege.push_back(std::move(z));
  }
  constexpr float dt = 0.025f;
  for (auto _ : state) {
    for (auto& z : zuege) {
      z->ZielVerzoegerung = 0.3f;
      z->Computerfahrt(dt);
      z->Integrieren(dt);
      const float s = dt * z->Geschwindigkeit;
      z->Vorschau->Erweitern(s);
      z->Vorschau->Aktualisieren(z->Laenge, z->Geschwindigkeit, dt, s, -1);
      z->ZugBewegen(s);
      if (z->Spitze->Element->Nr > kElemente - 10) {
        z->ZugspitzeSetzen({{250, 0, 0}, strecke.Element(6), true});
        z->ZugschlussSetzen({{50, 0, 0}, strecke.Element(2), true});
        z->Vorschau->Zuruecksetzen(*z->Spitze, 2, z.get(), -1);
      }
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(ZuegeSchritt)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
