// The keyboard: events from held and released keys, built-in layouts,
// capture, the on-screen keyboard and its double-assignment report.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "EingabeTestTabelle.h"
#include "TempDir.h"
#include "input/RovuTastatur.h"

namespace {

using platform::input::KeyboardFeed;

class TastaturTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyboardFeed::focusLost();
    t.DirectInputSetzen(nullptr);
  }
  void TearDown() override { KeyboardFeed::focusLost(); }
  TZustandEingabe Abfrage() {
    TZustandEingabe e;
    t.Abfragen(e, nullptr);
    return e;
  }
  TTastatur t;
};

void ErwarteEreignis(const TEingabeEreignis& e, uint8_t gruppe, uint8_t aktion, uint8_t kommando, int32_t wert) {
  EXPECT_EQ(e.Tastaturzuordnung, gruppe);
  EXPECT_EQ(e.Aktion, aktion);
  EXPECT_EQ(e.TstKommando, kommando);
  EXPECT_EQ(int32_t{e.Wert}, wert);
  EXPECT_EQ(float{e.Param}, 0.0f);
}

TEST_F(TastaturTest, GehalteneTasteGibtEinEreignisUndLoslassenEins) {
  t.VorauswahlLaden(0);
  EXPECT_TRUE(Abfrage().empty());
  KeyboardFeed::scanCode(72, true);  // numeric keypad 8
  TZustandEingabe e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  ErwarteEreignis(e[0], 1, 3, 1, 1);
  EXPECT_TRUE(Abfrage().empty());
  EXPECT_TRUE(Abfrage().empty());
  KeyboardFeed::scanCode(72, false);
  e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  ErwarteEreignis(e[0], 1, 4, 2, 0);
}

// A tap shorter than a frame (pressed and let go between two polls), and a
// held key let go and pressed again between two polls: every change is acted
// on, one poll after the other, however slow the frames come.
TEST_F(TastaturTest, EinKurzerTipperZwischenZweiAbfragenGehtNichtVerloren) {
  t.VorauswahlLaden(0);
  EXPECT_TRUE(Abfrage().empty());
  KeyboardFeed::scanCode(72, true);
  KeyboardFeed::scanCode(72, false);
  TZustandEingabe e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  ErwarteEreignis(e[0], 1, 3, 1, 1);
  e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  ErwarteEreignis(e[0], 1, 4, 2, 0);
  EXPECT_TRUE(Abfrage().empty());

  KeyboardFeed::scanCode(72, true);
  ASSERT_EQ(Abfrage().size(), 1u);
  KeyboardFeed::scanCode(72, false);
  KeyboardFeed::scanCode(72, true);
  e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  ErwarteEreignis(e[0], 1, 4, 2, 0);
  e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  ErwarteEreignis(e[0], 1, 3, 1, 1);
  EXPECT_TRUE(Abfrage().empty());
  KeyboardFeed::scanCode(72, false);
}

TEST_F(TastaturTest, EineTasteZweimalBelegtGibtZweiEreignisseInGruppenfolge) {
  t.VorauswahlLaden(3);  // H: Licht (11) and Hauptschalter Ein (17)
  KeyboardFeed::scanCode(35, true);
  const TZustandEingabe e = Abfrage();
  ASSERT_EQ(e.size(), 2u);
  ErwarteEreignis(e[0], 11, 1, 61, 1);
  ErwarteEreignis(e[1], 17, 3, 73, 1);
}

TEST_F(TastaturTest, NachVerlorenerEingabeWirdNeuErfasst) {
  t.VorauswahlLaden(0);
  KeyboardFeed::scanCode(57, true);
  ASSERT_EQ(Abfrage().size(), 1u);
  // The window loses the focus: the read fails, the device acquires again
  // in that call and reports nothing from it.
  KeyboardFeed::focusLost();
  EXPECT_TRUE(Abfrage().empty());
  EXPECT_TRUE(t.Bereit);
  // The key counts as let go now.
  const TZustandEingabe e = Abfrage();
  ASSERT_EQ(e.size(), 1u);
  ErwarteEreignis(e[0], 16, 2, 54, 0);

  // Switched off and on again: the next poll only acquires.
  t.BenutzenSetzen(false);
  EXPECT_FALSE(t.Bereit);
  t.BenutzenSetzen(true);
  KeyboardFeed::scanCode(57, true);
  EXPECT_TRUE(Abfrage().empty());
  EXPECT_EQ(Abfrage().size(), 1u);
}

TEST_F(TastaturTest, ErfassenNimmtDenHoechstenScancode) {
  TestTabelle tab;
  t.Tabelle = &tab;
  t.VorauswahlLaden(VorauswahlIndividuell);
  tab.zeile = 1;
  tab.spalte = 2;
  KeyboardFeed::scanCode(30, true);
  KeyboardFeed::scanCode(200, true);
  t.TasteErfassen();
  EXPECT_EQ(t.Zuordnungen[1][1].Taste, 200);
  EXPECT_EQ(tab.Zelle(2, 1), "Ab: Up");
  // Group 9 has one sub-function: the fourth column beeps and writes nothing.
  tab.zeile = 9;
  tab.spalte = 4;
  t.TasteErfassen();
  EXPECT_EQ(tab.signaltoene, 1);
  EXPECT_EQ(t.Zuordnungen[9].size(), 1u);
  // A disabled grid takes nothing.
  tab.aktiviert = false;
  tab.zeile = 12;
  tab.spalte = 1;
  t.TasteErfassen();
  EXPECT_EQ(t.Zuordnungen[12][0].Taste, -1);
}

TEST_F(TastaturTest, IndividuellBehaeltDieVorigeBelegung) {
  t.VorauswahlLaden(3);
  t.VorauswahlLaden(VorauswahlIndividuell);
  EXPECT_EQ(t.Zuordnungen[1][0].Taste, 32);
  EXPECT_EQ(t.Zuordnungen[4][2].Taste, -1);
  t.VorauswahlLaden(1);
  EXPECT_EQ(t.Zuordnungen[4][2].Taste, 54);
  EXPECT_EQ(t.Zuordnungen[46][0].Taste, -1);
}

// A layout file that cannot be read (missing, empty, cut in its first line)
// leaves the keys the user drives with; the load says it failed.
TEST_F(TastaturTest, EineUnlesbareBelegungsdateiLaesstDieTastenWieSieWaren) {
  testsupport::TempDir ordner;
  ordner.write("leer.keyboard.xml", "");
  ordner.write("geschnitten.keyboard.xml", "\xEF\xBB\xBF<?xml version=\"1.");
  const auto tasten = [this] {
    std::vector<int16_t> v;
    for (const auto& gruppe : t.Zuordnungen)
      for (const auto& f : gruppe) v.push_back(f.Taste);
    return v;
  };
  t.VorauswahlLaden(1);
  const std::vector<int16_t> vorher = tasten();
  ASSERT_NE(std::count(vorher.begin(), vorher.end(), -1), static_cast<long>(vorher.size()));
  for (const char* datei : {"fehlt.keyboard.xml", "leer.keyboard.xml", "geschnitten.keyboard.xml"}) {
    SCOPED_TRACE(datei);
    EXPECT_NE(t.LadenDatei(ordner.path().string() + "/", datei, nullptr), 0u);
    EXPECT_EQ(tasten(), vorher);
  }
}

struct TestTaste : TTastenSteuerelement {
  void Darstellen(const std::string& b, const std::string& h, uint32_t f, bool k) override {
    beschriftung = b;
    hinweis = h;
    farbe = f;
    klickbar = k;
  }
  std::string beschriftung, hinweis;
  uint32_t farbe = 0;
  bool klickbar = false;
};

TEST_F(TastaturTest, BildschirmtastaturUndDoppelteBelegung) {
  std::map<int32_t, TestTaste> tasten;
  for (int32_t sc : {2, 35, 72, 83}) tasten[sc];
  t.TastenSteuerelement = [&](int32_t sc) -> TTastenSteuerelement* {
    auto it = tasten.find(sc);
    return it == tasten.end() ? nullptr : &it->second;
  };
  std::string info;
  t.InfoAnzeige = [&](const std::string& s) { info = s; };
  t.VorauswahlLaden(3);
  EXPECT_EQ(info,
            "H doppelt belegt (Licht und Hauptschalter)\r\nH doppelt belegt (Hauptschalter und Licht)\r\n");
  // The key of two groups keeps the colour and hint of the later one.
  EXPECT_EQ(tasten[35].farbe, TastaturzuordnungFarbe(17));
  EXPECT_EQ(tasten[35].hinweis, "Hauptschalter  Ein");
  EXPECT_TRUE(tasten[35].klickbar);
  EXPECT_EQ(tasten[2].farbe, 0xC0C0C0u);
  EXPECT_EQ(tasten[2].hinweis, "1");
  EXPECT_FALSE(tasten[2].klickbar);
  t.GruppeAnzeigen(TastaturzuordnungFarbe(15));
  // Every group in that colour: the Sifa is red too.
  EXPECT_EQ(info,
            "Zugsicherung: Befehl: Num 0\r\nZugsicherung: Frei: Num Del\r\nZugsicherung: Wachsam: Num Enter\r\n"
            "Sifa: Ein/Aus: Y\r\n");
}

}  // namespace
