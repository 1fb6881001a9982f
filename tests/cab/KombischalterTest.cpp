// The combined controller: armed moves, time locks, zero commands, axes,
// spring-back, couplings, the notches' writes and the notch proposal.
#include <gtest/gtest.h>

#include "FstTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuMelderBasis.h"

namespace {

using fsttest::TFstTestLauf;

constexpr uint8_t kGruppe = 1;
// Kinds of input event as the controller sees them: press and release of the up key, then press
// and release of the down key. Up means towards the higher notch index.
constexpr uint8_t kAuf = 3, kAufLos = 4, kAb = 5, kAbLos = 6;

// A controller of `anzahl` notches; notch i writes "Fahrstufe" i.
std::unique_ptr<TFstFunktionKombischalter> Schalter(int32_t anzahl, int32_t mitte = 0) {
  auto k = std::make_unique<TFstFunktionKombischalter>();
  k->Tastaturzuordnung = kGruppe;
  // The middle defaults to notch 0, which suits the tests that never use a zero command or an
  // axis.
  k->Mittelposition = mitte;
  for (int32_t i = 0; i < anzahl; ++i) {
    auto r = std::make_unique<TKombiSchalterRaste>();
    // The parameter equals the notch index, so the value found in the record tells which notch
    // wrote it.
    r->BelegungHinzufuegen(1, static_cast<float>(i));
    k->RasteHinzufuegen(std::move(r));
  }
  return k;
}

// An armed move is carried out while the record is being written, so one call stands for one step.
// The returned record already shows the notch reached by that move.
TBediendaten Schritt(TFstFunktionKombischalter& k) {
  TBediendaten bd;
  k.BediendatenSchreiben(bd);
  return bd;
}

TEST(Kombischalter, AMoveOutOfATimeLockedNotchMustBeHeld) {
  TFstTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  auto k = Schalter(6);
  k->Position = 3;
  // The lock belongs to the notch being left, not to the one being entered. Here it holds back
  // moves upwards out of notch 3 for two seconds.
  k->Rasten[3]->SperreRauf = true;
  k->Rasten[3]->SperrZeit = 2;
  k->Eingabe(kGruppe, kAuf, 0, 1);
  lauf.Warten(1);
  Schritt(*k);
  // Letting go after one second, before the lock has run out, drops the move and tells the driver
  // why.
  k->Eingabe(kGruppe, kAufLos, 0, 2);
  EXPECT_TRUE(meldungen.Enthaelt("Diese Raste ist mit einer Zeitsperre versehen"));
  lauf.Warten(5);
  EXPECT_EQ(Schritt(*k).Fahrschalter.Wert, 3.0f);  // the release cancelled the move

  k->Eingabe(kGruppe, kAuf, 0, 1);
  // The press is timed afresh, so the second spent earlier does not count. At 1.9 seconds the
  // lever still holds; at 2.1 the two seconds are over and it moves.
  lauf.Warten(1.9);
  Schritt(*k);
  EXPECT_EQ(k->Position, 3);
  lauf.Warten(0.2);
  const TBediendaten bd = Schritt(*k);
  EXPECT_EQ(k->Position, 4);
  EXPECT_EQ(bd.Fahrschalter, (TBedienPaar{1, 4.0f}));  // the new notch's codes in the same step
  const size_t vorher = meldungen.Anzahl();
  k->Eingabe(kGruppe, kAufLos, 0, 2);  // a release after the move reports nothing
  EXPECT_EQ(meldungen.Anzahl(), vorher);
}

TEST(Kombischalter, APressArmsOneMoveAndDownWinsWhenBothAreDue) {
  TFstTestLauf lauf;
  auto k = Schalter(5);
  k->Position = 2;
  k->Eingabe(kGruppe, kAuf, 0, 1);
  // The second press finds a move already armed and adds none. Two steps then take the lever from
  // 2 to 3, not to 4.
  k->Eingabe(kGruppe, kAuf, 0, 1);
  Schritt(*k);
  Schritt(*k);
  EXPECT_EQ(k->Position, 3);
  k->Eingabe(kGruppe, kAuf, 0, 1);
  k->Eingabe(kGruppe, kAb, 0, 3);
  // Each step carries out at most one move. With both directions due, the first step goes down
  // from 3 to 2 and the next one goes back up.
  Schritt(*k);
  EXPECT_EQ(k->Position, 2);
  Schritt(*k);  // the up move stayed armed
  EXPECT_EQ(k->Position, 3);
  k->Eingabe(kGruppe, kAb, 0, 3);
  k->Eingabe(kGruppe, kAbLos, 0, 4);  // released before the step: cancelled, no message (due already)
  Schritt(*k);
  EXPECT_EQ(k->Position, 3);
}

TEST(Kombischalter, AZeroCommandGoesNextToTheMiddleAtOnceAndIntoItInTheStep) {
  TFstTestLauf lauf;
  // These four command codes are all treated as a zero command, with either kind of event, 1 or 2.
  for (uint8_t kommando : {uint8_t{5}, uint8_t{10}, uint8_t{15}, uint8_t{22}}) {
    auto k = Schalter(10, 4);
    k->Position = 9;
    k->Eingabe(kGruppe, 1, 0, kommando);
    // The lever jumps to the neighbour on the side it comes from: with the middle at 4, it lands
    // on 5 from notch 9 and on 3 from notch 0. The next step makes the last move, so the middle is
    // entered by a normal move.
    EXPECT_EQ(k->Position, 5);
    Schritt(*k);
    EXPECT_EQ(k->Position, 4);
    k->Position = 0;
    k->Eingabe(kGruppe, 2, 0, kommando);
    EXPECT_EQ(k->Position, 3);
    Schritt(*k);
    EXPECT_EQ(k->Position, 4);
    // When the lever already stands in the middle, the command must not push it out to a
    // neighbour.
    k->Eingabe(kGruppe, 1, 0, kommando);
    Schritt(*k);
    EXPECT_EQ(k->Position, 4);
  }
}

TEST(Kombischalter, AxisAndAbsoluteSettingsAreLimitedToTheNotches) {
  TFstTestLauf lauf;
  auto k = Schalter(10, 4);
  struct Fall {
    uint8_t art;
    int32_t wert;
    int32_t position;
  };
  // Kind 8 is an axis from -1000 to 1000 with 0 at the middle notch, and each side is scaled by
  // its own number of notches. 500 gives 4 + 2.5 = 6.5 and lands on 6; -125 gives 3.5 and lands on
  // 4, so halves go to the even notch. Kind 7 names the notch directly. Both are limited to 0..9.
  for (const Fall& f : {Fall{8, -1000, 0}, Fall{8, 0, 4}, Fall{8, 1000, 9}, Fall{8, 500, 6}, Fall{8, -125, 4},
                        Fall{8, -375, 2}, Fall{8, 3000, 9}, Fall{7, 7, 7}, Fall{7, -3, 0}, Fall{7, 42, 9}}) {
    k->Eingabe(kGruppe, f.art, f.wert, 0);
    EXPECT_EQ(k->Position, f.position) << int(f.art) << " " << f.wert;
  }
  // The speed-control switch's buttons on the same group are not the lever's.
  k->Eingabe(kGruppe, 7, 1, 16);
  // Without the exception for command 16, the value 1 would have moved the lever to notch 1.
  EXPECT_EQ(k->Position, 9);
  // A controller without notches stays where it is and writes nothing.
  auto leer = Schalter(0);
  for (uint8_t art : {uint8_t{7}, uint8_t{8}}) leer->Eingabe(kGruppe, art, 500, 0);
  leer->Eingabe(kGruppe, 1, 0, 5);
  EXPECT_EQ(leer->Position, 0);
  leer->Eingabe(kGruppe, kAuf, 0, 1);
  // An arming time of 0 means that no move is pending. Arming one here would leave a move with no
  // notch to go to.
  EXPECT_EQ(leer->AufZeit, 0);
  TBediendaten bd = Schritt(*leer);
  EXPECT_EQ(bd.Fahrschalter, TBedienPaar{});
}

TEST(Kombischalter, SpringBackFromTheEndNotches) {
  TFstTestLauf lauf;
  auto k = Schalter(3);
  // This spring acts at the end with index 0 and pushes the lever to notch 1; FedertUnten does the
  // same at the last notch.
  k->FedertOben = true;
  k->Rasten[0]->SperreRauf = true;
  k->Rasten[0]->SperrZeit = 1;
  // Releasing the down key sets off the spring, even though no press came before it.
  k->Eingabe(kGruppe, kAbLos, 0, 4);
  Schritt(*k);
  // The spring obeys the same time lock as a move by hand. It stays pending and takes effect once
  // the one second of notch 0 has passed.
  EXPECT_EQ(k->Position, 0);  // held by notch 0's time lock
  lauf.Warten(1.5);
  Schritt(*k);
  EXPECT_EQ(k->Position, 1);
  k->FedertUnten = true;
  k->Position = 2;
  // No indicator is passed with this release. The button may be let go away from the lever, and
  // the spring still has to act.
  k->MelderEreignis(nullptr, true, false);  // a mouse release anywhere
  Schritt(*k);
  EXPECT_EQ(k->Position, 1);
}

TEST(Kombischalter, TheMouseArmsUpWithTheLeftAndDownWithTheRightButton) {
  TFstTestLauf lauf;
  auto k = Schalter(3);
  TMelderDX eigenes, anderes;
  eigenes.Name = "Hebel";
  k->NameSchalter = "Hebel";
  k->MelderBinden(&eigenes);
  k->Position = 1;
  // A press on a foreign indicator must not arm anything, so the step after it leaves the lever at
  // 1.
  k->MelderEreignis(&anderes, true, true);
  Schritt(*k);
  EXPECT_EQ(k->Position, 1);
  k->MelderEreignis(&eigenes, true, true);
  Schritt(*k);
  EXPECT_EQ(k->Position, 2);
  // The bound indicator receives the new position as its value, which keeps the picture in line
  // with the lever.
  EXPECT_EQ(eigenes.Wert, 2.0f);
  k->MelderEreignis(&eigenes, false, true);
  Schritt(*k);
  EXPECT_EQ(k->Position, 1);
}

TEST(Kombischalter, ANotchLocksOrTakesAlongItsCoupledController) {
  TFstTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  auto a = Schalter(4);
  auto b = Schalter(4);
  b->Tastaturzuordnung = 2;
  // The coupling names the other controller, points to it, gives the notch it refers to and says
  // what to do. Notch 2 locks B, while notch 1 takes B along.
  a->Rasten[2]->Koppelung = {"B", b.get(), 0, KoppelartVerriegeln};
  a->Rasten[1]->Koppelung = {"B", b.get(), 0, KoppelartMitnehmen};
  a->Position = 2;
  // A has to run first, since its step puts the lock on B. Without it, B's press below would
  // simply move B.
  Schritt(*a);
  b->Eingabe(2, kAuf, 0, 1);
  Schritt(*b);
  // The lock blocks the move but does not discard it: B stays at 0 and its press remains armed
  // until A leaves notch 2.
  EXPECT_EQ(b->Position, 0);
  EXPECT_TRUE(meldungen.Enthaelt("Dieser Schalter ist momentan durch anderen Schalter verriegelt"));
  a->Eingabe(kGruppe, kAb, 0, 3);
  Schritt(*a);  // A leaves notch 2 for notch 1, which takes B along only from notch 0
  EXPECT_EQ(a->Position, 1);
  EXPECT_FALSE(b->Verriegelt);
  Schritt(*b);  // B's pending move runs now
  EXPECT_EQ(b->Position, 1);
  a->Eingabe(kGruppe, kAb, 0, 3);
  Schritt(*a);
  EXPECT_EQ(b->Position, 1);  // B stands at 1, not at notch 0: not taken along
  // The same notch of A is left again, this time with B standing at notch 0, so the condition for
  // taking it along is met.
  b->Position = 0;
  a->Position = 1;
  a->Eingabe(kGruppe, kAuf, 0, 1);
  Schritt(*a);
  EXPECT_EQ(b->Position, 1);  // taken along upwards
}

TEST(Kombischalter, TheNotchWritesItsCodesAndABadCodeReadsAsNothing) {
  TFstTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<Kombischalter><Raste><Belegung Funktion=\"25\"/><Belegung Funktion=\"53\" Parameter=\"1\"/>"
             "<Belegung Funktion=\"60\" Parameter=\"1\"/><Belegung Funktion=\"80\" Parameter=\"3\"/>"
             "<Belegung Funktion=\"-1\"/><Belegung Funktion=\"38\"/></Raste></Kombischalter>\n");
  auto* k = dynamic_cast<TFstFunktionKombischalter*>(fst.Funktionen.at(0).get());
  // Bad codes are turned into 0 but their entries stay in the list. The notch keeps all six, and
  // the entries behind a bad one keep their index.
  ASSERT_EQ(k->Rasten.at(0)->Belegungen.size(), 6u);
  EXPECT_EQ(k->Rasten[0]->Belegungen[3]->Funktion, 0);
  EXPECT_EQ(k->Rasten[0]->Belegungen[4]->Funktion, 0);
  EXPECT_TRUE(meldungen.Enthaelt("Unbekannte Kombischalter-Funktion \"80\""));
  EXPECT_TRUE(meldungen.Enthaelt("Unbekannte Kombischalter-Funktion \"-1\""));
  TBediendaten bd;
  fst.BediendatenErmitteln(bd);
  // A code for a lever is recorded together with its parameter, which is 0 here because the text
  // gives none. Code 53 sets a plain flag instead.
  EXPECT_EQ(bd.Fbv, (TBedienPaar{25, 0}));
  EXPECT_EQ(bd.Sanden, 1);
  // The last entry follows the two bad ones, so it also shows that they do not stop the rest of
  // the notch from being written.
  EXPECT_EQ(bd.Richtungsschalter.Funktion, 38);
  EXPECT_EQ(bd.Individuell[2], 0.0f);
}

TEST(Kombischalter, TheProposalBuildsBothRangesAroundTheMiddle) {
  TFstFunktionKombischalter k;
  TKombischalterVorschlag v;
  v.AnzahlUnten = 2;
  v.AnzahlOben = 3;
  v.FunktionUnten = 6;
  v.FunktionMitte = 7;
  v.FunktionOben = 1;
  // With this set, the middle notch also gets the lower range's function with 0. The lower range
  // then ends in a clean zero, and the middle holds two entries instead of one.
  v.MitteUntenEintragen = true;
  v.KoppelartOben = KoppelartVerriegeln;
  v.KoppelschalterOben = "Bremse";
  v.FedertOben = true;
  v.Anfangsposition = 2;
  KombischalterVorschlagen(v, k);
  // Two lower notches, the middle and three upper ones give six.
  ASSERT_EQ(k.Rasten.size(), 6u);
  EXPECT_EQ(k.Anzahl, 6);
  std::vector<std::vector<std::pair<int, float>>> belegungen;
  for (const auto& r : k.Rasten) {
    belegungen.emplace_back();
    for (const auto& b : r->Belegungen) belegungen.back().emplace_back(b->Funktion, b->Parameter);
  }
  // The lower range counts down towards the middle in equal parts, 1 and then 0.5. The upper range
  // counts up in thirds and reaches 1 at the last notch.
  EXPECT_EQ(belegungen[0], (std::vector<std::pair<int, float>>{{6, 1.0f}}));
  EXPECT_EQ(belegungen[1], (std::vector<std::pair<int, float>>{{6, 0.5f}}));
  EXPECT_EQ(belegungen[2], (std::vector<std::pair<int, float>>{{6, 0.0f}, {7, 0.0f}}));
  EXPECT_EQ(belegungen[3], (std::vector<std::pair<int, float>>{{1, 1.0f / 3}}));
  EXPECT_EQ(belegungen[4], (std::vector<std::pair<int, float>>{{1, 2.0f / 3}}));
  EXPECT_EQ(belegungen[5], (std::vector<std::pair<int, float>>{{1, 1.0f}}));
  EXPECT_EQ(k.Rasten[4]->Koppelung.Koppelart, KoppelartVerriegeln);
  EXPECT_EQ(k.Rasten[4]->Koppelung.NameGekoppelterSchalter, "Bremse");
  // The coupling was requested for the upper range alone, so a notch below the middle must have
  // none.
  EXPECT_EQ(k.Rasten[1]->Koppelung.Koppelart, KoppelartNichts);
  // The middle index equals the number of lower notches, as those come first in the list.
  EXPECT_EQ(k.Mittelposition, 2);
  EXPECT_EQ(k.Startposition, 2);
  EXPECT_TRUE(k.FedertOben);
  EXPECT_FALSE(k.FedertUnten);
}

TEST(Kombischalter, AssigningCopiesTheNotchesDeeply) {
  auto a = Schalter(3, 1);
  a->Rasten[1]->SperreRunter = true;
  TFstFunktionKombischalter kopie;
  kopie.Zuweisen(*a);
  // The original is changed after the copy was made. Had the two shared their notch objects, the 9
  // would show up in the copy, which must still read the 1 set when notch 1 was built.
  a->Rasten[1]->Belegungen[0]->Parameter = 9;
  ASSERT_EQ(kopie.Rasten.size(), 3u);
  EXPECT_EQ(kopie.Rasten[1]->Belegungen[0]->Parameter, 1.0f);
  EXPECT_TRUE(kopie.Rasten[1]->SperreRunter);
  EXPECT_EQ(kopie.Mittelposition, 1);
  EXPECT_EQ(kopie.Anzahl, 3);
}

}  // namespace
