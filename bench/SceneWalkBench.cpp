// One scene walk per drawn frame: the object list walks every frame of the
// route, decides what is drawn, fills the render sort tree and hands it out
// in drawing order. It must stay well inside a 25 ms frame for the largest
// routes, and grow linearly with the route at constant density.
#include <benchmark/benchmark.h>

#include <random>

#include "BenchGroessen.h"

#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/gfx/Math.h"

namespace {

class Stellvertreter : public TRovu3DObjekt {
 public:
  THResult RessourcenFreigeben(TGlobaleListen*) override { return kOK; }
  THResult Render(uint32_t, const platform::gfx::Matrix&) override { return kOK; }
  THResult Laden(void*, TVerknuepfungsParameter&, TVerknuepfungsListe&) override { return kOK; }
  std::unique_ptr<TRovu3DObjekt> Klonen() override { return nullptr; }
  bool HatInhalt() override { return true; }
};

constexpr float kModulAbstand = 600;  // metres along x
constexpr int kJeModul = 100;

TRovu3DFrame* Einhaengen(TRovu3DFrame& eltern, platform::gfx::Vector3 p, int32_t r) {
  TVerknuepfungsParameter l;
  l.Datei.Dateiname = "objekt.ls3";
  l.p = p;
  l.BoundingR = r;
  l.Flags = kFlagDauerhaft;
  TRovu3DFrame* f = eltern.KindHinzufuegen(l, false);
  f->ObjektSetzen(std::make_unique<Stellvertreter>());
  f->ZustandSetzen(Bereit);
  return f;
}

// A route of modules every 600 m along x, each with its objects scattered up
// to 300 m around it; everything loaded and kept. Returns its length.
float SzeneAufbauen(TRovu3DFrame& wurzel, int anzahl) {
  std::mt19937 zufall(42);
  std::uniform_real_distribution<float> streuung(-300, 300);
  const int module = std::max(1, anzahl / kJeModul);
  for (int m = 0; m < module; ++m) {
    TRovu3DFrame* modul = Einhaengen(wurzel, {kModulAbstand * float(m), 0, 0}, 600);
    for (int i = 0; i < kJeModul; ++i) Einhaengen(*modul, {streuung(zufall), streuung(zufall), 0}, 20);
  }
  return kModulAbstand * float(module);
}

// The central object of a run with everything loaded (nothing for the loader
// to do), whose sort tree counts what it hands out.
struct TLauf {
  TZentralObjekt zentral;
  TRovuD3DEinstellungen einstellungen{false};
  TBaumSortiertVk* baum = nullptr;
  int64_t gezeichnet = 0;

  TLauf() {
    zentral.Einstellungen = &einstellungen;
    auto b = std::make_unique<TBaumSortiertVk>([this](TRovu3DFrame*) { ++gezeichnet; });
    baum = b.get();
    zentral.SortierBaum = std::move(b);
    ZentralObjekt = &zentral;
  }
  ~TLauf() { ZentralObjekt = nullptr; }

  void Durchlauf(TObjektListe& liste, const TRovu3DKamera& kamera) {
    baum->Leeren();
    float naechster = 0;
    benchmark::DoNotOptimize(liste.Aktualisieren(kamera, naechster, 0.785f));
    baum->Zeichnen();
  }
};

void BM_SzenenDurchlauf(benchmark::State& state) {
  TLauf lauf;
  TRovu3DFrame wurzel;
  wurzel.ZustandSetzen(TFrameZustand::Rendern);
  const float laenge = SzeneAufbauen(wurzel, int(state.range(0)));
  TObjektListe liste;
  liste.SzeneSetzen(&wurzel, nullptr);
  TRovu3DKamera kamera;
  float x = 0;
  for (auto _ : state) {
    // The train runs along the route at 30 m per frame.
    x = x + 30 > laenge ? 0 : x + 30;
    kamera.Setzen({x, 0, 3}, {x + 10, 0, 3}, {x, 0, 4}, {}, nullptr);
    kamera.ViewMatrixBerechnen(platform::gfx::identityMatrix());
    lauf.Durchlauf(liste, kamera);
  }
  // Frames drawn per walk, on average over the run.
  state.counters["gezeichnet"] = benchmark::Counter(double(lauf.gezeichnet), benchmark::Counter::kAvgIterations);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SzenenDurchlauf)
    ->Arg(BenchGroesse(10000, 1000))
    ->Arg(BenchGroesse(100000, 2000))
    ->Arg(BenchGroesse(400000, 4000))
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// Objects in a row along the camera's axis, the way they stand beside a
// straight track: their distances arrive in order, every walk.
void BM_ObjekteInReihe(benchmark::State& state) {
  TLauf lauf;
  TRovu3DFrame wurzel;
  wurzel.ZustandSetzen(TFrameZustand::Rendern);
  const auto anzahl = int(state.range(0));
  for (int i = 0; i < anzahl; ++i) Einhaengen(wurzel, {20.0f + 1500.0f * float(i) / float(anzahl), 0, 0}, 5);
  TObjektListe liste;
  liste.SzeneSetzen(&wurzel, nullptr);
  TRovu3DKamera kamera;
  kamera.Setzen({0, 0, 3}, {10, 0, 3}, {0, 0, 4}, {}, nullptr);
  kamera.ViewMatrixBerechnen(platform::gfx::identityMatrix());
  for (auto _ : state) lauf.Durchlauf(liste, kamera);
  state.counters["gezeichnet"] = benchmark::Counter(double(lauf.gezeichnet), benchmark::Counter::kAvgIterations);
  if (state.iterations() > 0 && lauf.gezeichnet != int64_t(anzahl) * int64_t(state.iterations())) {
    state.SkipWithError("not every object of the row was drawn");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObjekteInReihe)
    ->Arg(BenchGroesse(1000, 100))
    ->Arg(BenchGroesse(10000, 200))
    ->Arg(BenchGroesse(50000, 400))
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
