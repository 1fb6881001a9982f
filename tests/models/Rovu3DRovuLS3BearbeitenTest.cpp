// The geometry edits of a landscape object: moving and shearing, marking
// connected triangles and acting on marks, texture transforms, splitting
// triangles and merging look-alike subsets.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "LandschaftBauen.h"
#include "engine3d/Rovu3DMarkierung.h"
#include "platform/gfx/Math.h"

using namespace landschafttest;
namespace gfx = platform::gfx;

namespace {

// Creates subsets from small hand-made vertex and index arrays, applies one edit to the landscape
// object and compares the arrays afterwards. The edits on marked triangles take their selection
// from the mesh's Schluessel list, whose entries are triangle numbers: triangle t owns the indices
// 3t to 3t + 2. Vertex numbers are 16 bits wide, so several tests work at or near 65,536 vertices.
// Subset passes kind 4 for each subset, and the preset and colour decide later which ones look
// alike.
class Ls3BearbeitenTest : public LandschaftTest {
 protected:
  void Subset(const TRovu3DVertexArray& v, const TRovu3DIndexArray& i, uint8_t voreinstellung = 1,
              uint32_t farbe = 0xFFFFFFFF) {
    SubsetAnlegen(objekt, listen_, v, i, 4, voreinstellung, farbe);
  }
  TRovu3DMesh& M(int32_t s) { return *objekt.Subset(s); }

  Landschaft objekt;
};

TEST_F(Ls3BearbeitenTest, VertexVerschiebenTakesPointsCloserThanOneCentimetre) {
  Subset({Punkt(0.009f, 0, 0), Punkt(0.01f, 0, 0), Punkt(5, 5, 0)}, {0, 1, 2});
  // Cleared after the subset is built, so that the flag checked at the end can only come from the
  // move.
  objekt.Geaendert = false;
  const gfx::Matrix welt = gfx::translationMatrix(100, 0, 0);
  // Both points are world coordinates, while the vertices are local. Vertex 0 lies at 100.009 in
  // the world, 0.009 from the start point, and lands on the target itself: 102 - 100 = 2, not
  // 2.009.
  objekt.VertexVerschieben({100, 0, 0}, {102, 3, 1}, true, welt);
  EXPECT_NEAR(M(0).Vertices[0].Position.x, 2, 1e-4);
  EXPECT_NEAR(M(0).Vertices[0].Position.y, 3, 1e-4);
  EXPECT_NEAR(M(0).Vertices[1].Position.x, 0.01f, 1e-6);  // 0.01 away is not moved
  EXPECT_TRUE(objekt.Geaendert);
}

TEST_F(Ls3BearbeitenTest, SubsetVerschiebenUndScheren) {
  Subset({Punkt(0, 10, 0), Punkt(1, 0, 0), Punkt(0, 0, 1)}, {0, 1, 2});
  // The angle shifts x by height: 10 * tan(0.1) = 1.0033. The height stays 10, where a rotation
  // would have lowered it to 9.95.
  objekt.SubsetScheren({0.1f, 0, 0}, gfx::identityMatrix(), 0);
  EXPECT_NEAR(M(0).Vertices[0].Position.x, 1.0033f, 1e-4);
  EXPECT_NEAR(M(0).Vertices[0].Position.y, 10, 1e-5);
  objekt.SubsetVerschieben({1, 2, 3}, 0);
  EXPECT_NEAR(M(0).Vertices[2].Position.z, 4, 1e-5);
  EXPECT_NEAR(M(0).Vertices[1].Position.y, 2, 1e-5);
}

TEST_F(Ls3BearbeitenTest, ConnectedTrianglesAreMarkedAcrossSharedEdgesOnly) {
  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  Band(2, v, i);  // four connected triangles
  // Three vertices of its own, numbers 6 to 8, make triangle 4, which shares no edge with the
  // strip.
  v.insert(v.end(), {Punkt(20, 0), Punkt(21, 0), Punkt(20, 1)});
  i.insert(i.end(), {6, 7, 8});
  Subset(v, i);
  objekt.DreieckeVerbundenMarkieren(0, 0);
  std::vector<int32_t> marken = M(0).Schluessel;
  // Sorted because the order in which the walk reaches the triangles is not part of what is
  // checked.
  std::sort(marken.begin(), marken.end());
  EXPECT_EQ(marken, (std::vector<int32_t>{0, 1, 2, 3}));
  // Triangle 2 is already marked, so adding it reports false and no duplicate arises; 4 is new.
  EXPECT_FALSE(objekt.SubsetSchluesselHinzufuegen(0, 2));
  EXPECT_TRUE(objekt.SubsetSchluesselHinzufuegen(0, 4));
}

TEST_F(Ls3BearbeitenTest, AVeryLongStripIsMarkedWithoutExhaustingTheStack) {
  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  // The strip has 32,000 triangles, and a walk that called itself from neighbour to neighbour
  // could go about that deep. Its 2 * 16,001 = 32,002 vertices still fit 16-bit indices.
  Band(16000, v, i);
  Subset(v, i);
  objekt.DreieckeVerbundenMarkieren(0, 0);
  EXPECT_EQ(M(0).Schluessel.size(), 32000u);
}

TEST_F(Ls3BearbeitenTest, MarkedTrianglesAreMovedDeletedAndTurned) {
  TRovu3DVertexArray v;
  for (int k = 0; k < 15; ++k) v.push_back(Punkt(float(k), float(k % 3), 0));
  TRovu3DIndexArray i;
  for (uint16_t k = 0; k < 15; ++k) i.push_back(k);
  Subset(v, i);
  // Each triangle has three vertices of its own, so marks 1 and 3 remove exactly the indices 3 to
  // 5 and 9 to 11. The vertices stay, which keeps the remaining indices valid, and the marks go
  // because their numbers now mean other triangles.
  M(0).Schluessel = {1, 3};
  objekt.DreieckeLoeschen();
  EXPECT_EQ(M(0).Indizes, (TRovu3DIndexArray{0, 1, 2, 6, 7, 8, 12, 13, 14}));
  EXPECT_TRUE(M(0).Schluessel.empty());
  EXPECT_EQ(M(0).Vertices.size(), 15u);

  // After the deletion triangle 1 is (6, 7, 8). Turning it swaps its first and last corner to (8,
  // 7, 6), which reverses its facing.
  M(0).Schluessel = {1};
  objekt.DreieckeUmdrehen();
  EXPECT_EQ(M(0).Indizes[3], 8);
  EXPECT_EQ(M(0).Indizes[5], 6);

  M(0).Schluessel = {0, 2};
  objekt.MarkierteDreieckeVerschieben({0, 0, 5});
  EXPECT_EQ(M(0).Vertices[0].Position.z, 5);
  EXPECT_EQ(M(0).Vertices[14].Position.z, 5);
  EXPECT_EQ(M(0).Vertices[6].Position.z, 0);
}

TEST_F(Ls3BearbeitenTest, CutTrianglesFormOneSubsetThatLooksLikeTheLastMarkedOne) {
  for (uint32_t farbe : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}) {
    TRovu3DVertexArray v;
    TRovu3DIndexArray i;
    Band(2, v, i);
    Subset(v, i, 1, farbe);
  }
  M(0).Schluessel = {0};
  M(2).Schluessel = {1, 3};
  // A value that marks the last marked subset as the source: the new subset must show 7 and the
  // third colour.
  M(2).MeterProTex = 7;
  objekt.DreieckeAbtrennen();
  ASSERT_EQ(objekt.SubsetAnzahl(), 4);
  EXPECT_EQ(M(3).Name, "TEST.LS3%3");
  // One triangle from subset 0 and two from subset 2 make nine indices. The sources shrink from
  // twelve to nine and six, and the list of subset marks grows along with the subsets.
  EXPECT_EQ(M(3).Indizes.size(), 9u);
  EXPECT_EQ(M(3).MeterProTex, 7);
  EXPECT_EQ(ColorValueZuFarbe(objekt.MaterialInfo(3)->Material->Material.diffuse),
            ColorValueZuFarbe(objekt.MaterialInfo(2)->Material->Material.diffuse));
  EXPECT_EQ(M(0).Indizes.size(), 9u);
  EXPECT_EQ(M(2).Indizes.size(), 6u);
  EXPECT_EQ(objekt.SubsetMarkierungen.size(), 4u);
}

TEST_F(Ls3BearbeitenTest, ASelectionTooLargeToNumberIsRefusedBeforeAnythingIsCut) {
  // 21,846 marked triangles would need 65,538 vertex numbers in the new subset.
  TRovu3DIndexArray i;
  // All triangles use the same three vertices, so the limit counts marked corners and not distinct
  // vertices. 21,845 triangles would need 65,535 numbers and still fit.
  for (int t = 0; t < 21846; ++t) i.insert(i.end(), {0, 1, 2});
  Subset({Punkt(0, 0), Punkt(1, 0), Punkt(0, 1)}, i);
  for (int32_t t = 0; t < 21846; ++t) M(0).Schluessel.push_back(t);
  objekt.DreieckeAbtrennen();
  EXPECT_EQ(objekt.SubsetAnzahl(), 1);
  EXPECT_EQ(M(0).Indizes.size(), i.size());
  EXPECT_TRUE(meldungen.Enthaelt("Zu viele markierte Dreiecke"));
}

TEST_F(Ls3BearbeitenTest, TextureCoordinatesAreScaledShiftedAndTurnedPerSet) {
  // Centre of triangle 0 at texture point (0.5, 0.5).
  TRovu3DVertexArray v = {Punkt(0, 0, 0, 0, 0), Punkt(3, 0, 0, 1.5f, 0), Punkt(0, 3, 0, 0, 1.5f),
                          Punkt(9, 9, 0, 1, 0.5f)};
  v[3].tu2 = 2;
  Subset(v, {0, 1, 2, 1, 3, 2});
  // Mode 2 turns about the centre of triangle 0. Vertex 3 is (0.5, 0) away from it, and a quarter
  // turn makes that (0, 0.5), hence (0.5, 1). The 1 before the angle selects the first coordinate
  // set.
  objekt.TexturKoordinatenSkalieren(2, 0, 0, 1, std::numbers::pi_v<float> / 2, 0);
  EXPECT_NEAR(M(0).Vertices[3].tu, 0.5f, 1e-5);
  EXPECT_NEAR(M(0).Vertices[3].tv, 1.0f, 1e-5);
  EXPECT_EQ(M(0).Vertices[3].tu2, 2);  // set 2 not selected
  // Mode 0 scales, and 2 selects the second set: 2 * 3 = 6.
  objekt.TexturKoordinatenSkalieren(0, 0, 0, 2, 3, 99);
  EXPECT_EQ(M(0).Vertices[3].tu2, 6);
  // Mode 1 shifts, and 3 selects both sets: u rises by 1, from 6 to 7 in the second set, and v
  // falls by 1, from 1 to 0 in the first.
  objekt.TexturKoordinatenSkalieren(1, 0, 0, 3, 1, -1);
  EXPECT_EQ(M(0).Vertices[3].tu2, 7);
  EXPECT_NEAR(M(0).Vertices[3].tv, 0, 1e-5);
}

TEST_F(Ls3BearbeitenTest, SplittingATriangleOrAnEdgeWithItsNeighbour) {
  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  Band(1, v, i);  // (0,2,1) and (1,2,3) share the edge 2-1
  Subset(v, i);
  TMarkierungsEintrag mitte;
  mitte.Subset = 0;
  mitte.Dreieck = 0;
  mitte.Position = {0.3f, 0.3f, 0};
  mitte.Matrix = gfx::identityMatrix();
  // A point inside replaces the triangle by three. With the untouched neighbour that makes four
  // triangles, or twelve indices, around the new vertex 4.
  objekt.DreieckTeilen(mitte, false);
  EXPECT_EQ(M(0).Indizes.size(), 12u);
  ASSERT_EQ(M(0).Vertices.size(), 5u);
  EXPECT_NEAR(M(0).Vertices[4].Position.x, 0.3f, 1e-6);

  // Restores the original two triangles, so the edge split starts from the same numbers.
  objekt.MeshAufbauen(v, i, 0);
  TMarkierungsEintrag kante;
  kante.Subset = 0;
  kante.Dreieck = 0;
  kante.Matrix = gfx::identityMatrix();
  kante.Position = {0.5f, 0.5f, 0};
  kante.Kante = 0;  // corners 1-2 of triangle (0, 2, 1): the shared edge
  // Both triangles at the edge are halved, which again gives four. Splitting one side alone would
  // leave nine indices and a vertex in the middle of the neighbour's edge.
  objekt.DreieckTeilen(kante, true);
  ASSERT_EQ(M(0).Indizes.size(), 12u);
  for (size_t t = 0; t < 12; t += 3) {
    const TRovu3DIndexArray d(M(0).Indizes.begin() + long(t), M(0).Indizes.begin() + long(t) + 3);
    EXPECT_NE(std::find(d.begin(), d.end(), 4), d.end()) << t;  // every quarter touches the new vertex
  }
}

TEST_F(Ls3BearbeitenTest, SplittingInAFullSubsetKeepsItsArrays) {
  TRovu3DVertexArray v(65536, Punkt(0, 0));
  v[1] = Punkt(1, 0);
  v[2] = Punkt(0, 1);
  Subset(v, {0, 1, 2});
  TMarkierungsEintrag m;
  m.Subset = 0;
  m.Dreieck = 0;
  m.Position = {0.2f, 0.2f, 0};
  m.Matrix = gfx::identityMatrix();
  // Numbers 0 to 65535 are all taken, and a further vertex would get 65536, which a 16-bit index
  // turns into 0. The arrays must stay as they were.
  objekt.DreieckTeilen(m, false);
  EXPECT_EQ(M(0).Vertices.size(), 65536u);
  EXPECT_EQ(M(0).Indizes.size(), 3u);
}

TEST_F(Ls3BearbeitenTest, LookAlikeSubsetsMergeBelowFourThousandVertices) {
  auto viele = [](size_t n, float z) {
    TRovu3DVertexArray v;
    TRovu3DIndexArray i;
    for (size_t k = 0; k < n; ++k) {
      v.push_back(Punkt(float(k % 100), float(k / 100), z));
      i.push_back(uint16_t(k));
    }
    // Drops the indices that do not fill a triangle: 2500 becomes 2499.
    i.resize(n / 3 * 3);
    return std::pair{v, i};
  };
  struct Fall {
    std::vector<size_t> groessen;
    uint8_t voreinstellung;
    int32_t subsets;
  };
  // 2500 + 2500 exceeds the limit, so both stay. Three times 999 is 2997 and becomes one subset.
  // The last pair is small enough, but with preset 0 it is not merged.
  for (const Fall& f : {Fall{{2500, 2500}, 1, 2}, Fall{{999, 999, 999}, 1, 1}, Fall{{300, 300}, 0, 2}}) {
    SCOPED_TRACE(f.subsets);
    Landschaft neu;
    int32_t starts = 0, schritte = 0, enden = 0;
    neu.FortschrittStart = [&](const std::string& titel, int32_t max) {
      EXPECT_EQ(titel, "Zusammenführen");
      // Keeps the announced maximum, not a number of calls. It is the subset count before merging,
      // while the steps match the count afterwards.
      starts = max;
    };
    neu.FortschrittSchritt = [&] { ++schritte; };
    neu.FortschrittEnde = [&] { ++enden; };
    float z = 0;
    for (size_t n : f.groessen) {
      auto [v, i] = viele(n, z++);
      SubsetAnlegen(neu, listen_, v, i, 4, f.voreinstellung);
    }
    neu.Zusammenfuehren();
    EXPECT_EQ(neu.SubsetAnzahl(), f.subsets);
    EXPECT_EQ(starts, int32_t(f.groessen.size()));
    EXPECT_EQ(schritte, f.subsets);
    EXPECT_EQ(enden, 1);
    if (f.subsets == 1) {
      EXPECT_EQ(neu.Subset(0)->Vertices.size(), 2997u);
      // The second subset's first index was 0 and is raised by the 999 vertices in front of it.
      EXPECT_EQ(neu.Subset(0)->Indizes[999], 999);
    }
    // This object lasts for one pass of the loop, so its resources are given back before it goes.
    neu.RessourcenFreigeben(&listen_);
  }
}

}  // namespace
