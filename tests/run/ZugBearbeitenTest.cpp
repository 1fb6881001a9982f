// The train's editing operations: the composition tree, timetable entries
// and signals, moving times, the wizard's search and timetable, and the
// trainer station's operations.
#include <gtest/gtest.h>

#include "../track/StreckenNetz.h"
#include "MeldungsMitschnitt.h"
#include "ZugTestUmgebung.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplanEintrag.h"
#include "track/Register.h"
#include "track/StwFahrstrasse.h"

using namespace netztest;
using testsupport::MeldungsMitschnitt;

namespace {

// Returns the place names in timetable order, so that a single comparison checks the number of
// entries as well as their sequence.
std::vector<std::string> Betriebsstellen(const TZug& z) {
  std::vector<std::string> b;
  for (const auto& e : z.Fahrplan) b.push_back(e->Betrst);
  return b;
}

// Appends an entry at the end. Times are in days, so a minute is 1/1440, and the default 0 stands
// for a missing arrival or departure.
void Eintrag(TZug& z, const std::string& betrst, double ank = 0, double abf = 0,
             std::vector<std::string> signale = {}) {
  auto e = std::make_unique<TStwFahrplanEintrag>();
  e->Betrst = betrst;
  e->Ank = ank;
  e->Abf = abf;
  e->Signale = std::move(signale);
  z.Fahrplan.push_back(std::move(e));
}

TEST(ZugBearbeiten, CompositionTreeKeepsGroupPositionsThroughAFile) {
  zugtest::Datenordner d;
  TZug z;
  auto g1 = std::make_unique<TFahrzeugVarianten>();
  g1->Bezeichnung = "Vorne";
  g1->FzgPosition = 0;
  g1->PerZufallUebernehmen = true;
  g1->Fahrzeuge.push_back(std::make_unique<TFahrzeugInfo>());
  g1->Fahrzeuge[0]->Datei.Dateiname = "a.fzg";
  auto g2 = std::make_unique<TFahrzeugVarianten>();
  g2->Bezeichnung = "Hinten";
  g2->FzgPosition = 1;
  // The groups go in back to front, so the display order has to come from FzgPosition. The
  // expected order is what inserting them one by one gives: Hinten at 1 lands behind lok.fzg, then
  // Vorne at 0 lands in front of both.
  z.Wurzel.Untergruppen.push_back(std::move(g2));
  z.Wurzel.Untergruppen.push_back(std::move(g1));
  z.Wurzel.Fahrzeuge.push_back(std::make_unique<TFahrzeugInfo>());
  z.Wurzel.Fahrzeuge[0]->Datei.Dateiname = "lok.fzg";
  z.Wurzel.Fahrzeuge[0]->Gedreht = true;

  TZugBaum baum;
  z.VariantenInBaum(baum);
  // Flattens the top level only, as text and picture number. The expected pictures are 0 for a
  // vehicle, 1 for a plain group and 2 for a group that chooses at random.
  auto texte = [](const TZugBaum& b) {
    std::vector<std::pair<std::string, int>> t;
    for (const auto& k : b) t.emplace_back(k->Gruppe ? k->Text : k->Fahrzeug->Datei.Dateiname, k->Bild);
    return t;
  };
  using T = std::vector<std::pair<std::string, int>>;
  ASSERT_EQ(texte(baum), (T{{"Vorne", 2}, {"lok.fzg", 0}, {"Hinten", 1}}));
  ASSERT_EQ(baum[0]->Kinder.size(), 1u);

  ASSERT_EQ(z.ZugverbandSpeichern(Datenverzeichnis, "zv.trn.xml", baum), XMLErgebnisOK);
  TZugBaum geladen;
  TZug y;
  ASSERT_EQ(y.ZugverbandLaden(Datenverzeichnis, "zv.trn.xml", geladen), XMLErgebnisOK);
  EXPECT_EQ(texte(geladen), (T{{"Vorne", 2}, {"lok.fzg", 0}, {"Hinten", 1}}));
  EXPECT_TRUE(geladen[1]->Fahrzeug->Gedreht);
  EXPECT_EQ(geladen[0]->Kinder[0]->Fahrzeug->Datei.Dateiname, "a.fzg");

  // A node of no known kind is skipped.
  geladen.push_back(std::make_unique<TZugBaumKnoten>());
  // Listening starts only now, so the one message counted below comes from reading the tree back,
  // not from saving or loading.
  MeldungsMitschnitt m;
  y.VariantenAusBaum(geladen);
  EXPECT_EQ(y.Wurzel.Fahrzeuge.size(), 1u);
  EXPECT_EQ(y.Wurzel.Untergruppen.size(), 2u);
  EXPECT_EQ(m.Anzahl(), 1u);
}

TEST(ZugBearbeiten, TimetableEntriesInsertMoveAndDelete) {
  struct Fall {
    int32_t index;
    std::vector<std::string> ergebnis;
  };
  // The index names the entry after which the new one goes, and -1 means the front. With A and B,
  // 0 gives A, new, B. Any other index outside the list, such as -5 or 7, appends at the end.
  for (const Fall& f : {Fall{-1, {"", "A", "B"}}, Fall{0, {"A", "", "B"}}, Fall{1, {"A", "B", ""}},
                        Fall{-5, {"A", "B", ""}}, Fall{7, {"A", "B", ""}}}) {
    TZug z;
    Eintrag(z, "A");
    Eintrag(z, "B");
    z.FplEintragEinfuegen(f.index, 5.0);
    EXPECT_EQ(Betriebsstellen(z), f.ergebnis) << f.index;
  }
  TZug z;
  Eintrag(z, "A");
  Eintrag(z, "B");
  Eintrag(z, "C");
  // The first entry cannot go up, the last cannot go down, and deleting at 3 or -1 hits nothing,
  // so these four calls leave the order alone.
  z.FplEintragHoch(0);
  z.FplEintragRunter(2);
  z.FplEintragLoeschen(3);
  z.FplEintragLoeschen(-1);
  EXPECT_EQ(Betriebsstellen(z), (std::vector<std::string>{"A", "B", "C"}));
  // Moving entry 2 up gives A, C, B; moving entry 0 down then gives C, A, B.
  z.FplEintragHoch(2);
  z.FplEintragRunter(0);
  EXPECT_EQ(Betriebsstellen(z), (std::vector<std::string>{"C", "A", "B"}));
  z.FplEintragLoeschen(1);
  EXPECT_EQ(Betriebsstellen(z), (std::vector<std::string>{"C", "B"}));
}

TEST(ZugBearbeiten, AddingTimetableSignals) {
  TZug z;
  Eintrag(z, "A", 0, 0, {"N1"});
  Eintrag(z, "C");
  TSignal b;
  b.NameBetriebsstelle = "B";
  b.Signalname = "P2";
  // The given entry is the last: the new one goes before it.
  z.FplSignalHinzufuegen(&b, "", 1);
  EXPECT_EQ(Betriebsstellen(z), (std::vector<std::string>{"A", "B", "C"}));
  // B is in the timetable by now, so the same signal adds no second entry, even with a different
  // given entry.
  z.FplSignalHinzufuegen(&b, "", 0);
  EXPECT_EQ(z.Fahrplan.size(), 3u);
  TSignal a2;
  a2.NameBetriebsstelle = "A";
  a2.Signalname = "N2";
  // A already has an entry, so N2 joins its signal list behind N1 instead of opening a new entry.
  z.FplSignalHinzufuegen(&a2, "", -1);
  EXPECT_EQ(z.Fahrplan[0]->Signale, (std::vector<std::string>{"N1", "N2"}));
  // Without a signal the given name decides the place. The first call appends D, the second finds
  // it and adds nothing.
  z.FplSignalHinzufuegen(nullptr, "D", -1);
  z.FplSignalHinzufuegen(nullptr, "D", -1);
  EXPECT_EQ(Betriebsstellen(z), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_TRUE(z.FplEnthaelt("A", "N2"));
  EXPECT_FALSE(z.FplEnthaelt("A", "N3"));
  // An empty signal name asks for the place alone.
  EXPECT_TRUE(z.FplEnthaelt("D", ""));
}

TEST(ZugBearbeiten, ShiftingKeepsMissingTimesAndRunTimesAreRecomputed) {
  TZug z;
  Eintrag(z, "A", 10.0, 10.01);
  Eintrag(z, "B", 0, 10.02);
  Eintrag(z, "C", 10.03, 0);
  // The shift is 12.0 - 10.0 = 2 days for every time that is set. A missing time must stay 0,
  // since 2.0 would read as a real one.
  z.FahrplanVerschieben(12.0);
  EXPECT_DOUBLE_EQ(z.Fahrplan[0]->Ank, 12.0);
  EXPECT_DOUBLE_EQ(z.Fahrplan[1]->Ank, 0);
  EXPECT_NEAR(z.Fahrplan[1]->Abf, 12.02, 1e-9);
  EXPECT_DOUBLE_EQ(z.Fahrplan[2]->Abf, 0);

  // A first entry that is a pass starts at its departure: the shift is the
  // difference to it, not to the empty arrival.
  TZug p;
  Eintrag(p, "A", 0, 10.01);
  Eintrag(p, "B", 10.02, 10.03);
  EXPECT_DOUBLE_EQ(p.FahrplanStart(), 10.01);
  // The shift is 11.01 - 10.01 = 1 day. Measured from the empty arrival it would be 11.01 days,
  // and the departure would end up at 21.02.
  p.FahrplanVerschieben(11.01);
  EXPECT_DOUBLE_EQ(p.Fahrplan[0]->Ank, 0);
  EXPECT_NEAR(p.Fahrplan[0]->Abf, 11.01, 1e-9);
  EXPECT_NEAR(p.Fahrplan[1]->Ank, 11.02, 1e-9);

  // Recomputing needs the entry route.
  TStrecke s;
  Kette(s, 2, 100);
  Referenz(s, 1, 1, true);
  Referenz(s, 2, 2, true);
  auto f = std::make_unique<TStwFahrstrasse>();
  f->FahrstrName = "E";
  f->FahrstrStart.Nr = 1;
  f->FahrstrZiel.Nr = 2;
  s.Fahrstrassen.push_back(std::move(f));
  s.Init();
  z.Strecke = &s;
  z.FahrstrName = "E";
  // The departure of the first entry, 12.01, is the base: the second entry gets 2 minutes more,
  // the third 4. The old gaps of 0.01 day (14.4 minutes) are replaced, while missing times stay
  // missing.
  z.FahrzeitenNeuBerechnen(50);  // 2 minutes per entry
  const double zwei = 2.0 / 1440.0;
  EXPECT_NEAR(z.Fahrplan[1]->Abf, 12.01 + zwei, 1e-9);
  EXPECT_DOUBLE_EQ(z.Fahrplan[1]->Ank, 0);
  EXPECT_NEAR(z.Fahrplan[2]->Ank, 12.01 + 2 * zwei, 1e-9);
  EXPECT_DOUBLE_EQ(z.Fahrplan[2]->Abf, 0);
  // The register list is global and outlives this test, so it is emptied for the next one.
  Registerliste.clear();
}

// A ring of six elements; main signals X on 1 and Y on 4 with routes X-Y
// and Y-X, so every way leads back to where it began.
class Ring : public ::testing::Test {
 protected:
  Ring() {
    Registerliste.clear();
    netztest::RingBauen(s);
  }
  // This body runs before the members are destroyed, so the list is emptied while the track still
  // exists.
  ~Ring() override { Registerliste.clear(); }
  void Signale() { netztest::RingSignale(s); }
  // Call it after Signale() if the test needs signals, because only routes present now are linked.
  // Each start signal gets a plain pointer to its route; the track keeps ownership.
  void Verknuepfen() {
    s.Init();
    for (const auto& f : s.Fahrstrassen) TStwFahrstrasse::SignalVon(f->FahrstrStart)->Fahrstrassen.push_back(f.get());
    z.Strecke = &s;
  }
  // Needs the signals of Signale(). A search overwrites the marks, so they must be set again
  // before each one.
  void Markieren() {
    for (int i : {1, 4}) s.Element(i)->InfoRichtung(true)->Signal->Editormarke = 2;
  }
  TStrecke s;
  TZug z;
};

// Nothing on this ring ends the way, so the search has to notice by itself that it has come round;
// otherwise the test would never return.
TEST_F(Ring, ReachabilityEndsOnALoopWithoutMainSignals) {
  Verknuepfen();
  EXPECT_FALSE(z.ZielErreichbar(s.Element(2), true, "Nirgends"));
}

TEST_F(Ring, ReachabilityOverRoutesAndMarks) {
  Signale();
  Verknuepfen();
  Markieren();
  EXPECT_FALSE(z.ZielErreichbar(s.Element(2), true, "Nirgends"));
  // A search that fails leaves the signal it tried at 0, one that succeeds leaves it at 1.
  EXPECT_EQ(s.Element(4)->InfoRichtung(true)->Signal->Editormarke, 0);
  Markieren();
  EXPECT_TRUE(z.ZielErreichbar(s.Element(2), true, "Xdorf"));
  EXPECT_EQ(s.Element(4)->InfoRichtung(true)->Signal->Editormarke, 1);
}

TEST_F(Ring, WizardBuildsTheTimetableAlongMarkedSignals) {
  Signale();
  Verknuepfen();
  // This entry must be gone afterwards: the wizard replaces the timetable rather than adding to
  // it.
  z.Fahrplan.push_back(std::make_unique<TStwFahrplanEintrag>());
  // Y-X ends at signal X, so Xdorf comes first with the start time. From there X-Y leads on to the
  // target Yheim, where the train stops for 3 minutes.
  z.AssistentFahrplanErstellen("Y-X", "Yheim", 45000.5, 3);
  EXPECT_EQ(z.FahrstrName, "Y-X");
  ASSERT_EQ(Betriebsstellen(z), (std::vector<std::string>{"Xdorf", "Yheim"}));
  EXPECT_DOUBLE_EQ(z.Fahrplan[0]->Ank, 45000.5);
  // The target is a stop.
  EXPECT_DOUBLE_EQ(z.Fahrplan[1]->Ank, 45000.5);
  EXPECT_DOUBLE_EQ(z.Fahrplan[1]->Abf, 45000.5 + 3.0 / 1440.0);
  EXPECT_EQ(z.Fahrplan[1]->Signale, std::vector<std::string>{"Y"});
  // With an unknown entry route the two entries built before are dropped as well, leaving an empty
  // timetable.
  z.AssistentFahrplanErstellen("gibt es nicht", "Yheim", 45000.5, 3);
  EXPECT_TRUE(z.Fahrplan.empty());
}

TEST_F(Ring, TrainerStationOperations) {
  Signale();
  Verknuepfen();
  zugtest::Datenordner d;
  // The head of the train must be placed first, because resetting the preview dereferences it.
  z.ZugspitzeSetzen({{150, 0, 0}, s.Element(2), true});
  z.Vorschau->Zuruecksetzen(*z.Spitze, 2, &z, -1);
  z.vMax = 30;
  z.AusbilderSteuerungSetzen();
  EXPECT_TRUE(z.Trainersteuerung);
  EXPECT_EQ(z.Vorschau->Reichweite, 150000.0f);
  z.VorschauAktualisieren();
  z.Vorschau->Erweitern(0);
  std::vector<TVorschaupunktEintrag> punkte;
  const auto daten = z.AusbilderTrainviewDaten(punkte);
  EXPECT_EQ(daten.vMax, 30.0f);
  EXPECT_EQ(daten.Reserve, -1.0f);
  for (const auto& p : punkte) {
    EXPECT_TRUE(p.Art == VorschauStrecke || p.Art == VorschauSignal || p.Art == VorschauLZB);
  }
  // Without this check an empty list would pass the loop above unnoticed.
  EXPECT_TRUE(std::any_of(punkte.begin(), punkte.end(), [](const auto& p) { return p.Art == VorschauSignal; }));
  z.LuftpresserSetzen(1);  // without vehicles: nothing
  // A relative name with a backslash ends up in a real subfolder of the data folder.
  EXPECT_EQ(z.FahrtenschreiberSpeichern("Ergebnisse\\fahrt.result.xml"), XMLErgebnisOK);
  EXPECT_TRUE(std::filesystem::exists(Datenverzeichnis + "Ergebnisse/fahrt.result.xml"));
  // A full path outside the data folder gets its folder made there.
  testsupport::TempDir anderswo;
  const auto voll = anderswo.path() / "Fahrten" / "fahrt.result.xml";
  EXPECT_EQ(z.FahrtenschreiberSpeichern(voll.string()), XMLErgebnisOK);
  EXPECT_TRUE(std::filesystem::is_regular_file(voll));
}

}  // namespace
