#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine3d/BaumSortiertVk.h"

namespace {

struct Knoten {
  std::string name;
  float Sortierwert = 0;
};

struct SortBaumTest : ::testing::Test {
  std::vector<std::string> gezeichnet;
  TBaumSortiert<Knoten> baum{[this](Knoten* k) { gezeichnet.push_back(k->name); }};
};

TEST_F(SortBaumTest, FernAbsteigendNahAufsteigendNahZuerst) {
  Knoten f30{"f30"}, f10{"f10"}, f20{"f20"}, n30{"n30"}, n10{"n10"}, n20{"n20"};
  baum.Einfuegen(&f30, false, 30);
  baum.Einfuegen(&n30, true, 30);
  baum.Einfuegen(&f10, false, 10);
  baum.Einfuegen(&n10, true, 10);
  baum.Einfuegen(&f20, false, 20);
  baum.Einfuegen(&n20, true, 20);
  EXPECT_EQ(baum.AnzahlFern, 3);
  EXPECT_EQ(baum.AnzahlNah, 3);
  baum.Zeichnen();
  EXPECT_EQ(gezeichnet, (std::vector<std::string>{"n10", "n20", "n30", "f30", "f20", "f10"}));
}

TEST_F(SortBaumTest, GleicheSchluesselDerSpaetereZuerst) {
  for (bool vorrang : {false, true}) {
    gezeichnet.clear();
    baum.Leeren();
    Knoten a{"A"}, b{"B"};
    baum.Einfuegen(&a, vorrang, 15);
    baum.Einfuegen(&b, vorrang, 15);
    baum.Zeichnen();
    EXPECT_EQ(gezeichnet, (std::vector<std::string>{"B", "A"})) << "Vorrang " << vorrang;
  }
}

TEST_F(SortBaumTest, LeerenVergisstAlles) {
  Knoten a{"A"};
  baum.Einfuegen(&a, false, 1);
  baum.Leeren();
  baum.Zeichnen();
  EXPECT_TRUE(gezeichnet.empty());
  EXPECT_EQ(baum.AnzahlFern, 0);
}

// Keys in order, all equal, or mixed with the odd values a distance can take:
// the order stays the documented one however long the run of keys.
TEST_F(SortBaumTest, LangeLaeufeUndSonderwerte) {
  std::vector<Knoten> knoten(5000);
  for (size_t i = 0; i < knoten.size(); ++i) {
    knoten[i].name = std::to_string(i);
    baum.Einfuegen(&knoten[i], false, float(i / 2));  // pairs of equal keys, ascending
  }
  std::vector<Knoten*> reihe;
  baum.ZeichnenSetzen([&](Knoten* k) { reihe.push_back(k); });
  baum.Zeichnen();
  ASSERT_EQ(reihe.size(), knoten.size());
  for (size_t i = 0; i < reihe.size(); ++i) {
    // Far to near; of each equal pair the later one first.
    EXPECT_EQ(reihe[i], &knoten[knoten.size() - 1 - i]) << i;
  }

  baum.Leeren();
  reihe.clear();
  Knoten minusNull{"-0"}, null{"0"}, eins{"1"}, minus{"-1"}, nan{"nan"}, unendlich{"inf"};
  for (Knoten* k : {&eins, &minusNull, &nan, &minus, &null, &unendlich}) {
    const float wert = k == &nan ? std::numeric_limits<float>::quiet_NaN() : std::stof(k->name);
    baum.Einfuegen(k, true, wert);
  }
  baum.Zeichnen();
  // Near to far; -0 and 0 are equal keys (the later first); NaN lies beyond infinity.
  EXPECT_EQ(reihe, (std::vector<Knoten*>{&minus, &null, &minusNull, &eins, &unendlich, &nan}));
}

// Inserting in the callback must not disturb the pass under way.
TEST_F(SortBaumTest, EinfuegenWaehrendDesZeichnens) {
  std::vector<Knoten> knoten(100), spaeter(100);
  for (size_t i = 0; i < knoten.size(); ++i) baum.Einfuegen(&knoten[i], false, float(i));
  size_t n = 0, k = 0;
  baum.ZeichnenSetzen([&](Knoten*) {
    ++n;
    if (k < spaeter.size()) baum.Einfuegen(&spaeter[k++], false, 0.5f);
  });
  baum.Zeichnen();
  EXPECT_EQ(n, knoten.size());
  EXPECT_EQ(baum.AnzahlFern, 200);
}

TEST(ListenSortiert, TiefsteZuerst) {
  std::vector<std::string> reihenfolge;
  TListenSortiert<Knoten> listen([&](Knoten* k) { reihenfolge.push_back(k->name); });
  Knoten a{"a5"}, b{"b3"}, c{"c1"}, d{"d5"};
  listen.Hinzufuegen(5, &a);
  ASSERT_EQ(listen.Listen.size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(listen.Listen[i], nullptr) << i;
  listen.Hinzufuegen(1, &c);
  listen.Hinzufuegen(3, &b);
  listen.Hinzufuegen(5, &d);
  listen.Abarbeiten();
  EXPECT_EQ(reihenfolge, (std::vector<std::string>{"a5", "d5", "b3", "c1"}));
  listen.Leeren();
  EXPECT_TRUE(listen.Leer());
  EXPECT_NE(listen.Listen[5], nullptr);  // the lists stay
  reihenfolge.clear();
  listen.Abarbeiten();
  EXPECT_TRUE(reihenfolge.empty());
}

}  // namespace
