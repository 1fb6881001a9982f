// The per-step work of the vehicle components for many vehicles: each moves
// its notching controller, takes its force from the tractive-effort map under
// the adhesion limit, and vents an air-brake cylinder.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine3d/RovuZentraleVerwaltung.h"
#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuBremseLuftBasis.h"

namespace {

class TAntrieb : public TAntriebsmodellBasis {
 public:
  std::string BaumBeschriftung() override { return "Antrieb"; }
};

class TLuftbremse : public TBremseLuftBasis {
 public:
  std::string BaumBeschriftung() override { return "Luftbremse"; }
};

void AntriebeUndBremsen(benchmark::State& state) {
  TZentralObjekt zentral;
  zentral.Timer->FFramezeit = 0.025f;
  ZentralObjekt = &zentral;
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<TAntrieb>> antriebe;
  std::vector<std::unique_ptr<TLuftbremse>> bremsen;
  for (size_t i = 0; i < n; ++i) {
    auto a = std::make_unique<TAntrieb>();
    for (int k = 0; k <= 40; ++k) {
      const float v = static_cast<float>(k);
      a->Kennfeld->Punkte.push_back({v, v < 10 ? 300000.0f : 3.0e6f / v});
    }
    a->Reibmasse = 80000;
    a->ZugkraftAnfordern(1.0f);
    antriebe.push_back(std::move(a));
    auto b = std::make_unique<TLuftbremse>();
    b->Bremsenkennung->Punkte = {{0, 1.0f}, {30, 0.8f}, {60, 0.7f}};
    b->Zylinderdruck = 3.8f;
    b->Entlueften = true;
    bremsen.push_back(std::move(b));
  }
  TAntriebsschrittDaten daten;
  float v = 0;
  for (auto _ : state) {
    daten.Geschwindigkeit = v;
    for (size_t i = 0; i < n; ++i) {
      benchmark::DoNotOptimize(antriebe[i]->Berechnen(0, daten));
      float hll = 0, hbl = 0;
      bremsen[i]->BremseBerechnen(hll, hbl, 5, 10, 5, 10, 0, 0, v);
      benchmark::DoNotOptimize(bremsen[i]->Bremskraft);
    }
    v = v < 40 ? v + 0.01f : 0;
  }
  ZentralObjekt = nullptr;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(AntriebeUndBremsen)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
