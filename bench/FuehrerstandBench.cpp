// The cab picture's share of one frame: the quantities of the step shown on
// every element, then the background and the main drawing pass, on a device
// that draws nothing (the CPU side: interpolation, quads, buffer writes,
// change propagation, state calls). A panel of n elements, half of them
// gauges whose needle moves every frame and half lamps that switch every
// other frame; "still" shows the same quantities every frame, which must
// cost almost nothing (no quad is rebuilt into a buffer, nothing is drawn);
// "whole" draws every element again each frame, as the run does while texts
// or icons lie over the picture.
// The cost must grow linearly with the elements and stay far below a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchGroessen.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "platform/gfx/Device.h"

namespace {

struct TPult {
  TPult(int64_t anzahl) {
    platform::gfx::PresentParameters p;
    p.backBufferWidth = 1280;
    p.backBufferHeight = 720;
    platform::gfx::Device::createNull(p, device);
    zentral.D3Device = device.get();
    zentral.StateBlocksErzeugen();
    ZentralObjekt = &zentral;
    grafik.Einstellungen.RenderFlags.TexVoreinstellung = 2;
    for (int64_t i = 0; i < anzahl; ++i) {
      const float x = float(i % 32) / 32, y = float(i / 32 % 24) / 24;
      if (i % 2 == 0) {
        auto z = std::make_unique<TZeigerinstrumentDX>();
        z->PhysikGroesse = 1;
        z->X1 = x;
        z->Y1 = y;
        for (float wert : {0.0f, 50.0f}) {
          TZeigerStuetzpunkt s;
          s.Wert = wert;
          s.Winkel = wert / 50 * 4.7f;
          s.Laenge = 0.02f;
          s.Breite = 0.003f;
          s.Farbe = 0xFFFFFFFF;
          z->Stuetzpunkte.push_back(s);
        }
        grafik.Elemente.push_back(std::move(z));
      } else {
        auto m = std::make_unique<TMelderDX>();
        m->PhysikGroesse = 27;
        m->MaxBildNr = 1;
        m->PunktSetzen(0, x, y);
        m->PunktSetzen(1, x, y + 0.02f);
        m->PunktSetzen(2, x + 0.02f, y + 0.02f);
        m->PunktSetzen(3, x + 0.02f, y);
        grafik.Elemente.push_back(std::move(m));
      }
      grafik.Elemente.back()->GrafikEinstellungenSetzen(&grafik.Einstellungen);
    }
    grafik.Vorbereiten();
    grafik.Anordnen(98, 1280, 720, 0, 0);
  }
  ~TPult() {
    grafik.Freigeben();
    ZentralObjekt = nullptr;
  }

  void Bild(const TPhysikGroessen& g) {
    grafik.GroessenZeigen(g);
    grafik.HintergrundZeichnen();
    grafik.Zeichnen();
  }

  std::unique_ptr<platform::gfx::Device> device;
  TZentralObjekt zentral;
  TFuehrerstandsgrafik grafik;
};

void Fuehrerstandsbild(benchmark::State& state, bool bewegt, bool ganz = false) {
  TPult pult(state.range(0));
  TPhysikGroessen g{};
  int64_t bild = 0;
  for (auto _ : state) {
    if (bewegt) {
      g[1] = float(bild % 50);
      g[27] = float(bild / 2 % 2);
    }
    if (ganz) pult.grafik.AllesNeuZeichnen();
    pult.Bild(g);
    ++bild;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["Elemente"] = double(state.range(0));
}

void BM_FuehrerstandsbildBewegt(benchmark::State& state) { Fuehrerstandsbild(state, true); }
void BM_FuehrerstandsbildStill(benchmark::State& state) { Fuehrerstandsbild(state, false); }
void BM_FuehrerstandsbildGanz(benchmark::State& state) { Fuehrerstandsbild(state, false, true); }

const int64_t kGross = BenchGroesse(1024, 16);
BENCHMARK(BM_FuehrerstandsbildBewegt)->RangeMultiplier(4)->Range(16, kGross)->MinTime(BenchMindestzeit(0.2));
BENCHMARK(BM_FuehrerstandsbildStill)->RangeMultiplier(4)->Range(16, kGross)->MinTime(BenchMindestzeit(0.2));
BENCHMARK(BM_FuehrerstandsbildGanz)->RangeMultiplier(4)->Range(16, kGross)->MinTime(BenchMindestzeit(0.2));

}  // namespace
