/*
 * Checks how an event, made of a number, a value and a text, is worded for display, and how an
 * entered value is converted for storage. The kind of value belonging to the event number decides
 * the format: speeds are stored in m/s and shown in km/h. Expected numbers are written with a
 * point and passed through Dez, because the separator comes from DezimalTrennzeichen at run time.
 */
#include "foundation/RovuEreignisTexte.h"

#include <gtest/gtest.h>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuAufzaehlungen.h"

namespace {
// The decimal separator the texts are expected to use.
std::string Dez(const std::string& mitPunkt) {
  std::string s = mitPunkt;
  for (char& c : s) {
    if (c == '.') c = DezimalTrennzeichen();
  }
  return s;
}
}  // namespace

TEST(EreignisTexte, NamesAndNumbers) {
  EXPECT_EQ(EreignisBezeichnung({1, 0, ""}), "Signal-Geschwindigkeit");
  EXPECT_EQ(EreignisBezeichnung({424242, 0, ""}), "Unbekanntes Ereignis 424242");
  EXPECT_EQ(EreignisNummer("Ende Weichenbereich"), 1000002);
  EXPECT_EQ(EreignisNummer("ende weichenbereich"), 0);  // exact match only
  // A name that is not found gives 0, not -1 as EreignisZeile does for an unknown number.
  EXPECT_EQ(EreignisNummer(""), 0);
}

TEST(EreignisTexte, ValuesByKind) {
  struct Fall {
    TEreignis ereignis;
    const char* wert;  // with "." for the separator
  } faelle[] = {
      {{1, 10.0f, ""}, "36"},         // speed: km/h, no decimals
      {{6, 2.0f, "x"}, "2"},          // whole number
      {{13, 1.25f, ""}, "1.250"},     // number: three decimals
      {{424242, 0.5f, ""}, "0.500"},  // unknown event: as a number
  };
  for (const auto& f : faelle) EXPECT_EQ(EreignisWertText(f.ereignis), Dez(f.wert)) << f.ereignis.Er;

  TEreignis geschwindigkeit{1, 36.0f, ""};
  // Converts in the entry direction: 36 km/h become 36 / 3.6 = 10 m/s. Event 13 is no speed and
  // keeps its 36.
  EreignisWertUmrechnen(geschwindigkeit);
  EXPECT_FLOAT_EQ(geschwindigkeit.Wert, 10.0f);
  TEreignis zahl{13, 36.0f, ""};
  EreignisWertUmrechnen(zahl);
  EXPECT_FLOAT_EQ(zahl.Wert, 36.0f);
}

TEST(EreignisTexte, DisplayTextAddsValueOrTextWhereTheEventHasOne) {
  const std::string name1 = Mehrsprachig.Text("Er_Bz_1");
  // Here a speed has one decimal, unlike the whole number from EreignisWertText. Further down, a
  // value of 0 is left out for event 13, a sound path is cut to its file name, and event 3 shows
  // neither value nor text.
  EXPECT_EQ(EreignisText({1, 10.0f, ""}), name1 + " (" + Dez("36.0") + ")");
  const std::string name13 = Mehrsprachig.Text("Er_Bz_13");
  EXPECT_EQ(EreignisText({13, 0.0f, ""}), name13);
  EXPECT_EQ(EreignisText({13, 2.5f, ""}), name13 + " (" + Dez("2.5") + ")");
  EXPECT_EQ(EreignisText({1000007, 0, "Gleis 3"}), Mehrsprachig.Text("Er_Bz_1000007") + " (Gleis 3)");
  EXPECT_EQ(EreignisText({31, 0, "Sounds\\Bahnhof\\ansage.wav"}), Mehrsprachig.Text("Er_Bz_31") + " (ansage.wav)");
  EXPECT_EQ(EreignisText({3, 5.0f, "egal"}), Mehrsprachig.Text("Er_Bz_3"));
}

TEST(EreignisTexte, GaugeListAndNotchFunctionNames) {
  TTextListe liste{"alt"};
  SpurweitenListe(liste);
  EXPECT_EQ(liste, (TTextListe{"1435 mm", "1000 mm", "900 mm"}));
  EXPECT_EQ(KombischalterFunktionName(1), "Fahrstufe");
  EXPECT_EQ(KombischalterFunktionName(-1), "");
  EXPECT_EQ(KombischalterFunktionName(80), "");
}
