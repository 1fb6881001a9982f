// The per-step work of many vehicles. AntriebeUndBremsen: the components
// alone (each moves its notching controller, takes its force from the
// tractive-effort map under the adhesion limit, and vents an air-brake
// cylinder). FahrzeugeDetailliert: whole vehicles at the full level of
// detail, each applying a cab control record through its coordinator and
// computing its step (drive, two air brakes, the pipes, a sound driven by
// the speed, an individual value) and its physical quantities. The
// counter "Fahrzeuge_in_2_5ms" is how many such vehicles fit into 2.5 ms of
// one core. FahrzeugeAussen: the same vehicles as the coaches of the
// player's train (level 1) whose sounds are heard from outside, each step
// without quantities (groessen:0), with just those their sound follows
// (groessen:1, as the train computes them) or with all (groessen:2).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine3d/RovuZentraleVerwaltung.h"
#include "sound/RovuAllgSound.h"
#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuBremseLuftBasis.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuKomponentenRollen.h"

namespace {

class TAntrieb : public TAntriebsmodellBasis {
 public:
  std::string BaumBeschriftung() override { return "Antrieb"; }
};

class TLuftbremse : public TBremseLuftBasis, public TBremseLuftIndirektRolle {
 public:
  std::string BaumBeschriftung() override { return "Luftbremse"; }
  float DruckHilfsluftbehaelter() override { return 5.0f; }
};

void Kennfeld(TAntriebsmodellBasis& a) {
  for (int k = 0; k <= 40; ++k) {
    const float v = static_cast<float>(k);
    a.Kennfeld->Punkte.push_back({v, v < 10 ? 300000.0f : 3.0e6f / v});
  }
  a.FMaxZugkraft = 300000;
  a.Reibmasse = 80000;
}

void AntriebeUndBremsen(benchmark::State& state) {
  TZentralObjekt zentral;
  zentral.Timer->FFramezeit = 0.025f;
  ZentralObjekt = &zentral;
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<TAntrieb>> antriebe;
  std::vector<std::unique_ptr<TLuftbremse>> bremsen;
  for (size_t i = 0; i < n; ++i) {
    auto a = std::make_unique<TAntrieb>();
    Kennfeld(*a);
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

std::unique_ptr<TFahrzeug> Fahrzeug() {
  auto f = std::make_unique<TFahrzeug>();
  auto g = std::make_unique<TFahrzeugGrunddaten>();
  g->Masse = 80000;
  g->Laenge = 18;
  g->Rollwiderstand = 1570;
  f->Grunddaten.push_back(std::move(g));
  auto a = std::make_unique<TAntrieb>();
  Kennfeld(*a);
  f->Antriebe.push_back(std::move(a));
  for (int i = 0; i < 2; ++i) {
    auto b = std::make_unique<TLuftbremse>();
    b->Bremsenkennung->Punkte = {{0, 1.0f}, {30, 0.8f}, {60, 0.7f}};
    f->Bremsen.push_back(std::move(b));
  }
  auto s = std::make_unique<TFahrzeugSound>();
  auto d = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  d->PhysikGroesse = 1;
  d->LautstaerkeAbh = true;
  d->Kennfeld.Punkte = {{0, 0.2f}, {40, 1.0f}};
  s->Sound->Abhaengigkeiten.push_back(d);
  f->Sounds.push_back(std::move(s));
  auto i = std::make_unique<TFahrzeugIndividuell>();
  i->PhysikGroesse = 55;
  f->Individuelle.push_back(std::move(i));
  f->VarianteWaehlen(0, 1);
  f->Zuruecksetzen();
  return f;
}

void FahrzeugeDetailliert(benchmark::State& state) {
  TZentralObjekt zentral;
  zentral.Timer->FFramezeit = 0.025f;
  ZentralObjekt = &zentral;
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<TFahrzeug>> fahrzeuge;
  for (size_t i = 0; i < n; ++i) fahrzeuge.push_back(Fahrzeug());
  TBediendaten bd;
  bd.Richtungsschalter.Funktion = Bedienfunktion::RischaV;
  bd.Fahrschalter = {Bedienfunktion::Fahrstufe, 0.8f};
  bd.Fbv.Funktion = Bedienfunktion::HllMittel;
  TZugSummen summen;
  summen.Masse = 80000;
  TPhysikGroessen groessen{};
  float v = 0;
  for (auto _ : state) {
    for (auto& f : fahrzeuge) {
      TMehrfachtraktionsdaten mt;
      f->AntriebBremse.Schritt.Geschwindigkeit = v;
      f->BediendatenSetzen(0, bd, mt, 1.0f, -1.0f, v, summen);
      f->Render(0, 0, 10.0f, 5.0f);
      f->GroessenBerechnen(groessen, 0, 0, 0);
    }
    benchmark::DoNotOptimize(groessen);
    v = v < 40 ? v + 0.01f : 0;
  }
  ZentralObjekt = nullptr;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  state.counters["Fahrzeuge_in_2_5ms"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(n) * 0.0025, benchmark::Counter::kIsRate);
}
BENCHMARK(FahrzeugeDetailliert)->Arg(2000)->Unit(benchmark::kMillisecond);

void FahrzeugeAussen(benchmark::State& state) {
  TZentralObjekt zentral;
  zentral.Timer->FFramezeit = 0.025f;
  ZentralObjekt = &zentral;
  const int64_t groessen = state.range(0);
  constexpr size_t n = 2000;
  std::vector<std::unique_ptr<TFahrzeug>> fahrzeuge;
  for (size_t i = 0; i < n; ++i) {
    fahrzeuge.push_back(Fahrzeug());
    fahrzeuge.back()->ZustandSetzen(RolleSpielerzug);
  }
  float v = 0;
  for (auto _ : state) {
    for (auto& f : fahrzeuge) {
      f->AntriebBremse.Schritt.Geschwindigkeit = v;
      if (groessen == 1) f->KlangGroessenBerechnen(100, 1.5f, 30);
      if (groessen == 2) f->GroessenBerechnen(100, 1.5f, 30);
      f->Render(1, 0, 10.0f, 5.0f);
    }
    benchmark::DoNotOptimize(fahrzeuge.back()->Groessen);
    v = v < 40 ? v + 0.01f : 0;
  }
  ZentralObjekt = nullptr;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(FahrzeugeAussen)->Arg(0)->Arg(1)->Arg(2)->ArgName("groessen")->Unit(benchmark::kMicrosecond);

}  // namespace
