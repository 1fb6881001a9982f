// The train file and its composition: defaults, the older file form, the
// order and random choice of members, vehicles that cannot be loaded, and
// the file names trains are saved under.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "MeldungsMitschnitt.h"
#include "ZugTestUmgebung.h"
#include "run/StwFahrplanEintrag.h"
#include "vehicle/RovuFahrzeug.h"

using namespace zugtest;
using testsupport::MeldungsMitschnitt;

namespace {

class FesterZufall : public TZufallsquelle {
 public:
  explicit FesterZufall(std::vector<double> werte) : werte_(std::move(werte)) {}
  double Gleichverteilt() override { return werte_[i_++ % werte_.size()]; }

 private:
  std::vector<double> werte_;
  size_t i_ = 0;
};

std::vector<std::string> Dateien(const TZug& z) {
  std::vector<std::string> namen;
  for (const TFahrzeugInfo* f : z.Zusammenstellung) namen.push_back(f->Datei.Dateiname);
  return namen;
}

std::string Eintrag(const std::string& datei) {
  return "<FahrzeugInfo><Datei Dateiname=\"" + datei + "\"/></FahrzeugInfo>";
}

// A search depth of 0 and a random share of 0 % mean something and come
// back; no priority and no number take the defaults.
TEST(ZugDatei, ZerosThatMeanSomethingComeBackAndNoPriorityOrNumberTakeTheDefaults) {
  Datenordner d;
  TZug z;
  z.Prio = 0;
  z.Rekursionstiefe = 0;
  z.Nummer = "";
  z.Wurzel.ZufallsWert = 0;
  z.SpeichernDatei(Datenverzeichnis, "t.trn", nullptr);
  TZug g;
  g.Laden(Datenverzeichnis, "t.trn");
  EXPECT_EQ(g.Prio, 1500);
  EXPECT_EQ(g.Rekursionstiefe, 0);
  EXPECT_EQ(g.Nummer, "000");
  EXPECT_FLOAT_EQ(g.Wurzel.ZufallsWert, 0.0f);
}

// The search depth sizes the route searches' recursion while the train
// drives: a file's depth beyond the editor's 0..1000, or no whole number at
// all, is refused: said once, the depth the train had stays, and the file is
// marked read in part, so that no save writes that depth over it unasked.
// Before, the refusal was said without the mark, and a number beyond the
// 32-bit range became 0.
TEST(ZugDatei, ASearchDepthBeyondItsRangeIsRefused) {
  Datenordner d;
  struct Fall {
    const char* wert;
    int32_t tiefe;
    const char* meldung;  // empty: taken
  } faelle[] = {{"1000", 1000, ""},
                {"0", 0, ""},
                {"1001", 5, "Rekursionstiefe 1001 liegt außerhalb von 0 bis 1000; es bleibt 5"},
                {"-1", 5, "Rekursionstiefe -1 liegt außerhalb von 0 bis 1000; es bleibt 5"},
                {"2147483647", 5, "Rekursionstiefe 2147483647 liegt außerhalb von 0 bis 1000; es bleibt 5"},
                {"99999999999", 5, "Konvertierung von \"99999999999\" in ganze Zahl fehlgeschlagen"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wert);
    d.Zug("t.trn", std::string("Gattung=\"RB\" Nummer=\"1\" Rekursionstiefe=\"") + f.wert + "\">");
    MeldungsMitschnitt m;
    TZug z;
    z.Laden(Datenverzeichnis, "t.trn");
    EXPECT_EQ(z.Rekursionstiefe, f.tiefe);
    EXPECT_EQ(m.Anzahl(), *f.meldung ? 1u : 0u);
    EXPECT_TRUE(!*f.meldung || m.Enthaelt(f.meldung));
    EXPECT_EQ(z.Unvollstaendig, *f.meldung != 0);
  }
}

TEST(ZugDatei, SettingsAndTimetableSurviveSaving) {
  Datenordner d;
  d.Fahrzeug("a.fzg", 1000, 10);
  TZug z;
  z.Gattung = "RB";
  z.Nummer = "4711";
  z.Bremsstellung = 3;
  z.spAnfang = 12.5f;
  z.FahrstrName = "A-B";
  z.Zugtyp = 1;
  z.ReferenzNr = 7;
  z.AufgleisModul.Dateiname = "Strecken\\m.st3";
  auto e = std::make_unique<TStwFahrplanEintrag>();
  e->Betrst = "Ort";
  e->Ank = 46000.5;
  e->Signale = {"A", "B"};
  z.Fahrplan.push_back(std::move(e));
  auto info = std::make_unique<TFahrzeugInfo>();
  info->Datei.Dateiname = "a.fzg";
  info->Gedreht = true;
  info->Bremsstellung = 2;
  info->EigeneBremsstellung = true;
  z.Wurzel.Fahrzeuge.push_back(std::move(info));
  z.SpeichernDatei(Datenverzeichnis, "t.trn", nullptr);
  TZug g;
  EXPECT_EQ(g.Laden(Datenverzeichnis, "t.trn"), 0u);
  EXPECT_EQ(g.Zugname(), "RB 4711");
  EXPECT_EQ(g.Bremsstellung, 3);
  EXPECT_FLOAT_EQ(g.spAnfang, 12.5f);
  EXPECT_EQ(g.FahrstrName, "A-B");
  EXPECT_EQ(g.Zugtyp, 1);
  EXPECT_EQ(g.ReferenzNr, 7);
  EXPECT_EQ(g.AufgleisModul.Dateiname, "Strecken\\m.st3");
  ASSERT_EQ(g.Fahrplan.size(), 1u);
  EXPECT_EQ(g.Fahrplan[0]->Betrst, "Ort");
  EXPECT_EQ(g.Fahrplan[0]->Signale, (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(g.Zusammenstellung.size(), 1u);
  EXPECT_TRUE(g.Zusammenstellung[0]->Gedreht);
  EXPECT_EQ(g.Zusammenstellung[0]->Anzeigetext(true), "<- (P+Mg) a.fzg [0]");
}

TEST(ZugDatei, OlderFormReadsIntoTheSameFields) {
  Datenordner d;
  d.Fahrzeug("a.fzg", 1000, 10);
  d.Zug("t.trn",
        "Datei=\"x.fpn\" Bremsstellung=\"9\"><Aufgleisreferenz ReferenzNr=\"3\" ReferenzModul=\"m.st3\"/>"
        "<BuchfahrplanDatei Dateiname=\"b.timetable.xml\"/>"
        "<FahrzeugVarianten><FahrzeugInfo FahrzeugDatei=\"a.fzg\" GrunddatenIndex=\"2\"/></FahrzeugVarianten>",
        "A.0");
  TZug z;
  z.Laden(Datenverzeichnis, "t.trn");
  EXPECT_EQ(z.Datei.Dateiname, "x.fpn");
  EXPECT_EQ(z.AufgleisModul.Dateiname, "m.st3");
  EXPECT_EQ(z.ReferenzNr, 3);
  EXPECT_EQ(z.BuchfahrplanRohDatei.Dateiname, "b.timetable.xml");
  EXPECT_EQ(z.Bremsstellung, 4);  // clamped
  ASSERT_EQ(z.Zusammenstellung.size(), 1u);
  EXPECT_EQ(z.Zusammenstellung[0]->Datei.Dateiname, "a.fzg");
  EXPECT_EQ(z.Zusammenstellung[0]->VariantenIndex, 2);
}

TEST(ZugDatei, MembersKeepTheirDisplayOrder) {
  Datenordner d;
  for (const char* n : {"a.fzg", "b.fzg", "c.fzg", "e.fzg"}) d.Fahrzeug(n, 1000, 10);
  // Sub-group at 0, entry at 1, sub-group at 2.
  d.Zug("t.trn", "><FahrzeugVarianten>" + Eintrag("e.fzg") +
                     "<FahrzeugVarianten FzgPosition=\"2\">" + Eintrag("c.fzg") + "</FahrzeugVarianten>"
                     "<FahrzeugVarianten>" + Eintrag("a.fzg") + Eintrag("b.fzg") + "</FahrzeugVarianten>"
                     "</FahrzeugVarianten>");
  TZug z;
  z.Laden(Datenverzeichnis, "t.trn");
  EXPECT_EQ(Dateien(z), (std::vector<std::string>{"a.fzg", "b.fzg", "e.fzg", "c.fzg"}));
}

// A train whose one group takes one of three members: entry, sub-group, entry.
void WahlzugLaden(const Datenordner& d, TZug& z) {
  for (const char* n : {"a.fzg", "b.fzg", "c.fzg"}) d.Fahrzeug(n, 1000, 10);
  d.Zug("t.trn", "><FahrzeugVarianten><FahrzeugVarianten PerZufallUebernehmen=\"1\">" + Eintrag("a.fzg") +
                     "<FahrzeugVarianten FzgPosition=\"1\">" + Eintrag("b.fzg") + "</FahrzeugVarianten>" +
                     Eintrag("c.fzg") + "</FahrzeugVarianten></FahrzeugVarianten>");
  z.Laden(Datenverzeichnis, "t.trn");
}

TEST(ZugDatei, ChoosingGroupTakesItsFirstMemberWithoutRandomness) {
  Datenordner d;
  TZug z;
  WahlzugLaden(d, z);
  EXPECT_EQ(Dateien(z), (std::vector<std::string>{"a.fzg"}));
  // A group whose random value is 0 never draws.
  z.Wurzel.Untergruppen[0]->ZufallsWert = 0;
  FesterZufall fest({0.0, 0.99});
  z.Zufall = &fest;
  z.FahrzeugeErzeugen(true);
  EXPECT_EQ(Dateien(z), (std::vector<std::string>{"a.fzg"}));
}

TEST(ZugDatei, SeededDrawTakesEachMemberAboutEquallyOften) {
  Datenordner d;
  TZug z;
  WahlzugLaden(d, z);
  TStandardZufall zufall(12345);
  z.Zufall = &zufall;
  std::map<std::string, int> anzahl;
  constexpr int N = 3000;
  for (int i = 0; i < N; ++i) {
    z.FahrzeugeErzeugen(true);
    ASSERT_EQ(z.Zusammenstellung.size(), 1u);
    ++anzahl[z.Zusammenstellung[0]->Datei.Dateiname];
  }
  // n + m = 3 members: each about a third, well within 4 standard deviations.
  for (const char* n : {"a.fzg", "b.fzg", "c.fzg"}) EXPECT_NEAR(anzahl[n], N / 3, 104) << n;
}

TEST(ZugDatei, VehicleThatCannotBeLoadedLeavesTheComposition) {
  Datenordner d;
  d.Fahrzeug("a.fzg", 80000, 20);
  d.Fahrzeug("c.fzg", 40000, 25);
  d.Zug("t.trn", "><FahrzeugVarianten>" + Eintrag("a.fzg") + Eintrag("fehlt.fzg") + Eintrag("c.fzg") +
                     "</FahrzeugVarianten>");
  MeldungsMitschnitt m;
  TZug z;
  z.Laden(Datenverzeichnis, "t.trn");
  EXPECT_EQ(Dateien(z), (std::vector<std::string>{"a.fzg", "c.fzg"}));
  EXPECT_TRUE(m.Enthaelt("fehlt.fzg"));
  // Totals of what is left; no drive gives one driven axle and no power share.
  EXPECT_FLOAT_EQ(z.Masse, 120000);
  EXPECT_FLOAT_EQ(z.Laenge, 45);
  EXPECT_EQ(z.Antriebsachsen, 1);
  EXPECT_FLOAT_EQ(z.Zusammenstellung[1]->Leistungsanteil, 0);
}

// A train reads the files it names (vehicles, the booklet picture) below the
// folder it was loaded from, and a picture named as data files name their
// files (backslashes, another letter case) is found on this machine.
TEST(ZugDatei, VehiclesAndTheBookletPictureAreReadBelowTheFolderTheTrainCameFrom) {
  Datenordner programm;
  programm.Fahrzeug("Fahrzeuge/Lok.fzg", 80000, 20);
  programm.dir().write("Bilder/Buch.bmp", "BM");
  const std::string zug = "><BuchfahrplanBMPDatei Dateiname=\"bilder\\buch.bmp\"/>"
                          "<FahrzeugVarianten>" + Eintrag("fahrzeuge\\lok.fzg") + "</FahrzeugVarianten>";
  programm.Zug("t.trn", zug);
  TZug hier;
  ASSERT_EQ(hier.Laden(Datenverzeichnis, "t.trn"), 0u);
  EXPECT_EQ(hier.Zusammenstellung.size(), 1u);
  EXPECT_EQ(hier.BuchfahrplanBildPfad(), (programm.dir() / "Bilder/Buch.bmp").string());

  testsupport::TempDir fremd;
  fremd.write("Fahrzeuge/Lok.fzg", Datei("Fahrzeug", "<Fahrzeug><FahrzeugGrunddaten Masse=\"1000\" Laenge=\"7\"/></Fahrzeug>"));
  fremd.write("Bilder/Buch.bmp", "BM");
  fremd.write("t.trn", Datei("Zug", "<Zug " + zug + "</Zug>"));
  TZug dort;
  ASSERT_EQ(dort.Laden(testsupport::Datenordner::Ordnertext(fremd.path()), "t.trn"), 0u);
  ASSERT_EQ(dort.Zusammenstellung.size(), 1u);
  EXPECT_FLOAT_EQ(dort.Laenge, 7);
  EXPECT_EQ(dort.BuchfahrplanBildPfad(), (fremd / "Bilder/Buch.bmp").string());

  // A full name stays as it is.
  programm.Zug("voll.trn", "><BuchfahrplanBMPDatei Dateiname=\"" + (fremd / "Bilder/Buch.bmp").string() + "\"/>");
  TZug voll;
  ASSERT_EQ(voll.Laden(Datenverzeichnis, "voll.trn"), 0u);
  EXPECT_EQ(voll.BuchfahrplanBildPfad(), (fremd / "Bilder/Buch.bmp").string());
}

TEST(ZugDatei, TrainsWithTheSameCleanedNameGetFilesOfTheirOwn) {
  Datenordner d;
  TZug a, b;
  a.Gattung = "RB";
  a.Nummer = "1";
  b.Gattung = "R";
  b.Nummer = "B1";
  std::set<std::string> vergeben;
  const std::string na = a.Speichern("Fahrplaene\\", "Demo", &vergeben);
  const std::string nb = b.Speichern("Fahrplaene\\", "Demo", &vergeben);
  EXPECT_EQ(na, "Fahrplaene\\Demo\\RB1.trn");
  EXPECT_EQ(nb, "Fahrplaene\\Demo\\RB1_2.trn");
  EXPECT_EQ(b.Datei.Dateiname, "Fahrplaene\\Demo.fpn");
  EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, na));
  EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, nb));
}

// Category and number come from the data: whatever folder parts they hold,
// the train file lands in the timetable's own folder.
TEST(ZugDatei, CategoryAndNumberCannotLeadTheTrainFileOutOfItsFolder) {
  namespace fs = std::filesystem;
  testsupport::TempDir aussen;
  const fs::path daten = aussen / "Daten";
  fs::create_directories(daten);
  const testsupport::Datenordner datenordner(daten);
  const std::pair<const char*, const char*> faelle[] = {
      {"..\\..\\..\\", "1"}, {"../../../", "2"}, {"RE", "..\\..\\x"}, {"/tmp/", "3"}, {"C:", "4"}};
  std::set<std::string> vergeben;
  for (const auto& [gattung, nummer] : faelle) {
    TZug z;
    z.Gattung = gattung;
    z.Nummer = nummer;
    const std::string name = z.Speichern("Fahrplaene\\", "Demo", &vergeben);
    SCOPED_TRACE(std::string(gattung) + nummer);
    ASSERT_EQ(name.rfind("Fahrplaene\\Demo\\", 0), 0u) << name;
    const std::string teil = name.substr(std::string("Fahrplaene\\Demo\\").size());
    EXPECT_EQ(teil.find_first_of("\\/:"), std::string::npos) << name;
    EXPECT_EQ(teil.find(".."), std::string::npos) << name;
    EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, name)) << name;
  }
  // Nothing was written anywhere but the timetable's folder.
  for (const auto& e : fs::recursive_directory_iterator(aussen.path())) {
    if (e.is_regular_file()) {
      EXPECT_EQ(e.path().parent_path(), daten / "Fahrplaene" / "Demo") << e.path();
    }
  }
}

}  // namespace
