// What the landscape object offers an editor besides geometry edits:
// embedding another file, its animations and the overlays on the view.
#include <gtest/gtest.h>

#include <numbers>

#include "LandschaftBauen.h"
#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DZeichenflaeche.h"
#include "platform/gfx/Math.h"

using namespace landschafttest;
namespace gfx = platform::gfx;

namespace {

// Records the texts and colours it is given instead of drawing them, so the overlay tests can
// check what would appear on the view. The fixture hangs this surface and a fixed camera into the
// central object, and the landscape's drawing methods reach them from there. Texts pile up over
// several calls, so a test that draws again after output has to clear the list first. The
// embedding and animation tests use the same fixture but look at the subsets and the record
// instead.
class Flaeche : public TZeichenflaeche {
 public:
  void StiftfarbeSetzen(uint32_t f) override { stift = f; }
  void SchriftfarbeSetzen(uint32_t f) override { schrift = f; }
  bool TextAusgeben(int32_t x, int32_t y, const std::string& text) override {
    texte.push_back({x, y, text});
    return true;
  }
  struct Text {
    int32_t x, y;
    std::string text;
  };
  std::vector<Text> texte;
  uint32_t stift = 0, schrift = 0;
};

class Ls3EditorTest : public LandschaftTest {
 protected:
  void SetUp() override {
    LandschaftTest::SetUp();
    // The eye stands at y = -10 and looks along +y with z up, so x grows to the right on the view
    // and points with y below -10 are behind it.
    zentral_.ViewMatrix = gfx::lookAtRH({0, -10, 0}, {0, 0, 0}, {0, 0, 1});
    zentral_.ProjektionsMatrix = gfx::perspectiveFovRH(1.0f, 1.0f, 1.0f, 100.0f);
    zentral_.Zeichenflaeche = &flaeche;
  }
  Flaeche flaeche;
  Landschaft objekt;
};

TEST_F(Ls3EditorTest, EmbeddingCopiesTheSubsetsPlaced) {
  Landschaft andere;
  SubsetAnlegen(andere, listen_, {Punkt(1, 0), Punkt(0, 1), Punkt(0, 0)}, {0, 1, 2}, 9, 1, 0xFF00FF00);
  SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(1, 0), Punkt(0, 1)}, {0, 1, 2});
  objekt.Einbinden(&andere, {10, 0, 0}, {2, 0, 1}, {0, 0, std::numbers::pi_v<float> / 2});
  ASSERT_EQ(objekt.SubsetAnzahl(), 2);
  const TRovu3DMesh& m = *objekt.Subset(1);
  EXPECT_EQ(m.Name, "TEST.LS3%1");
  // Scaled first (a scale of 0 counts as 1), then placed.
  const gfx::Matrix platz = MatrixAusStandort({10, 0, 0}, {0, 0, std::numbers::pi_v<float> / 2});
  const gfx::Vector3 a = gfx::transformCoord({2, 0, 0}, platz), b = gfx::transformCoord({0, 1, 0}, platz);
  EXPECT_NEAR(gfx::length(m.Vertices[0].Position - a), 0, 1e-5);
  EXPECT_NEAR(gfx::length(m.Vertices[1].Position - b), 0, 1e-5);
  EXPECT_NEAR(gfx::length(a - gfx::Vector3{10, 0, 0}), 2, 1e-5);
  EXPECT_EQ(objekt.MaterialInfo(1)->ls3Typ, 9);
  // The new subset has a material of its own, so freeing the other object's resources does not
  // concern it.
  EXPECT_NE(objekt.MaterialInfo(1)->Material, andere.MaterialInfo(0)->Material);
  EXPECT_EQ(objekt.SubsetMarkierungen.size(), 2u);
  andere.RessourcenFreigeben(&listen_);
}

TEST_F(Ls3EditorTest, AnimationsAreAddedEmptyAndRemovedByIndex) {
  SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(1, 0), Punkt(0, 1)}, {0, 1, 2});
  objekt.AnimationNeu(true);
  objekt.AnimationNeu(true);
  objekt.AnimationNeu(false);
  ASSERT_EQ(objekt.LS3->VerknAnimationen->size(), 2u);
  // A new animation does not point at any link yet.
  EXPECT_EQ(objekt.LS3->VerknAnimationen->at(0)->AniIndex, -1);
  // Index 5 lies past the end and changes nothing; index 0 then removes one of the two.
  objekt.AnimationLoeschen(true, 5);
  objekt.AnimationLoeschen(true, 0);
  EXPECT_EQ(objekt.LS3->VerknAnimationen->size(), 1u);
  EXPECT_EQ(objekt.LS3->MeshAnimationen->size(), 1u);
  EXPECT_EQ(objekt.Verknuepfungen(), &objekt.LS3->Verknuepfungen);
}

TEST_F(Ls3EditorTest, VertexNumbersAreWrittenOnlyForPointsInFrontOfTheEye) {
  // Vertex 2 lies behind the eye.
  SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(1, 0), Punkt(0, -20)}, {0, 1, 2});
  objekt.VertexNummernZeichnen(gfx::identityMatrix(), -1, 0);
  EXPECT_TRUE(flaeche.texte.empty());  // no subset marked
  // With -1 the subset marks decide what is numbered. The later call passes subset number 0
  // instead.
  objekt.SubsetMarkierungen = {true};
  objekt.VertexNummernZeichnen(gfx::identityMatrix(), -1, 0);
  ASSERT_EQ(flaeche.texte.size(), 2u);
  EXPECT_EQ(flaeche.texte[1].text, "1");
  EXPECT_GT(flaeche.texte[1].x, flaeche.texte[0].x);
  flaeche.texte.clear();
  objekt.VertexNummernZeichnen(gfx::identityMatrix(), 0, 0);
  EXPECT_EQ(flaeche.texte.size(), 2u);
}

TEST_F(Ls3EditorTest, MarkerFlagAnchorsShowTheirDescriptionWhenSwitchedOn) {
  SubsetAnlegen(objekt, listen_, {Punkt(0, 0), Punkt(1, 0), Punkt(0, 1)}, {0, 1, 2});
  // Two anchors that differ in category: only the text of category 2 may appear.
  for (int kat : {2, 1}) {
    auto a = std::make_unique<TAnkerpunktKlasse>();
    a->AnkerKat = uint8_t(kat);
    a->Beschreibung = kat == 2 ? "Fahne" : "Mast";
    objekt.AnkerpunktHinzufuegen(a);
  }
  // The first drawing uses the setting as the fixture leaves it, which must produce no text.
  objekt.AnkerpunktTexteZeichnen(&einstellungen_, gfx::identityMatrix());
  EXPECT_TRUE(flaeche.texte.empty());
  einstellungen_.AnkerpunktTexte = 1;
  objekt.AnkerpunktTexteZeichnen(&einstellungen_, gfx::identityMatrix());
  ASSERT_EQ(flaeche.texte.size(), 1u);
  EXPECT_EQ(flaeche.texte[0].text, "Fahne");
  EXPECT_EQ(flaeche.schrift, 0x00FFFFu);
}

}  // namespace
