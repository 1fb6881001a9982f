// One simulation step of many computer-driven trains with the interlocking:
// every train's step (forces, integration, look-ahead, movement along the
// track, registers) and every signal box's pass (releases behind trains,
// reports, route searches and settings). Each train runs on a line of its
// own of block sections, routed from block to block by the signal boxes, so
// the network grows with the number of trains.
//
// The variant with waiting trains adds on every line a train whose entry
// route stays occupied, so each step its signal box checks it in vain, as in
// a busy timetable; it runs with the registers numbered from the lowest
// global number and from just below the highest number a route may use, and
// both must cost the same.
//
// The set-up of a run of many trains (lines, signal boxes, every train's
// vehicles and the timetable's start) is measured against the same set-up
// in which every train has a booklet file of its own and so builds none:
// building booklets must add nothing to the start of a run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchBlocksignal.h"
#include "BenchGroessen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuZufall.h"
#include "run/StwFahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"
#include "track/StwFahrstrasse.h"

namespace {

constexpr int kBloecke = 20;           // block sections per line
constexpr int kElementeJeBlock = 8;    // of 50 m
constexpr float kElementLaenge = 50;
constexpr double kSchritt = 0.025;     // s per frame

class Zeit : public TZeitquelle {
 public:
  bool ZaehlerFrequenz(int64_t& f) override { return f = 1000000, true; }
  int64_t Zaehler() override { return us; }
  uint32_t Millisekunden() override { return static_cast<uint32_t>(us / 1000); }
  double Ortszeit() override { return 46000.0 + static_cast<double>(us) / 86'400'000'000.0; }
  int64_t us = 0;
};

TVektorElementReferenzExtern Ref(uint32_t nr) {
  TVektorElementReferenzExtern r;
  r.Nr = nr;
  return r;
}

// The run: lines, signal boxes, the timetable of `n` trains and the clock;
// with `wartende` a waiting train on every line; the registers numbered from
// `register_` on; with `eigenerBuchfahrplan` every train names a booklet
// file of the demo as its own.
struct TLauf {
  explicit TLauf(int n, bool wartende = false, int32_t register_ = RegisterGlobalMin,
                 bool eigenerBuchfahrplan = false) {
    // The demo's locomotive and wagons.
    Datenverzeichnis = std::string(ROVU_DEMO) + "/";
    Registerliste.clear();
    ZentralObjekt = &zentrale;
    auto quelle = std::make_unique<Zeit>();
    zeit = quelle.get();
    zentrale.Timer = std::make_unique<TRovuTimer>(std::move(quelle));
    int32_t nr = 1, ref = 1;
    const int elemente = (kBloecke + 2) * kElementeJeBlock + 1;
    for (int k = 0; k < n; ++k) {
      const std::string ort = "L" + std::to_string(k), stw = "Stw" + std::to_string(k);
      const int32_t erstes = nr;
      for (int i = 0; i < elemente; ++i, ++nr) {
        auto e = std::make_unique<TStreckenelement>();
        e->Nr = nr;
        e->g = {kElementLaenge * static_cast<float>(i), 100.0f * static_cast<float>(k), 0};
        e->b = {kElementLaenge * static_cast<float>(i + 1), 100.0f * static_cast<float>(k), 0};
        e->LaengeBerechnen();
        if (i > 0) {
          e->LadeInfo->NachGegen.push_back(nr - 1);
          e->AnschlussBitSetzen(false, 1, true);
          strecke.Element(nr - 1)->LadeInfo->NachNorm.push_back(nr);
        }
        strecke.ElementHinzufuegen(std::move(e));
      }
      const auto punkt = [&](int32_t element) {
        auto r = std::make_unique<TReferenzPkt>();
        r->ReferenzNr = ref++;
        r->StrElement = element;
        r->StrNorm = true;
        r->RefTyp = 2;
        strecke.Referenzpunkte.push_back(std::move(r));
        return static_cast<uint32_t>(ref - 1);
      };
      const uint32_t start = punkt(erstes);
      // Block s begins at element 1 + s * 8 of the line; its signal stands
      // on the block's first element, its register covers the block.
      std::vector<uint32_t> signal, ende;
      for (int s = 0; s <= kBloecke; ++s) {
        const int32_t anfang = erstes + 1 + s * kElementeJeBlock;
        Blocksignal(strecke.Element(anfang), ort, "B" + std::to_string(s), stw);
        for (int i = 0; i < kElementeJeBlock; ++i) {
          strecke.Element(anfang + i)->InfoRichtung(true, true)->Reg = register_ + k * (kBloecke + 2) + s;
        }
        signal.push_back(punkt(anfang));
        ende.push_back(punkt(anfang + kElementeJeBlock - 1));
      }
      // The route from block s to block s + 1.
      const auto route = [&](int s, const std::string& name) {
        auto f = std::make_unique<TStwFahrstrasse>();
        f->FahrstrName = name;
        f->FahrstrTyp = 2;
        f->FahrstrStart = Ref(signal[static_cast<size_t>(s)]);
        f->FahrstrZiel = Ref(signal[static_cast<size_t>(s) + 1]);
        f->FahrstrRegister.push_back(Ref(signal[static_cast<size_t>(s) + 1]));
        TStwHsigSignalSchaltung h;
        static_cast<TVektorElementReferenzExtern&>(h) = Ref(signal[static_cast<size_t>(s)]);
        h.FahrstrSignalZeile = 1;
        f->FahrstrSignal.push_back(h);
        f->FahrstrAufloesung.push_back(Ref(ende[static_cast<size_t>(s) + 1]));
        strecke.Fahrstrassen.push_back(std::move(f));
        return strecke.Fahrstrassen.back().get();
      };
      for (int s = 0; s < kBloecke; ++s) route(s, ort + " B" + std::to_string(s) + "-B" + std::to_string(s + 1));
      const auto zug = [&](const std::string& nummer) {
        auto z = std::make_unique<TZug>();
        z->Gattung = "GZ";
        z->Nummer = nummer;
        z->ReferenzNr = static_cast<int32_t>(start);
        z->Prio = 1500;
        for (const char* datei : {"Elektrolok.fzg", "Gueterwagen.fzg", "Gueterwagen.fzg", "Gueterwagen.fzg"}) {
          auto info = std::make_unique<TFahrzeugInfo>();
          info->Datei.Dateiname = std::string("Fahrzeuge\\Demo\\") + datei;
          z->Wurzel.Fahrzeuge.push_back(std::move(info));
        }
        for (int s = 1; s <= kBloecke; ++s) {
          auto e = std::make_unique<TStwFahrplanEintrag>();
          e->Betrst = ort;
          e->Signale = {"B" + std::to_string(s)};
          z->Fahrplan.push_back(std::move(e));
        }
        if (eigenerBuchfahrplan) z->BuchfahrplanRohDatei.Dateiname = "Fahrplaene\\Demo\\Demo\\GZ4712.timetable.xml";
        z->FahrzeugeErzeugen(false);
        TZug& r = *z;
        fahrplan.ZugHinzufuegen(std::move(z));
        return &r;
      };
      zug(std::to_string(k));
      if (wartende) {
        // Its entry route into the first block also names a section that
        // stays occupied (the last element of the line, never reached).
        const int32_t gesperrt = erstes + elemente - 1;
        strecke.Element(gesperrt)->InfoRichtung(true, true)->Reg = register_ + k * (kBloecke + 2) + kBloecke + 1;
        route(0, ort + " Einfahrt")->FahrstrRegister.push_back(Ref(punkt(gesperrt)));
        TZug* w = zug(std::to_string(k) + "W");
        w->FahrstrName = ort + " Einfahrt";
        gesperrtesRegister.push_back(register_ + k * (kBloecke + 2) + kBloecke + 1);
      }
    }
    strecke.NachfolgerVerknuepfen();
    strecke.Init();
    zentrale.Timer->Starten(46000.0);
    verwaltung.ZufallSetzen(&zufall);
    // Without random postponements every train keeps moving.
    verwaltung.ChaosSetzen([] { return 0.0f; });
    verwaltung.Aufbauen(strecke);
    for (int32_t r : gesperrtesRegister) Registerliste[static_cast<size_t>(r)]->Zustand = RegisterBefahren;
    fahrplan.Zufall = &zufall;
    fahrplan.Starten(strecke);
  }
  ~TLauf() {
    fahrplan.Leeren();
    Registerliste.clear();
    Datenverzeichnis.clear();
    ZentralObjekt = nullptr;
  }

  void Schritt() {
    zeit->us += static_cast<int64_t>(kSchritt * 1e6);
    zentrale.Timer->Aktualisieren();
    fahrplan.ZuegeBerechnen();
    verwaltung.Berechnen();
  }

  int Fahrend() const {
    int n = 0;
    for (const auto& z : fahrplan.Zuege) n += z->Aufgegleist() && z->Geschwindigkeit > 0;
    return n;
  }
  // Trains with their vehicles, and train reports filed with the boxes.
  int MitFahrzeugen() const {
    int n = 0;
    for (const auto& z : fahrplan.Zuege) n += z->SteuerndesFahrzeug() != nullptr;
    return n;
  }
  size_t Meldungen() const {
    size_t n = 0;
    for (const auto& s : verwaltung.Stellwerke) n += s->Meldungen.size();
    return n;
  }
  int Aufgegleist() const {
    int n = 0;
    for (const auto& z : fahrplan.Zuege) n += z->Aufgegleist();
    return n;
  }

  TZentralObjekt zentrale;
  Zeit* zeit = nullptr;
  TStandardZufall zufall{4711};
  TStrecke strecke;
  TStwStellwerksVerwaltung verwaltung;
  TStwFahrplan fahrplan;
  std::vector<int32_t> gesperrtesRegister;
};

void Messen(benchmark::State& state, int n, TLauf& lauf) {
  // Until every train is on the track and under way.
  for (int i = 0; i < 4000 && lauf.Fahrend() < n; ++i) lauf.Schritt();
  if (lauf.Fahrend() < n) {
    state.SkipWithError("not every train got going");
    return;
  }
  for (auto _ : state) lauf.Schritt();
  // Every train still running at the end: the figures are those of moving trains.
  if (lauf.Fahrend() < n) state.SkipWithError("trains stopped during the measurement");
  // A waiting train stays off the track.
  if (lauf.Aufgegleist() != n) state.SkipWithError("a waiting train was put on the track");
  state.counters["Zuege"] = n;
  state.counters["je Zug"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void ZuegeMitStellwerken(benchmark::State& state) {
  const int n = static_cast<int>(BenchGroesse(state.range(0), 4));
  TLauf lauf(n);
  Messen(state, n, lauf);
}
BENCHMARK(ZuegeMitStellwerken)
    ->Arg(50)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(BenchGroesse(2000, 2))
    ->Unit(benchmark::kMicrosecond);

// As above with a waiting train on every line; the second argument numbers
// the registers from the lowest global number (0) or from just below the
// highest a route may use (1).
void ZuegeMitWartenden(benchmark::State& state) {
  const int n = static_cast<int>(BenchGroesse(state.range(0), 4));
  const int32_t register_ = state.range(1) != 0 ? RegisterNummerMax - n * (kBloecke + 2) : RegisterGlobalMin;
  TLauf lauf(n, true, register_);
  Messen(state, n, lauf);
  state.counters["hoechstes Register"] = static_cast<double>(Registerliste.size() - 1);
}
BENCHMARK(ZuegeMitWartenden)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Iterations(BenchGroesse(200, 2))
    ->Unit(benchmark::kMicrosecond);

// The set-up of `n` trains, each time once as the timetable has it and once
// with every train's booklet given, in turns (which goes first alternates);
// the time of both together per iteration, each apart and their ratio as
// counters. A first set-up, not measured, reads the files into the cache.
void ZuegeAufsetzen(benchmark::State& state) {
  const int n = static_cast<int>(BenchGroesse(state.range(0), 4));
  const auto aufsetzen = [n](bool eigener, double& sekunden) {
    const auto anfang = std::chrono::steady_clock::now();
    auto lauf = std::make_unique<TLauf>(n, false, RegisterGlobalMin, eigener);
    sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
    // Both set-ups did the same work: every train with its vehicles and its report.
    return lauf->MitFahrzeugen() == n && lauf->Meldungen() == static_cast<size_t>(n);
  };
  double zeit[2] = {0, 0}, s = 0;
  aufsetzen(false, s);
  bool eigenerZuerst = false;
  for (auto _ : state) {
    double runde = 0;
    for (bool eigener : {eigenerZuerst, !eigenerZuerst}) {
      if (!aufsetzen(eigener, s)) {
        state.SkipWithError("a set-up left trains without vehicles or reports");
        return;
      }
      zeit[eigener] += s;
      runde += s;
    }
    eigenerZuerst = !eigenerZuerst;
    state.SetIterationTime(runde);
  }
  const auto runden = static_cast<double>(state.iterations());
  state.counters["Zuege"] = n;
  state.counters["mit Buchfahrplanbau s"] = zeit[0] / runden;
  state.counters["Buchfahrplan gegeben s"] = zeit[1] / runden;
  state.counters["Verhaeltnis"] = zeit[1] > 0 ? zeit[0] / zeit[1] : 0;
}
BENCHMARK(ZuegeAufsetzen)->Arg(400)->Iterations(BenchGroesse(10, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
