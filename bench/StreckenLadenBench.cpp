// Loading a route of many modules, as the main window does before a run:
// merging the modules one after another, linking the network, building the
// signal boxes. Real routes have hundreds to thousands of modules, so each
// step must grow linearly with their number; the figure "je Modul" shows it.
//
// The modules are generated here through the route's own writer: a chain of
// modules of 32 elements of 50 m, each naming its neighbours' border points
// as cross-module successors, with two block signals (a signal box for every
// four modules), a local and a global register, reference points of every
// kind the run uses and two interlocking routes, one of them into the next
// module.
//
// Linking and the signal-box build walk what the merge made just before, so
// a small route is still in the last-level cache and a larger one mostly is
// not: their plain figures jump where the route outgrows the cache. The
// link is measured both ways: "Warm" right after the merge, with whatever of
// the route the caches still hold, as a user meets it; "Kalt" with nothing
// of the route in the caches, so every size is measured alike. On a machine
// other work loads, that work empties the caches too: the CPU column then
// tells the work from the waiting for the core.
//
// The link changes the route for good, so each of its iterations merges the
// route anew, untimed. The signal-box build only hangs the boxes onto the
// signals of a linked route: it merges and links once, and between builds
// the signals are let go of their boxes and routes again, so a measured run
// takes seconds, not the minutes of a merge per build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "BenchBlocksignal.h"
#include "BenchCacheLeeren.h"
#include "BenchGroessen.h"
#include "BenchSpeicher.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StellwerksVerwaltung.h"
#include "track/StwFahrstrasse.h"

namespace {

constexpr int32_t kElemente = 32;
constexpr float kLaenge = 50;
const TUTMInfo kUTM{5500, 500, 32, "U"};

std::string ModulName(int k) {
  char name[40];
  std::snprintf(name, sizeof name, "Strecken\\Kette\\M%05d.st3", k);
  return name;
}

TVektorElementReferenzExtern Ref(uint32_t nr, const std::string& modul = {}) {
  TVektorElementReferenzExtern r;
  r.Nr = nr;
  r.Modul = modul;
  return r;
}

void Referenz(TStrecke& s, int32_t nr, int32_t element, bool norm, uint8_t typ) {
  auto r = std::make_unique<TReferenzPkt>();
  r->ReferenzNr = nr;
  r->StrElement = element;
  r->StrNorm = norm;
  r->RefTyp = typ;
  r->Info = "Punkt " + std::to_string(nr);
  s.Referenzpunkte.push_back(std::move(r));
}

// Module k of n: elements 1..32 in a line, signal A on element 2 and B on
// element 17 (normal direction).
bool ModulSchreiben(const std::string& ordner, int k, int n) {
  TStrecke s;
  s.UTMSetzen(kUTM);
  const float x0 = static_cast<float>(k) * kElemente * kLaenge;
  for (int32_t i = 1; i <= kElemente; ++i) {
    auto e = std::make_unique<TStreckenelement>();
    e->Nr = i;
    e->g = {x0 + kLaenge * static_cast<float>(i - 1), 0, 0};
    e->b = {x0 + kLaenge * static_cast<float>(i), 0, 0};
    e->LaengeBerechnen();
    if (i > 1) {
      e->LadeInfo->NachGegen.push_back(i - 1);
      e->AnschlussBitSetzen(false, 1, true);
      s.Element(i - 1)->LadeInfo->NachNorm.push_back(i);
    }
    e->InfoRichtung(true, true)->Reg = i <= kElemente / 2 ? 1 : RegisterGlobalMin;
    s.ElementHinzufuegen(std::move(e));
  }
  if (k > 0) s.Element(1)->LadeInfo->NachGegenModul.push_back(Ref(2, ModulName(k - 1)));
  if (k + 1 < n) s.Element(kElemente)->LadeInfo->NachNormModul.push_back(Ref(1, ModulName(k + 1)));
  const std::string ort = "B" + std::to_string(k), stw = "Stw" + std::to_string(k / 4);
  constexpr int32_t b = kElemente / 2 + 1;
  Blocksignal(s.Element(2), ort, "A", stw);
  Blocksignal(s.Element(b), ort, "B", stw);
  Referenz(s, 1, 1, false, RefModulGrenze);
  Referenz(s, 2, kElemente, true, RefModulGrenze);
  Referenz(s, 3, 2, true, RefSignal);
  Referenz(s, 4, b, true, RefSignal);
  Referenz(s, 5, 3, true, RefRegister);
  Referenz(s, 6, b + 1, true, RefRegister);
  Referenz(s, 7, 1, true, RefAufgleisPkt);
  Referenz(s, 8, b - 1, true, RefAufloesePkt);
  Referenz(s, 9, kElemente, true, RefAufloesePkt);
  const auto route = [&s, &ort](const std::string& name, uint32_t start, TVektorElementReferenzExtern ziel,
                                uint32_t reg, uint32_t aufloesung) {
    auto f = std::make_unique<TStwFahrstrasse>();
    f->FahrstrName = ort + " " + name;
    f->FahrstrTyp = 2;
    f->FahrstrStart = Ref(start);
    f->FahrstrZiel = std::move(ziel);
    f->FahrstrRegister.push_back(Ref(reg));
    TStwHsigSignalSchaltung h;
    static_cast<TVektorElementReferenzExtern&>(h) = Ref(start);
    h.FahrstrSignalZeile = 1;
    f->FahrstrSignal.push_back(h);
    f->FahrstrAufloesung.push_back(Ref(aufloesung));
    s.Fahrstrassen.push_back(std::move(f));
  };
  route("A-B", 3, Ref(4), 5, 8);
  if (k + 1 < n) route("B-A", 4, Ref(3, ModulName(k + 1)), 6, 9);
  return s.SpeichernDatei(ordner, ModulName(k), nullptr) == XMLErgebnisOK;
}

// The data folder holding a chain of n modules, written once per run.
const std::string* Kette(int n) {
  struct TKette {
    testsupport::TempDir Ordner;
    std::string Pfad = Ordner.path().string() + "/";
    bool Geschrieben = false;
  };
  static std::map<int, TKette> ketten;
  TKette& k = ketten[n];
  if (!k.Geschrieben) {
    std::filesystem::create_directories(k.Ordner / "Strecken" / "Kette");
    for (int i = 0; i < n; ++i) {
      if (!ModulSchreiben(k.Pfad, i, n)) return nullptr;
    }
    // As a route's folder stands on disk long before it is loaded: a folder
    // changed in the last seconds is listed anew for every name looked up in
    // it, which is not what loading a route costs.
    std::error_code fehler;
    std::filesystem::last_write_time(k.Ordner / "Strecken" / "Kette",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1), fehler);
    k.Geschrieben = true;
  }
  return &k.Pfad;
}

bool Zusammenfuegen(TStrecke& s, int n) {
  Registerliste.clear();
  s.UTMSetzen(kUTM);
  for (int k = 0; k < n; ++k) {
    platform::gfx::Vector3 versatz;
    std::string landschaft;
    float radius = 0;
    if (s.ModulHinzufuegen(ModulName(k), true, {}, {}, versatz, landschaft, radius) != XMLErgebnisOK) return false;
  }
  // The route's own empty slot 0, then each module's table.
  return s.ElementAnzahl() == 1 + n * (kElemente + 1);
}

enum class TSchritt { Zusammenfuegen, Verknuepfen, StellwerkeAufbauen };

// Every signal of a linked route let go of its box and routes, as before the
// first build; the number of routes the signals held.
size_t SignaleLoesen(TStrecke& s) {
  size_t fahrstrassen = 0;
  for (int32_t n = 0; n < s.ElementAnzahl(); ++n) {
    TStreckenelement* e = s.Element(n);
    if (!e) continue;
    for (bool richtung : {true, false}) {
      TInfoEineRichtung* info = e->InfoRichtung(richtung, false);
      if (!info || !info->Signal) continue;
      fahrstrassen += info->Signal->Fahrstrassen.size();
      info->Signal->StellwerkSetzen(nullptr);
      info->Signal->Fahrstrassen.clear();
    }
  }
  return fahrstrassen;
}

// The signal boxes built again and again on one merged and linked route.
void Aufbauen(benchmark::State& state, int n, bool kalt) {
  auto s = std::make_unique<TStrecke>();
  if (!Zusammenfuegen(*s, n)) {
    state.SkipWithError("a module could not be merged");
    return;
  }
  s->Init();
  size_t stellwerke = 0, fahrstrassen = 0;
  bool gleich = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto verwaltung = std::make_unique<TStwStellwerksVerwaltung>();
    if (kalt) BenchCacheLeeren();
    state.ResumeTiming();
    verwaltung->Aufbauen(*s);
    state.PauseTiming();
    stellwerke = verwaltung->Stellwerke.size();
    // Walks every element of the route: the next warm build finds it in
    // the caches as after linking.
    const size_t gehalten = SignaleLoesen(*s);
    if (fahrstrassen == 0) fahrstrassen = gehalten;
    gleich = gleich && gehalten == fahrstrassen;
    // Freeing the boxes belongs to the end of a run, not to loading it.
    verwaltung.reset();
    state.ResumeTiming();
  }
  if (stellwerke != static_cast<size_t>((n + 3) / 4)) state.SkipWithError("not every signal box was built");
  // Each module has a route into its own signal box; every build must find them all again.
  else if (!gleich || fahrstrassen < static_cast<size_t>(n)) state.SkipWithError("a build found other routes");
}

// `kalt`: the timed step starts with nothing of the route in the caches.
void Laden(benchmark::State& state, TSchritt schritt, bool kalt = false) {
  const int n = static_cast<int>(BenchGroesse(state.range(0), state.range(0) / 50));
  const std::string* ordner = Kette(n);
  if (!ordner) {
    state.SkipWithError("the modules could not be written");
    return;
  }
  const std::string alt = Datenverzeichnis;
  Datenverzeichnis = *ordner;
  // A route is built anew each iteration: its memory is reused, not faulted in.
  BenchSpeicherBehalten();
  if (schritt == TSchritt::StellwerkeAufbauen) {
    Aufbauen(state, n, kalt);
  } else {
    for (auto _ : state) {
      if (schritt != TSchritt::Zusammenfuegen) state.PauseTiming();
      auto s = std::make_unique<TStrecke>();
      if (!Zusammenfuegen(*s, n)) {
        state.SkipWithError("a module could not be merged");
        break;
      }
      if (schritt == TSchritt::Verknuepfen) {
        if (kalt) BenchCacheLeeren();
        state.ResumeTiming();
        s->Init();
      }
      // Freeing the route belongs to the end of a run, not to any step of
      // loading it.
      state.PauseTiming();
      s.reset();
      state.ResumeTiming();
    }
  }
  Datenverzeichnis = alt;
  Registerliste.clear();
  state.counters["Module"] = n;
  state.counters["je Modul"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ModuleZusammenfuegen(benchmark::State& state) { Laden(state, TSchritt::Zusammenfuegen); }
void BM_NetzVerknuepfenWarm(benchmark::State& state) { Laden(state, TSchritt::Verknuepfen); }
void BM_StellwerkeAufbauen(benchmark::State& state) { Laden(state, TSchritt::StellwerkeAufbauen); }
void BM_NetzVerknuepfenKalt(benchmark::State& state) { Laden(state, TSchritt::Verknuepfen, true); }
void BM_StellwerkeAufbauenKalt(benchmark::State& state) { Laden(state, TSchritt::StellwerkeAufbauen, true); }

void Modulzahlen(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(200)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ModuleZusammenfuegen)->Apply(Modulzahlen);
BENCHMARK(BM_NetzVerknuepfenWarm)->Apply(Modulzahlen);
BENCHMARK(BM_StellwerkeAufbauen)->Apply(Modulzahlen);
// Each iteration walks a large buffer (and the link's merges the route too),
// so a fixed count keeps the run short; the smoke run needs one.
void ModulzahlenKalt(benchmark::internal::Benchmark* b) {
  Modulzahlen(b);
  b->Iterations(BenchRauchlauf() ? 1 : 20);
}
BENCHMARK(BM_NetzVerknuepfenKalt)->Apply(ModulzahlenKalt);
BENCHMARK(BM_StellwerkeAufbauenKalt)->Apply(ModulzahlenKalt);

}  // namespace
