/*
 * Checks the values of a new TVerknuepfungsParameter, its two ways of copying, and its release. A
 * link keeps its sub-links as raw pointers in a list that is created only when needed, so
 * ownership is what the tests watch most closely. WerteKopieren takes the plain values only;
 * Kopieren also takes Zustand and appends new copies of the direct sub-links. Destroying a link
 * must leave other links' sub-links alone, and Freigeben leaves its sub-links to whoever took them
 * over.
 */
#include "foundation/VerknuepfungsParameter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns a raw pointer that the caller must hand to a list or a smart pointer. Zustand is set to
// 5 so that a copy which wrongly took it over would differ from the expected 0.
TVerknuepfungsParameter* Unterlink(const std::string& datei, float x) {
  auto* u = new TVerknuepfungsParameter;
  u->Datei.Dateiname = datei;
  u->p.x = x;
  u->Zustand = 5;
  return u;
}

}  // namespace

TEST(VerknuepfungsParameter, DefaultsOfANewLink) {
  const TVerknuepfungsParameter v;
  EXPECT_EQ(v.Objektart, 12);
  EXPECT_EQ(v.SichtbarBis, 3000.0f);
  EXPECT_EQ(v.SichtbarAb, 0.0f);
  EXPECT_EQ(v.Vorlade, 1.0f);
  EXPECT_EQ(v.BoundingR, -1);
  EXPECT_EQ(v.Zustand, 0);
  EXPECT_EQ(v.Unterverknuepfungen, nullptr);
  EXPECT_EQ(v.Signal, nullptr);
  EXPECT_TRUE(v.Datei.Dateiname.empty());
}

TEST(VerknuepfungsParameter, CopyingTakesTheValuesAndDeepCopiesSubLinks) {
  // The fields covered by the defaults test get other values here, so a field forgotten in copying
  // shows up.
  auto quelle = std::make_unique<TVerknuepfungsParameter>();
  quelle->Datei = {"Signale\\Hp.ls3", true};
  quelle->NeueDatei = true;
  quelle->LODbit = 4;
  quelle->Zustand = 3;
  quelle->Objektart = 1;
  quelle->sk = {2, 2, 2};
  quelle->SichtbarAb = 10;
  quelle->SichtbarBis = 250;
  quelle->Vorlade = 2;
  quelle->p = {1, 2, 3};
  quelle->phi = {0.1f, 0.2f, 0.3f};
  quelle->BoundingR = 40;
  // A marker address that must never be dereferenced or deleted: copying takes the pointer alone,
  // and destroying a link leaves the signal untouched.
  quelle->Signal = reinterpret_cast<TSignal*>(0x1000);
  quelle->Flags = 0x80000001u;
  quelle->Helligkeit = 0.5f;
  quelle->GruppenName = "Mast";
  quelle->Unterverknuepfungen = std::make_unique<TVerknuepfungsParameter::TListe>();
  quelle->Unterverknuepfungen->push_back(Unterlink("a.ls3", 1));
  quelle->Unterverknuepfungen->push_back(Unterlink("b.ls3", 2));
  // Gives b.ls3 a sub-link of its own, a second level that Kopieren is expected to leave out.
  quelle->Unterverknuepfungen->back()->Unterverknuepfungen = std::make_unique<TVerknuepfungsParameter::TListe>();
  quelle->Unterverknuepfungen->back()->Unterverknuepfungen->push_back(Unterlink("c.ls3", 3));

  // WerteKopieren leaves the target's state and sub-links alone.
  TVerknuepfungsParameter werte;
  werte.Zustand = 7;
  werte.WerteKopieren(*quelle);
  EXPECT_EQ(werte.Zustand, 7);
  EXPECT_EQ(werte.Unterverknuepfungen, nullptr);
  EXPECT_EQ(werte.Datei.Dateiname, "Signale\\Hp.ls3");
  EXPECT_TRUE(werte.Datei.NurInfo);
  EXPECT_TRUE(werte.NeueDatei);
  EXPECT_EQ(werte.LODbit, 4);
  EXPECT_EQ(werte.Objektart, 1);
  EXPECT_EQ(werte.sk, (platform::gfx::Vector3{2, 2, 2}));
  EXPECT_EQ(werte.SichtbarAb, 10.0f);
  EXPECT_EQ(werte.SichtbarBis, 250.0f);
  EXPECT_EQ(werte.Vorlade, 2.0f);
  EXPECT_EQ(werte.p, (platform::gfx::Vector3{1, 2, 3}));
  EXPECT_EQ(werte.phi, (platform::gfx::Vector3{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(werte.BoundingR, 40);
  EXPECT_EQ(werte.Signal, quelle->Signal);
  EXPECT_EQ(werte.Flags, 0x80000001u);
  EXPECT_EQ(werte.Helligkeit, 0.5f);
  EXPECT_EQ(werte.GruppenName, "Mast");

  auto kopie = std::make_unique<TVerknuepfungsParameter>();
  kopie->Kopieren(*quelle);
  EXPECT_EQ(kopie->Zustand, 3);
  ASSERT_NE(kopie->Unterverknuepfungen, nullptr);
  ASSERT_EQ(kopie->Unterverknuepfungen->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const TVerknuepfungsParameter* neu = (*kopie->Unterverknuepfungen)[i];
    const TVerknuepfungsParameter* alt = (*quelle->Unterverknuepfungen)[i];
    EXPECT_NE(neu, alt);
    EXPECT_EQ(neu->Datei.Dateiname, alt->Datei.Dateiname);
    EXPECT_EQ(neu->p, alt->p);
    EXPECT_EQ(neu->Zustand, 0);  // the sub-links' own state is not copied
    // Holds for b.ls3 too: its c.ls3 stays with the source.
    EXPECT_EQ(neu->Unterverknuepfungen, nullptr);
  }
  // Copying again appends; entries already present stay.
  kopie->Kopieren(*quelle);
  // Two entries from the first copy plus two new ones.
  EXPECT_EQ(kopie->Unterverknuepfungen->size(), 4u);

  // Freeing the copy leaves the source's sub-links intact (the sanitizer
  // build sees any double free or use after free here).
  kopie.reset();
  EXPECT_EQ((*quelle->Unterverknuepfungen)[1]->Datei.Dateiname, "b.ls3");
}

TEST(VerknuepfungsParameter, ReleasingHandsTheSubLinksOn) {
  auto* v = new TVerknuepfungsParameter;
  v->Unterverknuepfungen = std::make_unique<TVerknuepfungsParameter::TListe>();
  v->Unterverknuepfungen->push_back(Unterlink("a.ls3", 1));
  // Takes over the sub-link while the list still points to it. If Freigeben deleted sub-links, the
  // check below would read freed memory and this pointer would free it a second time.
  std::unique_ptr<TVerknuepfungsParameter> uebernommen((*v->Unterverknuepfungen)[0]);
  v->Freigeben();
  EXPECT_EQ(uebernommen->Datei.Dateiname, "a.ls3");
}
