// Rails from flat bands: the walk along a strip, its texture coordinates and
// flanks, the category lookup and the subsets left alone.
#include <gtest/gtest.h>

#include <cmath>

#include "LandschaftBauen.h"

using namespace landschafttest;

namespace {

class Ls3OberbauTest : public LandschaftTest {
 protected:
  // A 10 m by 0.07 m band of two triangles: (0, 2, 1) and (1, 2, 3).
  void Schiene(uint8_t ls3Typ = 16) {
    TRovu3DVertexArray v;
    TRovu3DIndexArray i;
    Band(1, v, i, 0.07f, 10);
    SubsetAnlegen(objekt, listen_, v, i, ls3Typ);
  }
  TRovu3DMesh& M(int32_t s) { return *objekt.Subset(s); }
  Landschaft objekt;
};

TEST_F(Ls3OberbauTest, ABandOfTwoTrianglesGetsRailCoordinatesAndTwoFlanks) {
  Schiene();
  objekt.OberbauErzeugen();
  const TRovu3DVertexArray& v = M(0).Vertices;
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(M(0).Indizes.size(), 18u);
  EXPECT_FLOAT_EQ(v[0].tu, 0.43f);
  EXPECT_FLOAT_EQ(v[0].tv, 0);
  EXPECT_FLOAT_EQ(v[2].tu, 0.43f);
  EXPECT_FLOAT_EQ(v[2].tv, 0.2f);
  EXPECT_FLOAT_EQ(v[1].tu, 0.566f);
  EXPECT_FLOAT_EQ(v[3].tu, 0.566f);
  EXPECT_FLOAT_EQ(v[3].tv, 0.2f);
  // The flank hangs the rail's height below its edge, half its width aside.
  EXPECT_NEAR(v[4].Position.z, -0.15f, 1e-6);
  EXPECT_NEAR(std::fabs(v[4].Position.y - v[0].Position.y), 0.035f, 1e-6);
  EXPECT_FLOAT_EQ(v[4].tu, 0.0f);  // below the 0.43 side
  EXPECT_FLOAT_EQ(v[6].tu, 1.0f);  // below the 0.566 side
  EXPECT_FLOAT_EQ(v[5].tv, 0.2f);
}

TEST_F(Ls3OberbauTest, AHostCategoryNamedDefaultReplacesTheBuiltInValues) {
  TOberbauKategorie k;
  OberbauKategorieSuchen(nullptr, "Default", k);
  EXPECT_FLOAT_EQ(k.MeterProTexSchiene, 50);
  TOberbauKategorien liste(2);
  liste[0].Name = "default";
  liste[0].MeterProTexSchiene = 1;
  liste[1].MeterProTexSchiene = 20;
  liste[1].Schienenhoehe = 0.2f;
  objekt.OberbauKategorien = &liste;
  Schiene();
  objekt.OberbauErzeugen();
  EXPECT_FLOAT_EQ(M(0).Vertices[2].tv, 0.5f);
  EXPECT_NEAR(M(0).Vertices[4].Position.z, -0.2f, 1e-6);
}

TEST_F(Ls3OberbauTest, OtherKindsAndShortBandsAreLeftAlone) {
  Schiene(18);
  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  Band(1, v, i, 0.07f, 0.1f);  // no edge reaches 0.105
  SubsetAnlegen(objekt, listen_, v, i, 17);
  objekt.OberbauErzeugen();
  EXPECT_EQ(M(0).Vertices.size(), 4u);
  EXPECT_EQ(M(0).Vertices[2].tv, 0);
  EXPECT_EQ(M(1).Vertices.size(), 4u);
  EXPECT_EQ(M(1).Indizes.size(), 6u);
}

TEST_F(Ls3OberbauTest, ALongStripIsWalkedOnceFromItsEnd) {
  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  Band(5, v, i, 0.07f, 10);
  SubsetAnlegen(objekt, listen_, v, i, 16);
  objekt.OberbauErzeugen();
  // Five pieces, a flank on each side of each: 20 new vertices.
  ASSERT_EQ(M(0).Vertices.size(), 12u + 20u);
  for (size_t k = 0; k < 12; k += 2) EXPECT_FLOAT_EQ(M(0).Vertices[k].tv, float(k / 2) * 0.2f) << k;
}

}  // namespace
