// Picking across the object kinds: the editor's kind table decides which
// objects take part, vertex mode picks what lies under the pointer, "mark
// all", the object-tree nodes of each kind and the landscape clone.
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

#include "LandschaftTestFixture.h"
#include "LsTestDatei.h"
#include "ModellTestSzene.h"
#include "engine3d/Rovu3DMarkierung.h"
#include "models/Rovu3DRovu2lsDatei.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Mesh.h"

namespace {

using namespace modelltest;

// Two subsets: one triangle (0,0,0) (4,0,0) (0,4,0), and two triangles far off.
const char* const kZweiSubsets = R"(<SubSet><Vertex><p/></Vertex><Vertex><p X="4"/></Vertex><Vertex><p Y="4"/></Vertex><Face i="0;1;2"/></SubSet>
<SubSet><Vertex><p X="20" Y="20"/></Vertex><Vertex><p X="21" Y="20"/></Vertex><Vertex><p X="21" Y="21"/></Vertex><Vertex><p X="20" Y="21"/></Vertex><Face i="0;1;2"/><Face i="0;2;3"/></SubSet>)";

// Records what the objects put into the object tree.
struct Baum : TObjektBaum {
  struct Knoten {
    void* eltern;
    std::string text;
    int32_t bild;
  };
  std::vector<Knoten> knoten;
  std::vector<std::pair<void*, int32_t>> bilder;
  void* KnotenHinzufuegen(void* eltern, const std::string& text, int32_t bild) override {
    knoten.push_back({eltern, text, bild});
    return &knoten;  // any handle will do
  }
  void BildSetzen(void* k, int32_t bild) override { bilder.emplace_back(k, bild); }
};

// The camera at (0, 0, 10) looks down the z axis on the 32 x 32 viewport
// with a 90 degree field of view: the origin lies at the screen centre
// (16, 16) and one metre is 1.6 pixels.
class ArtenTest : public ZeichenTest {
 protected:
  void SetUp() override {
    ZeichenTest::SetUp();
    szene->zentral.ViewMatrix = lookAtRH({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    szene->zentral.ProjektionsMatrix = perspectiveFovRH(std::numbers::pi_v<float> / 2, 1, 1, 100);
    szene->ordner.write("daten/w.ls3", landschafttest::Ls3Text("A.1", kZweiSubsets));
    szene->ordner.write("daten/alt.ls", lstest::LsText({}, {lstest::Rechteck(-1, -1, 1, 1, 0xFF)}));
  }
  void TearDown() override {
    wurzel.KinderUndObjektFreigeben(&szene->listen);
    ZeichenTest::TearDown();
  }
  TRovu3DObjekt& Laden(const std::string& datei, uint8_t art = 12) {
    THResult r = platform::kFail;
    TRovu3DFrame* f = szene->Laden(wurzel, *Link(datei, art), r);
    // The compass stands in with its teapot when the needle file is missing.
    EXPECT_EQ(r, art == ArtKompass ? platform::kFail : kOK) << datei;
    return *f->FObjekt;
  }
  // A ray onto the middle of face 0 of the object's mesh, along its normal.
  static TStrahl AufDreieck0(TRovu3DObjekt& o) {
    const Mesh& m = *o.Subset(0)->Mesh;
    const auto idx = m.indices();
    const Vector3 a = m.position(idx[0]), b = m.position(idx[1]), c = m.position(idx[2]);
    const Vector3 mitte = (a + b + c) * (1.0f / 3);
    const Vector3 n = normalize(cross(b - a, c - a));
    return {mitte + n * 10.0f, n * -1.0f};
  }

  TRovu3DFrame wurzel;
};

TEST_F(ArtenTest, DieArtentabelleEntscheidetWerMarkiertWird) {
  struct Fall {
    const char* datei;
    uint8_t linkArt;
    TObjektArt art;
    bool allesMarkiert;  // "mark all" takes it
  } faelle[] = {
      {"w.ls3", 12, ArtLandschaft, true},  {"alt.ls", 12, ArtLs, true},
      {"", ArtGleismarker, ArtGleismarker, true}, {"", ArtKompass, ArtKompass, false},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.datei + std::to_string(fall.art));
    TRovu3DObjekt& o = Laden(fall.datei, fall.linkArt);
    ASSERT_EQ(o.Art(), fall.art);
    TMarkierAuftrag auftrag;
    auftrag.Strahl = fall.art == ArtLs ? TStrahl{{0.5f, 0.2f, 10}, {0, 0, -1}} : AufDreieck0(o);
    TArtTabelle an, aus;
    for (size_t k = 0; k < kObjektArtAnzahl; ++k) an[k] = true, aus[k] = k != fall.art;

    TMarkierungsListe liste;
    auftrag.Arten = &aus;
    EXPECT_EQ(o.Markieren(auftrag, liste, identityMatrix()), 0);
    o.AllesMarkieren(liste, &aus);
    EXPECT_EQ(o.RechteckMarkieren({0, 0, 32, 32}, 0, &aus, liste, szene->zentral.ViewMatrix), 0);
    EXPECT_TRUE(liste.Neu.empty());

    auftrag.Arten = &an;
    EXPECT_EQ(o.Markieren(auftrag, liste, identityMatrix()), 1);
    ASSERT_FALSE(liste.Neu.empty());
    EXPECT_EQ(liste.Neu.back()->Art, fall.art);
    EXPECT_EQ(liste.Neu.back()->Objekt, &o);
    // A miss marks nothing.
    TMarkierungsListe leer;
    auftrag.Strahl = {{500, 500, 10}, {0, 0, -1}};
    EXPECT_EQ(o.Markieren(auftrag, leer, identityMatrix()), 0);
    EXPECT_TRUE(leer.Neu.empty());

    TMarkierungsListe alle;
    o.AllesMarkieren(alle, &an);
    EXPECT_EQ(!alle.Neu.empty(), fall.allesMarkiert);
    EXPECT_EQ(o.SubsetMarkierung(0), fall.allesMarkiert);
  }
}

TEST_F(ArtenTest, VertexModusNimmtDenVertexUnterDerMaus) {
  TRovu3DObjekt& o = Laden("w.ls3");
  struct Fall {
    int32_t x, y;
    Vector3 vertex;
  } faelle[] = {{22, 16, {4, 0, 0}}, {16, 10, {0, 4, 0}}, {16, 16, {0, 0, 0}}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::to_string(fall.x) + "," + std::to_string(fall.y));
    TMarkierAuftrag auftrag;
    auftrag.Strahl = {{1, 1, 10}, {0, 0, -1}};
    auftrag.MausX = fall.x;
    auftrag.MausY = fall.y;
    auftrag.Optionen = kMarkierenVertices;
    TMarkierungsListe liste;
    EXPECT_EQ(o.Markieren(auftrag, liste, identityMatrix()), 1);
    ASSERT_EQ(liste.Neu.size(), 2u);  // the vertex, then the subset
    ASSERT_EQ(liste.Neu[0]->Art, MarkierungVertex);
    ASSERT_TRUE(liste.Neu[0]->Standort);
    EXPECT_NEAR(liste.Neu[0]->Standort->Position.x, fall.vertex.x, 1e-4);
    EXPECT_NEAR(liste.Neu[0]->Standort->Position.y, fall.vertex.y, 1e-4);
  }
}

TEST_F(ArtenTest, BaumknotenJeArt) {
  Baum baum;
  int knoten = 0;
  int32_t dreiecke = 0, subsets = 0;
  Laden("w.ls3").BaumknotenErzeugen(baum, &knoten, dreiecke, subsets);
  ASSERT_EQ(baum.knoten.size(), 2u);
  EXPECT_EQ(baum.knoten[0].text, "W.LS3%0 triangle=1");
  EXPECT_EQ(baum.knoten[1].text, "W.LS3%1 triangle=2");
  EXPECT_EQ(baum.knoten[1].bild, 1);
  EXPECT_EQ(baum.knoten[0].eltern, &knoten);
  EXPECT_EQ(dreiecke, 3);
  EXPECT_EQ(subsets, 2);

  baum.knoten.clear();
  Laden("alt.ls").BaumknotenErzeugen(baum, &knoten, dreiecke, subsets);
  ASSERT_EQ(baum.knoten.size(), 1u);
  EXPECT_EQ(baum.knoten[0].text, "ALT.LS");
  EXPECT_EQ(baum.knoten[0].bild, 3);

  Laden("", ArtGleismarker).BaumknotenErzeugen(baum, &knoten, dreiecke, subsets);
  Laden("", ArtKompass).BaumknotenErzeugen(baum, &knoten, dreiecke, subsets);
  EXPECT_EQ(baum.bilder, (std::vector<std::pair<void*, int32_t>>{{&knoten, 5}, {&knoten, 6}}));
  EXPECT_EQ(baum.knoten.size(), 1u);
}

TEST_F(ArtenTest, KlonTeiltDenDatensatzMitEigenemAnteil) {
  auto& o = static_cast<TRovu3DRovuLS3Datei&>(Laden("w.ls3"));
  o.Info.Beschreibung = "Haus";
  o.Geaendert = true;
  o.SubsetMarkierungSetzen(true, 1);
  const int32_t vorher = o.LS3->Referenzen;
  {
    auto klon = o.Klonen();
    auto& k = static_cast<TRovu3DRovuLS3Datei&>(*klon);
    EXPECT_EQ(k.LS3, o.LS3);
    EXPECT_EQ(o.LS3->Referenzen, vorher + 1);
    EXPECT_EQ(k.Info.Beschreibung, "Haus");
    EXPECT_TRUE(k.Geaendert);
    EXPECT_EQ(k.SubsetMarkierungen, (std::vector<bool>{false, false}));
  }
  EXPECT_EQ(o.LS3->Referenzen, vorher);
  // An object without record clones into one without record.
  TRovu3DRovuLS3Datei leer;
  auto klon = leer.Klonen();
  ASSERT_NE(klon, nullptr);
  EXPECT_EQ(static_cast<TRovu3DRovuLS3Datei&>(*klon).LS3, nullptr);
}

}  // namespace
