// Signal boxes: building them from a route, the route search towards a
// train's timetable signals, and train reports through their states with
// the random decisions weighted by "Chaos".
#include <gtest/gtest.h>

#include <deque>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "StreckenNetz.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuZufall.h"
#include "track/Register.h"
#include "track/StellwerkZug.h"
#include "track/StellwerksVerwaltung.h"
#include "track/StwFahrstrasse.h"

using namespace netztest;
using testsupport::MeldungsMitschnitt;

namespace {

constexpr double Sekunde = 1.0 / 86400;

class Eintrag : public TStellwerkFahrplanEintrag {
 public:
  Eintrag(const std::string& ort, std::vector<std::string> signale, double ank = 0, double abf = 0) {
    Betrst = ort;
    Signale = std::move(signale);
    Ank = ank;
    Abf = abf;
  }
  int32_t ErsatzsignalzeilePlus1() const override { return 0; }
  const TEreignisArray& Ereignisse() const override { return e_; }

 private:
  TEreignisArray e_;
};

// A train as the boxes see it: a timetable and an index into it.
class FakeZug : public TStellwerkZug {
 public:
  Eintrag* Bei(int32_t i) const {
    return i >= 0 && static_cast<size_t>(i) < Fahrplan.size() ? Fahrplan[static_cast<size_t>(i)].get() : nullptr;
  }
  TStellwerkFahrplanEintrag* AktuellerFplEintrag() const override { return Bei(Index); }
  TStellwerkFahrplanEintrag* AktuellerFplHalt() const override { return Bei(Halt); }
  TStellwerkFahrplanEintrag* VorigerFahrstrEintrag() const override { return Bei(Index - 1); }
  void FahrstrEintragWeiter() override { ++Index; }
  void AufgleisenAnfordern() override { Aufgleisen = true; }
  float AbstandNaechstesSignal() const override { return 100; }
  bool AmZiel() const override { return Ziel; }
  void FahrtBeenden() override { Beendet = true; }
  int32_t Suchtiefe() const override { return Tiefe; }
  float Fahrgeschwindigkeit() const override { return 0; }
  bool AusbilderGesteuert() const override { return false; }
  std::string Zugbezeichnung(bool mitZuglauf) const override { return mitZuglauf ? "RB 1 Ost - West" : "RB 1"; }

  std::vector<std::unique_ptr<Eintrag>> Fahrplan;
  int32_t Index = 0, Halt = 0, Tiefe = 5;
  bool Aufgleisen = false, Ziel = false, Beendet = false;
};

// Hands out the numbers it was given, then 0.5.
class Zahlen : public TZufallsquelle {
 public:
  double Gleichverteilt() override {
    if (werte.empty()) return 0.5;
    const double u = werte.front();
    werte.pop_front();
    return u;
  }
  std::deque<double> werte;
};

TVektorElementReferenzExtern Ref(uint32_t nr) {
  TVektorElementReferenzExtern r;
  r.Nr = nr;
  return r;
}

// A line of eight 100 m elements along x with main signals A (element 1, box
// "West"), B (3, box "Ost"), C (5, box "OST") and D (7, "Ost"); a register
// on each of elements 2, 4 and 6; routes A-B, B-C and C-D, each releasing
// behind the train at its register element; the clock in the central object.
class Stellwerk : public ::testing::Test {
 protected:
  Stellwerk() {
    Registerliste.clear();
    Kette(s, 8, 100);
    const char* namen[] = {"A", "B", "C", "D"};
    const char* kaesten[] = {"West", "Ost", "OST", "Ost"};
    for (int i = 0; i < 4; ++i) {
      signale[i] = Hauptsignal(s.Element(1 + 2 * i), true, namen[i]);
      signale[i]->Stellwerk = kaesten[i];
      Referenz(s, 1 + i, 1 + 2 * i, true);
    }
    for (int i = 0; i < 3; ++i) {
      s.Element(2 + 2 * i)->InfoRichtung(true, true)->Reg = 1 + i;
      Referenz(s, 10 + i, 2 + 2 * i, true);
      Strecke(std::string(namen[i]) + "-" + namen[i + 1], 1 + i, 2 + i, 10 + i);
    }
    s.NachfolgerVerknuepfen();
  }
  ~Stellwerk() override {
    v.reset();
    Registerliste.clear();
  }
  TStwFahrstrasse& Strecke(const std::string& name, uint32_t start, uint32_t ziel, uint32_t reg) {
    auto f = std::make_unique<TStwFahrstrasse>();
    f->FahrstrName = name;
    f->FahrstrTyp = 2;
    f->FahrstrStart = Ref(start);
    f->FahrstrZiel = Ref(ziel);
    f->FahrstrRegister.push_back(Ref(reg));
    TStwHsigSignalSchaltung h;
    static_cast<TVektorElementReferenzExtern&>(h) = Ref(start);
    h.FahrstrSignalZeile = 1;
    f->FahrstrSignal.push_back(h);
    f->FahrstrAufloesung.push_back(Ref(reg));
    s.Fahrstrassen.push_back(std::move(f));
    return *s.Fahrstrassen.back();
  }
  void Aufbauen() {
    s.Init();
    v = std::make_unique<TStwStellwerksVerwaltung>();
    v->ZufallSetzen(&zufall);
    v->ChaosSetzen([this] { return chaos; });
    v->Aufbauen(s);
  }
  void Uhr(double t) { zentrale.Timer->FSimzeit = t; }
  TStwStellwerk& Box(const char* name) { return *v->Stellwerk(name, false); }
  TRegister& Reg(int element) { return *s.Element(element)->InfoNorm->Register; }

  // The setting "Chaos" as the run hands it to the boxes.
  float chaos = 0.05f;
  TZentralObjekt zentrale;
  testsupport::GlobalSetzen<TZentralObjekt*> zentraleSetzen_{ZentralObjekt, &zentrale};
  TStrecke s;
  TSignal* signale[4] = {};
  std::unique_ptr<TStwStellwerksVerwaltung> v;
  Zahlen zufall;
  FakeZug zug;

 private:
};

TEST_F(Stellwerk, BoxesByNameIgnoringCaseAndRoutesToTheBoxOfTheirStartSignal) {
  // A route starting on plain track goes to the box of its target signal;
  // one that neither starts nor ends at a main signal belongs to no box.
  Referenz(s, 30, 8, true);
  Strecke("8-D", 30, 4, 12);
  Strecke("8-8", 30, 30, 12);
  // A start point the route lacks is reported and the route left out.
  Strecke("9-D", 99, 4, 12);
  signale[1]->ZeileStellen(1);
  MeldungsMitschnitt m;
  Aufbauen();
  std::vector<std::string> namen;
  v->NamenAuflisten(namen);
  EXPECT_EQ(namen, (std::vector<std::string>{"West", "Ost"}));
  EXPECT_EQ(v->Stellwerk("oSt", false), &Box("Ost"));
  EXPECT_EQ(v->Stellwerk("Nord", false), nullptr);
  EXPECT_EQ(Box("Ost").Signale.size(), 3u);
  std::vector<std::string> west, ost;
  Box("West").FahrstrassenAuflisten(west);
  Box("Ost").FahrstrassenAuflisten(ost);
  EXPECT_EQ(west, (std::vector<std::string>{"A-B"}));
  EXPECT_EQ(ost, (std::vector<std::string>{"B-C", "C-D", "8-D"}));
  EXPECT_EQ(signale[3]->Fahrstrassen.size(), 1u);
  EXPECT_EQ(signale[3]->StellwerkRef, &Box("Ost"));
  EXPECT_TRUE(m.Enthaelt("Fahrstraße \"Zugfahrt 8-8\" endet und beginnt nicht an einem Haupt- oder Rangiersignal"));
  EXPECT_TRUE(m.Enthaelt("Fahrstraße \"Zugfahrt 9-D\" enthält ungültige Startelement-Referenz-Nr. 99 (Modul )"));
  // Building puts every signal to its base aspect.
  EXPECT_EQ(signale[1]->Geschwindigkeit(), 0);
}

TEST_F(Stellwerk, BoxesTakeTheSignalsTheLinkFoundAndThoseOfElementsAddedSince) {
  TSignal* gegen = Hauptsignal(s.Element(2), false, "G");
  gegen->Stellwerk = "west";
  s.Init();
  ASSERT_NE(s.SignalElemente(), nullptr);
  EXPECT_EQ(*s.SignalElemente(), (std::vector<int32_t>{1, 2, 3, 5, 7}));
  v = std::make_unique<TStwStellwerksVerwaltung>();
  v->Aufbauen(s);
  EXPECT_EQ(Box("West").Signale, (std::vector<TSignal*>{signale[0], gegen}));
  EXPECT_EQ(Box("Ost").Signale, (std::vector<TSignal*>{signale[1], signale[2], signale[3]}));
  // An element added after linking is not in the link's list: the build
  // must still find its signal.
  Hauptsignal(Gerade(s, 9, 800, 0, 900, 0), false, "E")->Stellwerk = "Nord";
  EXPECT_EQ(s.SignalElemente(), nullptr);
  v = std::make_unique<TStwStellwerksVerwaltung>();
  v->Aufbauen(s);
  std::vector<std::string> namen;
  v->NamenAuflisten(namen);
  EXPECT_EQ(namen, (std::vector<std::string>{"West", "Ost", "Nord"}));
  EXPECT_EQ(Box("Nord").Signale.size(), 1u);
}

TEST_F(Stellwerk, RouteSearchByPreviousEntryOrDepthLimitedTowardsTheCurrentEntry) {
  Aufbauen();
  TSignal* a = signale[0];
  // The previous entry names A and its route B-C: not a route of A, so the
  // depth search runs; D is two routes beyond A-B.
  zug.Fahrplan.push_back(std::make_unique<Eintrag>("Ort", std::vector<std::string>{"A"}));
  zug.Fahrplan.back()->Fahrstrassen = {"B-C"};
  zug.Fahrplan.push_back(std::make_unique<Eintrag>("Ort", std::vector<std::string>{"D"}));
  zug.Index = 1;
  struct Fall {
    int32_t tiefe;
    size_t gefunden;
  };
  for (const Fall& f : {Fall{0, 0}, {1, 0}, {2, 1}}) {
    zug.Tiefe = f.tiefe;
    EXPECT_EQ(Box("West").FahrwegeBestimmen(a, zug).size(), f.gefunden) << f.tiefe;
  }
  EXPECT_EQ(a->FahrplanEintrag, zug.Bei(0));
  // The previous entry's route names, when they are routes of the signal.
  zug.Fahrplan[0]->Fahrstrassen = {"A-B", "A-B"};
  zug.Tiefe = 0;
  EXPECT_EQ(Box("West").FahrwegeBestimmen(a, zug).size(), 2u);
  // Shunting routes are never found by the search.
  zug.Fahrplan[0]->Signale = {"X"};
  zug.Fahrplan[1]->Signale = {"B"};
  s.Fahrstrasse("A-B")->FahrstrTyp = 1;
  EXPECT_TRUE(Box("West").FahrwegeBestimmen(a, zug).empty());
}

TEST_F(Stellwerk, RouteSearchOnALoopEnds) {
  // Routes B-C and C-B run in a circle; the timetable signal is not on it.
  Strecke("C-B", 3, 2, 11);
  Aufbauen();
  zug.Fahrplan.push_back(std::make_unique<Eintrag>("Ort", std::vector<std::string>{"Z"}));
  zug.Tiefe = 1000000;
  EXPECT_TRUE(Box("Ost").FahrwegeBestimmen(signale[1], zug).empty());
  zug.Fahrplan[0]->Signale = {"D"};
  EXPECT_EQ(Box("Ost").FahrwegeBestimmen(signale[1], zug).size(), 1u);
}

TEST_F(Stellwerk, ChaosWeighsPostponementsAndRefusals) {
  struct Fall {
    float chaos;
    bool ersatz;
    double u;
    bool geboten;
  };
  Aufbauen();
  TStwFahrstrasse* ab = s.Fahrstrasse("A-B");
  zug.Fahrplan.push_back(std::make_unique<Eintrag>("Ort", std::vector<std::string>{"B"}));
  for (const Fall& f : {Fall{0, false, 0.0, true}, {0, false, 0.99, true}, {0, true, 0.0, true}, {0, true, 0.01, false},
                        {1, false, 0.99, false}, {1, true, 0.99, true}}) {
    SCOPED_TRACE(std::to_string(f.chaos) + " " + std::to_string(f.ersatz) + " " + std::to_string(f.u));
    chaos = f.chaos;
    ab->FahrstrSignal[0].FahrstrSignalErsatzsignal = f.ersatz;
    Box("West").MeldungenLoeschen();
    Uhr(0);
    TZugMeldung* m = Box("West").ZugMeldungAnlegen(&zug, signale[0], nullptr, ab);
    m->Zustand = MeldungFahrwegeBestimmt;
    Uhr(1);
    zufall.werte = {f.u};
    Box("West").MeldungenBearbeiten();
    EXPECT_EQ(m->Zustand, f.geboten ? MeldungGeboten : MeldungFahrwegeBestimmt);
    EXPECT_EQ(m->Aktuell, 0);
    EXPECT_NEAR(m->Zeit, f.geboten ? 0 : (20 + 15) * Sekunde, 1e-9);  // 0.5 draws r = 15
    if (!f.geboten) continue;
    // The receiving box refuses only when the number is at most Chaos / 2.
    zufall.werte = {f.chaos * 0.5};
    Box("Ost").MeldungenBearbeiten();
    EXPECT_EQ(m->Zustand, MeldungFahrwegeBestimmt);
    EXPECT_TRUE(Box("Ost").Angeboten.empty());
  }
}

TEST_F(Stellwerk, ReportRunsThroughItsStatesUntilFreed) {
  Aufbauen();
  chaos = 0.05f;
  zug.Fahrplan.push_back(std::make_unique<Eintrag>("Ort", std::vector<std::string>{"B"}));
  zug.Fahrplan.push_back(std::make_unique<Eintrag>("Ort", std::vector<std::string>{"C"}));
  // A new train without entry route heads for A; its start time has passed.
  TZugMeldung* m = Box("West").ZugMeldungAnlegen(&zug, nullptr, signale[0], nullptr);
  Uhr(1);
  std::vector<uint8_t> zustaende;
  const auto schritt = [&] {
    v->Berechnen();
    zustaende.push_back(Box("West").Meldungen.empty() ? 255 : m->Zustand);
  };
  schritt();  // 0 -> 1: candidates A-B, the train is asked onto the track
  EXPECT_TRUE(zug.Aufgleisen);
  Uhr(2);
  schritt();  // 1 -> 2 offered to Ost, accepted there: 3
  schritt();  // 3 -> 4: A-B set
  EXPECT_EQ(signale[0]->Geschwindigkeit(), -1);
  schritt();  // B not yet requested: the train is not handed on
  signale[1]->Anfordern();
  schritt();  // Ost files the next report at B: 5
  ASSERT_EQ(Box("Ost").Meldungen.size(), 1u);
  EXPECT_EQ(Box("Ost").Meldungen[0]->VonSignal, signale[1]);
  EXPECT_EQ(Box("Ost").Meldungen[0]->Fahrstrassen, TFahrstrArray{s.Fahrstrasse("B-C")});
  EXPECT_EQ(zug.Index, 1);
  Reg(2).Zustand = RegisterVerlassen;  // the tail left the route's register
  Reg(2).Zug = &zug;
  schritt();  // released behind the train: 6, acknowledged: 7
  schritt();  // freed
  EXPECT_EQ(zustaende, (std::vector<uint8_t>{1, 3, 4, 4, 5, 7, 255}));
  EXPECT_EQ(Reg(2).Zustand, RegisterFrei);
  EXPECT_EQ(signale[0]->Geschwindigkeit(), 0);
  EXPECT_TRUE(Box("Ost").Angeboten.empty() || Box("Ost").Angeboten[0] != m);
}

TEST_F(Stellwerk, TrainAtItsStopIsRoutedOnOnlyFromOneMinuteBeforeDeparture) {
  Aufbauen();
  const double abf = 0.5;
  struct Fall {
    double ank;
    double jetzt;
    bool geboten;
  };
  for (const Fall& f : {Fall{0.49, abf - 61 * Sekunde, false}, {0.49, abf - 59 * Sekunde, true},
                        {0, abf - 600 * Sekunde, true}}) {
    SCOPED_TRACE(f.jetzt);
    zug.Fahrplan.clear();
    zug.Fahrplan.push_back(std::make_unique<Eintrag>("Ort", std::vector<std::string>{"A"}, f.ank, abf));
    Box("West").MeldungenLoeschen();
    TZugMeldung* m = Box("West").ZugMeldungAnlegen(&zug, signale[0], nullptr, s.Fahrstrasse("A-B"));
    m->Zustand = MeldungFahrwegeBestimmt;
    m->Zeit = 0;
    Uhr(f.jetzt);
    Box("West").MeldungenBearbeiten();
    EXPECT_EQ(m->Zustand, f.geboten ? MeldungGeboten : MeldungFahrwegeBestimmt);
  }
}

TEST_F(Stellwerk, NoRouteLeavesTheReportResting) {
  Aufbauen();
  zug.Fahrplan.push_back(std::make_unique<Eintrag>("Fern", std::vector<std::string>{"Z"}));
  TZugMeldung* m = Box("West").ZugMeldungAnlegen(&zug, nullptr, signale[0], nullptr);
  Uhr(1);
  MeldungsMitschnitt mm;
  v->Berechnen();
  EXPECT_EQ(m->Zustand, MeldungOhneFahrstrasse);
  EXPECT_TRUE(mm.Enthaelt("Für Zug RB 1 Ost - West wurde keine Fahrstraße von \"Ort A\" nach \"Fern\" gefunden"));
  v->Berechnen();
  EXPECT_EQ(m->Zustand, MeldungOhneFahrstrasse);
}

TEST_F(Stellwerk, EntryRouteIsSetOnlyWhenItsRegistersAreFree) {
  Aufbauen();
  zug.Fahrplan.push_back(std::make_unique<Eintrag>("Ort", std::vector<std::string>{"B"}));
  TZugMeldung* m = Box("West").ZugMeldungAnlegen(&zug, signale[0], signale[1], s.Fahrstrasse("A-B"));
  Reg(2).Zustand = RegisterBefahren;
  Uhr(1);
  v->Berechnen();
  EXPECT_EQ(m->Zustand, MeldungNeu);
  EXPECT_FALSE(zug.Aufgleisen);
  Reg(2).Zustand = RegisterFrei;
  v->Berechnen();
  EXPECT_EQ(m->Zustand, MeldungGestellt);
  EXPECT_TRUE(zug.Aufgleisen);
  EXPECT_EQ(Box("Ost").Angeboten, std::vector<TZugMeldung*>{m});
  EXPECT_EQ(signale[0]->Geschwindigkeit(), -1);
  // At its destination the train is taken off and the route released.
  zug.Ziel = true;
  v->Berechnen();
  EXPECT_EQ(m->Zustand, MeldungAbgleisen);
  v->Berechnen();
  EXPECT_TRUE(zug.Beendet);
  EXPECT_TRUE(Box("West").Meldungen.empty());
}

TEST_F(Stellwerk, OperatingARouteByHandAndListing) {
  Aufbauen();
  MeldungsMitschnitt m;
  EXPECT_NE(Box("West").FahrstrasseBedienen(3, 1), 0u);
  EXPECT_TRUE(m.Enthaelt("Im Stellwerk \"West\" wurde Fahrstraße Nr. 3 nicht gefunden"));
  EXPECT_EQ(Box("West").FahrstrasseBedienen(0, 1), 0u);
  Reg(2).Zug = &zug;
  std::vector<std::string> zeilen;
  Box("West").RegisterAuflisten(0, zeilen);
  EXPECT_EQ(zeilen, (std::vector<std::string>{"Reg-Nr: : 1: 1 (RB 1)"}));
  Box("West").ZugMeldungAnlegen(&zug, signale[0], nullptr, nullptr);
  zeilen.clear();
  Box("West").MeldungenAuflisten(zeilen);
  EXPECT_EQ(zeilen, (std::vector<std::string>{"Ausgang 0:  RB 1; Ort A -> [nil]"}));
  EXPECT_EQ(Box("West").FahrstrasseBedienen(0, 0), 0u);
  EXPECT_EQ(Reg(2).Zustand, RegisterFrei);
}

}  // namespace

namespace {

TEST_F(Stellwerk, AFreedReportLeavesTheBoxItWasOfferedTo) {
  Aufbauen();
  zug.Fahrplan.push_back(std::make_unique<Eintrag>("Ort", std::vector<std::string>{"B"}));
  TZugMeldung* m = Box("West").ZugMeldungAnlegen(&zug, signale[0], signale[1], nullptr);
  m->Zustand = MeldungGestellt;
  Box("Ost").MeldungAnbieten(m);
  // Offered again elsewhere, it leaves the first box.
  Box("West").MeldungAnbieten(m);
  EXPECT_TRUE(Box("Ost").Angeboten.empty());
  Box("Ost").MeldungAnbieten(m);
  // Emptying the issuing box (a restart) leaves no report behind in another.
  Box("West").MeldungenLoeschen();
  EXPECT_TRUE(Box("Ost").Angeboten.empty());
  signale[1]->Anfordern();
  v->Berechnen();
  EXPECT_TRUE(Box("Ost").Meldungen.empty());
}

}  // namespace
