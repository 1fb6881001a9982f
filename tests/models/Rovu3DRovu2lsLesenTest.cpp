// The ".ls" reader: sections, the kinds of skipped elements, and every kind
// of damage a file can carry.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "LsTestDatei.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DRovu2lsLesen.h"

namespace {

using lstest::Zeile;

// Builds ".ls" text line by line with the lstest helpers, passes it to LsDateiLesen together with
// a path prefix, and checks the result it returns. FehlerZeile 0 means the read ended without an
// error; otherwise it holds the number of the damaged or missing line, counted from 1. The list
// sizes are asserted before an entry is used, since indexing an empty list would be undefined. One
// test leaves the reader aside and checks the direction of the normal an element computes from its
// points.
TEST(LsLesen, LiestVerknuepfungenUndElementeUndUeberspringtPunktloseElemente) {
  std::string t = Zeile("x") + Zeile("y") + Zeile("Gebaeude\\Haus.ls") + Zeile("1,5") + Zeile("-2") + Zeile("3") +
                  Zeile("0,25") + Zeile("0") + Zeile("-0,5") + Zeile("#");
  // For a count of 0 the skip goes by number of lines, not by the mark. A reader that stopped at
  // the "#" in the fourth of the eleven lines would take the next "11" for a point count.
  t += Zeile("0");  // no points: eleven lines follow, one of them a "#"
  for (int i = 0; i < 11; ++i) t += Zeile(i == 3 ? "#" : "11");
  // Counts of 1 and -4 are skipped up to the next "#", so neither leaves an element behind.
  t += Zeile("1") + Zeile("egal") + Zeile("#");
  t += Zeile("-4") + Zeile("#");
  lstest::Polygon e{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0x0000FF, 0x00FF00, "2,5", 0x118};
  t += lstest::PolygonText(e);

  const TLsLeseErgebnis r = LsDateiLesen(t, "Alt\\");
  EXPECT_EQ(r.FehlerZeile, 0) << r.Fehler;
  ASSERT_EQ(r.Verknuepfungen.size(), 1u);
  const TVerknuepfungsParameter& v = *r.Verknuepfungen[0];
  EXPECT_EQ(v.Datei.Dateiname, "Alt\\Gebaeude\\Haus.ls");
  EXPECT_FLOAT_EQ(v.p.x, 1.5f);
  EXPECT_FLOAT_EQ(v.p.y, -2.0f);
  EXPECT_FLOAT_EQ(v.phi.x, 0.25f);
  EXPECT_FLOAT_EQ(v.phi.z, -0.5f);
  // The text holds neither this radius nor the object kind, so both must be there without a line
  // of their own.
  EXPECT_EQ(v.BoundingR, 10);
  EXPECT_EQ(v.Objektart, 6);

  ASSERT_EQ(r.Elemente.size(), 1u);
  const TRovu2Element& el = r.Elemente[0];
  EXPECT_EQ(el.Punkte.size(), 3u);
  EXPECT_EQ(el.Farbe, 0x0000FFu);
  EXPECT_EQ(el.Leuchtfarbe, 0x00FF00u);
  EXPECT_FLOAT_EQ(el.Blinkperiode, 2.5f);
  EXPECT_EQ(el.Art, 0x18);  // low 8 bits only
}

TEST(LsLesen, DateiendeBeimWartenAufRauteBeendetOhneFehler) {
  std::string t = lstest::LsText({}, {lstest::Dreieck(0, 0, 1)});
  // A count of 3 without its "#" is not damage, unlike a file that ends after the mark.
  t += Zeile("3") + Zeile("kein Ende");
  const TLsLeseErgebnis r = LsDateiLesen(t, "");
  EXPECT_EQ(r.FehlerZeile, 0);
  EXPECT_EQ(r.Elemente.size(), 1u);
}

// Each damage ends the read at its line; what came before stays.
TEST(LsLesen, SchadenWirdMitZeileGemeldetUndDasDavorBleibt) {
  const std::string gut = lstest::LsText({{"a.ls", {}, {}}}, {lstest::Dreieck(0, 0, 1)});
  // The good text has 2 + 7 + 1 + 20 lines; a fault at the end of the file
  // names the line that is missing.
  const int32_t n = 30;
  struct Fall {
    const char* name;
    std::string anhang;
    int32_t zeile;
  };
  const std::string kopf = Zeile("3") + Zeile("#");
  const Fall faelle[] = {
      {"Dezimalpunkt", kopf + Zeile("1.5"), n + 3},
      {"keine Zahl", Zeile("drei"), n + 1},
      {"negative Farbe",
       kopf + Zeile("0") + Zeile("0") + Zeile("0") + Zeile("1") + Zeile("0") + Zeile("0") + Zeile("0") + Zeile("1") +
           Zeile("0") + Zeile("-1"),
       n + 12},
      {"Punktliste abgeschnitten", kopf + Zeile("0") + Zeile("0"), n + 5},
      {"Anzahl grösser als die Datei", kopf + Zeile("0"), n + 4},
      {"Anzahl jenseits 32 Bit", Zeile("99999999999"), n + 1},
      {"unendlich", kopf + Zeile("inf"), n + 3},
  };
  for (const Fall& f : faelle) {
    std::string t = gut + f.anhang;
    // The long count replaces the table's text for this case. Both are three lines long, so the
    // missing line is still n + 4, and the read has to reach it despite a count of two billion.
    if (std::string(f.name) == "Anzahl grösser als die Datei") t = gut + Zeile("2000000000") + Zeile("#") + Zeile("1");
    const TLsLeseErgebnis r = LsDateiLesen(t, "");
    EXPECT_EQ(r.FehlerZeile, f.zeile) << f.name;
    EXPECT_FALSE(r.Fehler.empty()) << f.name;
    EXPECT_EQ(r.Verknuepfungen.size(), 1u) << f.name;
    EXPECT_EQ(r.Elemente.size(), 1u) << f.name;
  }
}

TEST(LsLesen, AbgeschnitteneVerknuepfungIstEinFehler) {
  const std::string t = Zeile("x") + Zeile("y") + Zeile("a.ls") + Zeile("1") + Zeile("2");
  const TLsLeseErgebnis r = LsDateiLesen(t, "");
  EXPECT_EQ(r.FehlerZeile, 6);
  EXPECT_TRUE(r.Verknuepfungen.empty());
}

TEST(LsLesen, ElementMitZuVielenPunktenBleibtOhnePunkte) {
  lstest::Polygon gross;
  // One point over the limit. The element keeps its place in the list, but its points must still
  // be consumed, or the triangle of colour 7 behind it would be read from the wrong line.
  for (int i = 0; i < kLsMaxPunkte + 1; ++i) gross.punkte.push_back({float(i), 0, 0});
  const TLsLeseErgebnis r = LsDateiLesen(lstest::LsText({}, {gross, lstest::Dreieck(0, 0, 7)}), "");
  EXPECT_EQ(r.FehlerZeile, 0);
  ASSERT_EQ(r.Elemente.size(), 2u);
  EXPECT_TRUE(r.Elemente[0].Punkte.empty());
  EXPECT_EQ(r.Elemente[1].Farbe, 7u);
  EXPECT_EQ(r.UebergrosseElemente, 1);
}

TEST(LsLesen, NormaleFolgtDemUmlauf) {
  using V = platform::gfx::Vector3;
  struct Fall {
    std::vector<V> punkte;
    V normale;
  };
  // Two points span no plane and give the zero vector. For the third case (1,0,0) x (0,1,0) is
  // (0,0,1). For the fourth, k = 1 gives (1,1,0) x (1,0,0) = (0,0,-1), the opposite sign for the
  // same sense of rotation.
  const Fall faelle[] = {
      {{{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}},
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
      // With four or more points the normal faces the side the fan's
      // triangles (point 0, k + 1, k) face.
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, -1}},
      {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 0, 1}},
  };
  for (const Fall& f : faelle) {
    TRovu2Element e;
    e.Punkte = f.punkte;
    const V n = e.Normale();
    EXPECT_NEAR(n.x, f.normale.x, 1e-6);
    EXPECT_NEAR(n.y, f.normale.y, 1e-6);
    EXPECT_NEAR(n.z, f.normale.z, 1e-6);
  }
}

}  // namespace

namespace {

// The seed of the fuzz corpus is a whole file of the format.
TEST(LsLesen, BeispieldateiWirdGanzGelesen) {
  std::ifstream f(std::string(ROVU_FIXTURES) + "/ls/zwei.ls", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const TLsLeseErgebnis r = LsDateiLesen(text, "");
  EXPECT_EQ(r.FehlerZeile, 0) << r.Fehler;
  EXPECT_EQ(r.Verknuepfungen.size(), 1u);
  ASSERT_EQ(r.Elemente.size(), 2u);
  EXPECT_EQ(r.Elemente[0].Punkte.size(), 4u);
  EXPECT_EQ(r.Elemente[1].Art, 24);
  EXPECT_FLOAT_EQ(r.Elemente[1].Blinkperiode, 2.0f);
}

}  // namespace
