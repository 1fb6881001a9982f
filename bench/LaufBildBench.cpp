// One frame of the 3D run on the demo timetable, driven by the test harness's
// virtual clock: the whole frame routine (clock, player's train, input,
// every train, signal boxes, game control) with the null device, and the
// same with drawing (sky, scene walk, sort tree, overlays) on an offscreen
// surface of 1024 x 768 rendered by Mesa.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGroessen.h"
#include "VirtuellerLauf.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"

namespace {

void BM_LaufBild(benchmark::State& state) {
  const bool zeichnen = state.range(0) != 0;
  const std::string alt = Datenverzeichnis, altProgramm = Programmverzeichnis;
  Datenverzeichnis = Programmverzeichnis = std::string(ROVU_DEMO) + "/";
  {
    testsupport::VirtuellerLauf lauf(zeichnen, 1024, 768);
    if (zeichnen && !lauf.Flaeche) {
      state.SkipWithError("no offscreen surface");
    } else if (!lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn")) {
      state.SkipWithError("demo timetable not loaded");
    } else {
      TZug* zug = lauf.Fahrplan->ZugSuchenNachNummer("2701");
      TRovu3Grafik& g = *lauf.Grafik;
      g.NachLaden = [&g, zug] { g.Steuerung->ZugUebernehmen(zug); };
      if (lauf.Beginnen() != 0) {
        state.SkipWithError("no device");
      } else {
        lauf.Bilder(20);
        for (auto _ : state) lauf.Bilder(1);
        state.SetItemsProcessed(state.iterations());
        lauf.Beenden();
      }
    }
  }
  Datenverzeichnis = alt;
  Programmverzeichnis = altProgramm;
}
BENCHMARK(BM_LaufBild)->Arg(0)->Arg(1)->ArgName("zeichnen")->Unit(benchmark::kMicrosecond)->MinTime(BenchMindestzeit(2.0));

}  // namespace
