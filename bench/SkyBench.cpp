// One frame's sky update: the dome's solar position, colours and the refill
// of its vertex buffer, against the daylight model of the simpler skies.
#include <benchmark/benchmark.h>

#include <numbers>

#include "models/RovuD3DSkyEinfarbig.h"
#include "models/RovuD3DSkydome.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexFormat.h"

namespace {

TZeitLichtInfo Info(int bild) {
  TZeitLichtInfo info;
  info.Breite = 50 * std::numbers::pi_v<float> / 180;
  info.Laenge = 10 * std::numbers::pi_v<float> / 180;
  info.Zeit = 40350.25 + bild * (1.0 / 86400);  // a frame every simulated second
  info.Nebel = 3000;
  info.Tageslicht = -1;
  info.Blickrichtung = {0, 1, 0};
  return info;
}

void KuppelAktualisieren(benchmark::State& state) {
  TRovuSkydome dome;
  platform::gfx::VertexBuffer::create(TRovuSkydome::kVertexAnzahl * sizeof(TSkydomeVertex),
                                      platform::gfx::Usage::WriteOnly, platform::gfx::Fvf::PosDiffuseTex1,
                                      platform::gfx::Pool::Managed, dome.Kuppelpuffer);
  int bild = 0;
  for (auto _ : state) {
    dome.Aktualisieren(Info(bild++));
    benchmark::DoNotOptimize(dome.Helligkeitsfarbe);
  }
}
BENCHMARK(KuppelAktualisieren);

void TageslichtmodellAktualisieren(benchmark::State& state) {
  TRovuSkyEinfarbig sky;
  int bild = 0;
  for (auto _ : state) {
    sky.Aktualisieren(Info(bild++));
    benchmark::DoNotOptimize(sky.Nebelfarbe);
  }
}
BENCHMARK(TageslichtmodellAktualisieren);

}  // namespace

