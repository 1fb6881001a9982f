// The game control: its switches, the function keys, the frame's input
// events and the mouse-driven outside view.
#include <gtest/gtest.h>

#include "Globale.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "run/RovuSpielSteuerung.h"
#include "track/Rovu3Strecke.h"
#include "support/LaufAttrappen.h"
#include "support/VirtuellerLauf.h"

using namespace testsupport;

namespace {

class SpielSteuerung : public ::testing::Test {
 protected:
  SpielSteuerung() {
    zentral_.Timer = std::make_unique<TRovuTimer>(std::make_unique<VirtuelleZeitquelle>(zeit_));
    st.Zentrale = &zentral_;
    st.Eingabe = &eingabe;
    st.Zuruecksetzen(46000.5);
  }
  TRovuTimer& Uhr() { return *zentral_.Timer; }
  void Ereignis(uint8_t gruppe, uint8_t aktion, uint8_t kommando, int32_t wert) {
    eingabe.EingabeHinzufuegen({gruppe, aktion, kommando, wert, 0});
  }

  std::shared_ptr<VirtuelleZeit> zeit_ = std::make_shared<VirtuelleZeit>();
  TZentralObjekt zentral_;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
  Protokoll p;
  ProtokollEingabe eingabe{p};
  TSpielSteuerung st;
};

TEST_F(SpielSteuerung, SwitchesToggleSetClearOrOnlyAsk) {
  struct Fall {
    bool vorher;
    uint8_t modus;
    bool nachher;
  };
  const Fall faelle[] = {{false, 255, true}, {true, 255, false}, {false, 0, false}, {true, 0, false},
                         {false, 1, true},   {true, 1, true},    {false, 2, false}, {true, 2, true},
                         {true, 7, true},    {false, 7, false}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.vorher) + " mode " + std::to_string(f.modus));
    st.Schummelinfo = f.vorher;
    EXPECT_EQ(st.SchummelinfoSchalten(f.modus), f.nachher);
    st.ZeitrafferSchalten(f.vorher ? 1 : 0);
    EXPECT_EQ(st.ZeitrafferSchalten(f.modus), f.nachher);
    EXPECT_EQ(Uhr().Zeitrafferfaktor, f.nachher ? 10 : 1);
    st.ZeitsprungSchalten(f.vorher ? 1 : 0);
    EXPECT_EQ(st.ZeitsprungSchalten(f.modus), f.nachher);
    EXPECT_EQ(Uhr().Zeitsprung, f.nachher);
  }
  // The pause: paused is state 1, running 2; state 0 never changes.
  struct PauseFall {
    uint8_t vorher, modus, nachher;
  };
  const PauseFall pausen[] = {{2, 255, 1}, {1, 255, 2}, {2, 1, 1}, {2, 0, 2}, {1, 0, 2},
                              {1, 1, 1},   {2, 9, 2},   {1, 9, 1}, {0, 255, 0}, {0, 1, 0}};
  for (const PauseFall& f : pausen) {
    SCOPED_TRACE("pause " + std::to_string(f.vorher) + " mode " + std::to_string(f.modus));
    st.FPauseZustand = f.vorher;
    Uhr().Angehalten = f.vorher == PauseAn;
    EXPECT_EQ(st.PauseSchalten(f.modus), f.nachher == PauseAn);
    EXPECT_EQ(st.PauseZustand(), f.nachher);
    if (f.vorher != 0) {
      EXPECT_EQ(Uhr().Angehalten, f.nachher == PauseAn);
    }
  }
}

TEST_F(SpielSteuerung, FunctionKeysActOnceAndF10DoesNothing) {
  int menue = 0, zugdaten = 0;
  st.Menue = [&] { ++menue; };
  st.ZugdatenfensterSchalten = [&] { ++zugdaten; };
  st.Zugdatei = "Zug.trn";
  // F10 and an ordinary key change nothing and leave no flag behind.
  for (uint16_t taste : {Taste::F10, uint16_t{65}}) {
    st.TasteGedrueckt(taste);
    st.TastenAuswerten();
  }
  EXPECT_FALSE(st.Zeitraffer || st.Zeitsprung || st.Schummelinfo || st.BeendenAngefordert() || st.FstAnzeige());
  EXPECT_EQ(st.PauseZustand(), PauseLaeuft);
  EXPECT_EQ(menue + zugdaten, 0);
  for (uint16_t taste = Taste::F1; taste <= uint16_t(Taste::F1 + 7); ++taste) st.TasteGedrueckt(taste);
  st.TastenAuswerten();
  EXPECT_TRUE(st.Zeitraffer);
  EXPECT_EQ(st.PauseZustand(), PauseAn);
  EXPECT_TRUE(st.Zeitsprung);
  EXPECT_TRUE(st.FstAnzeige());
  EXPECT_TRUE(st.Schummelinfo);
  EXPECT_EQ(menue, 1);
  EXPECT_EQ(zugdaten, 1);
  // The flags are cleared: evaluating again changes nothing.
  st.TastenAuswerten();
  EXPECT_TRUE(st.Zeitraffer);
  EXPECT_EQ(menue, 1);
  st.TasteGedrueckt(Taste::Esc);
  st.TastenAuswerten();
  EXPECT_TRUE(st.BeendenAngefordert());
  EXPECT_TRUE(Uhr().Ende);
  EXPECT_TRUE(st.Zugdatei.empty());
}

TEST_F(SpielSteuerung, ViewKeysBeforePlacementAreNotRemembered) {
  SpielerZug z(p, false);
  std::vector<std::string> aufrufe;
  st.Standort = [&](uint8_t modus, int32_t art, TZug* zug) {
    aufrufe.push_back(std::to_string(modus) + "," + std::to_string(art) + (zug == &z.zug ? ",Zug" : ",?"));
  };
  // The run takes over a train that enters later; it is not placed yet.
  st.ZugUebernehmen(&z.zug);
  for (uint16_t taste : {Taste::F9, Taste::F11, Taste::F12}) st.TasteGedrueckt(taste);
  st.TastenAuswerten();
  EXPECT_TRUE(aufrufe.empty());
  EXPECT_FALSE(st.FstAnzeige());
  z.Aufgleisen();
  st.TastenAuswerten();
  EXPECT_TRUE(aufrufe.empty());
  st.TasteGedrueckt(Taste::F11);
  st.TastenAuswerten();
  st.TasteGedrueckt(Taste::F9);
  st.TastenAuswerten();
  EXPECT_EQ(aufrufe, (std::vector<std::string>{"2,1,Zug", "0,0,Zug"}));
  EXPECT_TRUE(st.FstAnzeige());  // F9 shows the cab graphic unless "KeineFstGrafik"
}

// A view change runs loading frames, and every frame evaluates the keys
// again: the key that asked for the change must not be found there, or the
// view changes over and over without end.
TEST_F(SpielSteuerung, AViewKeyActsOnceEvenWhenItsViewChangeEvaluatesTheKeysAgain) {
  SpielerZug z(p, true);
  st.ZugUebernehmen(&z.zug);
  std::vector<std::string> aufrufe;
  st.Standort = [&](uint8_t modus, int32_t art, TZug*) {
    aufrufe.push_back(std::to_string(modus) + "," + std::to_string(art));
    // As the main window's loading frames do; bounded, so a fault shows as a count.
    if (aufrufe.size() < 5) st.EingabenVerarbeiten();
  };
  for (uint16_t taste : {Taste::F11, Taste::F12, Taste::F9}) {
    st.TasteGedrueckt(taste);
    st.EingabenVerarbeiten();
  }
  EXPECT_EQ(aufrufe, (std::vector<std::string>{"2,1", "2,2", "0,0"}));
}

// A view point of the route leaves the train to the computer and looks from
// the point; taking the train again brings its cab back.
TEST_F(SpielSteuerung, AViewPointShowsAndTakingTheTrainAgainBringsTheCabBack) {
  SpielerZug z(p, true);
  TStrecke strecke;
  st.Strecke = &strecke;
  st.ZugUebernehmen(&z.zug);
  ASSERT_EQ(st.Ansichtsart(), AnsichtFuehrerstand);
  TStandort punkt;
  punkt.p = {50, 60, 10};
  punkt.lookat = {60, 60, 10};
  punkt.up = {50, 60, 11};
  EXPECT_EQ(st.StandortSetzen(1, 0, punkt), 0u);
  EXPECT_EQ(st.Ansichtsart(), AnsichtStandort);
  EXPECT_EQ(st.Spielerzug(), nullptr);
  EXPECT_EQ(z.zug.Zustand, ZugNah);
  ASSERT_NE(zentral_.Kamera, nullptr);
  EXPECT_EQ(zentral_.Kamera->Position(), (platform::gfx::Vector3{50, 60, 10}));
  st.ZugUebernehmen(&z.zug);
  EXPECT_EQ(st.Ansichtsart(), AnsichtFuehrerstand);
  EXPECT_EQ(zentral_.Kamera, &z.kabine);
}

// Keys typed while no run is going (into the message list) wait for no run:
// the next start finds none of them. A new run starts at normal speed; a
// continued run keeps its simulated time and its time lapse.
TEST_F(SpielSteuerung, ARunStartsWithoutOldKeysAtNormalSpeedAndAContinuedRunKeepsItsTime) {
  int menue = 0;
  st.Menue = [&] { ++menue; };
  st.ZeitrafferSchalten(1);
  st.ZeitsprungSchalten(1);
  for (uint16_t taste : {Taste::Esc, uint16_t(Taste::F1 + 5)}) st.TasteGedrueckt(taste);  // Esc, F6
  st.Zuruecksetzen(46001.25);
  st.TastenAuswerten();
  EXPECT_EQ(menue, 0);
  EXPECT_FALSE(st.BeendenAngefordert());
  EXPECT_FALSE(st.Zeitraffer);
  EXPECT_FALSE(st.Zeitsprung);
  EXPECT_FALSE(Uhr().ZeitrafferAktiv());
  EXPECT_FALSE(Uhr().Zeitsprung);
  EXPECT_DOUBLE_EQ(Uhr().Simzeit(), 46001.25);

  // Ten minutes at tenfold speed, then the run ends and goes on.
  st.ZeitrafferSchalten(1);
  zeit_->sekunden += 60;
  Uhr().Aktualisieren();
  const double ende = Uhr().Simzeit();
  EXPECT_NEAR((ende - 46001.25) * 86400.0, 600.0, 1.0);
  st.BeendenAnfordern();
  zeit_->sekunden += 300;  // the user looks at the results
  st.TasteGedrueckt(Taste::Esc);
  st.Zuruecksetzen(46001.25, true);
  st.TastenAuswerten();
  EXPECT_FALSE(st.BeendenAngefordert());
  EXPECT_DOUBLE_EQ(Uhr().Simzeit(), ende);
  EXPECT_TRUE(st.Zeitraffer);
  EXPECT_TRUE(Uhr().ZeitrafferAktiv());
  EXPECT_EQ(st.PauseZustand(), PauseLaeuft);
}

TEST_F(SpielSteuerung, OutsideViewTurnsWhileAndAfterDragging) {
  SpielerZug z(p, true);
  st.ZugUebernehmen(&z.zug);
  ASSERT_EQ(st.Ansichtsart(), AnsichtFuehrerstand);
  ASSERT_EQ(st.StandortSetzen(2, 1, {}), 0u);
  ASSERT_EQ(st.Ansichtsart(), AnsichtAussen);
  platform::gfx::Vector3 auge0, ziel, oben;
  zentral_.Kamera->Lesen(auge0, ziel, oben);
  st.LinkeTasteGedrueckt(PositionPacken(100, 300));
  st.MausBewegt(PositionPacken(350, 300));
  st.LinkeTasteLosgelassen(PositionPacken(350, 300));
  EXPECT_FLOAT_EQ(st.DrehungX, 0.5f);
  // The speed stays after the release: 0.05 rad per second of frame time.
  Uhr().FFramezeit = 0.1f;
  for (int i = 0; i < 10; ++i) st.EingabenVerarbeiten();
  EXPECT_NEAR(st.Aussenwinkel, 0.05f, 1e-5f);
  platform::gfx::Vector3 auge1;
  zentral_.Kamera->Lesen(auge1, ziel, oben);
  EXPECT_NE(auge1, auge0);
  EXPECT_EQ(st.Ansichtsart(), AnsichtAussen);
  // The next press stops it; a drag downwards lowers the camera to 0, not below.
  st.LinkeTasteGedrueckt(PositionPacken(100, 100));
  st.MausBewegt(PositionPacken(100, 600));
  for (int i = 0; i < 10; ++i) st.EingabenVerarbeiten();
  EXPECT_NEAR(st.Aussenwinkel, 0.05f, 1e-5f);
  EXPECT_FLOAT_EQ(st.Aussenhoehe, 0.0f);
  // The right button and clicks in other views do nothing.
  st.LinkeTasteLosgelassen(PositionPacken(100, 600));
  st.RechteTasteGedrueckt(PositionPacken(0, 0));
  EXPECT_FALSE(st.Ziehen);
}

TEST_F(SpielSteuerung, FrameEventsKeepTwoGroupsAndHandTheRestToTheCab) {
  SpielerZug z(p, true);
  // Without a cab the events are dropped with the queue.
  Ereignis(7, 1, 20, 0);
  st.EingabenVerarbeiten();
  EXPECT_TRUE(eingabe.FrameEingaben().empty());
  st.ZugUebernehmen(&z.zug);
  p.clear();
  Ereignis(42, 1, 0, 0);   // program control, value 0: ignored
  Ereignis(44, 1, 82, 0);  // "Fst1_Up": the cab camera placed again all the same
  Ereignis(44, 1, 83, 0);  // "Fst2_Down"
  Ereignis(7, 3, 20, -5);
  st.NeuAnordnen = false;
  st.EingabenVerarbeiten();
  EXPECT_EQ(p, (Protokoll{"Fst.Ansicht(2)", "Fst.Eingabe(7,3,-5,20)"}));
  EXPECT_TRUE(st.NeuAnordnen);
  EXPECT_FALSE(st.BeendenAngefordert());
  EXPECT_TRUE(eingabe.FrameEingaben().empty());
  // Program control with 1 ends the run even during a time jump.
  st.ZeitsprungSchalten(1);
  Ereignis(42, 1, 0, 1);
  st.EingabenVerarbeiten();
  EXPECT_TRUE(st.BeendenAngefordert());
  // Clicks in the cab view go to the cab.
  p.clear();
  st.LinkeTasteGedrueckt(PositionPacken(12, 34));
  EXPECT_EQ(p, (Protokoll{"Fst.Maus(12,34,1,1)"}));
}

TEST_F(SpielSteuerung, WheelAndMiddleButtonBecomeDriverCommands) {
  st.Mausrad(120);
  st.Mausrad(-120);
  st.MittlereMaustaste(false);
  st.MittlereMaustaste(true);
  const TZustandEingabe& e = eingabe.FrameEingaben();
  ASSERT_EQ(e.size(), 4u);
  const uint8_t erwartet[4][3] = {{1, 3, 1}, {1, 5, 3}, {16, 1, 53}, {16, 2, 54}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(e[i].Tastaturzuordnung, erwartet[i][0]);
    EXPECT_EQ(e[i].Aktion, erwartet[i][1]);
    EXPECT_EQ(e[i].TstKommando, erwartet[i][2]);
    // A copy: the packed record's field is not aligned for a reference.
    EXPECT_EQ(int32_t{e[i].Wert}, 0);
  }
}

}  // namespace
