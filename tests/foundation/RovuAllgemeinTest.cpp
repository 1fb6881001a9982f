// Speed comparisons, numeric helpers, enumeration keys and plug-in library information.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuAllgStandardoperationen.h"

TEST(RovuGeschwindigkeit, ComparisonsTakeTheLimitFirst) {
  struct Fall {
    // A negative limit other than -999 means unlimited, and so does a negative v: against -1, 10
    // is below, while -5 is just equal. With -999 as the limit neither comparison holds, not even
    // for -1000. Both sides are compared at two decimals, so 10.004 equals 10 and 9.99 is below
    // it.
    float grenze, v;
    bool kleiner, kleinerGleich;
  } faelle[] = {
      {-1, 10, true, true},       {-999, 10, false, false},  {-1, -5, false, true},
      {-2, 0, true, true},        {10, 10.004f, false, true}, {10, 9.99f, true, true},
      {10, 10.01f, false, false}, {10, -5, false, false},     {-999, -1000, false, false},
      {0, 0, false, true},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(GeschwindigkeitKleiner(f.grenze, f.v), f.kleiner) << f.grenze << " " << f.v;
    EXPECT_EQ(GeschwindigkeitKleinerGleich(f.grenze, f.v), f.kleinerGleich) << f.grenze << " " << f.v;
    EXPECT_EQ(GeschwindigkeitGroesser(f.grenze, f.v), !f.kleinerGleich) << f.grenze << " " << f.v;
  }
  EXPECT_TRUE(GeschwindigkeitGleich(10.0f, 10.004f));
  EXPECT_TRUE(GeschwindigkeitGleich(0.125f, 0.12f));  // 12.5 goes to the even 12
  EXPECT_FALSE(GeschwindigkeitGleich(10.0f, 10.006f));

  // -1 gives way to a real limit on either side and remains only if both are -1, but -999 wins
  // over 20.
  EXPECT_EQ(GeschwindigkeitMinimum(-1, 20), 20);
  EXPECT_EQ(GeschwindigkeitMinimum(15, 20), 15);
  EXPECT_EQ(GeschwindigkeitMinimum(20, -1), 20);
  EXPECT_EQ(GeschwindigkeitMinimum(-1, -1), -1);
  EXPECT_EQ(GeschwindigkeitMinimum(-999, 20), -999);

  EXPECT_EQ(KmhText(10), "36");
  EXPECT_EQ(KmhText(27.7778f), "100");
  EXPECT_EQ(KmhText(0), "0");
  // -1 is passed through without conversion; times 3.6 it would read -4.
  EXPECT_EQ(KmhText(-1), "-1");
}

TEST(RovuZahlen, ArcSineTableAndAngles) {
  struct Fall {
    // The table has a grid of 0.001 and does not interpolate. Values outside -1 to 1 give 0
    // instead of an index beyond the table, and so does NaN, which a test such as x > 1 would let
    // through.
    float x, winkel;
  } faelle[] = {{1.0f, std::numbers::pi_v<float> / 2},
                {-1.0f, -std::numbers::pi_v<float> / 2},
                {0.0f, 0.0f},
                {0.5f, static_cast<float>(std::asin(0.5))},
                {0.0015f, static_cast<float>(std::asin(0.001))},  // the grid point below
                {1.0001f, 0.0f},
                {-1.5f, 0.0f},
                {NAN, 0.0f}};
  for (const Fall& f : faelle) EXPECT_FLOAT_EQ(ArcSinTabelle(f.x), f.winkel) << f.x;

  const float pi = std::numbers::pi_v<float>;
  // The angle is counted from the direction of the second component, as with atan2(first, second),
  // and a zero vector gives 0.
  EXPECT_FLOAT_EQ(WinkelAusKomponenten(1, 0), pi / 2);
  EXPECT_FLOAT_EQ(WinkelAusKomponenten(-3, 0), -pi / 2);
  EXPECT_FLOAT_EQ(WinkelAusKomponenten(0, 0), 0);
  EXPECT_FLOAT_EQ(WinkelAusKomponenten(0, 2), 0);
  EXPECT_FLOAT_EQ(WinkelAusKomponenten(0, -2), pi);
  // Near 0.7071 a step of 0.001 in the sine moves the angle by about 0.0014, which the tolerance
  // of 2e-3 covers.
  EXPECT_NEAR(WinkelAusKomponenten(1, 1), pi / 4, 2e-3);
  EXPECT_NEAR(WinkelAusKomponenten(1, -1), 3 * pi / 4, 2e-3);
}

TEST(RovuZahlen, FirstOrderLag) {
  struct Fall {
    // The result is aktuell plus the limited difference times dt / T, with T raised to at least dt
    // / 0.63. In the first row that gives 5 x 0.63 = 3.15. In the fourth row the fall would end
    // below zero and is held at 0. In the last row dt / T would be 0 / 0, which must not reach the
    // result.
    float aktuell, ziel, dt, T, grenze, ergebnis;
  } faelle[] = {
      {0, 5, 0.1f, 0, 10, 3.15f},         // T below dt/0.63: the step is dt/0.63
      {0, 5, 0.1f, 1, 10, 0.5f},          // 0.1 / 1 x 5
      {0, 50, 0.1f, 1, 10, 1.0f},         // the change is limited to 10
      {1, -50, 0.1f, 0.1f, 10, 0.0f},     // never below 0
      {2, 5, 0, 0, 10, 2},                // no time, no factor: unchanged
  };
  for (const Fall& f : faelle) {
    EXPECT_NEAR(PT1Glied(f.aktuell, f.ziel, f.dt, f.T, f.grenze), f.ergebnis, 1e-5)
        << f.aktuell << " " << f.ziel << " " << f.dt << " " << f.T;
  }
}

TEST(RovuZahlen, BitsSignsAndTexts) {
  EXPECT_EQ(Vorzeichen(0), 1);
  EXPECT_EQ(Vorzeichen(-0.1), -1);
  // The larger side decides and is raised to a power of two for both sides: 300 gives 512, 256
  // stays, and 0 gives 1.
  EXPECT_EQ(TexturGroesse(100, 300), std::make_pair(512, 512));
  EXPECT_EQ(TexturGroesse(256, 1), std::make_pair(256, 256));
  EXPECT_EQ(TexturGroesse(0, 0), std::make_pair(1, 1));
  EXPECT_EQ(LinksAuffuellen("7", 3), "  7");
  EXPECT_EQ(LinksAuffuellen("1234", 3), "1234");
  uint32_t wert = 0;
  BitSetzen(true, wert, 31);
  BitSetzen(true, wert, 2);
  BitSetzen(false, wert, 2);
  EXPECT_EQ(wert, 0x80000000u);
  EXPECT_TRUE(BitGesetzt(wert, 31));
  EXPECT_FALSE(BitGesetzt(wert, 2));
  EXPECT_EQ(ErstesZeichen(""), ' ');
  EXPECT_EQ(ErstesZeichen("Zug"), 'Z');
}

TEST(RovuAufzaehlungen, KeysAndLists) {
  EXPECT_EQ(TastaturzuordnungName(0), "Tast_Nichts");
  EXPECT_EQ(TastaturzuordnungName(1), "Tast_Fahrschalter");
  EXPECT_EQ(TastaturzuordnungName(22), "Tast_Individuell01");
  EXPECT_EQ(TastaturzuordnungName(46), "Tast_Zugfunk");
  {
    testsupport::MeldungsMitschnitt mitschnitt;
    // 47 is the first index past the last key. The fallback has no "Tast_" prefix, unlike the
    // regular name of index 0.
    EXPECT_EQ(TastaturzuordnungName(47), "Nichts");
    EXPECT_EQ(TastaturzuordnungName(-1), "Nichts");
    EXPECT_EQ(mitschnitt.Anzahl(), 0u);  // reported at severity 0
  }
  EXPECT_EQ(KoppelartText(3), "??");
  EXPECT_EQ(TempomatArtText(-1), "??");

  TTextListe liste{"alt"};
  FahrleitungsTypListe(liste);
  EXPECT_EQ(liste.size(), 8u);  // appended
  struct Fall {
    void (*fuellen)(TTextListe&);
    size_t anzahl;
  } faelle[] = {{SignalTypListe, 15}, {AnkerListe, 19},         {AnkerKategorieListe, 3},
                {TuerSystemListe, 6}, {PhysikGroessenListe, 103}, {AnimationsFunktionListe, 15},
                {KoppelartListe, 3},  {TempomatArtListe, 3}};
  for (const Fall& f : faelle) {
    // Two old entries are put in and just the table's count is expected, so these functions
    // replace the list, whereas FahrleitungsTypListe above adds to it.
    liste.assign(2, "alt");
    f.fuellen(liste);
    EXPECT_EQ(liste.size(), f.anzahl);
  }
}

TEST(RovuDllInfo, LibrariesAnswerTheirInformationOrCountAsFaulty) {
  testsupport::TempDir programm;
  // Declared after the temporary folder, so it is destroyed before that folder is. The relative
  // path given below is resolved against it.
  const testsupport::Programmordner programmordner(programm.path());
  std::filesystem::create_directories(programm / "_InstSetup/lib/Fahrpult");
  std::filesystem::copy_file(ROVU_TEST_DLL_GUT, programm / "_InstSetup/lib/Fahrpult/a_gut.so");
  std::filesystem::copy_file(ROVU_TEST_DLL_OHNE_AUTOR, programm / "_InstSetup/lib/Fahrpult/b_halb.so");
  programm.write("_InstSetup/lib/Fahrpult/c_windows.DLL", "MZ kein ELF");
  programm.write("_InstSetup/lib/Fahrpult/liesmich.txt", "");

  std::vector<std::string> pfade{"alt"}, namen{"alt"};
  // The old entries go, the text file is skipped, and the other three are listed, with the
  // extension accepted in capitals and the path with backslashes. A library that cannot answer
  // keeps its place, so the two lists stay parallel.
  DllListeErstellen("_InstSetup\\lib\\Fahrpult", pfade, namen);
  ASSERT_EQ(pfade.size(), 3u);
  ASSERT_EQ(namen.size(), 3u);
  EXPECT_NE(pfade[0].find("a_gut.so"), std::string::npos);
  EXPECT_EQ(namen[0], "Testpult  Version 1.2 (Rovu-Team)");
  EXPECT_EQ(namen[1], "Fehlerhafte dll");
  EXPECT_EQ(namen[2], "Fehlerhafte dll");

  // Adds one entry to both lists without clearing them, even for a file that does not exist.
  DllInfo((programm / "fehlt.so").string(), pfade, namen);
  EXPECT_EQ(pfade.size(), 4u);
  EXPECT_EQ(namen.back(), "Fehlerhafte dll");
}
