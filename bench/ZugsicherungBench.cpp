// One step of a relay Indusi in its cab, as the step of every train whose
// locomotive carries one runs it: the cab's pass (state from the direction
// switch, timers, horn, lamps shown on bound indicators) and the control
// record written. A 1000 Hz magnet every 20 s of simulated time keeps the
// acknowledge and speed-check timers running; the driver acknowledges, so
// no forced braking ends the measurement's interest.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchGroessen.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/RovuMelderBasis.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuEingabeEreignis.h"
#include "run/Zugsicherungsparameter.h"
#include "track/Streckenvorschau.h"

namespace {

constexpr float kDt = 0.025f;

void BM_IndusiSchritt(benchmark::State& state) {
  TZentralObjekt zentral;
  ZentralObjekt = &zentral;
  zentral.Timer->FFramezeit = kDt;
  zentral.Timer->FSimzeit = 46000.5;
  TFuehrerstand fst;
  auto pzb = std::make_unique<TIndusiI60>();
  pzb->NameLM1000Hz = "1000";
  pzb->NameLMZugart = {"O", "M", "U"};
  fst.Funktionen.push_back(std::move(pzb));
  std::vector<std::unique_ptr<TMelderDX>> lampen;
  for (const char* name : {"1000", "O", "M", "U"}) {
    lampen.push_back(std::make_unique<TMelderDX>());
    lampen.back()->Name = name;
    fst.Funktionen[0]->MelderBinden(lampen.back().get());
  }
  TIndusiLZBParameter daten;
  daten.BRA = 9;
  daten.BRH = 120;
  fst.ZugdatenSetzen("", daten, nullptr, 0, nullptr, 0, true);
  fst.GroessenUebergeben({}, 35);
  int64_t schritt = 0;
  for (auto _ : state) {
    if (schritt % 800 == 0) fst.EreignisVerarbeiten({1000, 0, ""});
    if (schritt % 800 == 40) fst.EingabeVerteilen(15, AktionAuf, 0, 47);
    if (schritt % 800 == 44) fst.EingabeVerteilen(15, AktionAuf + 1, 0, 48);
    TFuehrerstandSchritt s = fst.Berechnen(25, 25, 5, 0, nullptr, false);
    TBediendaten bd;
    fst.BediendatenErmitteln(bd);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(bd);
    zentral.Timer->FSimzeit += kDt / 86400.0;
    ++schritt;
  }
  ZentralObjekt = nullptr;
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_IndusiSchritt)->MinTime(BenchMindestzeit(0.5));

// One protection step of `n` trains whose cabs carry an I60R and an LZB80
// guiding on a look-ahead with a restriction, a stop target and the end of
// LZB, each with its lamps and instruments bound; a 1000 Hz magnet every
// 20 s keeps PZB processes coming and going. Items are trains, so the time
// per item is the time per train, and it should not grow with `n`.
struct TBenchZug {
  TFuehrerstand Fst;
  TStreckenvorschau Vorschau;
  std::vector<std::unique_ptr<TMelderDX>> Lampen;
};

void BM_I60RUndLZB80(benchmark::State& state) {
  TZentralObjekt zentral;
  ZentralObjekt = &zentral;
  zentral.Timer->FFramezeit = kDt;
  zentral.Timer->FSimzeit = 46000.5;
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<TBenchZug>> zuege;
  TIndusiLZBParameter daten;
  daten.BRA = 9;
  daten.BRH = 170;
  daten.VMZ = 200;
  daten.Vorausschauweite = 7000;
  for (size_t i = 0; i < n; ++i) {
    auto zug = std::make_unique<TBenchZug>();
    auto pzb = std::make_unique<TIndusiI60R>();
    pzb->NameLM1000Hz = "1000";
    pzb->NameLM = {"O", "M", "U", "500", "Bef"};
    auto lzb = std::make_unique<TLZB80_I80>();
    lzb->NameLM = {"1000", "U", "M", "O", "H", "G", "E40", "B", "EL", "V40", "S", "Ue", "P"};
    zug->Fst.Funktionen.push_back(std::move(pzb));
    zug->Fst.Funktionen.push_back(std::move(lzb));
    for (const char* name : {"1000", "O", "M", "U", "500", "Bef", "H", "G", "E40", "B", "EL", "V40", "S", "Ue", "P"}) {
      zug->Lampen.push_back(std::make_unique<TMelderDX>());
      zug->Lampen.back()->Name = name;
      for (auto& f : zug->Fst.Funktionen) f->MelderBinden(zug->Lampen.back().get());
    }
    zug->Vorschau.StreckenGrenze = 160 / 3.6f;
    auto punkt = [](uint8_t art, float entfernung, float v, const char* name) {
      TVorschaupunktEintrag p;
      p.Art = art;
      p.Entfernung = entfernung;
      p.Geschw = v;
      p.Name = name;
      return p;
    };
    zug->Vorschau.Punkte = {punkt(VorschauStrecke, 1200, 100 / 3.6f, ""), punkt(VorschauSignal, 3000, 0, "A"),
                            punkt(VorschauSignal, 5000, -1, "B"), punkt(VorschauLZB, 5200, LZBEnde, "")};
    zug->Fst.ZugdatenSetzen("", daten, nullptr, 0, &zug->Vorschau, 0, false);
    zug->Fst.GroessenUebergeben({}, 35);
    zug->Fst.EreignisVerarbeiten({EreignisLZBAnfang, 0, ""});
    zuege.push_back(std::move(zug));
  }
  int64_t schritt = 0;
  for (auto _ : state) {
    for (auto& zug : zuege) {
      if (schritt % 800 == 0) zug->Fst.EreignisVerarbeiten({1000, 0, ""});
      TFuehrerstandSchritt s = zug->Fst.Berechnen(25, 25, 5, 0, &zug->Vorschau, true);
      TBediendaten bd;
      zug->Fst.BediendatenErmitteln(bd);
      benchmark::DoNotOptimize(s);
      benchmark::DoNotOptimize(bd);
    }
    zentral.Timer->FSimzeit += kDt / 86400.0;
    ++schritt;
  }
  ZentralObjekt = nullptr;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

BENCHMARK(BM_I60RUndLZB80)->Arg(BenchGroesse(50, 2))->Arg(BenchGroesse(200, 4))->MinTime(BenchMindestzeit(0.5));

}  // namespace
