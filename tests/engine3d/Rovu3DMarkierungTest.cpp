/*
 * Drives mouse picking and rectangle selection on one triangle under a fixed camera, so hits,
 * snapped points and screen positions can be worked out by hand. A ray or rectangle goes into the
 * object, which turns a hit into entries and hands them to a TMarkierungsListe. There Bestand
 * holds the current selection and Neu what was just added; marking something already held usually
 * takes it out instead. Uebernehmen moves Neu to Bestand between two clicks, so that the second
 * click meets held entries.
 */
#include "engine3d/Rovu3DMarkierung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Globale.h"
#include "../platform/gfx/GfxFixture.h"
#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"

namespace {

namespace gfx = platform::gfx;
using gfx::Vector3;

// The stubs let the picking code of the base class be tested alone. Two subset flags make the
// subset numbers 0 and 1 valid.
class PickObjekt : public TRovu3DObjekt {
 public:
  PickObjekt() { SubsetMarkierungen.assign(2, false); }
  THResult RessourcenFreigeben(TGlobaleListen*) override { return kOK; }
  THResult Render(uint32_t, const gfx::Matrix&) override { return kOK; }
  THResult Laden(void*, TVerknuepfungsParameter&, TVerknuepfungsListe&) override { return kOK; }
  std::unique_ptr<TRovu3DObjekt> Klonen() override { return nullptr; }
};

// One triangle (0,0,0), (4,0,0), (0,4,0) seen from (0,0,10) down the z axis
// on a 32 x 32 viewport with a 90 degree field of view: the origin lies at
// the screen centre (16, 16) and one metre is 1.6 pixels.
class PickTest : public gfxtest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    zentral_.D3Device = device_.get();
    zentral_.ViewMatrix = gfx::lookAtRH({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    zentral_.ProjektionsMatrix = gfx::perspectiveFovRH(std::numbers::pi_v<float> / 2, 1, 1, 100);
    ASSERT_EQ(gfx::Mesh::create(1, 3, gfx::Fvf::PosNormalTex2, mesh_.Mesh), gfx::kOk);
    mesh_.Name = "Landschaft\\Teil\\wiese.ls3";
    for (uint32_t i = 0; i < 3; ++i) mesh_.Mesh->setPosition(i, ecken_[i]);
    auto idx = mesh_.Mesh->indices();
    idx[0] = 0, idx[1] = 1, idx[2] = 2;
  }
  void TearDown() override {
    // The central object only borrows the device, so its pointer is cleared before the base class
    // tears down.
    zentral_.D3Device = nullptr;
    GfxTest::TearDown();
  }
  // A ray straight down onto the mesh point (x, y).
  static TStrahl Strahl(float x, float y) { return {{x, y, 10}, {0, 0, -1}}; }
  // The next step of an editor: what was added is now held.
  static void Uebernehmen(TMarkierungsListe& l) {
    for (auto& m : l.Neu) l.Bestand.push_back(std::move(m));
    l.Neu.clear();
  }

  TZentralObjekt zentral_;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
  TRovu3DMesh mesh_;
  const Vector3 ecken_[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
  PickObjekt objekt_;
};

void ErwarteNah(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// u weighs corner 1, v corner 2 and the rest, 1 - u - v, corner 0; the largest weight picks the
// corner, not the shortest distance. With u = v = 0.375 the point (1.5, 1.5) lies closer to corner
// 0, yet corner 1 wins because the rest is only 0.25.
TEST_F(PickTest, DreieckTrefferWaehltDieNaechsteEckeUndPruefDieToleranz) {
  struct Fall {
    float u, v, abstand;
    int ecke;
    bool treffer;
  } faelle[] = {
      {0.375f, 0.25f, 1, 0, true},  // ties go to the lower corner
      {0.375f, 0.375f, 1, 1, true},
      {0.8f, 0.1f, 1, 1, true},         {0.1f, 0.8f, 1, 2, true},
      {0.05f, 0.05f, 3, 0, true},       // d = 0.28: 9 x 0.28 / 100 < 5
      {0.05f, 0.05f, 50, 0, false},     // 2500 x 0.28 / 100 > 5
  };
  for (const Fall& f : faelle) {
    Vector3 punkt, ecke;
    // Point and corner are filled in even when the hit is refused, so they are checked for each
    // case.
    EXPECT_EQ(objekt_.DreieckTreffer(&mesh_, 0, f.u, f.v, f.abstand, punkt, ecke), f.treffer) << f.u << " " << f.v;
    EXPECT_EQ(ecke, ecken_[f.ecke]);
    ErwarteNah(punkt, {4 * f.u, 4 * f.v, 0});
  }
  Vector3 punkt, ecke;
  EXPECT_FALSE(objekt_.DreieckTreffer(&mesh_, 1, 0.5f, 0.5f, 1, punkt, ecke));
  EXPECT_FALSE(objekt_.DreieckTreffer(nullptr, 0, 0.5f, 0.5f, 1, punkt, ecke));
}

TEST_F(PickTest, SubsetTrefferFaengtAufDieKanteGegenueberDemKleinstenGewicht) {
  // The ray is given in mesh coordinates, whereas the hit comes back in world coordinates, moved
  // by 100 along x.
  const gfx::Matrix welt = gfx::translationMatrix(100, 0, 0);
  // Snapping drops the smallest weight and scales the other two to a sum of 1. For u = 0.1, v =
  // 0.6 and w = 0.3 the new v is 0.6 / 0.9, which puts the point on edge 2-0 at y = 2.667. Without
  // snapping the point stays and the edge is reported as 0.
  struct Fall {
    float u, v;
    bool fangen;
    Vector3 punkt;
    int32_t kante;
  } faelle[] = {
      {0.1f, 0.6f, true, {0, 4 - 4 * 0.3f / 0.9f, 0}, 1},  // U smallest: edge 2-0
      {0.45f, 0.45f, true, {2, 2, 0}, 0},                 // W smallest: edge 1-2
      {0.6f, 0.1f, true, {4 * 0.6f / 0.9f, 0, 0}, 2},      // V smallest: edge 0-1
      {0.1f, 0.6f, false, {0.4f, 2.4f, 0}, 0},
  };
  for (const Fall& f : faelle) {
    TMarkierungsEintrag m;
    bool treffer = false;
    Vector3 q;
    objekt_.SubsetTreffer(&mesh_, Strahl(4 * f.u, 4 * f.v), welt, f.fangen, treffer, q, &m);
    ASSERT_TRUE(treffer);
    ErwarteNah(q, {f.punkt.x + 100, f.punkt.y, f.punkt.z});
    EXPECT_EQ(m.Kante, f.kante);
    EXPECT_EQ(m.Dreieck, 0);
    EXPECT_EQ(m.Objekt, &objekt_);
    EXPECT_EQ(m.Matrix, welt);
  }
  TMarkierungsEintrag m;
  // Starts true to show that a miss actively resets it; the entry keeps its null object.
  bool treffer = true;
  Vector3 q{1, 1, 1};
  objekt_.SubsetTreffer(&mesh_, Strahl(5, 5), welt, true, treffer, q, &m);
  EXPECT_FALSE(treffer);
  EXPECT_EQ(m.Objekt, nullptr);
}

TEST_F(PickTest, EinKlickMarkiertVertexDreieckUndSubsetUndDerZweiteHebtSieAuf) {
  TMarkierungsListe liste;
  const uint32_t optionen = kMarkierenVertices | kMarkierenDreiecke;
  // The mouse on the screen centre, the ray just beside corner 0.
  ASSERT_EQ(objekt_.SubsetMarkieren(&mesh_, 1, Strahl(0.1f, 0.1f), 16, 16, optionen, liste, gfx::Matrix{}, true), 1);
  ASSERT_EQ(liste.Neu.size(), 3u);
  // The entries come in the order vertex, triangle, subset. The vertex is found from the mouse
  // position, the other two from the ray, and it carries neither object nor subset, only its
  // place.
  const TMarkierungsEintrag& v = *liste.Neu[0];
  EXPECT_EQ(v.Art, MarkierungVertex);
  EXPECT_EQ(v.Objekt, nullptr);
  EXPECT_EQ(v.Subset, -1);
  ASSERT_TRUE(v.Standort);
  ErwarteNah(v.Standort->Position, ecken_[0]);
  EXPECT_EQ(v.Text, "x = 0.000  y = 0.000  z = 0.000");
  const TMarkierungsEintrag& d = *liste.Neu[1];
  EXPECT_EQ(d.Art, MarkierungDreieck);
  EXPECT_EQ(d.Text, "Dreieck 0 in wiese.ls3");
  EXPECT_NEAR(d.Abstand, 10, 1e-4f);
  const TMarkierungsEintrag& s = *liste.Neu[2];
  EXPECT_EQ(s.Art, ArtStandard);
  EXPECT_EQ(s.Datei, "Landschaft\\Teil\\wiese.ls3");
  EXPECT_EQ(s.Text, "wiese.ls3");
  EXPECT_EQ(s.Subset, 1);
  EXPECT_EQ(s.Dreieck, 0);
  ErwarteNah(s.Position, {0.1f, 0.1f, 0});
  EXPECT_TRUE(s.Standort);

  // The flag is set by hand here, so that the second click can be seen clearing it.
  objekt_.SubsetMarkierungSetzen(true, 1);
  Uebernehmen(liste);
  // The return value reports the hit of the ray, not the change: the click that takes all three
  // entries out still gives 1.
  ASSERT_EQ(objekt_.SubsetMarkieren(&mesh_, 1, Strahl(0.1f, 0.1f), 16, 16, optionen, liste, gfx::Matrix{}, true), 1);
  EXPECT_TRUE(liste.Bestand.empty());
  EXPECT_TRUE(liste.Neu.empty());
  EXPECT_FALSE(objekt_.SubsetMarkierung(1));

  // A miss marks only the vertex under the mouse and reports no hit.
  EXPECT_EQ(objekt_.SubsetMarkieren(&mesh_, 1, Strahl(-1, -1), 16, 16, optionen, liste, gfx::Matrix{}, false), 0);
  ASSERT_EQ(liste.Neu.size(), 1u);
  EXPECT_EQ(liste.Neu[0]->Art, MarkierungVertex);
}

TEST(MarkierungHinzufuegen, SchaltetNachArtDerMarkierungUm) {
  PickObjekt a, b;
  // Only a non-null address is wanted here; no TSignal lies behind it, so it may be compared but
  // not dereferenced.
  TSignal* signal = reinterpret_cast<TSignal*>(&b);
  auto vertex = [](float x) {
    auto m = std::make_unique<TMarkierungsEintrag>();
    m->Art = MarkierungVertex;
    m->Standort = std::make_unique<TMarkierungsStandort>(TMarkierungsStandort{{x, 0, 0}, {}});
    return m;
  };
  auto eintrag = [](uint8_t art, TRovu3DObjekt* o, int32_t subset, int32_t dreieck, TSignal* s = nullptr) {
    auto m = std::make_unique<TMarkierungsEintrag>();
    m->Art = art;
    m->Objekt = o;
    m->Subset = subset;
    m->Dreieck = dreieck;
    m->Signal = s;
    return m;
  };
  struct Fall {
    const char* name;
    std::unique_ptr<TMarkierungsEintrag> gehalten, neu;
    bool ergebnis;
    size_t bestand;
  };
  // What counts as the same depends on the kind. Vertices compare by place, with a tolerance
  // somewhere between 0.005 and 0.02; triangles also by triangle number; subsets by object and
  // subset, so triangle 7 against -1 makes no difference. Entries with the same signal match even
  // across objects and subsets and, unlike the rest, the held one stays.
  Fall faelle[] = {
      {"vertex 0.005 apart", vertex(1), vertex(1.005f), false, 0},
      {"vertex 0.02 apart", vertex(1), vertex(1.02f), true, 1},
      {"same triangle", eintrag(3, &a, 0, 4), eintrag(3, &a, 0, 4), false, 0},
      {"other triangle", eintrag(3, &a, 0, 4), eintrag(3, &a, 0, 5), true, 1},
      {"same signal stays", eintrag(1, &a, 0, -1, signal), eintrag(1, &b, 1, -1, signal), false, 1},
      {"other signal", eintrag(1, &a, 0, -1, signal), eintrag(1, &a, 0, -1, nullptr), true, 1},
      {"same subset", eintrag(4, &a, 2, -1), eintrag(4, &a, 2, 7), false, 0},
      {"other object", eintrag(4, &a, 2, -1), eintrag(4, &b, 2, -1), true, 1},
      {"other kind", eintrag(4, &a, 2, -1), eintrag(5, &a, 2, -1), true, 1},
  };
  // The loop takes non-const references because it moves the owned entries out of the table, so
  // each case can run only once.
  for (Fall& f : faelle) {
    TMarkierungsListe liste;
    liste.Bestand.push_back(std::move(f.gehalten));
    EXPECT_EQ(MarkierungHinzufuegen(liste, std::move(f.neu)), f.ergebnis) << f.name;
    EXPECT_EQ(liste.Bestand.size(), f.bestand) << f.name;
    EXPECT_EQ(liste.Neu.size(), f.ergebnis ? 1u : 0u) << f.name;
  }

  // Every held duplicate goes, and the walk does not skip the one after it.
  TMarkierungsListe liste;
  liste.Bestand.push_back(vertex(1));
  liste.Bestand.push_back(vertex(1.001f));
  liste.Bestand.push_back(vertex(3));
  EXPECT_FALSE(MarkierungHinzufuegen(liste, vertex(1)));
  ASSERT_EQ(liste.Bestand.size(), 1u);
  EXPECT_EQ(liste.Bestand[0]->Standort->Position.x, 3);
}

TEST_F(PickTest, SubsetMarkierungEintragenSetztDieMarkeAuchBeimUmschalten) {
  TMarkierungsListe liste;
  objekt_.SubsetMarkierungEintragen(&mesh_, 0, liste);
  ASSERT_EQ(liste.Neu.size(), 1u);
  EXPECT_EQ(liste.Neu[0]->Matrix, gfx::Matrix{});
  EXPECT_EQ(liste.Neu[0]->Dreieck, -1);
  Uebernehmen(liste);
  // The second call takes the entry out of Bestand yet leaves the subset flag set, in contrast to
  // a click through SubsetMarkieren, which clears it.
  objekt_.SubsetMarkierungEintragen(&mesh_, 0, liste);
  EXPECT_TRUE(liste.Bestand.empty());
  EXPECT_TRUE(objekt_.SubsetMarkierung(0));
}

TEST_F(PickTest, RechteckMarkiertSubsetUndGanzEnthalteneDreieckeEinerLandschaft) {
  objekt_.FArt = ArtLandschaft;
  TRovu3DVertexArray vertices(4);
  for (int i = 0; i < 3; ++i) vertices[size_t(i)].Position = ecken_[i];
  vertices[3].Position = {-4, -4, 0};  // screen (9.6, 22.4)
  const TRovu3DIndexArray indizes{0, 1, 2, 0, 3, 1};
  // On screen the four vertices lie at (16, 16), (22.4, 16), (16, 9.6) and (9.6, 22.4). One vertex
  // inside the rectangle is enough for the subset, as with 14 to 18, whereas a triangle needs all
  // three: with a lower edge of 20 the fourth vertex falls out and only triangle 0 remains. The
  // subset itself counts as one.
  struct Fall {
    gfx::Rect rechteck;
    uint32_t optionen;
    int32_t anzahl;
  } faelle[] = {
      {{0, 0, 32, 32}, kMarkierenDreiecke, 3},  // subset and both triangles
      {{0, 0, 32, 32}, 0, 1},
      {{8, 0, 32, 20}, kMarkierenDreiecke, 2},  // only the first triangle wholly inside
      {{14, 14, 18, 18}, kMarkierenDreiecke, 1},
      {{0, 0, 5, 5}, kMarkierenDreiecke, 0},
  };
  for (const Fall& f : faelle) {
    TMarkierungsListe liste;
    EXPECT_EQ(objekt_.SubsetRechteckMarkieren(&mesh_, vertices, indizes, gfx::Matrix{}, f.rechteck, f.optionen, liste,
                                              3),
              f.anzahl)
        << f.rechteck.left << "," << f.rechteck.top;
    ASSERT_EQ(liste.Neu.size(), size_t(f.anzahl));
    if (f.anzahl > 0) {
      EXPECT_EQ(liste.Neu[0]->Art, ArtLandschaft);
    }
    if (f.anzahl > 1) {
      EXPECT_EQ(liste.Neu[1]->Text, "Dreieck 0 in wiese.ls3");
    }
  }
}

TEST_F(PickTest, NurPunkteVorDemAugeWerdenProjiziert) {
  TRovu3DVertexArray vertices(4);
  vertices[0].Position = {0, 0, 0};
  vertices[1].Position = {4, 4, 0};
  vertices[2].Position = {0, 0, 20};   // behind the eye
  vertices[3].Position = {0, 0, 9.5f};  // before the near plane
  T2DPunktListe punkte;
  objekt_.VerticesProjizieren(punkte, vertices, gfx::translationMatrix(0, 0, 0));
  ASSERT_EQ(punkte.Anzahl(), 2u);
  // Reading goes through a cursor inside the list, which is put back to the start before a new
  // walk.
  punkte.ZumAnfang();
  const T2DPunktEintrag* p = punkte.Naechster();
  EXPECT_NEAR(p->X, 16, 1e-3f);
  EXPECT_NEAR(p->Y, 16, 1e-3f);
  EXPECT_EQ(p->Objekt, &objekt_);
  p = punkte.Naechster();
  // 16 + 4 * 1.6 = 22.4, and since screen y grows downwards, 16 - 4 * 1.6 = 9.6.
  EXPECT_NEAR(p->X, 22.4f, 1e-3f);
  EXPECT_NEAR(p->Y, 9.6f, 1e-3f);
  EXPECT_TRUE(punkte.AmEnde());
  EXPECT_EQ(punkte.Naechster(), nullptr);
  punkte.Loeschen(0);
  punkte.ZumAnfang();
  EXPECT_EQ(punkte.Naechster()->X, p->X);
  punkte.Leeren();
  EXPECT_TRUE(punkte.AmEnde());

  // Without a device there is no view to project with.
  zentral_.D3Device = nullptr;
  objekt_.VerticesProjizieren(punkte, vertices, gfx::Matrix{});
  EXPECT_EQ(punkte.Anzahl(), 0u);
}

}  // namespace
