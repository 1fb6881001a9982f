// The door systems: a stop's request opens the selected sides for the dwell,
// the door button closes them, the side selection by keys and by held desk
// switches, and the traction lock the doors put into the control record.
#include <gtest/gtest.h>

#include <cmath>

#include "FstTestLauf.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuMelderBasis.h"
#include "foundation/RovuXML.h"

namespace {

using fsttest::TFstTestLauf;

constexpr float kDt = 0.25f;  // exact in binary: times add up without drift
constexpr uint8_t kTueren = 10;

struct TTuerLauf {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  TFstFunktionTuerSystem2seitig* tuer = nullptr;

  explicit TTuerLauf(bool autopilot, const std::string& element = "TuerenICE") {
    lauf.Schritt(kDt);
    lauf.Laden(fst, "<" + element + " NameSchalter=\"Seiten\" LMLi=\"ZuLi\" LMRe=\"ZuRe\"/>\n");
    tuer = dynamic_cast<TFstFunktionTuerSystem2seitig*>(fst.Funktionen.at(0).get());
    fst.Autopilot = autopilot;
  }
  // Steps of `sekunden` at standstill (or the wheel speed given).
  void Fahren(float sekunden, float rad = 0) {
    for (int i = 0; i < static_cast<int>(std::lround(sekunden / kDt)); ++i) {
      fst.Berechnen(rad, rad, 5, 0, nullptr, false);
      seitAnforderung += kDt;
    }
  }
  // Steps until the right door reaches `zustand`; the seconds since the
  // last request then, -1 when not within `grenze` seconds.
  float BisRechts(uint8_t zustand, float grenze = 200) {
    for (float t = 0; t <= grenze; t += kDt) {
      if (tuer->TuerRechts == zustand) return seitAnforderung;
      Fahren(kDt);
    }
    return -1;
  }
  bool Anfordern(bool links, bool rechts, float haltezeit) {
    seitAnforderung = 0;
    return fst.TuerenAnfordern(links, rechts, haltezeit);
  }
  float seitAnforderung = 0;
  bool Gesperrt() {
    TBediendaten bd;
    fst.BediendatenErmitteln(bd);
    return bd.Zugkraftsperre != 0;
  }
  void Taste(uint8_t kommando) { fst.EingabeVerteilen(kTueren, 3, 0, kommando); }
};

TEST(TuerSysteme, TheAutopilotOpensThePlatformSideForTheDwellAndTakesTheSelectionBack) {
  TTuerLauf t(true);
  t.Fahren(1);  // the cab has seen the autopilot
  EXPECT_TRUE(t.Anfordern(false, true, 30));
  EXPECT_EQ(t.tuer->Seitenwahl, TuerseiteBeide);
  // Opening takes 3 s; the doors start closing 6 s before the dwell ends
  // and take 6 s (within the steps that start and end a movement).
  EXPECT_NEAR(t.BisRechts(TuerOffen), 3.0f, 2 * kDt + 0.01f);
  EXPECT_TRUE(t.Gesperrt());
  EXPECT_EQ(t.tuer->TuerLinks, TuerZu);
  EXPECT_NEAR(t.BisRechts(TuerSchliesst), 24.0f, 2 * kDt + 0.01f);
  EXPECT_FALSE(t.fst.TuerenGeschlossen());
  EXPECT_NEAR(t.BisRechts(TuerZu), 30.0f, 2 * kDt + 0.01f);
  EXPECT_EQ(t.tuer->Seitenwahl, TuerseiteKeine);
  t.Fahren(kDt);
  EXPECT_FALSE(t.Gesperrt());
  EXPECT_TRUE(t.fst.TuerenGeschlossen());
  // One opening per request: the doors stay shut for the rest of the stop.
  t.Fahren(10);
  EXPECT_EQ(t.tuer->TuerRechts, TuerZu);
}

TEST(TuerSysteme, ThePlayersDoorsOpenOnceOnTheSelectedSideAndLockUntilTheSelectionIsTakenBack) {
  TTuerLauf t(false);
  t.Fahren(1);
  EXPECT_FALSE(t.fst.TuerenAnfordern(false, true, 30));  // nothing selected yet
  t.Fahren(5);
  EXPECT_EQ(t.tuer->TuerRechts, TuerZu);
  EXPECT_FALSE(t.Gesperrt());
  t.Taste(57);  // left: the wrong side opens nothing
  t.Fahren(2);
  EXPECT_EQ(t.tuer->TuerLinks, TuerZu);
  t.Taste(57);  // both
  t.Fahren(kDt);
  EXPECT_EQ(t.tuer->TuerRechts, TuerOeffnet);
  EXPECT_EQ(t.tuer->TuerLinks, TuerZu);
  EXPECT_TRUE(t.Gesperrt());
  EXPECT_NE(t.BisRechts(TuerZu), -1.0f);  // opened, stood, closed with the dwell
  t.Fahren(5);
  EXPECT_EQ(t.tuer->TuerRechts, TuerZu);
  EXPECT_TRUE(t.Gesperrt());  // still selected
  t.Taste(57);                // right
  t.Taste(57);                // none
  EXPECT_EQ(t.tuer->Seitenwahl, TuerseiteKeine);
  t.Fahren(kDt);
  EXPECT_FALSE(t.Gesperrt());
}

TEST(TuerSysteme, APlayerTakingOverFromTheAutopilotIsNotLockedByItsSelection) {
  TTuerLauf t(true);
  t.Fahren(1);
  t.Anfordern(true, false, 20);
  t.Fahren(5);
  ASSERT_EQ(t.tuer->TuerLinks, TuerOffen);
  t.fst.AktivSetzen(false, TPhysikGroessen{});
  EXPECT_EQ(t.tuer->Seitenwahl, TuerseiteKeine);
  EXPECT_TRUE(t.Gesperrt());  // the open doors still hold the train
  t.Fahren(16);
  EXPECT_EQ(t.tuer->TuerLinks, TuerZu);
  EXPECT_FALSE(t.Gesperrt());
}

TEST(TuerSysteme, TheDoorButtonActsOnlyOnOpenDoors) {
  TTuerLauf t(true);
  t.Fahren(1);
  t.fst.TuerenAnfordern(true, false, 100);
  t.Fahren(1);
  ASSERT_EQ(t.tuer->TuerLinks, TuerOeffnet);
  t.fst.EingabeVerteilen(kTueren, 1, 0, 55);  // pressed and released while opening
  t.Fahren(kDt);
  t.fst.EingabeVerteilen(kTueren, 2, 0, 56);
  t.Fahren(kDt);
  EXPECT_EQ(t.tuer->TuerLinks, TuerOeffnet);
  t.Fahren(2);
  ASSERT_EQ(t.tuer->TuerLinks, TuerOffen);
  t.Fahren(10);
  EXPECT_EQ(t.tuer->TuerLinks, TuerOffen);  // the dwell still runs
  // A button held while the doors finish opening closes them in the next step.
  TTuerLauf h(true);
  h.Fahren(1);
  h.fst.TuerenAnfordern(true, false, 100);
  h.fst.EingabeVerteilen(kTueren, 1, 0, 55);
  while (h.tuer->TuerLinks != TuerOffen) h.Fahren(kDt);
  h.Fahren(kDt);
  EXPECT_EQ(h.tuer->TuerLinks, TuerSchliesst);
}

TEST(TuerSysteme, SideSelectionByKeysAndByHeldDeskSwitches) {
  struct Fall {
    bool fahrpult;
    std::vector<uint8_t> kommandos;
    std::vector<uint8_t> auswahl;  // after each command
  };
  const Fall faelle[] = {
      {false, {57, 57, 57, 57}, {1, 3, 2, 0}},
      {false, {59, 59, 59, 59}, {2, 3, 1, 0}},
      {false, {57, 58, 60}, {1, 1, 1}},  // releases do nothing with keys
      {true, {57, 59, 58, 60}, {1, 3, 2, 0}},
      {true, {59, 57, 60, 58}, {2, 3, 1, 0}},
      {true, {57, 57}, {1, 1}},
  };
  for (const Fall& f : faelle) {
    TTuerLauf t(false);
    t.lauf.Einstellungen().TuerenFahrpultmodus = f.fahrpult;
    for (size_t i = 0; i < f.kommandos.size(); ++i) {
      t.Taste(f.kommandos[i]);
      EXPECT_EQ(t.tuer->Seitenwahl, f.auswahl[i]) << "desk " << f.fahrpult << " step " << i;
    }
  }
  // A desk's absolute "off" of a side lets its switch go.
  TTuerLauf t(false);
  t.lauf.Einstellungen().TuerenFahrpultmodus = true;
  t.fst.EingabeVerteilen(kTueren, 7, 1, 59);
  EXPECT_EQ(t.tuer->Seitenwahl, TuerseiteRechts);
  t.fst.EingabeVerteilen(kTueren, 7, 0, 59);
  EXPECT_EQ(t.tuer->Seitenwahl, TuerseiteKeine);
  // Another group's commands are not the doors'.
  t.fst.EingabeVerteilen(kTueren + 1, 3, 0, 57);
  EXPECT_EQ(t.tuer->Seitenwahl, TuerseiteKeine);
}

TEST(TuerSysteme, ClicksOnTheSelectionAndTheLampsShowingTheClosedSides) {
  TTuerLauf t(false);
  TMelderDX seiten, zuLi, zuRe;
  seiten.Name = "Seiten";
  zuLi.Name = "ZuLi";
  zuRe.Name = "ZuRe";
  for (TInstrument* m : {static_cast<TInstrument*>(&seiten), static_cast<TInstrument*>(&zuLi),
                         static_cast<TInstrument*>(&zuRe)}) {
    t.tuer->MelderBinden(m);
  }
  t.tuer->MelderEreignis(&seiten, false, true);  // right button: the right side
  t.tuer->MelderEreignis(&seiten, false, false);
  EXPECT_EQ(t.tuer->Seitenwahl, TuerseiteRechts);
  EXPECT_EQ(seiten.Wert, 2.0f);
  t.fst.TuerenAnfordern(false, true, 30);
  t.Fahren(kDt);
  EXPECT_EQ(zuRe.Wert, 1.0f);  // the lamp follows one step later
  t.Fahren(kDt);
  EXPECT_EQ(zuRe.Wert, 0.0f);
  EXPECT_EQ(zuLi.Wert, 1.0f);
}

TEST(TuerSysteme, MovingOffEndsTheRequest) {
  TTuerLauf t(true);
  t.Fahren(1);
  t.fst.TuerenAnfordern(true, true, 30);
  t.Fahren(kDt, 1.5f);
  t.Fahren(5);
  EXPECT_EQ(t.tuer->TuerLinks, TuerZu);
  EXPECT_EQ(t.tuer->TuerRechts, TuerZu);
  // A crawl below 1 m/s keeps it.
  TTuerLauf k(true);
  k.Fahren(1);
  k.fst.TuerenAnfordern(true, false, 30);
  k.Fahren(kDt, 0.9f);
  EXPECT_EQ(k.tuer->TuerLinks, TuerOeffnet);
}

TEST(TuerSysteme, KindsAnswerTheTrainAndReadWriteTheirElements) {
  struct Fall {
    const char* element;
    bool geschlossen;  // while a door stands open
    const char* name;
  };
  const Fall faelle[] = {
      {"TuerenICE", false, "Türsystem ICE"},
      {"TuerenSST", false, "Türsystem SST"},
      {"TuerenSAT", false, "Türsystem SAT (Selbstfertigung)"},
      {"TuerenTAV", false, "Türsystem TAV"},
  };
  for (const Fall& f : faelle) {
    TTuerLauf t(true, f.element);
    ASSERT_NE(t.tuer, nullptr) << f.element;
    EXPECT_EQ(t.tuer->Name, f.name);
    t.Fahren(1);
    t.fst.TuerenAnfordern(true, false, 30);
    t.Fahren(5);
    EXPECT_EQ(t.fst.TuerenGeschlossen(), f.geschlossen) << f.element;
  }
  // The self-dispatching kinds never answer closed, even with every door shut.
  for (const char* element : {"TuerenSAT", "TuerenTAV"}) {
    TTuerLauf t(true, element);
    EXPECT_FALSE(t.fst.TuerenGeschlossen()) << element;
  }
  // TB0: no sequence, no lock, the base's answers.
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "<TuerenTB0 FktName=\"T\"><SoundTB0><Datei Dateiname=\"tb0.wav\"/></SoundTB0></TuerenTB0>\n");
  ASSERT_EQ(fst.Funktionen.size(), 1u);
  EXPECT_TRUE(fst.TuerenAnfordern(true, true, 30));
  fst.Berechnen(0, 0, 5, 0, nullptr, false);
  TBediendaten bd;
  fst.BediendatenErmitteln(bd);
  EXPECT_EQ(bd.Zugkraftsperre, 0);
  EXPECT_TRUE(fst.TuerenGeschlossen());
  auto* tb0 = dynamic_cast<TFstFunktionTuerSystemTB0*>(fst.Funktionen[0].get());
  ASSERT_NE(tb0, nullptr);
  ASSERT_NE(tb0->SoundTB0, nullptr);
}

TEST(TuerSysteme, TheTwoSidedSystemWritesWhatItReads) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<TuerenICE FktName=\"Tueren\" NameSchalter=\"Seiten\" LMLi=\"ZuLi\" LMRe=\"ZuRe\">"
             "<SoundSchliessen><Datei Dateiname=\"zu.wav\"/></SoundSchliessen></TuerenICE>\n");
  auto* tuer = dynamic_cast<TFstFunktionTuerSystem2seitig*>(fst.Funktionen.at(0).get());
  ASSERT_NE(tuer, nullptr);
  EXPECT_EQ(tuer->NameSeitenwahl, "Seiten");
  EXPECT_TRUE(tuer->NameSchalter.empty());  // the name is the selection's, not the button's
  ASSERT_NE(tuer->SoundSchliessen, nullptr);
  ASSERT_EQ(fst.SpeichernDatei(Datenverzeichnis, "neu.ftd", nullptr), XMLErgebnisOK);
  TFuehrerstand wieder;
  wieder.DateiLaden("neu.ftd");
  auto* w = dynamic_cast<TFstFunktionTuerSystem2seitig*>(wieder.Funktionen.at(0).get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Name, "Tueren");
  EXPECT_EQ(w->NameSeitenwahl, "Seiten");
  EXPECT_EQ(w->NameLMLinks, "ZuLi");
  EXPECT_EQ(w->NameLMRechts, "ZuRe");
  ASSERT_NE(w->SoundSchliessen, nullptr);
  EXPECT_EQ(w->SoundSchliessen->Sounddaten.Datei.Dateiname, "zu.wav");
}

}  // namespace
