// The per-step work of the brake kinds, n of each: the KE graduated-release
// brake (valve flags, A chamber, cylinder fed from the R reservoir), the
// single-release brake (auxiliary reservoir and equalising), the direct
// brake, the magnetic track brake and the compressor with its valve, while
// the brake pipe swings between release and service braking; and the
// hydrodynamic dynamic brake with its supplementary air-brake curve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuBediendaten.h"
#include "vehicle/RovuBremseLuftDirekt.h"
#include "vehicle/RovuBremseLuftIndirekt.h"
#include "vehicle/RovuBremseLuftMehrlKE.h"
#include "vehicle/RovuBremseMg.h"
#include "vehicle/RovuDynBremsen.h"
#include "vehicle/RovuLuftpresserFbV.h"

namespace {

// The brake pipe of step i: a slow swing between 5.0 and 3.8 bar.
float Leitung(int64_t i) { return 4.4f + 0.6f * std::cos(static_cast<float>(i) * 0.01f); }

void Luftbremsen(benchmark::State& state) {
  TZentralObjekt zentral;
  zentral.Timer->FFramezeit = 0.025f;
  ZentralObjekt = &zentral;
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<TBremseBasis>> bremsen;
  for (size_t i = 0; i < n; ++i) {
    bremsen.push_back(std::make_unique<TBremseLuftMehrlKE_GP>());
    bremsen.push_back(std::make_unique<TBremseLuftEinlWestinghouse>());
    auto d = std::make_unique<TBremseLuftDirekt>();
    d->Haltebremse = true;
    bremsen.push_back(std::move(d));
    bremsen.push_back(std::make_unique<TBremseMg>());
    bremsen.push_back(std::make_unique<TLuftpresserFbV>());
  }
  TBediendaten bd{};
  bd.Fbv.Funktion = 24;
  bd.Fahrschalter.Funktion = 1;
  int64_t schritt = 0;
  for (auto _ : state) {
    const float hll = Leitung(schritt++);
    for (auto& b : bremsen) {
      if (auto* r = dynamic_cast<TLuftpresserRolle*>(b.get())) r->BediendatenSetzen(bd, hll);
      float luftHll = 0, luftHBL = 0;
      b->BremseBerechnen(luftHll, luftHBL, hll, 9.0f, hll, 9.0f, 50.0f, 0.0f, 10.0f);
      benchmark::DoNotOptimize(b->Bremskraft);
      benchmark::DoNotOptimize(luftHll);
    }
  }
  ZentralObjekt = nullptr;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bremsen.size()));
}
BENCHMARK(Luftbremsen)->Arg(10)->Arg(100)->Arg(1000);

void DynBremsen(benchmark::State& state) {
  TZentralObjekt zentral;
  zentral.Timer->FFramezeit = 0.025f;
  ZentralObjekt = &zentral;
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<TDynBremseHydrodynamisch>> bremsen;
  for (size_t i = 0; i < n; ++i) {
    auto b = std::make_unique<TDynBremseHydrodynamisch>();
    for (int k = 0; k <= 40; ++k) b->Kennfeld->Punkte.push_back({static_cast<float>(k), 150000.0f - 1000.0f * static_cast<float>(k)});
    b->FMaxZugkraft = 150000;
    b->Reibmasse = 80000;
    b->MaxLeistung = 2.0e6f;
    b->ErgBremse = true;
    auto kurve = std::make_unique<TKennfeld2D>();
    kurve->Punkte = {{0, 0.8f}, {20, 1.2f}, {40, 1.6f}};
    b->Kennfelder.push_back(std::move(kurve));
    b->ErgBremseFaktor[TDynBremseBasis::PBB] = 0.7f;
    b->ZugkraftAnfordern(1.0f);
    bremsen.push_back(std::move(b));
  }
  TAntriebsschrittDaten daten;
  daten.DruckHll = 4.5f;
  daten.Stromabnehmerfaktor = 1.0f;
  float v = 1;
  for (auto _ : state) {
    daten.Geschwindigkeit = v;
    for (auto& b : bremsen) {
      benchmark::DoNotOptimize(b->Berechnen(0, daten));
      benchmark::DoNotOptimize(b->Ergaenzungsdruck);
    }
    v = v < 40 ? v + 0.01f : 1;
  }
  ZentralObjekt = nullptr;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(DynBremsen)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
