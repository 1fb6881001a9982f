/*
 * Checks the geometry helpers on small inputs whose results can be worked out on paper, from
 * conversions between angles and matrix to triangulation, vertex merging and searches in index
 * lists. Input vertices come from V, and most vector results go through ErwarteVektor, which
 * compares with a tolerance. The tests share no state, so their order is free; larger sets of
 * inputs run as tables of named cases.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine3d/Rovu3DGeometrie.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TRovu3DVertex V(float x, float y, float z = 0) {
  TRovu3DVertex v;
  v.Position = {x, y, z};
  v.Normale = {0, 0, 1};
  return v;
}

void ErwarteVektor(const TVektor& ist, const TVektor& soll, float tol = 1e-5f) {
  EXPECT_NEAR(ist.x, soll.x, tol);
  EXPECT_NEAR(ist.y, soll.y, tol);
  EXPECT_NEAR(ist.z, soll.z, tol);
}

TEST(Rovu3DGeometrie, StandortUndMatrixSindUmkehrbar) {
  const TVektor p{12.5f, -3, 7};
  for (TVektor w : {TVektor{0.3f, -1.2f, 2.5f}, TVektor{-2.9f, 1.4f, -0.1f}, TVektor{0, 0, 0}}) {
    TVektor p2, w2;
    // The y angles (-1.2 and 1.4) stay inside +-pi/2 while x and z go beyond it. Past that range a
    // second set of angles describes the same rotation, and the round trip could hand back that
    // one.
    StandortAusMatrix(MatrixAusStandort(p, w), p2, w2);
    ErwarteVektor(p2, p);
    ErwarteVektor(w2, w, 1e-4f);
    ErwarteVektor(StandortTransformieren(w, platform::gfx::identityMatrix()), w, 1e-4f);
  }
  // Rotation about x first, then z: the x axis turned by z = pi/2 points to +y.
  const TMatrix m = MatrixAusStandort({1, 2, 3}, {kPi / 2, 0, kPi / 2});
  ErwarteVektor(platform::gfx::transformCoord({1, 0, 0}, m), {1, 3, 3});
  // Orientation after a matrix: two z turns add up.
  ErwarteVektor(StandortTransformieren({0, 0, 0.5f}, MatrixAusStandort({9, 9, 9}, {0, 0, 0.25f})), {0, 0, 0.75f});
}

TEST(Rovu3DGeometrie, PunktUndGerade) {
  TVektor lot;
  EXPECT_EQ(PunktAufGerade({1, 1, 0}, {2, 2, 2}, {2, 2, 2}, lot), 0.0f);
  EXPECT_EQ(lot, TVektor{});
  // The return value is the place of the foot along the line, 5 / 10 = 0.5, and lot runs from the
  // point to the foot.
  EXPECT_FLOAT_EQ(PunktAufGerade({5, 3, 0}, {0, 0, 0}, {10, 0, 0}, lot), 0.5f);
  ErwarteVektor(lot, {0, -3, 0});

  float t = -1;
  EXPECT_TRUE(PunktAufStrecke({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, t));
  EXPECT_TRUE(PunktAufStrecke({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, t));
  EXPECT_FLOAT_EQ(t, 1);
  EXPECT_FALSE(PunktAufStrecke({0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, t));
  EXPECT_FLOAT_EQ(t, 1.5f);  // handed on even when false
  EXPECT_FALSE(PunktAufStrecke({0, 0, 0}, {1, 0, 0}, {0.5f, 0.001f, 0}, t));
  EXPECT_TRUE(PunktAufStrecke({0, 0, 0}, {1, 0, 0}, {0.5f, 0.0009f, 0}, t));

  EXPECT_TRUE(PunktRechtsVon({0, 0, 0}, {0, 1, 0}, {1, 0, 0}));
  EXPECT_FALSE(PunktRechtsVon({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}));
  EXPECT_FALSE(PunktRechtsVon({0, 0, 0}, {0, 1, 0}, {0, 2, 0}));
  EXPECT_TRUE(PunktRechtsVon({0, 0, 0}, {0, -1, 0}, {-1, -0.5f, 0}));  // across the +-pi seam
  EXPECT_FLOAT_EQ(Richtungswinkel({1, 1, 0}, {1, 3, 0}), kPi / 2);
}

TEST(Rovu3DGeometrie, WinkelUndNormalen) {
  EXPECT_FLOAT_EQ(VektorWinkel({1, 0, 0}, {3, 0, 0}), 0);
  EXPECT_NEAR(VektorWinkel({1, 0, 0}, {-2, 0, 0}), kPi, 1e-6f);
  // Normalised equal vectors may give a dot product just above 1: clamped, never NaN.
  for (TVektor v : {TVektor{1, 1, 1}, TVektor{0.1f, 0.7f, 0.3f}, TVektor{3, -7, 11}, TVektor{1e-3f, 2e-3f, 5e-4f}}) {
    // Near 1 the arc cosine is steep: a cosine short by 1e-7 already gives an angle of about
    // 4.5e-4, hence the wide tolerance.
    EXPECT_NEAR(VektorWinkel(v, v), 0, 1e-3f);
  }
  EXPECT_FLOAT_EQ(VektorWinkel({0, 0, 0}, {1, 0, 0}), kPi / 2);

  // Corners that run clockwise for the viewer give a normal towards the viewer, the opposite of
  // (p1 - p0) x (p2 - p0). Collinear corners or fewer than three give the zero vector, not NaN.
  ErwarteVektor(DreiecksNormale({V(0, 0), V(0, 1), V(1, 0)}), {0, 0, 1});
  ErwarteVektor(DreiecksNormale({V(0, 0), V(1, 1), V(2, 2)}), {0, 0, 0});
  ErwarteVektor(DreiecksNormale({V(0, 0), V(0, 1)}), {0, 0, 0});
  EXPECT_NEAR(Innenwinkel({V(1, 0), V(0, 0), V(0, 1)}), kPi / 2, 1e-6f);
}

TEST(Rovu3DGeometrie, TexturKoordinatenImDreieck) {
  TRovu3DVertexArray d = {V(0, 0), V(2, 0), V(0, 4)};
  d[1].tu = 1;
  d[2].tv = 1;
  d[1].tu2 = 10;
  d[0].Normale = {0, 1, 0};
  float s = 0, t = 0;
  // s weighs corner 1 and t corner 2, counted from corner 0: (1, 1) = 0.5 * (2, 0) + 0.25 * (0,
  // 4).
  DreiecksKoordinaten(d, {1, 1, 0}, s, t);
  EXPECT_FLOAT_EQ(s, 0.5f);
  EXPECT_FLOAT_EQ(t, 0.25f);
  EXPECT_EQ(DreiecksUV(d, 3, s, t), (platform::gfx::Vector2{0, 0}));
  TRovu3DVertex v = V(1, 1, 5);
  v.tv2 = 7;
  // The normal comes out as that of corner 0, the only one with (0, 1, 0), and is not blended. The
  // position stays as given, even though z = 5 lies off the triangle.
  UVInterpolieren(d, 1, v);
  EXPECT_FLOAT_EQ(v.tu, 0.5f);
  EXPECT_FLOAT_EQ(v.tv, 0.25f);
  EXPECT_EQ(v.tv2, 0.0f);  // pair 2 not asked for: cleared
  EXPECT_EQ(v.Normale, (TVektor{0, 1, 0}));
  EXPECT_EQ(v.Position.z, 5.0f);
}

TEST(Rovu3DGeometrie, Triangulieren) {
  struct Fall {
    const char* name;
    TRovu3DVertexArray polygon;
    TVektor normale;
    bool ergebnis;
    size_t dreiecke;
  };
  // A polygon of n corners yields n - 2 triangles, so the L of six corners gives 4. A given normal
  // must match the winding or nothing is found; a zero normal leaves the orientation to the
  // function, which is why the counter-clockwise square succeeds.
  const Fall faelle[] = {
      {"Dreieck", {V(0, 0), V(0, 1), V(1, 0)}, {0, 0, 1}, true, 1},
      {"Quadrat mit Normale", {V(0, 0), V(0, 1), V(1, 1), V(1, 0)}, {0, 0, 1}, true, 2},
      {"Quadrat, Normale aus dem Schwerpunkt", {V(0, 0), V(1, 0), V(1, 1), V(0, 1)}, {0, 0, 0}, true, 2},
      {"L-Form", {V(0, 0), V(0, 2), V(1, 2), V(1, 1), V(2, 1), V(2, 0)}, {0, 0, 1}, true, 4},
      {"falsch ausgerichtet", {V(0, 0), V(0, 1), V(1, 1), V(1, 0)}, {0, 0, -1}, false, 0},
      {"zwei Ecken", {V(0, 0), V(0, 1)}, {0, 0, 1}, false, 0},
  };
  for (const auto& f : faelle) {
    // The nines show what happens to old contents: a failed run on three or more corners empties
    // the list, while fewer corners leave it as it was.
    TRovu3DIndexArray indizes = {9, 9, 9};
    EXPECT_EQ(Triangulieren(f.polygon, indizes, f.normale), f.ergebnis) << f.name;
    if (f.polygon.size() < 3) {
      EXPECT_EQ(indizes.size(), 3u) << f.name << ": left untouched";
      continue;
    }
    EXPECT_EQ(indizes.size(), 3 * f.dreiecke) << f.name;
    // Every triangle found faces the way of the polygon.
    for (size_t t = 0; t + 2 < indizes.size(); t += 3) {
      const TRovu3DVertexArray d = {f.polygon[indizes[t]], f.polygon[indizes[t + 1]], f.polygon[indizes[t + 2]]};
      EXPECT_GT(std::fabs(DreiecksNormale(d).z), 0.99f) << f.name;
    }
  }
  TRovu3DIndexArray indizes;
  Triangulieren({V(0, 0), V(0, 1), V(1, 0)}, indizes, {0, 0, 1});
  EXPECT_EQ(indizes, (TRovu3DIndexArray{0, 1, 2}));
}

TEST(Rovu3DGeometrie, VerticesZusammenfassen) {
  // A negative distance selects the built-in tolerance. In the first case vertex 1 joins 0,
  // leaving four vertices, and triangle (1, 2, 3) is renumbered to (0, 1, 2); the second case also
  // drops vertex 4.
  struct Fall {
    const char* name;
    float abstand;
    bool unbenutzte;
    int32_t entfernt;
    size_t vertices, indizes;
  };
  // Vertices 0 and 1 are 0.0005 apart, 1 and 2 0.002; triangle (0, 1, 3)
  // collapses when 0 and 1 merge; vertex 4 is never referenced.
  const Fall faelle[] = {
      {"Vorgaben", -1, false, 1, 4, 3},
      {"Vorgaben, unbenutzte weg", -1, true, 2, 3, 3},
      {"nichts gleich", 0.0001f, false, 0, 5, 6},
  };
  for (const auto& f : faelle) {
    TRovu3DVertexArray v = {V(0, 0), V(0.0005f, 0), V(0.0025f, 0), V(0, 1), V(5, 5)};
    TRovu3DIndexArray i = {0, 1, 3, 1, 2, 3};
    EXPECT_EQ(VerticesZusammenfassen(v, i, f.unbenutzte, f.abstand, -1, -1), f.entfernt) << f.name;
    EXPECT_EQ(v.size(), f.vertices) << f.name;
    EXPECT_EQ(i.size(), f.indizes) << f.name;
    if (f.entfernt > 0) {
      EXPECT_EQ(i, (TRovu3DIndexArray{0, 1, 2})) << f.name;
    }
  }
  // Different normals or texture coordinates keep vertices apart.
  TRovu3DVertexArray v = {V(0, 0), V(0, 0), V(0, 0)};
  v[1].Normale = {1, 0, 0};
  v[2].tu2 = 0.05f;
  TRovu3DIndexArray i;
  EXPECT_EQ(VerticesZusammenfassen(v, i, false, -1, -1, -1), 0);
}

TEST(Rovu3DGeometrie, VersatzPunkt) {
  float w = 0;
  TVektor q;
  // The step back is divided by the full length sqrt(200) = 14.14, so z = 10 * (1 - 0.354) = 6.46,
  // although the 5 units are measured in the plane.
  VersatzPunkt({0, 0, 0}, {10, 0, 10}, 2, 5, w, q);
  EXPECT_FLOAT_EQ(w, 0);
  // 5 back from b and 2 to the right (-y when heading +x); z interpolated.
  ErwarteVektor(q, {5, -2, 10 * (1 - 5 / std::sqrt(200.0f))});
  VersatzPunkt({1, 1, 3}, {1, 1, 3}, 0, 0, w, q);
  EXPECT_EQ(q.z, 3.0f);
}

TEST(Rovu3DGeometrie, IndexSuchen) {
  const TRovu3DIndexArray ind = {0, 1, 2, 5, 7, 9, 7, 5, 3};
  EXPECT_TRUE(RandKante(0, 1, ind));
  EXPECT_FALSE(RandKante(5, 7, ind));  // inner edge
  EXPECT_FALSE(RandKante(0, 9, ind));

  int32_t ecken[3] = {};
  uint32_t pos = 0;
  // The edge is looked up against the direction given: (7, 5) matches 5->7 in the second triangle,
  // not 7->5 in the third. pos is where the edge starts in the list, and the corners are rotated
  // to begin there.
  ASSERT_TRUE(DreieckMitKante(7, 5, ind, ecken, pos));
  EXPECT_EQ((std::array<int32_t, 3>{ecken[0], ecken[1], ecken[2]}), (std::array<int32_t, 3>{5, 7, 9}));
  EXPECT_EQ(pos, 3);
  ASSERT_TRUE(DreieckMitKante(5, 9, ind, ecken, pos));
  EXPECT_EQ((std::array<int32_t, 3>{ecken[0], ecken[1], ecken[2]}), (std::array<int32_t, 3>{9, 5, 7}));
  EXPECT_EQ(pos, 5);
  EXPECT_FALSE(DreieckMitKante(0, 1, ind, ecken, pos));  // only 0->1 is in the winding
  // Index positions past 65,535 are found where they are.
  TRovu3DIndexArray lang(70002, 0);
  lang[70000] = 8;
  lang[70001] = 4;
  ASSERT_TRUE(DreieckMitKante(4, 8, lang, ecken, pos));
  EXPECT_EQ(pos, 70000u);

  TRovu3DIndexArray um;
  // Triangles touching vertex 7 are rotated to start with it. One that also holds both other given
  // vertices is left out, as (7, 5, 3) is in the second call, which also replaces the old contents
  // of um.
  DreieckeAnVertex(7, 99, 98, ind, um);
  EXPECT_EQ(um, (TRovu3DIndexArray{7, 9, 5, 7, 5, 3}));
  DreieckeAnVertex(7, 5, 3, ind, um);
  EXPECT_EQ(um, (TRovu3DIndexArray{7, 9, 5}));
}

TEST(Rovu3DGeometrie, MeshAchsenUmstellen) {
  std::unique_ptr<platform::gfx::Mesh> mesh;
  ASSERT_EQ(platform::gfx::Mesh::create(1, 3, 0x212, mesh), platform::gfx::kOk);
  mesh->setPosition(0, {1, 2, 3});
  mesh->setNormal(0, {0, 0, 1});
  ASSERT_TRUE(MeshAchsenUmstellen(*mesh));
  // New x is old z, new y is minus old x and new z is old y. That map has determinant -1, so it
  // changes the handedness.
  EXPECT_EQ(mesh->position(0), (TVektor{3, -1, 2}));
  EXPECT_EQ(mesh->normal(0), (TVektor{1, 0, 0}));
  std::unique_ptr<platform::gfx::Mesh> andere;
  ASSERT_EQ(platform::gfx::Mesh::create(1, 3, 0x002, andere), platform::gfx::kOk);
  EXPECT_FALSE(MeshAchsenUmstellen(*andere));
}

}  // namespace
