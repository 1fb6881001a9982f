// The timetable: the file in both versions, its train tree, the cached end
// time, the modules' mean UTM origin, the start of a run with its first
// reports and the per-frame step.
#include <gtest/gtest.h>

#include <map>

#include "../track/StreckenNetz.h"
#include "MeldungsMitschnitt.h"
#include "SpeichernAbbrechen.h"
#include "ZugTestUmgebung.h"
#include "run/FahrplanBaum.h"
#include "run/StwFahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "track/Register.h"
#include "track/StellwerksVerwaltung.h"
#include "track/StwFahrstrasse.h"

using namespace zugtest;
using testsupport::MeldungsMitschnitt;

namespace {

// Records the nodes as "parent/text[image]" lines.
class Baum : public TFahrplanBaum {
 public:
  // Nodes hold their parent as a plain pointer. It stays valid because each node has its own heap
  // allocation, whatever the vector around it does.
  struct Knoten {
    std::string text;
    int32_t bild;
    void* daten;
    Knoten* eltern;
    bool offen = false;
  };
  void Leeren() override { knoten.clear(); }
  // The node's address doubles as the opaque handle, and the cast is undone in Aufklappen and for
  // the parent argument. A handle is good only until Leeren, which destroys the nodes; a null
  // parent makes a top-level node.
  TBaumknoten* KnotenHinzufuegen(TBaumknoten* eltern, const std::string& text, int32_t bild, void* daten) override {
    knoten.push_back(std::make_unique<Knoten>(Knoten{text, bild, daten, reinterpret_cast<Knoten*>(eltern)}));
    return reinterpret_cast<TBaumknoten*>(knoten.back().get());
  }
  void Aufklappen(TBaumknoten* k) override { reinterpret_cast<Knoten*>(k)->offen = true; }
  // Lines come in the order of insertion and name only the direct parent, not the whole path: a
  // train node "RB 1 " with image 0 below "Tag" reads "Tag/RB 1 [0]".
  std::vector<std::string> Zeilen() const {
    std::vector<std::string> z;
    for (const auto& k : knoten) {
      z.push_back((k->eltern ? k->eltern->text + "/" : "") + k->text + "[" + std::to_string(k->bild) + "]");
    }
    return z;
  }
  std::vector<std::unique_ptr<Knoten>> knoten;
};

// Wraps the body in a root element with a fixed start time. The version is passed in because the
// tests need files in the older form too.
std::string Fahrplandatei(const std::string& inhalt, const std::string& version) {
  return Datei("Fahrplan", "<Fahrplan AnfangsZeit=\"2026-06-01 08:00:00\">\n" + inhalt + "\n</Fahrplan>", version);
}

// Each test gets its own data folder and an empty timetable; the trains lie there as files and
// join the timetable only when a test adds or loads them.
class Fahrplan : public ::testing::Test {
 protected:
  // Three trains share one vehicle file and differ in number and group: 1 and 2 belong to "Tag", 3
  // to "Nacht". The text passed on starts inside the start tag of the train element and closes
  // that tag itself, so attributes must stay in front of the "\">".
  Fahrplan() {
    d.Fahrzeug("lok.fzg", 80000, 20);
    for (const char* nr : {"1", "2", "3"}) {
      d.Zug(std::string("z") + nr + ".trn",
            std::string("Gattung=\"RB\" Nummer=\"") + nr + "\" FahrplanGruppe=\"" + (nr[0] == '3' ? "Nacht" : "Tag") +
                "\"><FahrzeugVarianten><FahrzeugInfo><Datei Dateiname=\"lok.fzg\"/></FahrzeugInfo>"
                "</FahrzeugVarianten>");
    }
  }
  zugtest::Datenordner d;
  TStwFahrplan f;
};

TEST_F(Fahrplan, OlderFileIsWrittenBackInTheCurrentForm) {
  // In version A.0 the file names stand directly in the attributes Datei and ModulDatei. No file
  // fehlt.trn exists, yet the load has to return 0: one missing train does not fail the timetable.
  d.dir().write("alt.fpn", Fahrplandatei("<Zug Datei=\"z1.trn\"/><Zug Datei=\"z2.trn\"/><Zug Datei=\"fehlt.trn\"/>"
                                         "<StrModul ModulDatei=\"Strecken\\a.st3\"/>"
                                         "<UTM UTM_WE=\"500\" UTM_NS=\"5500\" UTM_Zone=\"32\" UTM_Zone2=\"U\"/>",
                                         "A.0"));
  ASSERT_EQ(f.LadenDatei(Datenverzeichnis, "alt.fpn", nullptr), 0u);
  ASSERT_EQ(f.Zuege.size(), 2u);  // the missing train is left out
  ASSERT_EQ(f.Module.size(), 1u);
  EXPECT_EQ(f.Module[0]->Datei.Dateiname, "Strecken\\a.st3");
  EXPECT_EQ(f.UTM.UTM_WE, 500);
  // The angle has more digits than the file keeps: 0.1234567 is written as 0.123457, hence the
  // tolerance of 1e-6 after reading back. The zero angles must not appear in front of Z, as the
  // search text for phi requires.
  f.Module[0]->p = {1.5f, -2, 0};
  f.Module[0]->phi = {0, 0, 0.1234567f};

  ASSERT_EQ(f.SpeichernDatei(Datenverzeichnis, "Fahrplaene\\neu.fpn", nullptr), 0u);
  const std::string text = testsupport::readFile(d.dir() / "Fahrplaene/neu.fpn");
  EXPECT_NE(text.find("Version=\"A.1\""), std::string::npos);
  EXPECT_NE(text.find("AnfangsZeit=\"2026-06-01 08:00:00\""), std::string::npos);
  // The train's path is derived from the timetable's: "Fahrplaene\neu.fpn" without its extension
  // becomes the folder, and category plus number, "RB" and "1", become the file name.
  EXPECT_NE(text.find("<Datei Dateiname=\"Fahrplaene\\neu\\RB1.trn\""), std::string::npos) << text;
  EXPECT_NE(text.find("<Datei Dateiname=\"Strecken\\a.st3\""), std::string::npos);
  EXPECT_NE(text.find("<phi Z=\"0.123457\""), std::string::npos);
  EXPECT_EQ(text.find("ModulDatei"), std::string::npos);
  // The trains were saved where the timetable names them, and it reads back.
  TStwFahrplan g;
  ASSERT_EQ(g.LadenDatei(Datenverzeichnis, "Fahrplaene\\neu.fpn", nullptr), 0u);
  ASSERT_EQ(g.Zuege.size(), 2u);
  EXPECT_EQ(g.Zuege[1]->Nummer, "2");
  ASSERT_EQ(g.Module.size(), 1u);
  EXPECT_FLOAT_EQ(g.Module[0]->p.x, 1.5f);
  EXPECT_NEAR(g.Module[0]->phi.z, 0.1234567f, 1e-6);
  EXPECT_DOUBLE_EQ(g.AnfangsZeit(), f.AnfangsZeit());
}

TEST_F(Fahrplan, ASaveWritesTheTimetableWithAllItsTrainsOrChangesNothing) {
  namespace fs = std::filesystem;
  for (const char* z : {"z1.trn", "z2.trn", "z3.trn"}) f.ZugDateiHinzufuegen(z);
  // Gives the timetable an old name, so that the loop can tell whether a failed save has already
  // changed it.
  f.Info.Dateiname = "alt.fpn";
  // Files of an earlier save that a failed one must leave as they are.
  d.dir().write("Fahrplaene/neu.fpn", "alter Fahrplan");
  d.dir().write("Fahrplaene/neu/RB1.trn", "alter Zug");
  // Creating the path ending in "/x" turns its parent into a non-empty folder, so no file can take
  // that name. With "RB2.trn~" the temporary file is blocked, with "RB2.trn" the final one. Both
  // hit the second of three trains, so there is one before it to be preserved and one after it
  // that must not appear.
  struct Fall {
    const char* hindernis;  // a folder where the save needs a file
    const char* schritt;
  } faelle[] = {{"Fahrplaene/neu/RB2.trn~/x", "the second train cannot be written"},
                {"Fahrplaene/neu/RB2.trn/x", "the second train cannot be put in place"}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.schritt);
    const fs::path hindernis = d.dir() / fall.hindernis;
    fs::create_directories(hindernis);
    MeldungsMitschnitt meldungen;
    EXPECT_NE(f.SpeichernDatei(Datenverzeichnis, "Fahrplaene\\neu.fpn", nullptr), 0u);
    EXPECT_EQ(testsupport::readFile(d.dir() / "Fahrplaene/neu.fpn"), "alter Fahrplan");
    EXPECT_EQ(testsupport::readFile(d.dir() / "Fahrplaene/neu/RB1.trn"), "alter Zug");
    EXPECT_FALSE(fs::exists(d.dir() / "Fahrplaene/neu/RB3.trn"));
    // No temporary file may be left anywhere in the data folder. The one name excepted is the
    // obstacle itself, which in the first case is a folder ending in "~" made by the test.
    for (const auto& e : fs::recursive_directory_iterator(d.dir().path())) {
      const std::string n = e.path().filename().string();
      if (e.path() != hindernis.parent_path()) {
        EXPECT_NE(n.back(), '~') << e.path();
      }
    }
    // Every object keeps its old name; the reason names the file.
    EXPECT_EQ(f.Dateiname(), "alt.fpn");
    EXPECT_EQ(f.Zuege[0]->Dateiname(), "z1.trn");
    EXPECT_EQ(f.Zuege[2]->Dateiname(), "z3.trn");
    EXPECT_EQ(f.Zuege[0]->Datei.Dateiname, "");
    EXPECT_NE(f.Speicherfehler.find("RB2.trn"), std::string::npos) << f.Speicherfehler;
    // Removes the blocking folder together with its "x". Left standing, it would also block the
    // next case and the final save that has to succeed.
    fs::remove_all(hindernis.parent_path());
  }
  // Without the obstacle all of it is saved and reads back whole.
  ASSERT_EQ(f.SpeichernDatei(Datenverzeichnis, "Fahrplaene\\neu.fpn", nullptr), 0u);
  EXPECT_EQ(f.Dateiname(), "Fahrplaene\\neu.fpn");
  EXPECT_EQ(f.Zuege[1]->Dateiname(), "Fahrplaene\\neu\\RB2.trn");
  TStwFahrplan g;
  ASSERT_EQ(g.LadenDatei(Datenverzeichnis, "Fahrplaene\\neu.fpn", nullptr), 0u);
  EXPECT_EQ(g.Zuege.size(), 3u);
  EXPECT_TRUE(g.UngeladeneZuege.empty());
}

// A save killed while it puts its files in place leaves some trains new and
// some old, one killed while it writes them leaves "~" files: the next load
// settles the whole group, reports it once, and leaves nothing of the save
// behind.
TEST_F(Fahrplan, ASaveCutOffAfterAnyOfItsRenamesIsSettledByTheNextLoad) {
  namespace fs = std::filesystem;
  for (const char* z : {"z1.trn", "z2.trn", "z3.trn"}) f.ZugDateiHinzufuegen(z);
  ASSERT_EQ(f.SpeichernDatei(Datenverzeichnis, "Fahrplaene\\neu.fpn", nullptr), 0u) << f.Speicherfehler;
  const fs::path ordner = d.dir() / "Fahrplaene";
  // Keeps the complete old state by path: it is the starting point of each round and the yardstick
  // for a save that was undone.
  std::map<fs::path, std::string> alt;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) {
    if (e.is_regular_file()) alt[e.path()] = testsupport::readFile(e.path());
  }
  ASSERT_EQ(alt.size(), 4u);
  const double anfang = f.AnfangsZeit();
  // Timetable and trains all change, so that a mixture of old and new files shows up in whichever
  // file is wrong. The start time moves by one day.
  f.AnfangsZeitSetzen(anfang + 1);
  for (auto& z : f.Zuege) z->FahrplanGruppe = "Neu";

  // The three trains and then the timetable are written (staging steps 1-4)
  // and put in place (commit steps 0-4).
  for (size_t schritt = 0; schritt <= 8; ++schritt) {
    const bool beimSchreiben = schritt >= 5;
    SCOPED_TRACE((beimSchreiben ? "cut off writing file " : "cut off at step ") +
                 std::to_string(beimSchreiben ? schritt - 4 : schritt));
    // Each round starts from the old files again, since the round before may have left new ones.
    // The paths are made relative because the helper writes below the data folder.
    fs::remove_all(ordner);
    for (const auto& [pfad, inhalt] : alt) d.dir().write(pfad.lexically_relative(d.dir().path()).string(), inhalt);
    const auto speichern = [&] { f.SpeichernDatei(Datenverzeichnis, "Fahrplaene\\neu.fpn", nullptr); };
    ASSERT_TRUE(beimSchreiben ? testsupport::SpeichernAbbrechenBeimBereitstellen(schritt - 4, speichern)
                              : testsupport::SpeichernAbbrechenNach(schritt, speichern));

    // Only with all four files renamed does the new state count. After three renames the new
    // trains are in place but the timetable is not, and the load must bring back the old state of
    // all of them.
    const bool neu = schritt == 4;
    MeldungsMitschnitt meldungen;
    // The second load must find everything settled. The message recorder spans both loads, so the
    // count of 1 below also proves that the second one reports nothing.
    for (int laden = 0; laden < 2; ++laden) {
      TStwFahrplan g;
      ASSERT_EQ(g.LadenDatei(Datenverzeichnis, "Fahrplaene\\neu.fpn", nullptr), 0u);
      EXPECT_DOUBLE_EQ(g.AnfangsZeit(), neu ? anfang + 1 : anfang);
      ASSERT_EQ(g.Zuege.size(), 3u);
      for (const auto& z : g.Zuege) EXPECT_EQ(z->FahrplanGruppe == "Neu", neu) << z->Dateiname();
    }
    size_t gemeldet = 0;
    for (const auto& e : meldungen.Eintraege()) gemeldet += e.text.find("Das Speichern von") != std::string::npos;
    EXPECT_EQ(gemeldet, 1u);
    // Four files have to remain, three trains and the timetable. Their contents are compared only
    // for the old state, because the new ones differ on purpose.
    size_t dateien = 0;
    for (const auto& e : fs::recursive_directory_iterator(ordner)) {
      if (!e.is_regular_file()) continue;
      ++dateien;
      EXPECT_NE(e.path().string().back(), '~') << e.path();
      if (!neu) {
        EXPECT_EQ(testsupport::readFile(e.path()), alt[e.path()]) << e.path();
      }
    }
    EXPECT_EQ(dateien, 4u);
  }
}


// Saved under a full path outside the data folder, the trains go beside the
// timetable there, and nothing is written into the data folder.
TEST_F(Fahrplan, SavedUnderAFullPathTheTrainsGoBesideItAndItReadsBack) {
  namespace fs = std::filesystem;
  for (const char* z : {"z1.trn", "z2.trn"}) f.ZugDateiHinzufuegen(z);
  testsupport::TempDir anderswo;
  // Nothing has created the folder "Plaene" yet, so the save must make it as well as the "voll"
  // folder below it.
  const std::string name = (anderswo.path() / "Plaene" / "voll.fpn").string();
  // Lists the data folder before the save. Directory iteration has no fixed order, so both lists
  // are sorted; they compare names, not contents.
  const auto vorher = [&] {
    std::vector<fs::path> n;
    for (const auto& e : fs::recursive_directory_iterator(d.dir().path())) n.push_back(e.path());
    std::sort(n.begin(), n.end());
    return n;
  }();
  ASSERT_EQ(f.SpeichernDatei(Datenverzeichnis, name, nullptr), 0u) << f.Speicherfehler;
  EXPECT_TRUE(fs::is_regular_file(anderswo.path() / "Plaene/voll/RB1.trn"));
  EXPECT_TRUE(fs::is_regular_file(anderswo.path() / "Plaene/voll/RB2.trn"));
  std::vector<fs::path> nachher;
  for (const auto& e : fs::recursive_directory_iterator(d.dir().path())) nachher.push_back(e.path());
  std::sort(nachher.begin(), nachher.end());
  EXPECT_EQ(nachher, vorher);
  TStwFahrplan g;
  ASSERT_EQ(g.LadenDatei(Datenverzeichnis, name, nullptr), 0u);
  ASSERT_EQ(g.Zuege.size(), 2u);
  EXPECT_TRUE(g.UngeladeneZuege.empty());
  EXPECT_EQ(g.Zuege[1]->Nummer, "2");
  // A loaded train's Datei field holds the name of its timetable, here the full path exactly as it
  // was given.
  EXPECT_EQ(g.Zuege[1]->Datei.Dateiname, name);
}
TEST_F(Fahrplan, TrainsAreListedUnderTheirGroupsAndUnknownOnesUnderQuestionMarks) {
  for (const char* z : {"z1.trn", "z3.trn", "z2.trn"}) f.ZugDateiHinzufuegen(z);
  // This train arrives as an object instead of through a file. Its group "Gueter" gets no node of
  // its own, so it ends up under the question marks.
  auto spaet = std::make_unique<TZug>();
  spaet->Gattung = "GZ";
  spaet->Nummer = "9";
  spaet->FahrplanGruppe = "Gueter";
  spaet->Beendet = true;
  f.ZugHinzufuegen(std::move(spaet));
  Baum b;
  f.ZugbaumFuellen(0, b);
  EXPECT_EQ(b.Zeilen(), (std::vector<std::string>{"Nacht[4]", "Tag[4]", "Tag/RB 1 [0]", "Nacht/RB 3 [0]",
                                                   "Tag/RB 2 [0]", "??[4]", "?\?/GZ 9 [3]"}));
  EXPECT_EQ(b.knoten[2]->daten, f.Zuege[0].get());
  EXPECT_EQ(b.knoten.back()->daten, nullptr);  // an ended train carries no data
  for (const auto& k : b.knoten) EXPECT_EQ(k->offen, k->eltern == nullptr) << k->text;
}

TEST_F(Fahrplan, EndTimeIsTheLatestLastDepartureAndZeroIsComputedAgain) {
  f.ZugDateiHinzufuegen("z1.trn");
  f.ZugDateiHinzufuegen("z2.trn");
  // No train has an entry yet, so the result is 0. That value also means "not computed", which is
  // why the entries added next are noticed without any reset.
  EXPECT_EQ(f.EndZeit(), 0);
  // The later departure goes to the first train, so taking simply the last train's time would give
  // 0.3 and fail.
  for (double abf : {0.4, 0.3}) {
    auto e = std::make_unique<TStwFahrplanEintrag>();
    e->Abf = abf;
    f.Zuege[abf > 0.35 ? 0 : 1]->Fahrplan.push_back(std::move(e));
  }
  EXPECT_DOUBLE_EQ(f.EndZeit(), 0.4);
  f.Zuege[1]->Fahrplan.back()->Abf = 0.5;
  EXPECT_DOUBLE_EQ(f.EndZeit(), 0.4);  // cached
  // Adding a train drops the cached value. The new one has no entries, so the 0.5 can only come
  // from the change made to the second train before.
  f.ZugHinzufuegen(std::make_unique<TZug>());
  EXPECT_DOUBLE_EQ(f.EndZeit(), 0.5);
}

TEST_F(Fahrplan, UTMOfTheModulesIsTheirMean) {
  // The north values are three times the east ones: 30, 60 and 90 average to 60, while 10, 20 and
  // 30 average to 20. Mixing up the two fields would therefore show.
  for (int we : {10, 20, 30}) {
    const std::string name = "m" + std::to_string(we) + ".st3";
    d.dir().write(name, Datei("Strecke", "<Strecke><UTM UTM_WE=\"" + std::to_string(we) +
                                             "\" UTM_NS=\"" + std::to_string(we * 3) +
                                             "\" UTM_Zone=\"32\" UTM_Zone2=\"U\"/></Strecke>"));
    f.ModulHinzufuegen(name);
  }
  TUTMInfo utm;
  f.UTMAusModulen(utm);
  EXPECT_EQ(utm.UTM_WE, 20);
  EXPECT_EQ(utm.UTM_NS, 60);
  EXPECT_EQ(utm.UTM_Zone, 32);
  EXPECT_EQ(utm.UTM_Zone2, "U");
}

TEST(FahrplanEintrag, NodeShowsTimesSubstituteRowAndChildren) {
  TStwFahrplanEintrag e;
  e.Betrst = "Ort";
  // Times are days with a fraction, so .5 is noon and 90 / 86400 adds a minute and a half.
  e.Ank = 45000.5;  // 12:00
  e.Abf = 45000.5 + 90 / 86400.0;
  // The field holds the row plus one: 3 is displayed as row 2.
  e.FErsatzsignalzeilePlus1 = 3;
  e.Signale = {"A"};
  e.Fahrstrassen = {"A-B"};
  Baum b;
  FahrplanEintragBaumknotenErzeugen(e, b);
  EXPECT_EQ(b.Zeilen(),
            (std::vector<std::string>{"Ort  12:00:00 - 12:01:30  - Ersatzsignal-Zeile: 2[0]",
                                      "Ort  12:00:00 - 12:01:30  - Ersatzsignal-Zeile: 2/Signal: A[0]",
                                      "Ort  12:00:00 - 12:01:30  - Ersatzsignal-Zeile: 2/Fahrstraße: A-B[0]"}));
}

// A line of four 100 m elements: main signal E at element 1 (box "Stw"),
// main signal A at element 3 (box "stw", the same box), and the entry route
// "E-A" from E to A.
class FahrplanStart : public Fahrplan {
 protected:
  // The order matters: the route names its ends by reference numbers 1 and 2, which lie at
  // elements 1 and 3, and signals, references and route must all exist before the track is linked
  // and initialised. The signal boxes are built last, from the finished track.
  FahrplanStart() {
    netztest::Kette(s, 4, 100);
    netztest::Hauptsignal(s.Element(1), true, "E")->Stellwerk = "Stw";
    netztest::Hauptsignal(s.Element(3), true, "A")->Stellwerk = "stw";
    netztest::Referenz(s, 1, 1, true);
    netztest::Referenz(s, 2, 3, true);
    auto r = std::make_unique<TStwFahrstrasse>();
    r->FahrstrName = "E-A";
    r->FahrstrTyp = 2;
    r->FahrstrStart.Nr = 1;
    r->FahrstrZiel.Nr = 2;
    s.Fahrstrassen.push_back(std::move(r));
    s.NachfolgerVerknuepfen();
    s.Init();
    v.Aufbauen(s);
  }
  // The register list is global and would otherwise carry entries over into the next test.
  ~FahrplanStart() override { Registerliste.clear(); }
  // The returned reference stays valid while further trains are added, because the list holds
  // pointers to the trains and not the trains themselves.
  TZug& Zug(const char* datei) {
    f.ZugDateiHinzufuegen(datei);
    return *f.Zuege.back();
  }
  TStrecke s;
  TStwStellwerksVerwaltung v;
};

TEST_F(FahrplanStart, EachTrainFilesItsFirstReportWithTheBoxOfItsEntrySignal) {
  ASSERT_EQ(v.Stellwerke.size(), 1u);
  TStwStellwerk& stw = *v.Stellwerke[0];
  // The three trains cover the ways to find an entry signal: by a route that exists, by a
  // reference point when no route is named, and by a route name that matches nothing.
  TZug& mitFahrstrasse = Zug("z1.trn");
  mitFahrstrasse.FahrstrName = "E-A";
  TZug& ohne = Zug("z2.trn");
  ohne.AufgleisModul.Dateiname = "";
  // Reference 1 lies at element 1, where signal E stands, so E is what the search ahead has to
  // find.
  ohne.ReferenzNr = 1;
  TZug& fehlt = Zug("z3.trn");
  fehlt.FahrstrName = "X-Y";
  MeldungsMitschnitt m;
  f.Starten(s);
  ASSERT_EQ(stw.Meldungen.size(), 2u);
  const TZugMeldung& a = *stw.Meldungen[0];
  EXPECT_EQ(a.Zug, &mitFahrstrasse);
  EXPECT_EQ(a.VonSignal->Signalname, "E");
  EXPECT_EQ(a.ZuSignal->Signalname, "A");
  ASSERT_EQ(a.Fahrstrassen.size(), 1u);
  EXPECT_EQ(a.Fahrstrassen[0]->FahrstrName, "E-A");
  // The placement point comes from the start of the route: reference 1, which is at element 1.
  EXPECT_EQ(mitFahrstrasse.Aufgleisreferenz->StrElement, 1);
  EXPECT_EQ(mitFahrstrasse.Strecke, &s);
  // One order configuration read for the run, shared by every train.
  ASSERT_NE(mitFahrstrasse.GeleseneBefehle, nullptr);
  EXPECT_EQ(mitFahrstrasse.GeleseneBefehle, ohne.GeleseneBefehle);
  const TZugMeldung& b = *stw.Meldungen[1];
  EXPECT_EQ(b.VonSignal, nullptr);
  EXPECT_EQ(b.ZuSignal->Signalname, "E");  // the first main signal ahead of its placement point
  EXPECT_TRUE(b.Fahrstrassen.empty());
  EXPECT_EQ(b.Zustand, MeldungNeu);
  EXPECT_TRUE(m.Enthaelt("Stellwerk: Bei Zug 3 existiert die Aufgleisfahrstraße X-Y nicht."));
  EXPECT_TRUE(m.Enthaelt("Stellwerk: bei Zug 3 ist kein Signal vorhanden."));
  // The train without a report is never placed, and stepping it is harmless.
  EXPECT_EQ(f.ZuegeBerechnen(), 0u);
  EXPECT_FALSE(fehlt.Aufgegleist());
}

TEST_F(FahrplanStart, SignalWithoutBoxGivesNoReport) {
  TZug& z = Zug("z1.trn");
  z.FahrstrName = "E-A";
  TSignal* e = s.Element(1)->InfoNorm->Signal.get();
  // The box itself still exists and the route is valid; only the signal's link to the box is cut.
  // This separates the missing assignment from the case of a missing route.
  e->StellwerkRef = nullptr;
  MeldungsMitschnitt m;
  f.Starten(s);
  EXPECT_TRUE(m.Enthaelt("Signal E ist keinem Stellwerk zugeordnet (Zug 1)."));
  EXPECT_TRUE(v.Stellwerke[0]->Meldungen.empty());
}

TEST_F(FahrplanStart, FailingComputerTrainLeavesTheSimulationButStaysListed) {
  TZug& computer = Zug("z1.trn");
  TZug& spieler = Zug("z2.trn");
  // Both trains are marked as ended in the same way, so the player flag alone decides which one
  // loses its vehicles. Neither leaves the list.
  for (TZug* z : {&computer, &spieler}) z->Beendet = true;
  spieler.Spielerzug = true;
  f.ZuegeBerechnen();
  EXPECT_EQ(f.Zuege.size(), 2u);
  EXPECT_TRUE(computer.Zusammenstellung.empty());
  EXPECT_FALSE(spieler.Zusammenstellung.empty());
}

}  // namespace

namespace {

// The timetable editor as the window layer makes it: takes what the
// timetable fills in and hands back what the user entered.
class FakeEditor : public TFahrplanEditor {
 public:
  void AnfangsZeitSetzen(double zeit) override { anfang = zeit; }
  // Returns one more than was set, so a start time taken over from the editor can be told from one
  // left alone: 10 becomes 11.
  double AnfangsZeit() const override { return anfang + 1; }
  void DateienSetzen(const TDatei& b, const TDatei& w) override { befehle = b, begruessung = w; }
  // Only the order configuration changes; the greeting file goes back as it was received.
  void DateienLesen(TDatei& b, TDatei& w) const override { b = {"neu.authority.xml", false}, w = begruessung; }
  TFahrplanBaum& Zugbaum() override { return zuege; }
  TFahrplanBaum& Modulbaum() override { return module; }
  void UTMSetzen(const TUTMInfo& u) override { utm = u; }
  TUTMInfo UTMLesen() const override { return {1, 2, 33, "V"}; }
  // Adds the module while the dialog is open, before the result is known, so the addition goes
  // straight into the timetable and is kept even on cancel.
  int32_t Zeigen() override {
    fahrplan->ModulHinzufuegen("c.st3");
    return ergebnis;
  }
  double anfang = 0;
  TDatei befehle, begruessung;
  TUTMInfo utm;
  Baum zuege, module;
  // Not owned; the factory must set it before the editor is shown, because Zeigen uses it
  // unchecked.
  TStwFahrplan* fahrplan = nullptr;
  int32_t ergebnis = 1;
};

TEST_F(Fahrplan, EditorTakesOverOnOkOnly) {
  f.ModulHinzufuegen("a.st3");
  // Cancel (2) runs before OK (1), on the same timetable. The other way round, the values taken
  // over by OK would still be there and the cancel round could not expect empty ones.
  for (int32_t ergebnis : {2, 1}) {
    // The factory is shared by all timetables and captures the loop variable by reference. Each
    // round installs a new one, and the last must be removed after the loop, or it would refer to
    // a variable that no longer exists.
    TStwFahrplan::EditorFabrikSetzen([&](TStwFahrplan& plan) {
      auto e = std::make_unique<FakeEditor>();
      e->fahrplan = &plan;
      e->ergebnis = ergebnis;
      return e;
    });
    f.AnfangsZeitSetzen(10);
    EXPECT_EQ(f.Bearbeiten(), ergebnis);
    EXPECT_EQ(f.AnfangsZeit(), ergebnis == 1 ? 11 : 10);
    EXPECT_EQ(f.BefehlsKonfiguration.Dateiname, ergebnis == 1 ? "neu.authority.xml" : "");
    EXPECT_EQ(f.UTM.UTM_Zone, ergebnis == 1 ? 33 : 0);
    // The timetable holds the editor only while Bearbeiten runs.
    EXPECT_EQ(f.Editor, nullptr);
  }
  TStwFahrplan::EditorFabrikSetzen({});
  // Without a factory no editor can be made: the result is 0, which differs from both OK and
  // cancel, and no module is added, leaving 1 + 2 = 3.
  EXPECT_EQ(f.Bearbeiten(), 0);
  EXPECT_EQ(f.ModulAnzahl(), 3);  // the editor's module callback added one each time
}

}  // namespace
