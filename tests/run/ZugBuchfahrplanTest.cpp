// The booklet generated from the route: the search through the timetable's
// signals, the walk over the routes with gradient marks, the second section
// and the search log.
#include <gtest/gtest.h>

#include <filesystem>

#include "../track/StreckenNetz.h"
#include "MeldungsMitschnitt.h"
#include "ZugTestUmgebung.h"
#include "run/Buchfahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "track/Register.h"
#include "track/StwFahrstrasse.h"

using namespace netztest;
using testsupport::MeldungsMitschnitt;
using testsupport::readFile;

namespace {

TVektorElementReferenzExtern Ref(uint32_t nr) {
  TVektorElementReferenzExtern r;
  r.Nr = nr;
  return r;
}

// Elements 1..10 of 100 m along x. Main signals A (Adorf) on 1, Z (Zwi) on
// 3, B (Bstadt) on 5, C (Cdorf) on 9; routes A-Z, Z-B, B-C, the last on the
// regular track (kind 2). Elements 4 and 5 climb 3 m each. Booklet events
// name elements 2, 4 and 7. Element 6 is a switch: its second way leads to
// the siding 11, B-C takes the first.
class RouteBuchfahrplan : public ::testing::Test {
 protected:
  RouteBuchfahrplan() {
    XMLObjektUmgebungSetzen({{}, [] { return Datenverzeichnis + "Temp/"; }});
    Registerliste.clear();
    Kette(s, 10, 100);
    Folgt(s.Element(6), Gerade(s, 11, 600, 0, 700, 100));
    Referenz(s, 6, 6, true);
    for (int i = 4; i <= 10; ++i) {
      TStreckenelement* e = s.Element(i);
      e->g.z = i == 4 ? 0.0f : (i == 5 ? 3.0f : 6.0f);
      e->b.z = i == 4 ? 3.0f : 6.0f;
      e->LaengeBerechnen();
    }
    const std::pair<int, const char*> sig[] = {{1, "A"}, {3, "Z"}, {5, "B"}, {9, "C"}};
    const char* orte[] = {"Adorf", "Zwi", "Bstadt", "Cdorf"};
    for (int i = 0; i < 4; ++i) {
      Hauptsignal(s.Element(sig[i].first), true, sig[i].second, orte[i]);
      Referenz(s, sig[i].first, sig[i].first, true);
    }
    Route("A-Z", 1, 3, 0);
    Route("Z-B", 3, 5, 0);
    Route("B-C", 5, 9, 2);
    TStwWeichenAbzweig weiche;
    weiche.Nr = 6;
    weiche.FahrstrWeichenlage = 1;
    s.Fahrstrasse("B-C")->FahrstrWeiche.push_back(weiche);
    TStwHsigSignalSchaltung frei;
    frei.Nr = 5;
    frei.FahrstrSignalZeile = 1;
    s.Fahrstrasse("B-C")->FahrstrSignal.push_back(frei);
    s.Init();
    for (const auto& f : s.Fahrstrassen) TStwFahrstrasse::SignalVon(f->FahrstrStart)->Fahrstrassen.push_back(f.get());
    for (int i : {1, 3, 5, 9}) {
      s.Element(i)->InfoRichtung(true)->Signal->ZeileStellen(-1);
      s.Element(i)->InfoRichtung(true)->Signal->SpalteStellen(-1);
    }
    for (const auto& [nr, name] : {std::pair{2, "Eins"}, {4, "Vier"}, {7, "Sieben"}}) {
      s.Element(nr)->InfoRichtung(true, true)->Ereignisse.push_back({6, 1, name});
    }
    zug.Strecke = &s;
    zug.Gattung = "RB";
    zug.Nummer = "1";
    zug.FahrstrName = "A-Z";
    Eintrag("Bstadt", "B");
    Eintrag("Cdorf", "C");
  }
  ~RouteBuchfahrplan() override {
    Registerliste.clear();
    XMLObjektUmgebungSetzen({});
  }

  void Route(const std::string& name, uint32_t von, uint32_t bis, uint8_t rglGgl) {
    auto f = std::make_unique<TStwFahrstrasse>();
    f->FahrstrName = name;
    f->FahrstrTyp = 2;
    f->RglGgl = rglGgl;
    f->FahrstrStart = Ref(von);
    f->FahrstrZiel = Ref(bis);
    s.Fahrstrassen.push_back(std::move(f));
  }
  void Eintrag(const std::string& betrst, const std::string& signal) {
    auto e = std::make_unique<TStwFahrplanEintrag>();
    e->Betrst = betrst;
    if (!signal.empty()) e->Signale.push_back(signal);
    zug.Fahrplan.push_back(std::move(e));
  }
  // The rows of the booklet file as (name, saw-tooth count).
  std::vector<std::pair<std::string, int>> Zeilen(const std::string& pfad) {
    TBuchfahrplan b;
    EXPECT_EQ(b.LadenDatei("", pfad, nullptr), XMLErgebnisOK);
    std::vector<std::pair<std::string, int>> z;
    for (const auto& r : b.Zeilen) {
      int saege = 0;
      for (const auto& e : r->Eintraege)
        if (auto* linie = dynamic_cast<TFplEintrag_Saegelinie*>(e.get())) saege = linie->FplAnzahl;
      z.emplace_back(r->NameText(), saege);
    }
    return z;
  }
  std::string Temp() const { return Datenverzeichnis + "Temp/"; }

  zugtest::Datenordner daten;
  TStrecke s;
  TZug zug;
};

TEST_F(RouteBuchfahrplan, DepthZeroFindsDirectRoutesOnlyAndAFailureWritesTheLogOnly) {
  zug.Rekursionstiefe = 0;
  MeldungsMitschnitt m;
  EXPECT_EQ(zug.BuchfahrplanErstellen(), "");
  EXPECT_TRUE(m.Enthaelt("Buchfahrplan für RB 1 (Bstadt -> Cdorf ) konnte nicht erstellt werden. Fahrweg gefunden bis: "));
  EXPECT_FALSE(std::filesystem::exists(Temp() + "RB1.timetable.xml"));
  EXPECT_EQ(readFile(Temp() + "1.txt"), "RB 1\r\n");

  zug.Rekursionstiefe = 1;
  // A route a signal box holds for another train is walked but left set.
  s.Fahrstrasse("B-C")->Gestellt = true;
  const std::string pfad = zug.BuchfahrplanErstellen();
  EXPECT_EQ(pfad, Temp() + "RB1.timetable.xml");
  EXPECT_TRUE(s.Fahrstrasse("B-C")->Gestellt);
  s.Fahrstrasse("B-C")->Gestellt = false;
  EXPECT_EQ(readFile(Temp() + "1.txt"), "RB 1\r\nA-Z\r\nZ-B\r\nB-C\r\nGl. 0: A-Z\r\nGl. 0: Z-B\r\nGl. 2: B-C\r\n");
  // Every route was dissolved again.
  for (const auto& f : s.Fahrstrassen) EXPECT_FALSE(f->Gestellt) << f->FahrstrName;
}

// A booklet may be asked for while trains run: the walk follows each route
// as it leads, and leaves switches, signals and sections as they were.
TEST_F(RouteBuchfahrplan, TheWalkFollowsTheRoutesAndLeavesTheInterlockingAsItWas) {
  zug.Rekursionstiefe = 1;
  zug.BuchfahrplanEinfach = true;
  // The switch lies towards the siding, for another train.
  TStreckenelement* weiche = s.Element(6);
  ASSERT_EQ(weiche->WeicheStellen(2, 0, true, true, false), XMLErgebnisOK);
  // B shows 40 km/h, for whatever reason.
  TSignal* b = s.Element(5)->InfoRichtung(true)->Signal.get();
  b->ZeileStellen(2);
  using Z = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(Zeilen(zug.BuchfahrplanErstellen()), (Z{{"Eins", 0}, {"Vier", 2}, {"Sieben", 2}}));
  EXPECT_EQ(weiche->AktivNorm, 2);
  EXPECT_EQ(b->AktZeile, 2);
  for (const auto& f : s.Fahrstrassen) EXPECT_FALSE(f->Gestellt) << f->FahrstrName;
}

// B-C's sections are held by another train, which has the switch towards
// the siding: B-C could not be set now, yet its booklet rows are those of a
// free line, and the other train keeps its sections, switch and signal.
TEST_F(RouteBuchfahrplan, ARouteWhoseSectionsAnotherTrainHoldsGivesTheBookletOfAFreeLine) {
  zug.Rekursionstiefe = 1;
  zug.BuchfahrplanEinfach = true;
  const std::string frei = readFile(zug.BuchfahrplanErstellen());
  ASSERT_FALSE(frei.empty());

  TZug anderer;
  TStwFahrstrasse* bc = s.Fahrstrasse("B-C");
  Registerliste.resize(5);
  for (int i = 1; i <= 4; ++i) {
    auto& r = Registerliste[static_cast<size_t>(i)];
    r = std::make_unique<TRegister>();
    r->Nummer = i;
    r->Zustand = i <= 2 ? RegisterBefahren : RegisterReserviert;
    r->Zug = &anderer;
    s.Element(5 + i)->InfoRichtung(true, true)->Register = r.get();
    bc->Register.push_back(r.get());
  }
  TStreckenelement* weiche = s.Element(6);
  ASSERT_EQ(weiche->WeicheStellen(2, 0, true, true, false), XMLErgebnisOK);
  TSignal* b = s.Element(5)->InfoRichtung(true)->Signal.get();
  b->ZeileStellen(2);
  ASSERT_NE(bc->BelegtPruefen(), 0u);

  EXPECT_EQ(readFile(zug.BuchfahrplanErstellen()), frei);
  EXPECT_EQ(readFile(Temp() + "1.txt"), "RB 1\r\nA-Z\r\nZ-B\r\nB-C\r\n");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(Registerliste[static_cast<size_t>(i)]->Zustand, i <= 2 ? RegisterBefahren : RegisterReserviert);
    EXPECT_EQ(Registerliste[static_cast<size_t>(i)]->Zug, &anderer);
  }
  EXPECT_EQ(weiche->AktivNorm, 2);
  EXPECT_EQ(b->AktZeile, 2);
  for (const auto& f : s.Fahrstrassen) EXPECT_FALSE(f->Gestellt) << f->FahrstrName;
}

TEST_F(RouteBuchfahrplan, GradientClassStaysAndTheSimpleFormHasOneSection) {
  zug.Rekursionstiefe = 1;
  using Z = std::vector<std::pair<std::string, int>>;
  // A 3 % climb in Z-B marks its rows and every later one; the second
  // section repeats the regular-track route B-C without marks.
  EXPECT_EQ(Zeilen(zug.BuchfahrplanErstellen()), (Z{{"Eins", 0}, {"Vier", 2}, {"Sieben", 2}, {"Sieben", 0}}));
  zug.BuchfahrplanEinfach = true;
  EXPECT_EQ(Zeilen(zug.BuchfahrplanErstellen()), (Z{{"Eins", 0}, {"Vier", 2}, {"Sieben", 2}}));
}

TEST_F(RouteBuchfahrplan, TimetableWithoutSignalsCompletesAtOnce) {
  for (auto& e : zug.Fahrplan) e->Signale.clear();
  zug.BuchfahrplanEinfach = true;
  const std::string pfad = zug.BuchfahrplanErstellen();
  ASSERT_FALSE(pfad.empty());
  EXPECT_TRUE(Zeilen(pfad).empty());
}

TEST_F(RouteBuchfahrplan, LogNameIsACleanedTrainNumber) {
  zug.Nummer = "../../x/y";
  zug.Gattung = "..";
  zug.Rekursionstiefe = 1;
  const std::string pfad = zug.BuchfahrplanErstellen();
  EXPECT_EQ(std::filesystem::path(pfad).parent_path(), std::filesystem::path(Temp()).parent_path());
  EXPECT_TRUE(std::filesystem::exists(Temp() + "____x_y.txt"));
}

TEST_F(RouteBuchfahrplan, GeneratedBookletIsNamedAfterTheTrainFile) {
  zug.Rekursionstiefe = 1;
  zug.BuchfahrplanBMPDatei.Dateiname = "alt.bmp";
  std::filesystem::create_directories(Datenverzeichnis + "Fahrplaene");
  ASSERT_EQ(zug.SpeichernDatei(Datenverzeichnis, "Fahrplaene\\RB1.trn", nullptr), XMLErgebnisOK);
  zug.BuchfahrplanGenerieren();
  EXPECT_EQ(zug.BuchfahrplanRohDatei.Dateiname, "Fahrplaene\\RB1.timetable.xml");
  EXPECT_TRUE(zug.BuchfahrplanBMPDatei.Dateiname.empty());
  EXPECT_TRUE(std::filesystem::exists(Datenverzeichnis + "Fahrplaene/RB1.timetable.xml"));
  EXPECT_FALSE(std::filesystem::exists(Temp() + "RB1.timetable.xml"));
}

}  // namespace
