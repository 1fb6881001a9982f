// One redraw of the shell's track plan: the demo route fitted into 800 x 600
// pixels with its signals, names and grid, and the trains on it. The plan
// window redraws once a second while a run goes on.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <memory>
#include <string>

#include "app/ui/StreckenplanZeichnen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "track/Register.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"

namespace {

// Painting text needs the GUI layer; no display is used.
void Anwendung() {
  static int argc = 1;
  static char name[] = "bench_streckenplan";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication anwendung(argc, argv);
}

void StreckenplanNeuzeichnen(benchmark::State& state) {
  Anwendung();
  Datenverzeichnis = std::string(ROVU_DEMO) + "/";
  Registerliste.clear();
  TStrecke strecke;
  strecke.UTMSetzen({5500, 501, 32, "U"});
  for (const char* m : {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"}) {
    platform::gfx::Vector3 versatz;
    std::string landschaft;
    float radius = 0;
    if (strecke.ModulHinzufuegen(m, true, {}, {}, versatz, landschaft, radius) != 0) {
      state.SkipWithError("demo route not found");
      return;
    }
  }
  strecke.Init();
  // The trains stand spread over the elements.
  TStwFahrplan fahrplan;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const TStreckenelement* e = nullptr;
    for (int32_t n = static_cast<int32_t>(1 + i * 7 % strecke.ElementAnzahl()); !e && n < strecke.ElementAnzahl(); ++n)
      e = strecke.Element(n);
    if (!e) continue;
    auto zug = std::make_unique<TZug>();
    zug->Spitze = std::make_unique<TGleisPosition>(TGleisPosition{e->b, nullptr, true});
    zug->Schluss = std::make_unique<TGleisPosition>(TGleisPosition{e->g, nullptr, true});
    fahrplan.Zuege.push_back(std::move(zug));
  }
  const TZug* spieler = fahrplan.Zuege.empty() ? nullptr : fahrplan.Zuege.front().get();
  QImage bild(800, 600, QImage::Format_ARGB32);
  for (auto _ : state) {
    TStreckenplanAnsicht ansicht;
    StreckenplanMitZuegenZeichnen(bild, ansicht, &strecke, &fahrplan, spieler);
    benchmark::DoNotOptimize(bild.constBits());
  }
  state.counters["Elemente"] = strecke.ElementAnzahl();
  Registerliste.clear();
}
BENCHMARK(StreckenplanNeuzeichnen)->Arg(0)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
