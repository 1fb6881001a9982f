// One step of a relay Indusi in its cab, as the step of every train whose
// locomotive carries one runs it: the cab's pass (state from the direction
// switch, timers, horn, lamps shown on bound indicators) and the control
// record written. A 1000 Hz magnet every 20 s of simulated time keeps the
// acknowledge and speed-check timers running; the driver acknowledges, so
// no forced braking ends the measurement's interest.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGroessen.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuPZB_IndusiI54.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuEingabeEreignis.h"
#include "run/Zugsicherungsparameter.h"

namespace {

constexpr float kDt = 0.025f;

void BM_IndusiSchritt(benchmark::State& state) {
  TZentralObjekt zentral;
  ZentralObjekt = &zentral;
  zentral.Timer->FFramezeit = kDt;
  zentral.Timer->FSimzeit = 46000.5;
  TFuehrerstand fst;
  auto pzb = std::make_unique<TIndusiI60>();
  pzb->NameLM1000Hz = "1000";
  pzb->NameLMZugart = {"O", "M", "U"};
  fst.Funktionen.push_back(std::move(pzb));
  std::vector<std::unique_ptr<TMelderDX>> lampen;
  for (const char* name : {"1000", "O", "M", "U"}) {
    lampen.push_back(std::make_unique<TMelderDX>());
    lampen.back()->Name = name;
    fst.Funktionen[0]->MelderBinden(lampen.back().get());
  }
  TIndusiLZBParameter daten;
  daten.BRA = 9;
  daten.BRH = 120;
  fst.ZugdatenSetzen("", daten, nullptr, 0, nullptr, 0, true);
  fst.GroessenUebergeben({}, 35);
  int64_t schritt = 0;
  for (auto _ : state) {
    if (schritt % 800 == 0) fst.EreignisVerarbeiten({1000, 0, ""});
    if (schritt % 800 == 40) fst.EingabeVerteilen(15, AktionAuf, 0, 47);
    if (schritt % 800 == 44) fst.EingabeVerteilen(15, AktionAuf + 1, 0, 48);
    TFuehrerstandSchritt s = fst.Berechnen(25, 25, 5, 0, nullptr, false);
    TBediendaten bd;
    fst.BediendatenErmitteln(bd);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(bd);
    zentral.Timer->FSimzeit += kDt / 86400.0;
    ++schritt;
  }
  ZentralObjekt = nullptr;
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_IndusiSchritt)->MinTime(BenchMindestzeit(0.5));

}  // namespace
