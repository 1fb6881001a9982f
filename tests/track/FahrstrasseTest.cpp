// Interlocking routes: reading and writing, linking their references,
// setting (registers, switches, main and distant signals), releasing and
// dissolving.
#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "StreckenNetz.h"
#include "StreckenTestDatei.h"
#include "track/Register.h"
#include "platform/Result.h"
#include "track/Rovu3GleisPosition.h"
#include "track/StwFahrstrasse.h"

using namespace netztest;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

// Timetable entry that asks for a substitute signal. The 1 goes with the single row that the
// fixture puts into s1->Ersatzsignale, and Ereignisse hands out a list that stays empty.
class Ersatzwunsch : public TSignalFahrplanEintrag {
 public:
  int32_t ErsatzsignalzeilePlus1() const override { return 1; }
  const TEreignisArray& Ereignisse() const override { return e_; }

 private:
  TEreignisArray e_;
};

// Only the number is set. The Element behind a reference is filled in later by s.Init(), so a
// route built from these cannot be used before linking.
TVektorElementReferenzExtern Ref(uint32_t nr) {
  TVektorElementReferenzExtern r;
  r.Nr = nr;
  return r;
}

// Elements 1..6 of 100 m along x; element 7 branches off the end of 3, so
// element 3 is a switch (slot 1 on to 4, slot 2 into 7). Main signals S2 on
// 2 and S6 on 6, the distant signal s2 of S2 on 1, registers 1..4 on 3..6.
// The route "S2-S6" from 2 to 6 sets the switch straight, S2 to proceed and
// s2 to expect proceed.
class Fahrstrasse : public ::testing::Test {
 protected:
  Fahrstrasse() {
    // Registerliste is global and outlives each TStrecke. It is emptied here and again in the
    // destructor, so that the register numbers of one test cannot meet those of another.
    Registerliste.clear();
    Kette(s, 6, 100);
    TStreckenelement* abzweig = Gerade(s, 7, 300, 0, 400, -20);
    // Has to come after Kette, which already linked 3 to 4. That way the branch lands in slot 2,
    // the position the tests use as the wrong one for this route.
    Folgt(s.Element(3), abzweig);
    s1 = Hauptsignal(s.Element(2), true, "S2");
    s1->Ersatzsignale = {{"Zs1", 1, false, {8, 40 * kmh, 0, {}}}};
    Hauptsignal(s.Element(6), true, "S6");
    v5 = Vorsignal(s.Element(1), true, "s2");
    for (int i = 3; i <= 6; ++i) s.Element(i)->InfoRichtung(true, true)->Reg = i - 2;
    Referenz(s, 1, 2, true);
    Referenz(s, 2, 6, true);
    // References 10..13 name elements 3..6, for example 7 + 3 = 10 for element 3. The loop over
    // 10..13 below therefore gives the route registers 1..4 in the order of travel.
    for (int i = 3; i <= 6; ++i) Referenz(s, 7 + i, i, true);
    Referenz(s, 20, 3, true);
    Referenz(s, 31, 1, true);
    auto f = std::make_unique<TStwFahrstrasse>();
    f->FahrstrName = "S2-S6";
    f->FahrstrTyp = 2;
    f->FahrstrStart = Ref(1);
    f->FahrstrZiel = Ref(2);
    for (uint32_t i = 10; i <= 13; ++i) f->FahrstrRegister.push_back(Ref(i));
    TStwWeichenAbzweig w;
    w.Nr = 20;
    w.FahrstrWeichenlage = 1;
    f->FahrstrWeiche.push_back(w);
    TStwHsigSignalSchaltung h;
    h.Nr = 1;
    h.FahrstrSignalZeile = 1;
    f->FahrstrSignal.push_back(h);
    TStwVsigSignalSchaltung v;
    v.Nr = 31;
    v.FahrstrSignalSpalte = 1;
    f->FahrstrVSignal.push_back(v);
    // The raw pointer is taken before the move. The route object itself stays where it is on the
    // heap, so the pointer holds as long as s owns the route.
    route = f.get();
    s.Fahrstrassen.push_back(std::move(f));
    s.Init();
    // Puts the switch against the route, which wants position 1. A test that reads 1 later knows
    // that the route moved it.
    s.Element(3)->WeicheStellen(2, 0, true, true, true);
    // Gives the signals a common starting aspect. SignalVon needs the element behind the
    // reference, so this has to follow Init. Tests in which the route leaves a signal alone expect
    // row or column 0.
    for (TSignal* sig : {s1, v5, TStwFahrstrasse::SignalVon(route->FahrstrZiel)}) {
      sig->ZeileStellen(-1);
      sig->SpalteStellen(-1);
    }
  }
  ~Fahrstrasse() override { Registerliste.clear(); }

  // Writes the states in route order. The list must not be longer than route->Register and must
  // not meet a null entry; a shorter list leaves the remaining registers as they are.
  void Zustaende(std::initializer_list<uint8_t> z) {
    size_t i = 0;
    for (uint8_t v : z) route->Register[i++]->Zustand = v;
  }
  // A null entry reads as -1, so a missing register shows up at its place in the compared list
  // instead of shifting the others.
  std::vector<int> Zustaende() const {
    std::vector<int> z;
    for (const TRegister* r : route->Register) z.push_back(r ? r->Zustand : -1);
    return z;
  }

  TStrecke s;
  // These three point into s and own nothing.
  TSignal* s1 = nullptr;
  TSignal* v5 = nullptr;
  TStwFahrstrasse* route = nullptr;
};

TEST_F(Fahrstrasse, LinkingResolvesEveryReference) {
  ASSERT_EQ(route->Register.size(), 4u);
  // The index in Registerliste is the register number itself, so entry 0 of the route is
  // Registerliste[1].
  for (int i = 0; i < 4; ++i) EXPECT_EQ(route->Register[static_cast<size_t>(i)], Registerliste[static_cast<size_t>(i + 1)].get());
  EXPECT_EQ(route->FahrstrStart.Element, s.Element(2));
  EXPECT_EQ(route->FahrstrZiel.Element, s.Element(6));
  EXPECT_EQ(route->FahrstrWeiche[0].Element, s.Element(3));
  EXPECT_EQ(TStwFahrstrasse::SignalVon(route->FahrstrVSignal[0]), v5);
  EXPECT_EQ(s.Fahrstrasse("S2-S6"), route);
  // Names are compared with regard to case.
  EXPECT_EQ(s.Fahrstrasse("s2-s6"), nullptr);
  // The type has to fit as well: the fixture set FahrstrTyp to 2, so the same search with 1 finds
  // nothing.
  EXPECT_EQ(s.FahrstrasseSuchen("S2", "Ort", 2, 0, ""), route);
  EXPECT_EQ(s.FahrstrasseSuchen("S2", "Ort", 1, 0, ""), nullptr);
}

TEST_F(Fahrstrasse, SetsWhenEveryRegisterIsFreeOrReleased) {
  // Both 0 and 5 count as available, and setting turns either into 1.
  Zustaende({5, 5, 0, 5});
  EXPECT_EQ(route->FahrstrasseStellen(false, 0, 0), 0u);
  EXPECT_EQ(Zustaende(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(s.Element(3)->Weichenlage(true), 1);
  EXPECT_EQ(s1->AktZeile, 1);
  EXPECT_EQ(v5->AktSpalte, 1);
  EXPECT_TRUE(route->Gestellt);
  EXPECT_EQ(route->ZeigerA, s.Element(2));

  MeldungsMitschnitt m;
  // A single 4 is enough to refuse the route. The message names the register by its number, here
  // 3, which sits on element 5.
  Zustaende({5, 5, 4, 5});
  // Moved off the route again to show that the refusal comes before any switch is touched: it
  // still lies at 2 afterwards.
  s.Element(3)->WeicheStellen(2, 0, true, true, true);
  EXPECT_EQ(route->FahrstrasseStellen(false, 0, 0), platform::kFail);
  EXPECT_TRUE(m.Enthaelt("Fahrstrasse \"S2-S6\" wird nicht gestellt, da Register 3 belegt ist"));
  EXPECT_EQ(s.Element(3)->Weichenlage(true), 2);
}

TEST_F(Fahrstrasse, MissingRegisterIsSkipped) {
  // The null entry goes to index 1, so the route now has five entries and the expected lists carry
  // -1 in second place.
  route->Register.insert(route->Register.begin() + 1, nullptr);
  EXPECT_EQ(route->BelegtPruefen(), 0u);
  EXPECT_EQ(route->FahrstrasseStellen(false, 0, 0), 0u);
  EXPECT_EQ(Zustaende(), (std::vector<int>{1, -1, 1, 1, 1}));
  route->FreigebenBis(nullptr, true, 0);
  EXPECT_EQ(route->Aufloesen(), 0u);
  EXPECT_EQ(Zustaende(), (std::vector<int>{0, -1, 0, 0, 0}));
}

TEST_F(Fahrstrasse, KeepLastLeavesLastMainSignalAndDistantSignals) {
  // Set by hand to show that a call with true as first argument does not reset it.
  route->AufloesungBegonnen = true;
  EXPECT_EQ(route->FahrstrasseStellen(true, 0, 0), 0u);
  // The route lists one main signal, so S2 is also the last one and stays at row 0 although row 1
  // is asked for. The registers are taken all the same.
  EXPECT_EQ(s1->AktZeile, 0);
  EXPECT_EQ(v5->AktSpalte, 0);
  EXPECT_TRUE(route->AufloesungBegonnen);
  EXPECT_EQ(Zustaende(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(Fahrstrasse, SubstituteForLastSignalLeavesDistantSignal) {
  Ersatzwunsch fpl;
  s1->FahrplanEintrag = &fpl;
  // The route still counts as set and returns 0, but s2 stays at column 0 although the route asks
  // for column 1.
  EXPECT_EQ(route->FahrstrasseStellen(false, 0, 0), 0u);
  EXPECT_TRUE(s1->ErsatzsignalAktiv);
  EXPECT_EQ(v5->AktSpalte, 0);
}

TEST_F(Fahrstrasse, WrittenOrderAspectNeedsAStandingTrainWithinItsDistance) {
  // With a value of 150, a train standing at 120 gets the route and one at 160 does not. Any
  // movement refuses it: a speed of 0.1 fails at 120 and even at 10 with the value 0.
  struct Fall {
    float wert, abstand, geschw;
    bool gestellt;
  };
  // A value of 0 stands for any distance.
  for (const Fall f : {Fall{150, 120, 0, true}, Fall{150, 160, 0, false}, Fall{150, 120, 0.1f, false},
                       Fall{0, 5000, 0, true}, Fall{0, 10, 0.1f, false}}) {
    s1->Matrix[0][1].Ereignisse = {{32, f.wert, "befehl.htm"}};
    // A case that succeeded leaves the registers at 1. Dissolving first lets each case start with
    // free registers, which the check for zeros below relies on.
    route->Aufloesen();
    EXPECT_EQ(route->FahrstrasseStellen(false, f.abstand, f.geschw) == 0, f.gestellt)
        << f.wert << " " << f.abstand << " " << f.geschw;
    if (!f.gestellt) {
      EXPECT_EQ(Zustaende(), (std::vector<int>{0, 0, 0, 0}));
    }
  }
}

TEST_F(Fahrstrasse, ReleaseWalksAndDissolving) {
  ASSERT_EQ(route->FahrstrasseStellen(false, 0, 0), 0u);
  // A walk that starts at its end changes nothing.
  route->FreigebenBis(s.Element(2), false, 4);
  EXPECT_FALSE(route->AufloesungBegonnen);
  EXPECT_EQ(v5->AktSpalte, 1);

  // Registers 1 and 2 sit on elements 3 and 4, within the walk. Their states 3 and 2 become 4, the
  // last argument of FreigebenBis, while the two 1s on elements 5 and 6 stay.
  Zustaende({3, 2, 1, 1});
  route->FreigebenBis(s.Element(4), false, 4);
  EXPECT_TRUE(route->AufloesungBegonnen);
  EXPECT_FALSE(route->Gestellt);
  EXPECT_EQ(s1->AktZeile, 0);                        // the start signal drops
  EXPECT_EQ(Zustaende(), (std::vector<int>{4, 4, 1, 1}));  // partial: only entered ones
  EXPECT_EQ(route->ZeigerB, s.Element(4));
  EXPECT_EQ(route->ZeigerA, s.Element(2));
  EXPECT_EQ(s.Element(3)->Weichenlage(true), 1);     // a partial walk moves no switch

  s.Element(3)->WeicheStellen(1, 0, true, true, true);
  route->FreigebenBis(nullptr, true, 0);  // runs to the target
  EXPECT_EQ(Zustaende(), (std::vector<int>{0, 0, 0, 0}));
  // The partial walk left ZeigerA at the start and moved only ZeigerB. The full walk brings
  // ZeigerA to the target.
  EXPECT_EQ(route->ZeigerA, s.Element(6));

  ASSERT_EQ(route->FahrstrasseStellen(false, 0, 0), 0u);
  // Thrown to the branch while the route is set, to show that Aufloesen moves the switch to 1
  // again, unlike the partial walk above.
  s.Element(3)->WeicheStellen(2, 0, true, true, true);
  EXPECT_EQ(route->Aufloesen(), 0u);
  EXPECT_EQ(Zustaende(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(s.Element(3)->Weichenlage(true), 1);
  EXPECT_EQ(s1->AktZeile, 0);
  EXPECT_EQ(v5->AktSpalte, 0);
}

TEST(FahrstrasseRing, ReleaseWalkOnALoopEnds) {
  Registerliste.clear();
  TStrecke s;
  Gerade(s, 1, 0, 0, 100, 0);
  Gerade(s, 2, 100, 0, 0, 0);
  Folgt(s.Element(1), s.Element(2));
  Folgt(s.Element(2), s.Element(1));
  // Stands apart from the loop of 1 and 2. As the target and end of the walk it can never be
  // reached, so the walk has to notice the loop by itself.
  Gerade(s, 3, 500, 0, 600, 0);
  Referenz(s, 1, 1, true);
  Referenz(s, 2, 3, true);
  auto f = std::make_unique<TStwFahrstrasse>();
  f->FahrstrName = "Ring";
  f->FahrstrStart = Ref(1);
  f->FahrstrZiel = Ref(2);
  TStwFahrstrasse& route = *f;
  s.Fahrstrassen.push_back(std::move(f));
  s.Init();
  ASSERT_EQ(route.FahrstrasseStellen(false, 0, 0), 0u);
  MeldungsMitschnitt m;
  route.FreigebenBis(s.Element(3), true, 0);
  EXPECT_TRUE(m.Enthaelt("Zirkelbezug"));
}

TEST(FahrstrasseDatei, ReadsBothFormsAndWritesTheCurrentOne) {
  TempDir dir;
  const std::string a0 =
      "<Fahrstrasse FahrstrName=\"A-B\" Typ=\"TypRangier\" RglGgl=\"2\">"
      "<Start Ref=\"1\" ModulDatei=\"m.st3\"/><Ziel Ref=\"2\"/>"
      "<Register Ref=\"3\"/><Register Ref=\"-4\"/><Weiche Ref=\"5\" Pos=\"2\"/>"
      "<Signal Ref=\"6\" Zeile=\"1\"/><VSignal Ref=\"7\" Spalte=\"2\"/>"
      "<Aufloesung Ref=\"8\"/><Signalhaltfall Ref=\"9\"/></Fahrstrasse>";
  TStrecke s;
  MeldungsMitschnitt m;
  // The short tag and attribute names are read into the same fields as the long ones. Reference -4
  // is reported and dropped, which leaves one register out of two.
  ASSERT_EQ(streckentest::Laden(dir, s, a0, "A.0"), 0u);
  EXPECT_TRUE(m.Enthaelt("Referenz-Nr. außerhalb des Wertebereichs"));
  ASSERT_EQ(s.Fahrstrassen.size(), 1u);
  const TStwFahrstrasse& f = *s.Fahrstrassen[0];
  EXPECT_EQ(f.FahrstrTyp, 1);
  EXPECT_EQ(f.RglGgl, 2);
  EXPECT_EQ(f.FahrstrStart.Modul, "m.st3");
  ASSERT_EQ(f.FahrstrRegister.size(), 1u);
  EXPECT_EQ(f.FahrstrWeiche.at(0).FahrstrWeichenlage, 2);
  EXPECT_EQ(f.FahrstrSignal.at(0).FahrstrSignalZeile, 1);
  EXPECT_EQ(f.FahrstrVSignal.at(0).FahrstrSignalSpalte, 2);
  EXPECT_EQ(f.FahrstrAufloesung.at(0).Nr, 8u);
  EXPECT_EQ(f.FahrstrSigHaltfall.at(0).Nr, 9u);
  // The name comes last: " A-B" has four characters, so it must be found at size minus 4.
  EXPECT_EQ(f.Bezeichnung().find(" A-B"), f.Bezeichnung().size() - 4);

  ASSERT_EQ(s.SpeichernDatei(dir.path().string() + "/", "neu.st3", nullptr), 0u);
  const std::string neu = testsupport::readFile(dir.path() / "neu.st3");
  for (const char* teil : {"FahrstrTyp=\"TypRangier\"", "<FahrstrStart Ref=\"1\">", "Dateiname=\"m.st3\"",
                           "<FahrstrWeiche Ref=\"5\" FahrstrWeichenlage=\"2\">", "<FahrstrVSignal Ref=\"7\" FahrstrSignalSpalte=\"2\">"}) {
    EXPECT_NE(neu.find(teil), std::string::npos) << teil;
  }
  // Reading the written file into a second TStrecke shows that the long form carries the same
  // content, including the module name of the start.
  TStrecke t;
  ASSERT_EQ(t.LadenDatei(dir.path().string() + "/", "neu.st3", nullptr), 0u);
  ASSERT_EQ(t.Fahrstrassen.size(), 1u);
  EXPECT_EQ(t.Fahrstrassen[0]->FahrstrSignal.at(0).Nr, 6u);
  EXPECT_EQ(t.Fahrstrassen[0]->FahrstrStart.Modul, "m.st3");
  // Routes belong to the whole module only.
  uint8_t auswahl = 2;
  ASSERT_EQ(s.SpeichernDatei(dir.path().string() + "/", "teil.st3", &auswahl), 0u);
  EXPECT_EQ(testsupport::readFile(dir.path() / "teil.st3").find("Fahrstrasse"), std::string::npos);
}

}  // namespace
