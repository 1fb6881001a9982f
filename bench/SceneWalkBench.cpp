// One scene walk per drawn frame: the object list walks every frame of the
// route, decides what is drawn and fills the render sort tree. It must stay
// well inside a 25 ms frame for the largest routes.
#include <benchmark/benchmark.h>

#include <random>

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

constexpr float kStreckenlaenge = 60000;  // metres along x
constexpr int kJeModul = 100;

// A route of modules every so many metres along x, each with its objects
// scattered up to 300 m around it; everything loaded and kept.
void SzeneAufbauen(TRovu3DFrame& wurzel, int anzahl) {
  std::mt19937 zufall(42);
  std::uniform_real_distribution<float> streuung(-300, 300);
  const int module = std::max(1, anzahl / kJeModul);
  auto einhaengen = [](TRovu3DFrame& eltern, platform::gfx::Vector3 p, int32_t r) {
    TVerknuepfungsParameter l;
    l.Datei.Dateiname = "objekt.ls3";
    l.p = p;
    l.BoundingR = r;
    l.Flags = kFlagDauerhaft;
    TRovu3DFrame* f = eltern.KindHinzufuegen(l, false);
    f->ObjektSetzen(std::make_unique<Stellvertreter>());
    f->ZustandSetzen(Bereit);
    return f;
  };
  for (int m = 0; m < module; ++m) {
    TRovu3DFrame* modul = einhaengen(wurzel, {kStreckenlaenge * float(m) / float(module), 0, 0}, 600);
    for (int i = 0; i < kJeModul; ++i) einhaengen(*modul, {streuung(zufall), streuung(zufall), 0}, 20);
  }
}

void BM_SzenenDurchlauf(benchmark::State& state) {
  // A run with everything loaded: nothing for the loader to do.
  TZentralObjekt zentral;
  TRovuD3DEinstellungen einstellungen(false);
  zentral.Einstellungen = &einstellungen;
  auto baum = std::make_unique<TBaumSortiertVk>();
  TBaumSortiertVk& sortierBaum = *baum;
  zentral.SortierBaum = std::move(baum);
  ZentralObjekt = &zentral;
  {
    TRovu3DFrame wurzel;
    wurzel.ZustandSetzen(TFrameZustand::Rendern);
    SzeneAufbauen(wurzel, int(state.range(0)));
    TObjektListe liste;
    liste.SzeneSetzen(&wurzel, nullptr);
    TRovu3DKamera kamera;
    float x = 0;
    double gezeichnet = 0;
    for (auto _ : state) {
      // The train runs along the route at 30 m per frame.
      x = x + 30 > kStreckenlaenge ? 0 : x + 30;
      kamera.Setzen({x, 0, 3}, {x + 10, 0, 3}, {x, 0, 4}, {}, nullptr);
      kamera.ViewMatrixBerechnen(platform::gfx::identityMatrix());
      sortierBaum.Leeren();
      float naechster = 0;
      benchmark::DoNotOptimize(liste.Aktualisieren(kamera, naechster, 0.785f));
      gezeichnet += sortierBaum.AnzahlFern + sortierBaum.AnzahlNah;
    }
    // Frames drawn per walk, on average over the run.
    state.counters["gezeichnet"] = benchmark::Counter(gezeichnet, benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
  }
  ZentralObjekt = nullptr;
}
BENCHMARK(BM_SzenenDurchlauf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
