// One frame of the 3D run on the demo timetable as a user sees it, driven by
// the test harness's virtual clock: RB 2701 taken over by the player once it
// is on the track, its cab panel shown, the keyboard polled through the
// input-device manager. The whole frame routine (clock, player's train with
// its cab, input, every train, signal boxes, game control) with the null
// device, and the same with drawing (sky, scene walk, sort tree, cab panel,
// overlays) on an offscreen surface of 1024 x 768 rendered by Mesa.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGroessen.h"
#include "TempDir.h"
#include "VirtuellerLauf.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input_sound/RovuEingabegeraete.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"

namespace {

constexpr double kBild = 0.025;  // s per frame

void BM_LaufBild(benchmark::State& state) {
  const bool zeichnen = state.range(0) != 0;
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
        for (auto _ : state) lauf.Bilder(1, kBild);
        state.SetItemsProcessed(state.iterations());
      }
      lauf.Beenden();
    }
  }
  Datenverzeichnis = alt;
  Programmverzeichnis = altProgramm;
}
BENCHMARK(BM_LaufBild)->Arg(0)->Arg(1)->ArgName("zeichnen")->Unit(benchmark::kMicrosecond)->MinTime(BenchMindestzeit(2.0));

}  // namespace
