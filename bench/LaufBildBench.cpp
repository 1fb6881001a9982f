// One frame of the 3D run on the demo timetable as a user sees it, driven by
// the test harness's virtual clock: RB 2701 taken over by the player once it
// is on the track, its cab panel shown, the keyboard polled through the
// input-device manager. The whole frame routine (clock, player's train with
// its cab, input, every train, signal boxes, game control) with the null
// device, and the same with drawing (sky, scene walk, sort tree, cab panel,
// overlays) on an offscreen surface of 1024 x 768 rendered by Mesa.
//
// The drawn frame also with each overlay a user switches on: time lapse,
// pause and the frame-rate text put an icon or a text over the picture every
// frame, which must cost the frame little more than without.
//
// The renderer draws on threads of its own, so the frame's CPU time leaves
// its work out: "prozess_ms" is the CPU time of the whole process per frame,
// which a machine busy with other work disturbs far less than wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "BenchGroessen.h"
#include "TempDir.h"
#include "VirtuellerLauf.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/RovuEingabegeraete.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"

namespace {

constexpr double kBild = 0.025;  // s per frame

double ProzessSekunden() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One measured frame, in a function of its own, so that a profiler can
// count the measured frames alone: with the renderer drawing on the calling
// thread (LP_NUM_THREADS=0), valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*Messbild*' gives the instructions of a whole frame.
[[gnu::noinline]] void Messbild(testsupport::VirtuellerLauf& lauf) { lauf.Bilder(1, kBild); }

// What lies over the picture while the frames are measured.
enum TUeberlagerung : int64_t { Keine, Zeitraffer, Pause, FpsText };

void BM_LaufBild(benchmark::State& state) {
  const bool zeichnen = state.range(0) != 0;
  const auto ueberlagerung = static_cast<TUeberlagerung>(state.range(1));
  const std::string alt = Datenverzeichnis, altProgramm = Programmverzeichnis;
  Datenverzeichnis = Programmverzeichnis = std::string(ROVU_DEMO) + "/";
  FuehrerstandDiensteEinrichten();
  {
    testsupport::ScopedRegistryFolder registry;  // a first start: no profile
    testsupport::VirtuellerLauf lauf(zeichnen, 1024, 768);
    // The input devices as a first start sets them up; game controllers of
    // this machine stay out.
    TEingabegeraeteVerwaltung geraete;
    geraete.EinstellungenLaden();
    geraete.JoysticksBenutzen = false;
    geraete.GeraeteEinrichten();
    geraete.VorauswahlWaehlen(geraete.Vorauswahl);
    TRovu3Grafik& g = *lauf.Grafik;
    g.DiensteSetzen(&geraete, nullptr);
    TSpielSteuerung& st = *g.Steuerung;
    TZug* zug = nullptr;
    // The main window's take-over once loading is done.
    st.Standort = [&st, &geraete](uint8_t art, int32_t, TZug* z) {
      if (art != 0) return;
      st.ZugUebernehmen(z);
      geraete.GrundzustandAlle();
    };
    g.NachLaden = [&st, &zug] {
      st.Standort(0, 0, zug);
      st.FstAnzeigeSetzen(true);
    };
    const char* fehler = nullptr;
    if (zeichnen && !lauf.Flaeche) fehler = "no offscreen surface";
    else if (!lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn")) fehler = "demo timetable not loaded";
    else if (!(zug = lauf.Fahrplan->ZugSuchenNachNummer("2701"))) fehler = "RB 2701 not in the demo timetable";
    if (!fehler) {
      zug->Spielerzug = true;
      if (lauf.Beginnen() != 0) fehler = "no device";
    }
    if (fehler) {
      state.SkipWithError(fehler);
    } else {
      // The time jump until the train is on the track and its cab taken.
      if (!st.Fuehrerstand()) st.TasteGedrueckt(Taste::F1 + 3);
      for (int i = 0; i < 8000 && !st.Fuehrerstand(); ++i) lauf.Bilder(1, kBild);
      if (st.Zeitsprung) st.ZeitsprungSchalten(0);
      lauf.Bilder(20, kBild);
      if (!st.Fuehrerstand() || st.Ansichtsart() != AnsichtFuehrerstand) {
        state.SkipWithError("the player's cab was not taken");
      } else {
        if (ueberlagerung == Zeitraffer) st.ZeitrafferSchalten(1);
        if (ueberlagerung == Pause) st.PauseSchalten(1);
        if (ueberlagerung == FpsText) lauf.Einstellungen.fpsAnzeige = true;
        lauf.Bilder(5, kBild);
        const double prozessAnfang = ProzessSekunden();
        for (auto _ : state) Messbild(lauf);
        state.counters["prozess_ms"] =
            (ProzessSekunden() - prozessAnfang) * 1e3 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
        state.SetItemsProcessed(state.iterations());
        const bool an = ueberlagerung == Zeitraffer ? st.Zeitraffer
                        : ueberlagerung == Pause    ? st.PauseZustand() == PauseAn
                        : ueberlagerung == FpsText  ? !g.FpsText.empty()
                                                    : !st.Zeitraffer && st.PauseZustand() != PauseAn;
        if (!an) state.SkipWithError("the overlay was not shown as asked");
      }
      lauf.Beenden();
    }
  }
  Datenverzeichnis = alt;
  Programmverzeichnis = altProgramm;
}
BENCHMARK(BM_LaufBild)
    ->ArgNames({"zeichnen", "ueberlagerung"})
    ->Args({0, Keine})
    ->Args({1, Keine})
    ->Args({1, Zeitraffer})
    ->Args({1, Pause})
    ->Args({1, FpsText})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(BenchMindestzeit(2.0));

}  // namespace
