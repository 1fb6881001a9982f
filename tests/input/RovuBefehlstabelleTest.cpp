// The command table and the events of its sub-functions.
#include <gtest/gtest.h>

#include "input/RovuBefehlstabelle.h"

namespace {

// Group 0 stays empty so that a group's number is also its index; the valid groups are 1 to 46.
// The sizes listed here add up to 68 sub-functions, the count the layout test finds again in a
// saved file, so a new sub-function changes both tests.
TEST(Befehlstabelle, HatDieUnterfunktionenJeGruppeUndNichtsBelegt) {
  const TTastaturFktZuordnungen t = BefehlstabelleAufbauen();
  ASSERT_EQ(t.size(), 47u);
  for (size_t g = 0; g < t.size(); ++g) {
    size_t erwartet = 1;
    if (g == 0) erwartet = 0;
    if (g == 1 || g == 2 || g == 4 || g == 10 || g == 15) erwartet = 3;
    if (g == 3 || g == 44) erwartet = 4;
    if (g == 5 || g == 7 || g == 17 || g == 18 || g == 43 || g == 46) erwartet = 2;
    EXPECT_EQ(t[g].size(), erwartet) << "Gruppe " << g;
    // Unassigned is -1 and not 0, because inputs count from 0 and 0 is a real one.
    for (const TTastaturFktFunktion& f : t[g]) EXPECT_EQ(f.Taste, -1) << "Gruppe " << g;
  }
  // The brakes: "Lösen" sends the Ab values.
  EXPECT_EQ(t[4][0].Name, "Lösen");
  EXPECT_EQ(t[4][0].Aktion, 3);
  EXPECT_EQ(t[4][0].TstKommandoGedrueckt, 25);
  EXPECT_EQ(t[46][1].TstKommandoLosgelassen, 94);
  EXPECT_EQ(t[26][0].Name, "");
  EXPECT_EQ(TastaturzuordnungFarbe(26), 0xFFCA6Fu);
}

TEST(Befehlstabelle, EreignisseBeimDrueckenUndLoslassen) {
  const TTastaturFktZuordnungen t = BefehlstabelleAufbauen();
  struct Fall {
    int32_t gruppe, funktion;
    uint8_t aktionAn, wertAn, aktionAus, wertAus;
  };
  // Each row gives group and sub-function, then kind and value on press, then on release.
  const Fall faelle[] = {
      {1, 0, 3, 1, 4, 2},   // Fahrschalter Auf
      {1, 2, 1, 5, 2, 5},   // Fahrschalter Aus: press and release values equal
      {26, 0, 0, 0, 0, 0},  // Individuell 05: only Wert tells
      {17, 1, 5, 75, 6, 76},
  };
  for (const Fall& f : faelle) {
    const TTastaturFktFunktion& fkt = t[f.gruppe][f.funktion];
    const TEingabeEreignis an = EreignisGedrueckt(f.gruppe, fkt);
    const TEingabeEreignis aus = EreignisLosgelassen(f.gruppe, fkt);
    EXPECT_EQ(an.Aktion, f.aktionAn);
    EXPECT_EQ(an.TstKommando, f.wertAn);
    // The braces copy the field into a temporary, so the macro binds no reference to the field
    // itself.
    EXPECT_EQ(int32_t{an.Wert}, 1);
    EXPECT_EQ(aus.Aktion, f.aktionAus);
    EXPECT_EQ(aus.TstKommando, f.wertAus);
    EXPECT_EQ(int32_t{aus.Wert}, 0);
  }
  // An axis event has kind 8 and keeps the press value of its sub-function, here 1; the signed
  // lever position travels in Wert.
  const TEingabeEreignis achse = EreignisAchse(1, t[1][0], -734);
  EXPECT_EQ(achse.Aktion, 8);
  EXPECT_EQ(achse.TstKommando, 1);
  EXPECT_EQ(int32_t{achse.Wert}, -734);
}

}  // namespace
