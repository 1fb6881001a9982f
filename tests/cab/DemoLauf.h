#pragma once
// The run of one demo train as the program puts it together, headless: the
// demo timetable loaded and started, the chosen train taken over and driven
// from its cab through the input-device manager of a first start; the run
// drawn on an offscreen surface, the sounds played on a loopback device.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Globale.h"
#include "TempDir.h"
#include "cab/RovuFuehrerstand.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/RovuEingabegeraete.h"
#include "sound/RovuSoundVerwaltung.h"
#include "platform/input/Keyboard.h"
#include "platform/sound/Device.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"
#include "support/VirtuellerLauf.h"
#include "vehicle/RovuFahrzeug.h"

constexpr double kBild = 0.025;  // s per frame

// The run of one chosen train with what the program puts around it.
class TDemoLauf {
 public:
  // `vorEinrichten` prepares the input devices before they are set up (a
  // test's desks, say).
  explicit TDemoLauf(const std::string& zugdatei, const std::function<void(TDemoLauf&)>& vorEinrichten = {}) {
    std::string fehler;
    auto verwaltung = std::make_unique<TSoundVerwaltung>();
    verwaltung->GeraetSetzen(platform::sound::Device::openLoopback(44100, fehler));
    Lauf.Grafik->Zentrale->SoundVerwaltungSetzen(std::move(verwaltung));
    // The input devices as a first start sets them up (no profile stored);
    // game controllers of other tests on this machine stay out.
    Geraete.EinstellungenLaden();
    Geraete.JoysticksBenutzen = false;
    if (vorEinrichten) vorEinrichten(*this);
    Geraete.GeraeteEinrichten();
    Geraete.VorauswahlWaehlen(Geraete.Vorauswahl);
    if (Geraete.Vorauswahl == VorauswahlIndividuell) Geraete.IndividuellesLayoutLaden();
    TRovu3Grafik& g = *Lauf.Grafik;
    g.DiensteSetzen(&Geraete, nullptr);
    TSpielSteuerung& st = *g.Steuerung;
    // The main window's view-point callback and its take-over after loading
    // (the main window then also runs the loading frames around the new
    // view; here the test's next frames draw it).
    st.Standort = [&st, this](uint8_t art, int32_t index, TZug* zug) {
      if (art == 0) {
        st.ZugUebernehmen(zug);
        Geraete.GrundzustandAlle();
      } else if (art == 2) {
        st.StandortSetzen(2, index, TStandort{});
      }
    };
    g.NachLaden = [&st, this] {
      st.Standort(0, 0, Zug);
      st.FstAnzeigeSetzen(true);
    };
    if (!Lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn")) return;
    Zug = Lauf.Fahrplan->ZugSuchenNachDatei(zugdatei);
    if (Zug) Zug->Spielerzug = true;
  }
  ~TDemoLauf() {
    platform::input::KeyboardFeed::focusLost();
    Lauf.Beenden();
  }

  TSpielSteuerung& Steuerung() { return *Lauf.Grafik->Steuerung; }
  TFuehrerstand* Fuehrerstand() { return dynamic_cast<TFuehrerstand*>(Steuerung().Fuehrerstand()); }
  TFahrzeug* Lok() { return Zug ? Zug->SteuerndesFahrzeug() : nullptr; }

  // Loading frames, then the time jump (F4) until the train is on the track
  // and its cab taken; true when the player drives it.
  bool Beginnen() {
    if (!Zug || Lauf.Beginnen() != 0) return false;
    if (!Fuehrerstand()) Steuerung().TasteGedrueckt(Taste::F1 + 3);
    for (int i = 0; i < 8000 && !Fuehrerstand(); ++i) Lauf.Bilder(1, kBild);
    if (Steuerung().Zeitsprung) Steuerung().ZeitsprungSchalten(0);
    Lauf.Bilder(4, kBild);
    return Fuehrerstand() != nullptr;
  }

  testsupport::VirtuellerLauf Lauf{true, 320, 240};
  TEingabegeraeteVerwaltung Geraete;
  TZug* Zug = nullptr;
};

// A test on the demo data as a first start finds it: the demo folder as the
// data folder, no profile, the cab's services, no key held from before.
class TDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FuehrerstandDiensteEinrichten();
    platform::input::KeyboardFeed::focusLost();
  }
  void TearDown() override {
    platform::input::KeyboardFeed::focusLost();
  }

  testsupport::ScopedRegistryFolder registry_;  // a first start: no profile

 private:
  testsupport::Datenordner datenordner_{ROVU_DEMO};
};
