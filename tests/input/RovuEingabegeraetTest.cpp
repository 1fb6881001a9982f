// Input layout files, the assignment grid and the input pop-up menu.
#include <gtest/gtest.h>

#include <regex>

#include "EingabeTestTabelle.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "input/RovuTastatur.h"

namespace {

// A device with a given number of inputs named "E1", "E2" ...
class Geraet : public TEingabegeraet {
 public:
  explicit Geraet(int n) : n_(n) {}
  // The names count from 1 while a stored assignment counts from 0, so "E4" is kept as 3.
  std::vector<std::string> EingaengeAuflisten() override {
    std::vector<std::string> v;
    for (int i = 1; i <= n_; ++i) v.push_back("E" + std::to_string(i));
    return v;
  }
  void Abfragen(TZustandEingabe&, const float*) override {}
  void TasteErfassen() override {}
  std::string Bezeichnung() override { return "Testgerät"; }
  // The function passed on turns a stored input back into its name by adding 1: 3 gives "E4",
  // which the grid shows as "Wachsam: E4".
  void Anzeigen() override {
    TEingabegeraet::Anzeigen();
    FunktionszellenFuellen([](int32_t t) { return "E" + std::to_string(t + 1); });
  }

 private:
  int n_;
};

std::string Layout(const std::string& inhalt, const std::string& input = "<Input>") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu><Info DateiTyp=\"Input\" Version=\"A.1\" "
         "MinVersion=\"A.0\"/>" +
         input + inhalt + "</Input></Rovu>\n";
}

TEST(Eingabelayout, EineDateiErsetztAlleZuordnungen) {
  testsupport::TempDir dir;
  dir.write("t.keyboard.xml", Layout("<T1 T0=\"72\"/>"));
  TTastatur t;
  // The preset fills T1 T1 with 80, which the file doesn't mention. Only a load that clears the
  // old assignments first, rather than merging, brings it back to -1.
  t.VorauswahlLaden(0);
  ASSERT_EQ(t.Zuordnungen[1][1].Taste, 80);
  ASSERT_EQ(t.LadenDatei(dir.path().string() + "/", "t.keyboard.xml", nullptr), 0u);
  EXPECT_EQ(t.Zuordnungen[1][0].Taste, 72);
  for (size_t g = 1; g < 47; ++g) {
    for (size_t j = 0; j < t.Zuordnungen[g].size(); ++j) {
      if (g != 1 || j != 0) {
        EXPECT_EQ(t.Zuordnungen[g][j].Taste, -1) << g << "/" << j;
      }
    }
  }
}

TEST(Eingabelayout, FremdeUndZuGrosseEintraegeWerdenUebergangen) {
  testsupport::TempDir dir;
  // T9 has only T0, groups end at 46, and T1 ends at T2, so T9 T1, T47 and T1 T3 have no place to
  // go. T3 has four sub-functions, so its T3 is valid and must survive among the bad entries.
  dir.write("t.keyboard.xml", Layout("<T9 T0=\"31\" T1=\"32\"/><T47 T0=\"5\"/><T1 T3=\"7\" X=\"1\" T2=\"70000\"/>"
                                     "<T3 T3=\"30\"/><Q1 T0=\"4\"/>"));
  TTastatur t;
  // A fresh keyboard is saved with Benutzen "1", so only a device switched off beforehand shows
  // that a missing attribute leaves the setting alone.
  t.Benutzen = false;
  testsupport::MeldungsMitschnitt meldungen;
  t.LadenDatei(dir.path().string() + "/", "t.keyboard.xml", nullptr);
  // A sub-function the group lacks and an input too large are said once
  // each, with the file and line, and as what they are.
  const std::string ort = "in Datei \"t.keyboard.xml\", Zeile 2";
  EXPECT_TRUE(meldungen.Enthaelt("Eingang 70000 bei T1 T2 ist zu groß und bleibt unbelegt " + ort));
  EXPECT_TRUE(meldungen.Enthaelt("Die Gruppe T9 hat keine Unterfunktion T1; ihr Eingang bleibt unbeachtet " + ort));
  EXPECT_FALSE(meldungen.Enthaelt("Unbekanntes xml-Attribut \"T"));
  EXPECT_TRUE(meldungen.Enthaelt("Unbekanntes xml-Attribut \"X\""));
  // An entry outside the table must not lengthen a group, nor may T47 add one, as the sizes are
  // fixed by the command table.
  EXPECT_EQ(t.Zuordnungen[9].size(), 1u);
  EXPECT_EQ(t.Zuordnungen[9][0].Taste, 31);
  EXPECT_EQ(t.Zuordnungen[1][2].Taste, -1);
  EXPECT_EQ(t.Zuordnungen[1][0].Taste, -1);  // "X" names no sub-function
  EXPECT_EQ(t.Zuordnungen[3][3].Taste, 30);
  EXPECT_EQ(t.Zuordnungen.size(), 47u);
  // "Benutzen" left out: the device stays as it was.
  EXPECT_FALSE(t.Benutzen);
}

TEST(Eingabelayout, LeeresLayoutSchreibtJedeUnterfunktionMitMinusEins) {
  testsupport::TempDir dir;
  TTastatur t;
  ASSERT_EQ(t.SpeichernDatei(dir.path().string() + "/", "leer.keyboard.xml", nullptr), 0u);
  const std::string text = testsupport::readFile(dir / "leer.keyboard.xml");
  EXPECT_NE(text.find("Benutzen=\"1\""), std::string::npos);
  // The first capture is the group number, the second the whole run of its attributes, which the
  // inner expression then takes apart.
  const std::regex element("<T(\\d+)((?: T\\d+=\"[^\"]*\")*)");
  int elemente = 0, attribute = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), element), e; it != e; ++it) {
    ++elemente;
    // Groups must be written in rising order without a gap, starting at 1; the empty group 0 is
    // left out.
    EXPECT_EQ(std::stoi((*it)[1]), elemente);
    // The attributes need a named string, because the inner iterator points into it and would
    // dangle on a temporary.
    const std::string attr = (*it)[2];
    const std::regex wert(" T\\d+=\"([^\"]*)\"");
    for (std::sregex_iterator a(attr.begin(), attr.end(), wert), ae; a != ae; ++a) {
      ++attribute;
      EXPECT_EQ((*a)[1], "-1");
    }
  }
  EXPECT_EQ(elemente, 46);
  EXPECT_EQ(attribute, 68);  // every sub-function of groups 1..46

  // And what is written reads back.
  t.VorauswahlLaden(2);
  t.SpeichernDatei(dir.path().string() + "/", "zwei.keyboard.xml", nullptr);
  // Reading into a fresh device makes sure that the values come from the file and not from the
  // preset still held by `t`.
  TTastatur u;
  u.LadenDatei(dir.path().string() + "/", "zwei.keyboard.xml", nullptr);
  for (size_t g = 0; g < 47; ++g)
    for (size_t j = 0; j < t.Zuordnungen[g].size(); ++j) EXPECT_EQ(u.Zuordnungen[g][j].Taste, t.Zuordnungen[g][j].Taste);
}

TEST(Eingangsmenue, HundertEingaengeInDreiSpalten) {
  Geraet g(100);
  const std::vector<TEingangMenueEintrag> m = g.EingangAuswahlMenue();
  ASSERT_EQ(m.size(), 101u);
  EXPECT_EQ(m[0].Text, " ---- ");
  // An entry marked NeueSpalte is itself the first of the new column, so the column is opened
  // before the entry is counted. With 45 to a column, the entries at 45 and 90 open one, which
  // leaves 101 - 90 = 11 for the last.
  std::vector<size_t> spalten{0};
  for (const auto& e : m) {
    if (e.NeueSpalte) spalten.push_back(0);
    ++spalten.back();
  }
  EXPECT_EQ(spalten, (std::vector<size_t>{45, 45, 11}));  // " ---- " with 1..44, 45..89, 90..100
  EXPECT_EQ(m[45].Text, "E45 ");
  EXPECT_TRUE(m[45].NeueSpalte);
}

TEST(Eingangsmenue, WahlBelegtDieAktuelleZelleUndNurInnerhalbDerTabelle) {
  Geraet g(10);
  TestTabelle tab;
  g.Tabelle = &tab;
  tab.zeile = 15;
  // Column 0 holds the names, so column 3 is sub-function 2.
  tab.spalte = 3;
  // The choice arrives as the menu's own text, trailing blank included; "E4 " is the fourth input
  // and is stored as 3.
  g.EingangAuswaehlen("E4 ");
  EXPECT_EQ(g.Zuordnungen[15][2].Taste, 3);
  EXPECT_EQ(tab.Zelle(3, 15), "Wachsam: E4");
  g.EingangAuswaehlen(" ---- ");
  EXPECT_EQ(g.Zuordnungen[15][2].Taste, -1);
  // Group 9 has one sub-function: the fourth column and the name column
  // are no entries of the table.
  for (int spalte : {0, 4, 5}) {
    tab.zeile = 9;
    tab.spalte = spalte;
    g.EingangAuswaehlen("E1 ");
  }
  EXPECT_EQ(g.Zuordnungen[9].size(), 1u);
  EXPECT_EQ(g.Zuordnungen[9][0].Taste, -1);
  // Clearing a cell the group lacks must not create it either.
  g.ZuordnungLoeschen(3, 9);
  EXPECT_EQ(g.Zuordnungen[9].size(), 1u);
}

}  // namespace
