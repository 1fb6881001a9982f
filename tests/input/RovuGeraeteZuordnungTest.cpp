// The automatic and the quick assignment on two virtual controllers: each
// stands for a board whose board axis is wired to a fixed position, and the
// layouts name the board they belong to by the step that position gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "EingabeTestTabelle.h"
#include "Globale.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/RovuEingabegeraete.h"

namespace {

namespace fs = std::filesystem;

class TestAutoAnzeige : public TAutozuordnungAnzeige {
 public:
  void Warten(int32_t ms) override { gewartet += ms; }
  void PlatinenZeigen(bool vorher, const std::vector<TPlatinenBand>& b) override {
    pruefungen.push_back(vorher);
    baender.push_back(b);
  }
  void NeuzuordnungZeigen() override { ++neuzuordnungen; }
  void Schliessen() override { ++geschlossen; }
  std::vector<bool> pruefungen;
  std::vector<std::vector<TPlatinenBand>> baender;
  int32_t gewartet = 0, neuzuordnungen = 0, geschlossen = 0;
};

class TestSchnellAnzeige : public TSchnellzuordnungAnzeige {
 public:
  void Warten(int32_t ms) override {
    if (ms == 100 && beimWarten) beimWarten(gesucht);
  }
  void Zeigen() override {}
  bool Abgebrochen() override { return abgebrochen; }
  void GeraetZeigen(const std::string& name, const std::string& belegung) override {
    ++gesucht;
    (void)name;
    listen.push_back(belegung);
  }
  void GeraetErkannt() override { ++erkannt; }
  void FertigZeigen() override { fertig = true; }
  void Schliessen() override { geschlossen = true; }
  // Called in each pass's pause with the number of the layout looked for (1, 2, ...).
  std::function<void(int32_t)> beimWarten;
  bool abgebrochen = false, fertig = false, geschlossen = false;
  int32_t gesucht = 0, erkannt = 0;
  std::vector<std::string> listen;
};

class ZuordnungTest : public ::testing::Test {
 protected:

  // Sets up the manager with the two virtual controllers only (a machine's
  // own controllers come first in the list and are left out).
  void Einrichten(TEingabegeraeteVerwaltung& v) {
    v.FahrpulteBenutzen = false;
    v.GeraeteEinrichten();
    ASSERT_GE(v.Joysticks.size(), 2u);
    v.Joysticks.erase(v.Joysticks.begin(), v.Joysticks.end() - 2);
  }
  // Set up with each controller's layout marked as its own (0 and 1).
  void MitMarkenEinrichten(TEingabegeraeteVerwaltung& v) {
    Einrichten(v);
    if (HasFatalFailure()) return;
    v.Joysticks[0]->TasteSetzen(12, 0, 1);
    v.Joysticks[1]->TasteSetzen(12, 1, 1);
  }
  // The layout of the board whose axis stands at `stelle` (-1000 or 1000):
  // there its curve gives step 1, at the other end step 3. Group 12 takes
  // the button, as a mark of whose layout it is.
  static void LayoutFuer(TJoystick& j, int32_t stelle, int32_t marke) {
    TKalibrierung& k = *j.Achsen[0];
    k.Platinenzuordnung = k.Kennlinienmodus = true;
    k.Kennlinie->Punkte = {{-1000.0f, stelle < 0 ? 1.0f : 3.0f}, {1000.0f, stelle < 0 ? 3.0f : 1.0f}};
    k.StufenAusKennlinie();
    j.TasteSetzen(12, marke, 1);
  }
  static int32_t Marke(const TJoystick& j) { return j.Zuordnungen[12][0].Taste == 1 ? 0 : 1; }
  fs::path Datei(int n) const {
    return daten.path() / "_setup" / "input" / ("individuell" + std::to_string(n) + ".joystick.xml");
  }

  testsupport::TempDir daten;
  testsupport::Datenordner datenordner_{daten.path()};
  testsupport::ScopedRegistryFolder registry;
};

TEST_F(ZuordnungTest, AutomaticAssignmentSwapsLayoutsOntoTheirBoardsAndSavesThem) {
  VirtuellerJoystick a(1, 1), b(1, 1);
  a.Achse(0, 32767);    // board B
  b.Achse(0, -32768);   // board A
  TEingabegeraeteVerwaltung v;
  Einrichten(v);
  // The order changed since the layouts were saved: each sits on the other board.
  LayoutFuer(*v.Joysticks[0], -1000, 0);
  LayoutFuer(*v.Joysticks[1], 1000, 1);

  TestAutoAnzeige anzeige;
  v.Autozuordnung(anzeige);
  ASSERT_EQ(anzeige.pruefungen, (std::vector<bool>{true, false}));
  for (const TPlatinenBand& band : anzeige.baender[0]) EXPECT_EQ(band.Zustand, TPlatinenZustand::Falsch);
  for (const TPlatinenBand& band : anzeige.baender[1]) EXPECT_EQ(band.Zustand, TPlatinenZustand::Erkannt);
  EXPECT_EQ(anzeige.neuzuordnungen, 1);
  EXPECT_EQ(Marke(*v.Joysticks[0]), 1);
  EXPECT_EQ(Marke(*v.Joysticks[1]), 0);
  // Both files rewritten with the exchanged layouts.
  ASSERT_TRUE(fs::exists(Datei(0)) && fs::exists(Datei(1)));
  const std::string null = testsupport::readFile(Datei(0)), eins = testsupport::readFile(Datei(1));
  EXPECT_NE(null, eins);
  TEingabegeraeteVerwaltung w;
  Einrichten(w);
  w.Joysticks[0]->LadenDatei(Datenverzeichnis, "_setup\\input\\individuell0.joystick.xml", nullptr);
  EXPECT_EQ(Marke(*w.Joysticks[0]), 1);

  // Now every board is recognised: one check, green bands, nothing written.
  fs::remove(Datei(0));
  fs::remove(Datei(1));
  TestAutoAnzeige wieder;
  v.Autozuordnung(wieder);
  EXPECT_EQ(wieder.pruefungen, std::vector<bool>{true});
  EXPECT_EQ(wieder.neuzuordnungen, 0);
  EXPECT_FALSE(fs::exists(Datei(0)) || fs::exists(Datei(1)));
}

TEST_F(ZuordnungTest, AControllerWithoutBoardAxesIsGreyAndNeverFailsTheCheck) {
  VirtuellerJoystick a(1, 1), b(1, 1);
  a.Achse(0, -32768);
  TEingabegeraeteVerwaltung v;
  Einrichten(v);
  LayoutFuer(*v.Joysticks[0], -1000, 0);
  TestAutoAnzeige anzeige;
  EXPECT_FALSE(v.PlatinenPruefen(true, anzeige));
  ASSERT_EQ(anzeige.baender.size(), 1u);
  ASSERT_EQ(anzeige.baender[0].size(), 2u);
  EXPECT_EQ(anzeige.baender[0][0].Zustand, TPlatinenZustand::Erkannt);
  EXPECT_EQ(anzeige.baender[0][1].Zustand, TPlatinenZustand::Ohne);
  // Two reads 100 ms apart for the one board, then 2 s for the user.
  EXPECT_EQ(anzeige.gewartet, 2200);
  EXPECT_EQ(anzeige.geschlossen, 1);
}

TEST_F(ZuordnungTest, QuickAssignmentGivesEachLayoutToTheControllerOperated) {
  VirtuellerJoystick a(1, 1), b(1, 1);
  TEingabegeraeteVerwaltung v;
  MitMarkenEinrichten(v);

  TestSchnellAnzeige anzeige;
  int32_t paesse = 0;
  anzeige.beimWarten = [&](int32_t gesucht) {
    ++paesse;
    // The first layout: nothing in the first pass, then the second
    // controller's button; the second layout, which now sits on the second
    // controller: that controller's button let go.
    if (gesucht == 1 && paesse == 2) b.Taste(0, true);
    if (gesucht == 2) b.Taste(0, false);
  };
  v.Schnellzuordnung(anzeige);
  EXPECT_TRUE(anzeige.fertig);
  EXPECT_TRUE(anzeige.geschlossen);
  EXPECT_EQ(anzeige.erkannt, 2);
  EXPECT_EQ(Marke(*v.Joysticks[0]), 1);
  EXPECT_EQ(Marke(*v.Joysticks[1]), 0);
  ASSERT_TRUE(fs::exists(Datei(0)) && fs::exists(Datei(1)));

  // Cancelled: the layouts stay where they are and nothing is saved.
  fs::remove(Datei(0));
  fs::remove(Datei(1));
  TestSchnellAnzeige abbruch;
  abbruch.beimWarten = [&](int32_t) { abbruch.abgebrochen = true; };
  v.Schnellzuordnung(abbruch);
  EXPECT_FALSE(abbruch.fertig);
  EXPECT_TRUE(abbruch.geschlossen);
  EXPECT_FALSE(fs::exists(Datei(0)) || fs::exists(Datei(1)));
}

// A layout read only in part takes its mark and the name of its file along
// through swaps: that file is written over only when agreed, whichever
// layout now goes into it; refused, neither file changes (the layout swapped
// into the other file would otherwise be lost from both).
TEST_F(ZuordnungTest, ALayoutReadInPartKeepsItsMarkThroughSwaps) {
  VirtuellerJoystick a(1, 1), b(1, 1);
  TEingabegeraeteVerwaltung v;
  MitMarkenEinrichten(v);
  v.JoystickLayoutsSpeichern();
  const std::string ganz = testsupport::readFile(Datei(0)), eins = testsupport::readFile(Datei(1));
  const std::string geschnitten = ganz.substr(0, ganz.find('\n', ganz.size() / 2) + 1);
  daten.write("_setup/input/individuell0.joystick.xml", geschnitten);
  const std::string name0 = TEingabegeraeteVerwaltung::JoystickLayoutName(0);
  for (size_t n = 0; n < 2; ++n) {
    v.Joysticks[n]->LadenDatei(Datenverzeichnis, TEingabegeraeteVerwaltung::JoystickLayoutName(n), nullptr);
  }
  ASSERT_TRUE(v.Joysticks[0]->Unvollstaendig);
  std::vector<std::string> gefragt;
  bool zustimmen = false;
  v.UeberschreibenErlaubt = [&](const TRovuXMLObjekt& layout, const std::string& datei) {
    EXPECT_TRUE(layout.Unvollstaendig);
    EXPECT_EQ(layout.Dateiname(), datei);
    gefragt.push_back(datei);
    return zustimmen;
  };
  // Swapped once (the layout read in part now on the second controller), and
  // back again (at home, after two loads from temporary files, as its file
  // gave it: nothing to ask, nothing written).
  for (const bool getauscht : {true, false}) {
    SCOPED_TRACE(getauscht);
    ASSERT_TRUE(v.LayoutsTauschen(*v.Joysticks[0], *v.Joysticks[1]));
    EXPECT_EQ(v.Joysticks[getauscht ? 1 : 0]->Unvollstaendig, true);
    EXPECT_EQ(v.Joysticks[getauscht ? 0 : 1]->Unvollstaendig, false);
    gefragt.clear();
    v.JoystickLayoutsSpeichern();
    EXPECT_EQ(gefragt, getauscht ? std::vector<std::string>{name0} : std::vector<std::string>{});
    EXPECT_EQ(testsupport::readFile(Datei(0)), geschnitten);
    EXPECT_EQ(testsupport::readFile(Datei(1)), eins);
  }
  // Agreed after a swap: both files take their new layouts.
  ASSERT_TRUE(v.LayoutsTauschen(*v.Joysticks[0], *v.Joysticks[1]));
  zustimmen = true;
  gefragt.clear();
  v.JoystickLayoutsSpeichern();
  EXPECT_EQ(gefragt, std::vector<std::string>{name0});
  EXPECT_NE(testsupport::readFile(Datei(0)), geschnitten);
  TJoystick& wieder = *v.Joysticks[0];
  ASSERT_EQ(wieder.LadenDatei(Datenverzeichnis, name0, nullptr), 0u);
  EXPECT_FALSE(wieder.Unvollstaendig);
  EXPECT_EQ(Marke(wieder), 1);
}

}  // namespace
