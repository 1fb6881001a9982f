// The run session without a window: the road of a run on the demo
// timetable, headless on a virtual clock, and the commands a network client
// sends while the 3D phase runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "DemoKopie.h"
#include "Globale.h"
#include "../network/AusbilderNachrichten.h"
#include "../network/AusbilderStation.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "Warten.h"
#include "app/LaufSitzung.h"
#include "cab/RovuFuehrerstand.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "models/RovuModellArten.h"
#include "network/RovuNetzwerk.h"
#include "platform/fs/AtomicSave.h"
#include "run/Rovu3Grafik.h"
#include "run/Fahrtenschreiber.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "support/VirtuellerLauf.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/Stellwerk.h"
#include "track/StellwerksVerwaltung.h"
#include "track/StwFahrstrasse.h"
#include "vehicle/RovuFahrzeugUmgebung.h"
#include "vehicle/RovuFuehrerstandDienste.h"

namespace {

constexpr const char* kDemoFahrplan = "Fahrplaene\\Demo\\Demo.fpn";
constexpr const char* kRB = "Fahrplaene\\Demo\\Demo\\RB2701.trn";

// What a window would show, kept as lines.
struct Mitschrift : TLaufSitzungAnzeige {
  std::vector<std::string> Zeilen;
  std::vector<int32_t> Module;
  std::function<void()> BeiDreiD;
  int Modulbaeume = 0, Freigaben = 0;
  void ModulbaumFuellen() override { ++Modulbaeume; }
  void AktionenFreigeben() override { ++Freigaben; }
  void FahrplanAnzeigen(const std::string& name) override { Zeilen.push_back("Fahrplan " + name); }
  void ModulZustand(int32_t i, int32_t icon) override { Module.push_back(i * 10 + icon); }
  void SeiteZeigen(const std::string& pfad) override {
    Zeilen.push_back("Seite " + std::filesystem::path(pfad).filename().string());
  }
  bool DreiDBeginnen() override {
    Zeilen.push_back("3D");
    if (BeiDreiD) BeiDreiD();
    return true;
  }
  void Schliessen() override { Zeilen.push_back("Schliessen"); }
  void NetzwerkTimer(bool an) override { NetzwerkTimerAn = an; }
  bool NetzwerkTimerAn = true;  // the window executes received commands between runs
  void FahrtErgebnisZeigen(TZug& zug) override {
    Zeilen.push_back("Ergebnis");
    if (Ergebnis) Ergebnis(zug);
  }
  std::function<void(TZug&)> Ergebnis;
};

class LaufSitzung : public ::testing::Test {
 protected:
  LaufSitzung() {
    ModellArtenRegistrieren();
    lauf_.Einstellungen.SystemTempBenutzen = true;
    lauf_.Einstellungen.SystemTempVerzeichnis = temp_.path().string() + "/";
    // The session builds its run object, on the null device (no output
    // window) and the harness's virtual clock.
    lauf_.Grafik.reset();
    auto umgebung = std::make_unique<testsupport::VirtuelleUmgebung>(lauf_.Zeit);
    umgebung->Takt = [this] { Takt(); };
    sitzung.Anzeige = &anzeige;
    TRovu3Grafik& g =
        sitzung.GrafikErzeugen(std::move(umgebung), std::make_unique<testsupport::VirtuelleZeitquelle>(lauf_.Zeit));
    g.Einstellungen->Fenstermodus = true;
    g.Einstellungen->BildgroesseSetzen(320, 240);
    anzeige.BeiDreiD = [this] { takte_ = 0; };
  }
  ~LaufSitzung() override {
    // A test may have given the vehicles their cabs.
    FuehrerstandFabrikSetzen({});
    sitzung.Anzeige = nullptr;
  }

  // Every advance of the clock inside the run: counts frames and ends the
  // phase after `bilderJePhase` of them, or runs what the test put there.
  void Takt() {
    TRovu3Grafik& g = *sitzung.Grafik();
    if (!sitzung.DreiDLaeuft() || g.Steuerung->BeendenAngefordert()) return;
    zustaendeImLauf.push_back(sitzung.Laufzustand);
    if (++takte_ == imLauf.first && imLauf.second) {
      auto tun = std::move(imLauf.second);
      imLauf.second = nullptr;
      tun();
    } else if (takte_ >= bilderJePhase) {
      g.Steuerung->BeendenAnfordern();
    }
  }
  int32_t Phasen() const { return static_cast<int32_t>(std::count(anzeige.Zeilen.begin(), anzeige.Zeilen.end(), "3D")); }

  // RB 2701 of the demo, chosen and started, driven by the autopilot
  // whenever the run has it in the player's hands, at four frames a second
  // of the virtual clock with its cab. Its end at Suedtal must end the phase
  // by itself, not the time limit of 4 hours.
  TZug* AutopilotBisZumZiel() {
    lauf_.Einstellungen.Framebremse = 4;
    FuehrerstandDiensteEinrichten();
    bilderJePhase = std::numeric_limits<int>::max();
    sitzung.FahrplanLaden(kDemoFahrplan);
    TZug* rb = sitzung.Fahrplan->ZugSuchenNachNummer("2701");
    EXPECT_NE(rb, nullptr);
    if (!rb) return nullptr;
    sitzung.ZugWaehlen(rb);
    bool gefahren = false, abgebrochen = false;
    std::function<void()> autopilot = [&] {
      TSpielSteuerung& s = *sitzung.Grafik()->Steuerung;
      if (s.Spielerzug() == rb && s.Fuehrerstand() && rb->Zustand == ZugSpieler) gefahren = s.AutopilotSchalten();
      if (lauf_.Zeit->sekunden > 4 * 3600) {
        abgebrochen = true;
        s.BeendenAnfordern();
      }
      imLauf = {takte_ + 1, autopilot};
    };
    imLauf = {1, autopilot};
    sitzung.SimulationStarten();
    EXPECT_TRUE(gefahren);
    EXPECT_FALSE(abgebrochen) << "the run went on after the train's end until " << lauf_.Zeit->sekunden << " s";
    EXPECT_EQ(Phasen(), 1);
    EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
    EXPECT_TRUE(rb->Beendet);
    EXPECT_TRUE(sitzung.FahrtBewertet);
    return rb;
  }

  testsupport::TempDir temp_;
  testsupport::Datenordner datenordner_{ROVU_DEMO};
  testsupport::VirtuellerLauf lauf_;
  // The harness's settings are the program's, as the program body makes them.
  testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen_{SimEinstellungen, &lauf_.Einstellungen};
  Mitschrift anzeige;
  TLaufSitzung sitzung;
  int bilderJePhase = 40;
  int takte_ = 0;
  // At the n-th clock advance inside a phase, once.
  std::pair<int, std::function<void()>> imLauf;
  std::vector<uint8_t> zustaendeImLauf;
};

TEST_F(LaufSitzung, TheRoadOfARunGoesThroughItsStatesWithoutAWindow) {
  // Up to the run, only temporary files are written: nothing is flushed to
  // disk, which would make a start wait for the disk.
  std::vector<std::string> geflusht;
  platform::setFlushHook([&](const std::filesystem::path& p) { geflusht.push_back(p.string()); });
  sitzung.FahrplanLaden(kDemoFahrplan);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandFahrplanGeladen);
  ASSERT_EQ(sitzung.Fahrplan->Zuege.size(), 6u);
  EXPECT_EQ(anzeige.Zeilen.front(), std::string("Fahrplan ") + kDemoFahrplan);

  // Start is for state 2 only; a group node takes a choice back.
  TZug* rb = sitzung.Fahrplan->ZugSuchenNachNummer("2701");
  ASSERT_NE(rb, nullptr);
  sitzung.ZugWaehlen(rb);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandZugGewaehlt);
  EXPECT_TRUE(std::filesystem::exists(temp_ / "zug.htm"));
  EXPECT_EQ(anzeige.Zeilen.back(), "Seite zug.htm");
  sitzung.ZugWaehlen(nullptr);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandFahrplanGeladen);
  sitzung.ZugWaehlen(rb);

  sitzung.SimulationStarten();
  platform::setFlushHook({});
  EXPECT_EQ(geflusht, std::vector<std::string>{});
  EXPECT_EQ(Phasen(), 1);
  ASSERT_FALSE(zustaendeImLauf.empty());
  EXPECT_EQ(zustaendeImLauf.front(), LaufzustandLaeuft);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  EXPECT_TRUE(sitzung.StreckeGeladen);
  // Each module was shown loading, then loaded.
  const std::vector<int32_t> module = anzeige.Module;
  ASSERT_EQ(module.size(), 2u * static_cast<size_t>(sitzung.Fahrplan->ModulAnzahl()));
  for (size_t i = 0; i < module.size(); i += 2) {
    EXPECT_EQ(module[i] % 10, ModulLaedt);
    EXPECT_EQ(module[i + 1] % 10, ModulGeladen);
  }
  // The player's train drove in the run; in state 4 a group node changes nothing.
  EXPECT_TRUE(rb->Spielerzug);
  sitzung.ZugWaehlen(nullptr);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  EXPECT_EQ(sitzung.GewaehlterZug(), rb);

  // Continuing ends in state 4 again; the trains go on where they stopped.
  sitzung.SimulationFortsetzen();
  EXPECT_EQ(Phasen(), 2);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);

  // A timetable restart keeps the route and the chosen train, so Start is
  // the one step to drive it again; the next start merges no module again.
  TStrecke* strecke = sitzung.Strecke.get();
  sitzung.FahrplanNeustarten();
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandZugGewaehlt);
  EXPECT_FALSE(sitzung.StreckeGeladen);
  ASSERT_NE(sitzung.GewaehlterZug(), nullptr);
  EXPECT_EQ(sitzung.GewaehlterZug()->Nummer, "2701");
  anzeige.Module.clear();
  sitzung.SimulationStarten();
  EXPECT_EQ(Phasen(), 3);
  EXPECT_TRUE(anzeige.Module.empty());
  EXPECT_EQ(sitzung.Strecke.get(), strecke);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);

  // After the run Start starts anew, on the timetable reloaded with the
  // route kept: the train marked after the run, or else the one driven.
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2803"));
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  sitzung.SimulationStarten();
  EXPECT_EQ(Phasen(), 4);
  ASSERT_NE(sitzung.GewaehlterZug(), nullptr);
  EXPECT_EQ(sitzung.GewaehlterZug()->Nummer, "2803");
  EXPECT_TRUE(sitzung.GewaehlterZug()->Spielerzug);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  sitzung.SimulationStarten();
  EXPECT_EQ(Phasen(), 5);
  EXPECT_EQ(sitzung.GewaehlterZug()->Nummer, "2803");
  EXPECT_TRUE(anzeige.Module.empty());
  EXPECT_EQ(std::count(anzeige.Zeilen.begin(), anzeige.Zeilen.end(), "Schliessen"), 0);
}

// A whole run without a window: the session builds its run object on the
// null graphics device, the null sound driver and the virtual clock, loads
// the demo timetable, and the computer drives the chosen train from its
// first station to its last. The train's end ends the phase, and the window
// is handed what its results window shows: the speed recorder of that drive.
// The network timer, which outside a run executes the clients' messages and
// shows what happened to clients, stops for the run's phase and runs again
// once the phase is over, also when the run ended by itself or from its
// window rather than by the end command: reports of desks cut off or
// refused after the run come as they happen, not with the next start.
TEST_F(LaufSitzung, TheNetworkTimerRunsAgainWhenThePhaseEndsHoweverItEnded) {
  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  bool imLaufAn = true;
  imLauf = {2, [&] { imLaufAn = anzeige.NetzwerkTimerAn; }};
  sitzung.SimulationStarten();
  EXPECT_EQ(Phasen(), 1);
  EXPECT_FALSE(imLaufAn) << "the frames execute the messages during the run";
  EXPECT_TRUE(anzeige.NetzwerkTimerAn) << "after a run that ended by itself";
}

TEST_F(LaufSitzung, AWholeRunFromTheTimetableToTheResultsRunsHeadless) {
  TZug* ergebnis = nullptr;
  anzeige.Ergebnis = [&](TZug& zug) { ergebnis = &zug; };
  TZug* rb = nullptr;
  ASSERT_NO_FATAL_FAILURE(rb = AutopilotBisZumZiel());
  ASSERT_EQ(ergebnis, rb) << "after " << lauf_.Zeit->sekunden << " s";
  ASSERT_TRUE(rb->Fahrtenschreiber);
  const TFahrtenschreiber& f = *rb->Fahrtenschreiber;
  EXPECT_EQ(f.Grunddaten.Zugnummer, "2701");
  std::vector<std::string> halte;
  for (const auto& e : f.Eintraege)
    if (e->FahrtTyp == FahrtTypHaltBahnhof) halte.push_back(e->FahrtText);
  ASSERT_FALSE(halte.empty());
  EXPECT_EQ(halte.front(), rb->Fahrplan.front()->Betrst);
  EXPECT_EQ(halte.back(), rb->Fahrplan.back()->Betrst);
  EXPECT_GT(f.Eintraege.back()->FahrtWeg, 1000.0f);
  // The choice stays the one the user made; a restart would look it up by its file.
  EXPECT_EQ(sitzung.GewaehlterZug(), rb);
  EXPECT_EQ(sitzung.Spielerzug(), rb);
  EXPECT_EQ(sitzung.Grafik()->Steuerung->Zugdatei, rb->Dateiname());
}

// With "Bewertung am Ende der Fahrt unterdrücken" ticked the train's end at
// its last stop still ends the phase, and the message list says so and where
// the drive can be seen; no results window comes. The run went on from its
// last stop until the time limit here, its picture standing.
TEST_F(LaufSitzung, WithTheEvaluationSuppressedTheTrainsEndEndsTheRunWithAWord) {
  lauf_.Einstellungen.BewertungUnterdruecken = true;
  testsupport::MeldungsMitschnitt meldungen;
  ASSERT_NO_FATAL_FAILURE(AutopilotBisZumZiel());
  EXPECT_EQ(std::count(anzeige.Zeilen.begin(), anzeige.Zeilen.end(), "Ergebnis"), 0);
  EXPECT_TRUE(meldungen.Enthaelt("Fahrt von RB 2701 beendet, ohne Bewertung")) << meldungen.Anzahl();
  // The drive is there for the menu's results window all the same.
  EXPECT_TRUE(sitzung.LetzteFahrt().Vorhanden());
  EXPECT_TRUE(lauf_.Einstellungen.BewertungUnterdruecken);
}

// The player leaves the train after its phase has ended (a desk's restart
// without a train to restart): the game control lets it go, and the train,
// whose 3D objects went with the phase, stays far instead of counting as
// near. The continued run takes it over again once it has built them.
TEST_F(LaufSitzung, ATrainLeftAfterItsPhaseStaysFarUntilTheContinuedRunTakesItOver) {
  FuehrerstandDiensteEinrichten();
  bilderJePhase = std::numeric_limits<int>::max();
  sitzung.FahrplanLaden(kDemoFahrplan);
  TZug* rb = sitzung.Fahrplan->ZugSuchenNachNummer("2701");
  ASSERT_NE(rb, nullptr);
  sitzung.ZugWaehlen(rb);
  // Each phase ends once the player sits in the train's cab.
  uint8_t zustandImLauf = 0;
  std::function<void()> imFuehrerstand = [&] {
    TSpielSteuerung& s = *sitzung.Grafik()->Steuerung;
    if ((s.Spielerzug() == rb && s.Fuehrerstand()) || lauf_.Zeit->sekunden > 3600) {
      zustandImLauf = rb->Zustand;
      s.BeendenAnfordern();
      return;
    }
    imLauf = {takte_ + 1, imFuehrerstand};
  };
  imLauf = {1, imFuehrerstand};
  sitzung.SimulationStarten();
  ASSERT_EQ(zustandImLauf, ZugSpieler);
  EXPECT_EQ(rb->Zustand, ZugFern);

  sitzung.ZugFreigeben("");
  EXPECT_EQ(sitzung.Grafik()->Steuerung->Spielerzug(), nullptr);
  EXPECT_FALSE(rb->Spielerzug);
  EXPECT_EQ(rb->Zustand, ZugFern);
  EXPECT_EQ(sitzung.GewaehlterZug(), rb);

  zustandImLauf = 0;
  imLauf = {1, imFuehrerstand};
  sitzung.SimulationFortsetzen();
  EXPECT_EQ(Phasen(), 2);
  EXPECT_EQ(zustandImLauf, ZugSpieler);
  EXPECT_TRUE(rb->Spielerzug);
}

// A network client's train start arrives inside a frame: the frame still
// steps the trains that loading a timetable frees, so the phase ends first
// and the command is carried out after it, once.
TEST_F(LaufSitzung, ATrainStartSentDuringARunWaitsForThePhaseToEnd) {
  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2803"));
  TZug* alterZug = sitzung.GewaehlterZug();
  ASSERT_NE(alterZug, nullptr);
  imLauf = {5, [this] {
              sitzung.ZugdateiStarten(kRB);
              // Nothing was freed under the running frame.
              EXPECT_EQ(sitzung.GewaehlterZug(), sitzung.Grafik()->Steuerung->Spielerzug());
              EXPECT_EQ(sitzung.Laufzustand, LaufzustandLaeuft);
            }};
  sitzung.SimulationStarten();
  // The first phase ended, the timetable was loaded anew and the second ran with the RB.
  EXPECT_EQ(Phasen(), 2);
  ASSERT_NE(sitzung.GewaehlterZug(), nullptr);
  EXPECT_EQ(sitzung.GewaehlterZug()->Nummer, "2701");
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  for (uint8_t z : zustaendeImLauf) EXPECT_EQ(z, LaufzustandLaeuft);
}

// The run object, its game control and the network keep pointers to the
// route and the interlocking between runs (the diagnostics window measures
// the route through the run object, a trainer station reads its switches):
// whenever the session replaces or frees them, all of them are told. After
// a run the timetable editor loads a fresh route (the kept one hung in the
// ended run's scene), and its cancel frees that one again.
TEST_F(LaufSitzung, TheRunObjectAndTheNetworkAlwaysHoldTheRouteOfTheSession) {
  TRovuNetzwerk netz;
  sitzung.Netzwerk = &netz;
  const auto gleich = [&](const char* wann) {
    SCOPED_TRACE(wann);
    const TRovu3Grafik& g = *sitzung.Grafik();
    EXPECT_EQ(g.Strecke, sitzung.Strecke.get());
    EXPECT_EQ(g.Steuerung->Strecke, sitzung.Strecke.get());
    EXPECT_EQ(g.Stellwerke, sitzung.Stellwerke.get());
    EXPECT_EQ(netz.Kontext.Strecke, sitzung.Strecke.get());
    EXPECT_EQ(netz.Kontext.Stellwerke, sitzung.Stellwerke.get());
  };
  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  sitzung.SimulationStarten();
  ASSERT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  gleich("after the run");
  // What "Fahrplan-Editor..." does after a run, then its cancel.
  sitzung.FahrplanNeustarten();
  sitzung.StreckeLaden(1);
  ASSERT_NE(sitzung.Strecke, nullptr);
  gleich("with the editor's route");
  sitzung.FahrplanBearbeitet(false);
  EXPECT_EQ(sitzung.Strecke, nullptr);
  gleich("after the editor");
  sitzung.Netzwerk = nullptr;
}

// Start after the end of a run starts the chosen train again, or says why it
// cannot: no train was chosen for the run (a desk started it by a number no
// train has), or the timetable's file no longer has the train. Nothing
// starts then, and the window's commands follow the state left behind.
TEST_F(LaufSitzung, StartAfterARunSaysWhyWhenThereIsNoTrainToStart) {
  testsupport::DemoKopie demo({"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken", "_InstSetup", "_setup"});
  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.ZugNachNummerStarten("9999");
  ASSERT_EQ(Phasen(), 1);
  ASSERT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  {
    testsupport::MeldungsMitschnitt m;
    const int freigaben = anzeige.Freigaben;
    sitzung.SimulationStarten();
    EXPECT_EQ(Phasen(), 1);
    EXPECT_EQ(sitzung.Laufzustand, LaufzustandFahrplanGeladen);
    EXPECT_TRUE(m.Enthaelt("Kein Zug gewählt")) << "Start did nothing and said nothing";
    EXPECT_GT(anzeige.Freigaben, freigaben) << "the commands were left as in state 4";
  }

  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  sitzung.SimulationStarten();
  ASSERT_EQ(Phasen(), 2);
  ASSERT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  // The timetable's file loses the train meanwhile.
  const std::filesystem::path fpn = demo.path() / "Fahrplaene/Demo/Demo.fpn";
  std::ifstream ein(fpn, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  ein.close();
  const size_t datei = text.find("RB2701.trn");
  ASSERT_NE(datei, std::string::npos);
  const size_t anfang = text.rfind("<Zug>", datei), ende = text.find("</Zug>", datei) + 6;
  text.erase(anfang, ende - anfang);
  std::ofstream(fpn, std::ios::binary) << text;
  testsupport::MeldungsMitschnitt m;
  sitzung.SimulationStarten();
  EXPECT_EQ(Phasen(), 2);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandFahrplanGeladen);
  EXPECT_EQ(sitzung.GewaehlterZug(), nullptr);
  EXPECT_TRUE(m.Enthaelt("Zug RB 2701 ist nicht mehr im Fahrplan")) << "Start did nothing and said nothing";
}

TEST_F(LaufSitzung, NetworkCommandsOutsideTheRunActAtOnce) {
  // Without a timetable a start by number says why nothing starts.
  {
    testsupport::MeldungsMitschnitt m;
    sitzung.ZugNachNummerStarten("2701");
    EXPECT_EQ(Phasen(), 0);
    EXPECT_TRUE(m.Enthaelt("Kein Fahrplan geladen"));
  }
  // A train number that no train has starts the run without a chosen train, and says so.
  sitzung.FahrplanLaden(kDemoFahrplan);
  {
    testsupport::MeldungsMitschnitt m;
    sitzung.ZugNachNummerStarten("9999");
    EXPECT_TRUE(m.Enthaelt("Kein Zug dieser Nummer im Fahrplan"));
  }
  EXPECT_EQ(Phasen(), 1);
  EXPECT_EQ(sitzung.GewaehlterZug(), nullptr);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  // The phase ended with the game control's end (as Esc ends it): the
  // window carries received commands out again. They waited for ever.
  EXPECT_TRUE(anzeige.NetzwerkTimerAn);
  // After a run, a desk's start by number starts the next run with that
  // train. It did nothing before.
  sitzung.ZugNachNummerStarten("2701");
  EXPECT_EQ(Phasen(), 2);
  ASSERT_NE(sitzung.GewaehlterZug(), nullptr);
  EXPECT_EQ(sitzung.GewaehlterZug()->Nummer, "2701");
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  EXPECT_TRUE(anzeige.NetzwerkTimerAn);
  // While a run goes on, it says why nothing starts.
  imLauf = {3, [this] {
              testsupport::MeldungsMitschnitt m;
              sitzung.ZugNachNummerStarten("2705");
              EXPECT_TRUE(m.Enthaelt("Eine Fahrt läuft"));
            }};
  sitzung.SimulationStarten();
  EXPECT_EQ(Phasen(), 3);
  EXPECT_EQ(sitzung.GewaehlterZug()->Nummer, "2701");

  // A restart during the run reloads the timetable after the phase.
  sitzung.FahrplanNeustarten();
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  imLauf = {3, [this] {
              sitzung.FahrplanNeustarten();
              EXPECT_EQ(sitzung.Laufzustand, LaufzustandLaeuft);
            }};
  sitzung.SimulationStarten();
  EXPECT_EQ(Phasen(), 4);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandZugGewaehlt);
  ASSERT_NE(sitzung.GewaehlterZug(), nullptr);
  EXPECT_EQ(sitzung.GewaehlterZug()->Nummer, "2701");

  // A train file naming no timetable is reported, and so is a missing one.
  testsupport::MeldungsMitschnitt meldungen;
  const auto ohne = temp_.write("ohne.trn",
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Zug\" "
                                "Version=\"A.1\" MinVersion=\"A.1\"/>\n<Zug Gattung=\"RB\" Nummer=\"1\"/>\n</Rovu>\n");
  sitzung.ZugdateiStarten("gibt\\es\\nicht.trn");
  EXPECT_TRUE(meldungen.Enthaelt("Zugdatei nicht gefunden")) << meldungen.Anzahl();
  sitzung.ZugdateiStarten(ohne.string());
  EXPECT_TRUE(meldungen.Enthaelt("Zugdatei " + ohne.string() +
                                 " enthält keine Information über die zugehörige Fahrplandatei"));
  // An empty one is said once, by its reader.
  const auto leer = temp_.write("leer.trn", "");
  testsupport::MeldungsMitschnitt leerMeldungen;
  sitzung.ZugdateiStarten(leer.string());
  EXPECT_EQ(leerMeldungen.Anzahl(), 1u);
  EXPECT_TRUE(leerMeldungen.Enthaelt("leer.trn\" ist leer"));
  EXPECT_EQ(Phasen(), 4);
}

// "BewertungUnterdruecken" is the user's choice: a run marks its own end as
// evaluated and leaves the setting as the user left it.
TEST_F(LaufSitzung, TheUsersEvaluationSettingOutlivesEveryRun) {
  for (const bool unterdruecken : {false, true}) {
    SCOPED_TRACE(unterdruecken);
    lauf_.Einstellungen.BewertungUnterdruecken = unterdruecken;
    sitzung.FahrplanLaden(kDemoFahrplan);
    sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
    sitzung.SimulationStarten();
    EXPECT_FALSE(sitzung.FahrtBewertet);
    EXPECT_EQ(lauf_.Einstellungen.BewertungUnterdruecken, unterdruecken);
    // Ending from the window evaluates the run itself: no result window.
    ASSERT_NE(sitzung.Grafik()->Steuerung->Spielerzug(), nullptr);
    sitzung.SimulationBeenden(1);
    EXPECT_TRUE(sitzung.FahrtBewertet);
    EXPECT_EQ(lauf_.Einstellungen.BewertungUnterdruecken, unterdruecken);
    EXPECT_EQ(std::count(anzeige.Zeilen.begin(), anzeige.Zeilen.end(), "Ergebnis"), 0);
  }
}

// A run ended from the window while a trainer station that asked only for
// the results is connected: no results window, as for every end from the
// window, but the station gets the results in the two frames the end still
// computes, whatever the send interval, and the driver is told. They went
// to the window's end alone, which shows nothing, and reached no one.
TEST_F(LaufSitzung, ARunEndedFromTheWindowSendsItsResultsToTheStationThatAskedForThem) {
  TRovuNetzwerk netz;
  netz.SendeIntervall = 3600.0 / 86400.0;
  sitzung.Netzwerk = &netz;
  sitzung.Grafik()->DiensteSetzen(nullptr, &netz);
  netz.FifoErzeugen();
  ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  testclient::AusbilderStation station(netz.Port(), "Leiter", {0x0013});
  ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 1; }));
  testsupport::MeldungsMitschnitt meldungen;
  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  bilderJePhase = 100000;
  imLauf = {100, [&] { sitzung.SimulationBeenden(1); }};
  sitzung.SimulationStarten();
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandBeendet);
  EXPECT_EQ(std::count(anzeige.Zeilen.begin(), anzeige.Zeilen.end(), "Ergebnis"), 0);
  ASSERT_TRUE(station.WartenAuf(0x0013, 1)) << "the results reached no one";
  EXPECT_NE(station.Alle(0x0013)[0].Text(1).find("Zugnummer=\"2701\""), std::string::npos);
  EXPECT_TRUE(testsupport::Warten(
      [&] { return meldungen.Enthaelt("Fahrt von RB 2701 beendet: das Ergebnis ging an die Ausbilderstation Leiter"); }));
  station.Schliessen();
  netz.ServerStoppen();
  sitzung.Netzwerk = nullptr;
  sitzung.Grafik()->DiensteSetzen(nullptr, nullptr);
}

// However a run ends short of its last stop (Esc, the timetable restarted
// by a desk, a desk's end), a trainer station that asked for the results
// gets them as they stand, and the driver is told once they went. With Esc
// and the restart the results reached no one, without a word; after Esc
// the train stays in service, so the run may be continued.
TEST_F(LaufSitzung, ARunEndedShortOfItsLastStopGivesItsResultsToTheStationAndSaysSo) {
  TRovuNetzwerk netz;
  sitzung.Netzwerk = &netz;
  sitzung.Grafik()->DiensteSetzen(nullptr, &netz);
  netz.FifoErzeugen();
  ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  auto station = std::make_unique<testclient::AusbilderStation>(netz.Port(), "Leiter", std::vector<uint16_t>{0x0013});
  ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 1; }));
  lauf_.Einstellungen.Framebremse = 4;
  bilderJePhase = std::numeric_limits<int>::max();
  struct Fall {
    const char* was;
    std::function<void()> beenden;
    bool imDienst;  // the train may go on
  } faelle[] = {
      {"Esc", [&] { sitzung.Grafik()->Steuerung->TasteGedrueckt(27); }, true},
      {"the timetable restarted", [&] { sitzung.FahrplanNeustarten(); }, false},
      {"a desk's end", [&] { sitzung.SimulationBeenden(1); }, false},
  };
  size_t erhalten = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    testsupport::MeldungsMitschnitt meldungen;
    sitzung.FahrplanLaden(kDemoFahrplan);
    TZug* rb = sitzung.Fahrplan->ZugSuchenNachNummer("2701");
    sitzung.ZugWaehlen(rb);
    bool beendet = false;
    std::function<void()> aufDemGleis = [&] {
      if (!rb->Aufgegleist() && lauf_.Zeit->sekunden < 600) {
        imLauf = {takte_ + 1, aufDemGleis};
        return;
      }
      beendet = !rb->Beendet;
      f.beenden();
    };
    imLauf = {1, aufDemGleis};
    sitzung.SimulationStarten();
    ASSERT_TRUE(beendet) << "RB 2701 never came onto the track";
    EXPECT_EQ(std::count(anzeige.Zeilen.begin(), anzeige.Zeilen.end(), "Ergebnis"), 0);
    ASSERT_TRUE(station->WartenAuf(0x0013, ++erhalten)) << "the results reached no one";
    EXPECT_NE(station->Alle(0x0013).back().Text(1).find("Zugnummer=\"2701\""), std::string::npos);
    EXPECT_TRUE(testsupport::Warten(
        [&] { return meldungen.Enthaelt("Fahrt von RB 2701 beendet: das Ergebnis ging an die Ausbilderstation Leiter"); }))
        << "the driver was not told";
    if (f.imDienst) {
      EXPECT_FALSE(rb->Beendet);
    }
  }
  station.reset();
  netz.ServerStoppen();
  sitzung.Netzwerk = nullptr;
  sitzung.Grafik()->DiensteSetzen(nullptr, nullptr);
}

// The vehicles, their cabs, the scene, the signal boxes and the trains read
// the program's settings through what the session and its run hand them, as
// the settings stand at the moment of asking; without settings the defaults
// hold.
TEST_F(LaufSitzung, HandsTheProgramsSettingsToVehiclesSceneSignalBoxesAndTrains) {
  TSimEinstellungen& e = lauf_.Einstellungen;
  e.mueHaftreibungSchiene = 0.25f;
  e.Schwierigkeitsgrade = 1u << 4;
  e.SifaFahrpultmodus = true;
  e.LOD = 3;
  e.Chaos = 0.7f;
  EXPECT_EQ(TFahrzeugUmgebung::HaftreibungSchiene(), 0.25f);
  EXPECT_TRUE(TFahrzeugUmgebung::SchwierigkeitsgradAktiv(4));
  EXPECT_FALSE(TFahrzeugUmgebung::SchwierigkeitsgradAktiv(3));
  EXPECT_TRUE(TFahrzeugUmgebung::Einstellungen().SifaFahrpultmodus);
  EXPECT_EQ(SzenenGrafik().LOD, 3);

  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  std::vector<float> chaos;
  bool unterdrueckt = false;
  imLauf = {5, [&] {
              e.BewertungUnterdruecken = true;
              const TZug& zug = *sitzung.Fahrplan->Zuege.front();
              unterdrueckt = zug.BewertungUnterdruecken && zug.BewertungUnterdruecken();
              for (const auto& s : sitzung.Stellwerke->Stellwerke) chaos.push_back(s->Chaos());
              e.Chaos = 0.1f;
              chaos.push_back(sitzung.Stellwerke->Stellwerke.front()->Chaos());
              const testsupport::GlobalSetzen<TSimEinstellungen*> ohne(SimEinstellungen, nullptr);
              chaos.push_back(sitzung.Stellwerke->Stellwerke.front()->Chaos());
              EXPECT_EQ(TFahrzeugUmgebung::HaftreibungSchiene(), 0.4f);
              EXPECT_EQ(SzenenGrafik().LOD, 7);
              sitzung.Grafik()->Steuerung->BeendenAnfordern();
            }};
  sitzung.SimulationStarten();
  ASSERT_GE(chaos.size(), 3u);
  EXPECT_TRUE(std::all_of(chaos.begin(), chaos.end() - 2, [](float c) { return c == 0.7f; }));
  EXPECT_EQ(chaos[chaos.size() - 2], 0.1f);
  EXPECT_EQ(chaos.back(), TStwStellwerk::kStandardChaos);
  EXPECT_TRUE(unterdrueckt);
}

// A timetable reloaded after its modules were reordered: each entry keeps
// what the merge wrote into the entry of its own file. After one was removed
// the route no longer matches the timetable: it is loaded anew at the next
// start and then holds exactly the timetable's modules.
// What the timetable editor asks of the session: a new timetable has no
// file; closing the editor loads the timetable again as saved, or as its
// file has it, and one never saved stays without a file.
TEST_F(LaufSitzung, TheTimetableEditorClosesIntoTheTimetableAsSavedOrAsItsFileHasIt) {
  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.FahrplanNeu();
  EXPECT_EQ(sitzung.Fahrplandatei(), "");
  EXPECT_EQ(sitzung.Fahrplan->Dateiname(), "") << "saving asks for a name, never overwrites the demo";
  EXPECT_TRUE(sitzung.Fahrplan->Zuege.empty());
  sitzung.FahrplanBearbeitet(true);
  EXPECT_EQ(sitzung.Fahrplandatei(), "");
  EXPECT_EQ(sitzung.Fahrplan->Dateiname(), "");
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandFahrplanGeladen);

  // Not saved: the edit is dropped.
  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.Fahrplan->Zuege.pop_back();
  sitzung.FahrplanBearbeitet(false);
  EXPECT_EQ(sitzung.Fahrplandatei(), kDemoFahrplan);
  EXPECT_EQ(sitzung.Fahrplan->Zuege.size(), 6u);

  // Saved (the editor's save is the window's test): the timetable is loaded
  // again from the file it now names, and the window is told.
  sitzung.FahrplanNeu();
  sitzung.Fahrplan->Info.Dateiname = kDemoFahrplan;
  anzeige.Zeilen.clear();
  sitzung.FahrplanBearbeitet(true);
  EXPECT_EQ(sitzung.Fahrplandatei(), kDemoFahrplan);
  EXPECT_EQ(sitzung.Fahrplan->Zuege.size(), 6u);
  EXPECT_EQ(anzeige.Zeilen.front(), std::string("Fahrplan ") + kDemoFahrplan);
}

// "Neuer Fahrplan" and then "Abbrechen" leave things as they were: the
// timetable loaded before comes back with the train chosen in it, whose page
// the window still shows.
TEST_F(LaufSitzung, ANewTimetableCancelledGivesWayToTheOneLoadedBeforeWithItsTrain) {
  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  ASSERT_EQ(sitzung.Laufzustand, LaufzustandZugGewaehlt);
  sitzung.FahrplanNeu();
  EXPECT_TRUE(sitzung.Fahrplan->Zuege.empty());
  sitzung.FahrplanBearbeitet(false);
  EXPECT_EQ(sitzung.Fahrplandatei(), kDemoFahrplan);
  EXPECT_EQ(sitzung.Fahrplan->Zuege.size(), 6u);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandZugGewaehlt);
  ASSERT_NE(sitzung.GewaehlterZug(), nullptr);
  EXPECT_EQ(sitzung.GewaehlterZug(), sitzung.Fahrplan->ZugSuchenNachNummer("2701"));

  // Without a train chosen before, none is chosen after.
  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.FahrplanNeu();
  sitzung.FahrplanBearbeitet(false);
  EXPECT_EQ(sitzung.Fahrplandatei(), kDemoFahrplan);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandFahrplanGeladen);
}

TEST_F(LaufSitzung, AReloadedTimetableKeepsEachModulesMergeByFileNameOrLoadsTheRouteAnew) {
  std::string text;
  {
    std::ifstream ein(std::string(ROVU_DEMO) + "/Fahrplaene/Demo/Demo.fpn", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(ein), {});
  }
  const std::string nord = "<StrModul>\r\n<Datei Dateiname=\"Strecken\\Demo\\Nordheim.st3\"/>\r\n<p/>\r\n<phi/>\r\n</StrModul>\r\n";
  const std::string sued = "<StrModul>\r\n<Datei Dateiname=\"Strecken\\Demo\\Suedtal.st3\"/>\r\n<p/>\r\n<phi/>\r\n</StrModul>\r\n";
  const size_t an = text.find(nord);
  ASSERT_NE(an, std::string::npos);
  ASSERT_EQ(text.compare(an + nord.size(), sued.size(), sued), 0);
  const auto datei = temp_.write("Umgestellt.fpn", text);
  sitzung.FahrplanLaden(datei.string());
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  sitzung.SimulationStarten();
  ASSERT_EQ(sitzung.Fahrplan->ModulAnzahl(), 2);
  const TModuldatei nordAlt = *sitzung.Fahrplan->Moduldatei(0), suedAlt = *sitzung.Fahrplan->Moduldatei(1);
  ASSERT_NE(nordAlt.Wert, suedAlt.Wert);

  const struct {
    const char* name;
    std::string module;
    std::vector<const TModuldatei*> erwartet;
  } faelle[] = {
      {"umgestellt", sued + nord, {&suedAlt, &nordAlt}},
      {"eines entfernt", sued, {&suedAlt}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    std::string neu = text;
    neu.replace(an, nord.size() + sued.size(), f.module);
    temp_.write("Umgestellt.fpn", neu);
    const int baeume = anzeige.Modulbaeume;
    sitzung.FahrplanNeustarten();
    EXPECT_EQ(anzeige.Modulbaeume, baeume + 1);  // the window shows the timetable's modules
    ASSERT_EQ(sitzung.Fahrplan->ModulAnzahl(), static_cast<int32_t>(f.erwartet.size()));
    const bool gleich = f.erwartet.size() == 2;
    EXPECT_EQ(sitzung.StreckeNeuLaden, !gleich);
    for (size_t i = 0; i < f.erwartet.size(); ++i) {
      const TModuldatei& m = *sitzung.Fahrplan->Moduldatei(static_cast<int32_t>(i));
      EXPECT_EQ(m.Datei.Dateiname, f.erwartet[i]->Datei.Dateiname);
      EXPECT_EQ(m.Wert, gleich ? f.erwartet[i]->Wert : -1);
    }
  }
  // Started again, the route holds Suedtal alone.
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  sitzung.SimulationStarten();
  ASSERT_TRUE(sitzung.Strecke);
  ASSERT_EQ(sitzung.Strecke->Module.size(), 1u);
  EXPECT_NE(sitzung.Strecke->Module[0].Modul.find("Suedtal"), std::string::npos) << sitzung.Strecke->Module[0].Modul;
  EXPECT_EQ(sitzung.Fahrplan->Moduldatei(0)->Wert, 0);
}

// Two trainer stations during a run on the demo timetable: one sets an
// entry route and a signal's aspect, which the run's signal boxes show; what
// a peer must not do (a train file outside the data folder, a place that is
// not a number, an output as if it were the simulator) is refused while the
// run goes on; the other restarts the timetable, which ends the phase and
// reloads it.
TEST_F(LaufSitzung, TrainerStationsSetRoutesAndSignalsAndRestartTheTimetableDuringTheRun) {
  using namespace testclient;
  TRovuNetzwerk netz;
  netz.Neustart = [this](const std::string& z) { sitzung.ZugFreigeben(z); };
  netz.SimEnde = [this](uint8_t f) { sitzung.SimulationBeenden(f); };
  netz.ZugStart = [this](const std::string& z) { sitzung.ZugdateiStarten(z); };
  netz.FahrplanNeustart = [this] { sitzung.FahrplanNeustarten(); };
  netz.ZugNeuStart = [this](const std::string& n) { sitzung.ZugNachNummerStarten(n); };
  sitzung.Netzwerk = &netz;
  sitzung.Grafik()->DiensteSetzen(nullptr, &netz);
  netz.FifoErzeugen();
  ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  std::string fehler;
  auto stellwerker = AusbilderVerbinden(netz.Port(), "Stellwerker", {0x000D}, fehler);
  auto leiter = AusbilderVerbinden(netz.Port(), "Leiter", {0x0012}, fehler);
  ASSERT_TRUE(stellwerker && leiter) << fehler;
  auto senden = [&](platform::net::TcpStream& s, Nachricht n) {
    const size_t vorher = netz.Fifo->Anzahl();
    const Bytes b = n.Fertig();
    ASSERT_TRUE(s.writeAll(b.data(), b.size()));
    ASSERT_TRUE(testsupport::Warten([&] { return netz.Fifo->Anzahl() > vorher; }));
  };

  sitzung.FahrplanLaden(kDemoFahrplan);
  sitzung.ZugWaehlen(sitzung.Fahrplan->ZugSuchenNachNummer("2701"));
  bilderJePhase = 100000;
  const std::string nordheim = "Strecken\\Demo\\Nordheim.st3";
  TStwFahrstrasse* route = nullptr;
  TSignal* einfahrt = nullptr;
  TSignal* block = nullptr;
  int16_t zeile = 0;
  testsupport::MeldungsMitschnitt m;
  const auto datenordner = std::filesystem::path(ROVU_DEMO);
  bool gefahren = false;
  imLauf = {5, [&] {
              for (TStwFahrstrasse* f : sitzung.Stellwerke->Stellwerk("Nf", false)->Fahrstrassen)
                if (f && f->FahrstrName == "F-Gleis1") route = f;
              auto signal = [&](int32_t ref) {
                const TReferenzPkt* r = sitzung.Strecke->ReferenzVerwaltung->Suchen(nordheim, ref);
                const TStreckenelement* e = sitzung.Strecke->Element(r->StrElement);
                return e->InfoRichtung(r->StrNorm)->Signal.get();
              };
              einfahrt = signal(10);
              block = signal(12);
              ASSERT_TRUE(route && einfahrt && block);
              EXPECT_EQ(einfahrt->Geschwindigkeit(), 0.0f);
              zeile = static_cast<int16_t>(block->Zeilen.size() - 1);
              Nachricht fs;
              fs.Knoten(3).Knoten(0x010E).String(1, "Nf").String(2, "F-Gleis1").Byte(3, 2).Byte(4, 1);
              senden(*stellwerker, fs);
              Nachricht sig;
              sig.Knoten(3).Knoten(0x010D).String(1, nordheim).Integer(2, 12).Byte(3, 0).Smallint(4, -1).Smallint(5, zeile);
              senden(*stellwerker, sig);
              const std::string boese = "..\\..\\x";
              senden(*stellwerker, [&] {
                Nachricht n;
                n.b = Programmsteuerung(3, &boese);
                return n;
              }());
              Nachricht ort;
              ort.Knoten(3).Knoten(0x0110).String(1, "2701").String(2, nordheim).Integer(3, 11).Single(
                  4, std::numeric_limits<float>::quiet_NaN());
              senden(*stellwerker, ort);
              Nachricht ausgabe;
              ausgabe.Knoten(3).Knoten(0x000A).String(1, "..\\..\\boese.fpn").String(2, "<Rovu/>");
              senden(*stellwerker, ausgabe);
              imLauf = {60, [&] {
                          // The run went on and shows what the station set.
                          EXPECT_TRUE(sitzung.DreiDLaeuft());
                          EXPECT_EQ(sitzung.Laufzustand, LaufzustandLaeuft);
                          EXPECT_TRUE(route->Gestellt);
                          EXPECT_NE(einfahrt->Geschwindigkeit(), 0.0f);
                          EXPECT_EQ(block->AktZeile, zeile);
                          gefahren = true;
                          senden(*leiter, [] {
                            Nachricht n;
                            n.b = Programmsteuerung(5);
                            return n;
                          }());
                        }};
            }};
  sitzung.SimulationStarten();
  EXPECT_TRUE(gefahren);
  // The restart ended the phase and reloaded the timetable, keeping the route
  // and the chosen train.
  EXPECT_EQ(Phasen(), 1);
  EXPECT_EQ(sitzung.Laufzustand, LaufzustandZugGewaehlt);
  EXPECT_TRUE(m.Enthaelt("Zugdatei vom Netzwerk verworfen"));
  EXPECT_TRUE(m.Enthaelt("Zugposition vom Netzwerk verworfen"));
  EXPECT_TRUE(m.Enthaelt("Unbekannter TCP-Knoten (Kennung x000a)"));
  for (const auto& p : {datenordner.parent_path() / "boese.fpn", datenordner.parent_path().parent_path() / "boese.fpn",
                        datenordner.parent_path().parent_path() / "x"})
    EXPECT_FALSE(std::filesystem::exists(p)) << p;
  netz.ServerStoppen();
  sitzung.Netzwerk = nullptr;
  sitzung.Grafik()->DiensteSetzen(nullptr, nullptr);
}

// A run ended hours after the timetable's start (a time jump took the clock
// on), and the timetable is started again: the signal boxes note its trains
// at the new run's start time. Noted at the time the last run ended, a train
// placed in the new run waited at its entry signal until that time while the
// player's train took its track, and the jump waiting for the player's train
// to be able to go ran on for hours.
TEST_F(LaufSitzung, ARunStartedAgainAfterALateEndAnnouncesItsTrainsAtItsOwnStartTime) {
  sitzung.FahrplanLaden(kDemoFahrplan);
  TZug* vt = sitzung.Fahrplan->ZugSuchenNachNummer("2806");
  ASSERT_NE(vt, nullptr);
  sitzung.ZugWaehlen(vt);
  const double anfang = sitzung.Fahrplan->AnfangsZeit();
  ASSERT_GT(anfang, 0);
  imLauf = {1, [this, anfang] { sitzung.Grafik()->Zentrale->Timer->Starten(anfang + 3.0 / 24); }};
  sitzung.SimulationStarten();
  ASSERT_GT(SzenenSimzeit(), anfang + 2.9 / 24);

  // When the second run's phase begins, before its first frame.
  double spaetestens = -1;
  size_t meldungen = 0;
  anzeige.BeiDreiD = [&] {
    takte_ = 0;
    for (const auto& stellwerk : sitzung.Stellwerke->Stellwerke) {
      for (const auto& m : stellwerk->Meldungen) {
        spaetestens = std::max(spaetestens, m->Zeit);
        ++meldungen;
      }
    }
  };
  sitzung.SimulationStarten();
  EXPECT_EQ(Phasen(), 2);
  EXPECT_EQ(meldungen, sitzung.Fahrplan->Zuege.size());
  EXPECT_NEAR(spaetestens * 86400, anfang * 86400, 1.0);
}

}  // namespace
