// The per-frame track work of many trains: every vehicle position moves 25 m
// along the demo route's first module, across element ends and switches.
// A position that reaches the end of the track turns round.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/RovuVerzeichnisse.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"

namespace {

void PositionenVerschieben(benchmark::State& state) {
  Datenverzeichnis = std::string(ROVU_DEMO) + "/";
  TStrecke strecke;
  platform::gfx::Vector3 versatz;
  if (strecke.Laden("Strecken\\Demo\\Nordheim.st3", {}, false, versatz) != 0) {
    state.SkipWithError("demo route not found");
    return;
  }
  strecke.NachfolgerVerknuepfen();
  // Both station switches lead into the sidings, so walks cross them.
  strecke.Element(strecke.ReferenzVerwaltung->Suchen("", 5)->StrElement)->WeicheStellen(2, 0, true, true, true);

  const auto n = static_cast<size_t>(state.range(0));
  std::vector<TGleisPosition> positionen;
  positionen.reserve(n);
  for (size_t i = 0; positionen.size() < n; ++i) {
    TStreckenelement* e = strecke.Element(static_cast<int32_t>(i % static_cast<size_t>(strecke.ElementAnzahl())));
    if (e) positionen.push_back({e->AnfangsPunkt(i % 2 == 0), e, i % 2 == 0});
  }
  for (auto _ : state) {
    for (TGleisPosition& p : positionen) {
      bool ende = false;
      const TGleisPosition q = GleisPositionVerschieben(p, p.Richtung, 25.0f, &ende);
      if (ende) p.Richtung = !p.Richtung;
      else p = q;
    }
    benchmark::DoNotOptimize(positionen.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(PositionenVerschieben)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
