#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/BaumSortiertVk.h"

namespace {

struct Knoten {
  std::string name;
  float Sortierwert = 0;
  Knoten* SortLinks = nullptr;
  Knoten* SortRechts = nullptr;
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

// Keys in order make a degenerate tree as deep as it is long.
TEST_F(SortBaumTest, TiefeKette) {
  std::vector<Knoten> knoten(5000);
  for (size_t i = 0; i < knoten.size(); ++i) baum.Einfuegen(&knoten[i], false, float(i));
  size_t n = 0;
  float vorher = 1e9f;
  bool absteigend = true;
  baum.ZeichnenSetzen([&](Knoten* k) {
    ++n;
    absteigend = absteigend && k->Sortierwert < vorher;
    vorher = k->Sortierwert;
  });
  baum.Zeichnen();
  EXPECT_EQ(n, knoten.size());
  EXPECT_TRUE(absteigend);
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
