// One step of many drives of each kind: controller, engine or motor,
// transmission, force under the adhesion limit and energy. The first argument
// is the kind (0 simple, 1 diesel-mechanical, 2 diesel-electric, 3
// diesel-hydraulic with two converters, 4 electric three-phase, 5 electric
// series-wound), the second the number of drives; the counter "Antriebe" is
// drive steps per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine3d/RovuZentraleVerwaltung.h"
#include "vehicle/RovuAntriebsmodellDiesel.h"
#include "vehicle/RovuAntriebsmodellDieselElektrisch.h"
#include "vehicle/RovuAntriebsmodellDieselHydraulisch.h"
#include "vehicle/RovuAntriebsmodellEinfach.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"

namespace {

std::unique_ptr<TAntriebsmodellBasis> Antrieb(int64_t art) {
  std::unique_ptr<TAntriebsmodellBasis> a;
  switch (art) {
    case 0: a = std::make_unique<TAntriebsmodellEinfach>(); break;
    case 1: a = std::make_unique<TAntriebsmodellDieselMechanisch>(); break;
    case 2: a = std::make_unique<TAntriebsmodellDieselElektrischDrehstrom>(); break;
    case 3: {
      // Two converters shifting at 12 m/s.
      auto h = std::make_unique<TAntriebsmodellDieselHydraulisch>();
      for (float uebersetzung : {120.0f, 45.0f}) {
        auto w = std::make_unique<TFoettingerWandler>();
        w->Uebersetzung = uebersetzung;
        w->SchaltenRauf->Punkte = {{8, 0}, {12, 1}};
        w->SchaltenRunter->Punkte = {{6, 0}, {10, 1}};
        h->Elementliste.push_back(std::move(w));
      }
      a = std::move(h);
      break;
    }
    case 4: {
      auto e = std::make_unique<TAntriebsmodellElektrischDrehstrom>();
      e->VoltSetzen(2);
      a = std::move(e);
      break;
    }
    default: {
      auto e = std::make_unique<TAntriebsmodellElektrischReihenschluss>();
      e->VoltSetzen(2);
      a = std::move(e);
    }
  }
  if (a->Kennfeld->Punkte.empty()) {
    for (int k = 0; k <= 40; ++k) {
      const float v = static_cast<float>(k);
      a->Kennfeld->Punkte.push_back({v, v < 10 ? 300000.0f : 3.0e6f / v});
    }
  }
  a->FMaxZugkraft = a->Kennfeld->MaxY();
  a->Reibmasse = 80000;
  a->SollZugkraftSetzen(a->FMaxZugkraft * 0.7f);
  a->ZugkraftAnfordern(0.7f);
  a->WandlerfuellungSetzen(1.0f);
  return a;
}

void AntriebSchritt(benchmark::State& state) {
  TZentralObjekt zentral;
  zentral.Timer->FFramezeit = 0.025f;
  ZentralObjekt = &zentral;
  const auto n = static_cast<size_t>(state.range(1));
  std::vector<std::unique_ptr<TAntriebsmodellBasis>> antriebe;
  for (size_t i = 0; i < n; ++i) antriebe.push_back(Antrieb(state.range(0)));
  TAntriebsschrittDaten d;
  d.DruckHll = 5.0f;
  d.Stromabnehmerfaktor = 1.0f;
  d.Fahrleitungstyp = 2;
  d.Antriebslast = 0.7f;
  d.Zugkraftsumme = 200000;
  float v = 0;
  for (auto _ : state) {
    // Accelerating through the whole map, so every gear and region is met.
    v = v < 40 ? v + 0.05f : 0.0f;
    d.Geschwindigkeit = v;
    d.Geschwindigkeitsanteil = v / 40;
    float summe = 0;
    for (auto& a : antriebe) summe += a->Berechnen(0, d) + a->AktuelleZugkraft();
    benchmark::DoNotOptimize(summe);
  }
  state.counters["Antriebe"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate);
  ZentralObjekt = nullptr;
}
BENCHMARK(AntriebSchritt)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {100, 2000}});

}  // namespace
