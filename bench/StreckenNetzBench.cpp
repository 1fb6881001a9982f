// Building the run's network from the demo route (merging both modules and
// linking them), and the look-ahead step of many trains on it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuVerzeichnisse.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/Streckenvorschau.h"

namespace {

const char* const Module[] = {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"};

bool NetzBauen(TStrecke& s) {
  Datenverzeichnis = std::string(ROVU_DEMO) + "/";
  Registerliste.clear();
  s.UTMSetzen({5500, 500, 32, "U"});
  for (const char* m : Module) {
    platform::gfx::Vector3 versatz;
    std::string landschaft;
    float radius = 0;
    if (s.ModulHinzufuegen(m, true, {}, {}, versatz, landschaft, radius) != 0) return false;
  }
  s.Init();
  return true;
}

void NetzZusammenfuegen(benchmark::State& state) {
  for (auto _ : state) {
    TStrecke s;
    if (!NetzBauen(s)) {
      state.SkipWithError("demo route not found");
      return;
    }
    benchmark::DoNotOptimize(s.ElementAnzahl());
  }
}
BENCHMARK(NetzZusammenfuegen)->Unit(benchmark::kMillisecond);

// Every train advances 1 m per step at 20 m/s (a 50 ms frame), scans,
// updates its points and computes its target; at the end of the track it
// starts again at its first element.
void VorschauSchritt(benchmark::State& state) {
  TStrecke s;
  if (!NetzBauen(s)) {
    state.SkipWithError("demo route not found");
    return;
  }
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<TStreckenvorschau>> vorschauen;
  std::vector<TGleisPosition> koepfe;
  for (size_t i = 0; koepfe.size() < n; ++i) {
    TStreckenelement* e = s.Element(static_cast<int32_t>(1 + i % static_cast<size_t>(s.ElementAnzahl() - 1)));
    if (!e) continue;
    koepfe.push_back({e->g, e, true});
    vorschauen.push_back(std::make_unique<TStreckenvorschau>());
    vorschauen.back()->Zuruecksetzen(koepfe.back(), 2, nullptr, -1);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      bool ende = false;
      const TGleisPosition q = GleisPositionVerschieben(koepfe[i], true, 1.0f, &ende);
      TStreckenvorschau& v = *vorschauen[i];
      if (ende) {
        v.Zuruecksetzen(koepfe[i], 2, nullptr, -1);
        continue;
      }
      koepfe[i] = q;
      v.Erweitern(1);
      v.Aktualisieren(100, 20, 0.05f, 1, 30);
      v.ZielBerechnen(100, "", false, -0.5f, 20);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(VorschauSchritt)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
