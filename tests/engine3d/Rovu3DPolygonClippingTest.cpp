/*
 * Checks the cutting of triangles and whole meshes by a convex tile, from the integer side test
 * and line intersection up to the mesh function. The helpers build vertices whose height and
 * texture values depend linearly on x and y, so a wrongly interpolated cut point shows up at once.
 * Results are judged mainly by signed area: the pieces must add up to the expected part, and a
 * negative triangle betrays a reversed winding. The mesh tests also record messages, since faults
 * in the input are reported there and not only returned.
 */
#include "engine3d/Rovu3DPolygonClipping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MeldungsMitschnitt.h"

namespace {

using platform::gfx::Vector3;

// Texture pairs and height follow linear fields of x and y, so every cut
// point must carry the values of its own position.
TRovu3DVertex V(float x, float y) {
  TRovu3DVertex v;
  v.Position = {x, y, 0.1f * x + 0.2f * y};
  v.Normale = {0, 0, 1};
  v.tu = x;
  v.tv = y;
  v.tu2 = 2 * x;
  v.tv2 = -y;
  return v;
}

// Gives the same vertex with its position in whole micrometres, so 0.25 m becomes 250000.
TIntEintrag I(float x, float y) { return IntEintrag(V(x, y)); }

// Positive for counter-clockwise corners seen from above; the height is ignored. The coordinates
// are widened to double before subtracting, which keeps rounding far below the tolerances used
// here.
double SignedArea(const Vector3& a, const Vector3& b, const Vector3& c) {
  return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y));
}

double PolygonFlaeche(const TRovu3DVertexArray& p) {
  double f = 0;
  // Sums a fan of triangles around corner 0. Writing i + 1 < size, and not i < size - 1, keeps an
  // empty polygon from wrapping the unsigned size, so fewer than three corners give area 0.
  for (size_t i = 1; i + 1 < p.size(); ++i) f += SignedArea(p[0].Position, p[i].Position, p[i + 1].Position);
  return f;
}

// Counter-clockwise as long as x0 < x1 and y0 < y1, which makes its area positive.
TRovu3DVertexArray Quadrat(float x0, float y0, float x1, float y1) {
  return {V(x0, y0), V(x1, y0), V(x1, y1), V(x0, y1)};
}

// n x n cells of 1 m from the origin, two counter-clockwise triangles each.
void Gitter(int n, TRovu3DVertexArray& v, TRovu3DIndexArray& idx) {
  // Vertices are stored row by row, n + 1 to a row. Both arrays must start empty, because the
  // indices below count from 0.
  for (int y = 0; y <= n; ++y) {
    for (int x = 0; x <= n; ++x) v.push_back(V(float(x), float(y)));
  }
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // The corners run from lower left counter-clockwise. For n = 4 and the cell x = 1, y = 2
      // this gives a = 11, b = 12, c = 17 and d = 16. The 16-bit indices limit n to 255.
      const auto a = uint16_t(y * (n + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + n + 2), d = uint16_t(a + n + 1);
      idx.insert(idx.end(), {a, b, c, a, c, d});
    }
  }
}

TEST(PolygonClipping, SeitenUndSchnittAufGanzenMikrometern) {
  // Left is meant strictly, so a point on the line or its extension gives false. In the rows
  // around -pi / pi the direction to b lies just above -pi, so plain differences of angles would
  // give the wrong side unless they are wrapped.
  struct Seite {
    TIntEintrag a, b, c;
    bool links;
  } seiten[] = {
      {I(0, 0), I(1, 0), I(0.5f, 1), true},
      {I(0, 0), I(1, 0), I(0.5f, -1), false},
      {I(0, 0), I(1, 0), I(2, 0), false},  // on the line
      {I(0, 0), I(1, 0), I(0.5f, 0), false},
      {I(0, 0), I(-1, -0.001f), I(-1, -0.5f), true},  // angles across -pi / pi
      {I(0, 0), I(-1, -0.001f), I(-1, 0.5f), false},
      {I(0, 0), I(3, 0), I(2, 0.0007f), true},  // close to a long line, still beside it
      {I(0, 0), I(3, 0), I(2, -0.0007f), false},
  };
  for (const Seite& s : seiten) {
    EXPECT_EQ(IntLinksVon(s.a, s.b, s.c), s.links) << s.c.x << "," << s.c.y;
  }

  long double t = 0, s = 0;
  // The lines meet at (1, 0): a quarter of the way along the first segment, and 1 m of 4 m along
  // the second. The first output belongs to the first segment.
  ASSERT_TRUE(GeradenSchnitt(I(0, 0), I(4, 0), I(1, -1), I(1, 3), t, s));
  EXPECT_NEAR(double(t), 0.25, 1e-12);
  EXPECT_NEAR(double(s), 0.25, 1e-12);
  // They cross at (1, 1), the middle of the first segment but only a quarter along the second, so
  // swapped outputs would be noticed.
  ASSERT_TRUE(GeradenSchnitt(I(0, 0), I(2, 2), I(0, 2), I(4, -2), t, s));
  EXPECT_NEAR(double(t), 0.5, 1e-12);
  EXPECT_NEAR(double(s), 0.25, 1e-12);
  EXPECT_FALSE(GeradenSchnitt(I(0, 0), I(1, 0), I(0, 1), I(1, 1), t, s));
  // A segment of 1 micrometre against a crossing one of 0.4 m: D / 10^6 =
  // 0.4 rounds to 0 and counts as parallel; at 2 micrometres it is 0.8.
  EXPECT_FALSE(GeradenSchnitt(I(0, 0), I(0.000001f, 0), I(0, 0.2f), I(0, -0.2f), t, s));
  EXPECT_TRUE(GeradenSchnitt(I(0, 0), I(0.000002f, 0), I(0, 0.2f), I(0, -0.2f), t, s));

  // The integer position and the full vertex must be interpolated together: a quarter of the way x
  // is 0.25 m, so tu2, which is 2 * x, becomes 0.5.
  const TIntEintrag m = IntPunktInterpolieren(I(0, 0), I(1, 2), 0.25L);
  EXPECT_EQ(m.x, 250000);
  EXPECT_EQ(m.y, 500000);
  EXPECT_FLOAT_EQ(m.vertex.tu2, 0.5f);
}

TEST(PolygonClipping, DreieckKachelnEinzelfaelle) {
  const TRovu3DVertexArray kachel = Quadrat(0, 0, 1, 1);
  // The pieces are what remains outside the tile. The return value tells whether the tile is
  // touched: a far triangle comes back whole with false, one that lies inside leaves no piece but
  // gives true. Touching with a single corner also gives true, with the whole area kept.
  struct Fall {
    const char* name;
    TRovu3DVertexArray dreieck;
    bool ergebnis;
    size_t stuecke;  // non-empty results
    // In the row across one edge the triangle has base 0.1 and height 1.3, so area 0.065. The cut
    // at x = 1 lies 0.5 from the tip, which leaves about 0.0096. The covering triangle has 6 * 6 /
    // 2 = 18 less the tile's 1.
    double flaeche;  // of the pieces together
  } faelle[] = {
      {"far", {V(5, 5), V(6, 5), V(5, 6)}, false, 1, 0.5},
      {"inside", {V(0.2f, 0.2f), V(0.8f, 0.2f), V(0.2f, 0.8f)}, true, 0, 0},
      // The part beyond x = 1 is the triangle scaled by 0.5 / 1.3 about its tip.
      {"across one edge", {V(0.2f, 0.5f), V(1.5f, 0.4f), V(0.2f, 0.6f)}, true, 1, 0.065 * (0.5 / 1.3) * (0.5 / 1.3)},
      {"over the whole tile", {V(-2, -2), V(4, -2), V(-2, 4)}, true, 4, 18 - 1},
      {"corner on an edge", {V(1, 0.5f), V(2, 0), V(2, 1)}, true, 1, 0.5},
  };
  for (const Fall& f : faelle) {
    TSchnittErgebnis ergebnis;
    EXPECT_EQ(DreieckKacheln(f.dreieck, kachel, true, ergebnis), f.ergebnis) << f.name;
    size_t stuecke = 0;
    double flaeche = 0;
    for (const auto& p : ergebnis) {
      // The result may hold empty polygons, so its size alone does not give the number of pieces.
      if (p.empty()) continue;
      ++stuecke;
      flaeche += PolygonFlaeche(p);
    }
    EXPECT_EQ(stuecke, f.stuecke) << f.name;
    EXPECT_NEAR(flaeche, f.flaeche, 1e-5) << f.name;
  }

  // Covering the tile: each tile corner is a corner of a piece.
  TSchnittErgebnis ergebnis;
  DreieckKacheln({V(-2, -2), V(4, -2), V(-2, 4)}, kachel, true, ergebnis);
  for (const TRovu3DVertex& ecke : kachel) {
    bool gefunden = false;
    for (const auto& p : ergebnis) {
      // Compared exactly: a tile corner must be taken over unchanged, as a rounded copy would not
      // match its neighbour across the cut.
      for (const auto& v : p) gefunden = gefunden || (v.Position.x == ecke.Position.x && v.Position.y == ecke.Position.y);
    }
    EXPECT_TRUE(gefunden) << ecke.Position.x << "," << ecke.Position.y;
  }
}

TEST(PolygonClipping, KonvexKachelnBehaeltDenTeilInDerKachel) {
  const TRovu3DVertexArray kachel = Quadrat(0, 0, 1, 1);
  struct Fall {
    const char* name;
    TRovu3DVertexArray dreieck;
    // True when the result differs from the triangle, also when nothing of it is left; false when
    // it lies wholly inside and stays as it is.
    bool ergebnis;
    double flaeche;
  } faelle[] = {
      {"inside", {V(0.2f, 0.2f), V(0.8f, 0.2f), V(0.2f, 0.8f)}, false, 0.18},
      {"over the whole tile", {V(-2, -2), V(4, -2), V(-2, 4)}, true, 1},
      {"corner on an edge, rest outside", {V(1, 0.5f), V(2, 0), V(2, 1)}, true, 0},
      {"far", {V(5, 5), V(6, 5), V(5, 6)}, true, 0},
  };
  for (const Fall& f : faelle) {
    // The kept area must not depend on this flag, so both values share one expectation.
    for (bool ausKachel : {false, true}) {
      TSchnittErgebnis ergebnis;
      EXPECT_EQ(KonvexKacheln(f.dreieck, kachel, ausKachel, ergebnis), f.ergebnis) << f.name;
      // One polygon is expected even where nothing remains; its area is then 0. The check also
      // guards the access to the first element.
      ASSERT_EQ(ergebnis.size(), 1u);
      EXPECT_NEAR(PolygonFlaeche(ergebnis[0]), f.flaeche, 1e-5) << f.name << " " << ausKachel;
    }
  }
}

struct Kachel {
  const char* name;
  TRovu3DVertexArray ecken;
  // Cells along one side of the mesh, so its area is the square of this number.
  int gitter = 4;
  // A negative value means that the tile lies wholly on the mesh and its own area counts. The tile
  // over the border covers x from 3.5 to 4 and y from 0 to 0.5, hence 0.25.
  double innen = -1;  // area of the tile on the mesh when it reaches past it
  double toleranz = 1e-4;
};

TEST(PolygonSchnittNeu, SchneidetEinLochOderBehaeltDieKachelMitStimmenderFlaeche) {
  const Kachel kacheln[] = {
      {"square", Quadrat(1.5f, 1.5f, 2.5f, 2.5f)},
      {"on grid lines", Quadrat(1, 1, 3, 2)},
      {"skewed", {V(1.3f, 1.2f), V(2.7f, 1.4f), V(2.5f, 2.6f), V(1.1f, 2.4f)}},
      {"over the border", Quadrat(3.5f, -1, 5, 0.5f), 4, 0.25},
      // The lower edge passes 0.7 mm below the grid vertex (5, 3); corners
      // closer than 1 mm are merged, which takes a sliver of 0.4 cm2.
      {"past a vertex", {V(3.4f, 2.8926f), V(6.4f, 3.0926f), V(6.2f, 5.6f), V(3.6f, 5.4f)}, 8, -1, 1e-3},
  };
  // Set up before the loop, so the check after it covers all tiles, both kept and cut out.
  testsupport::MeldungsMitschnitt mitschnitt;
  for (const Kachel& k : kacheln) {
    TRovu3DVertexArray gitter;
    TRovu3DIndexArray indizes;
    Gitter(k.gitter, gitter, indizes);
    const double gesamt = double(k.gitter) * k.gitter;
    const double kachelFlaeche = PolygonFlaeche(k.ecken);
    for (bool innen : {false, true}) {
      const std::string fall = std::string(k.name) + (innen ? " kept" : " hole");
      TRovu3DVertexArray v;
      TRovu3DIndexArray idx;
      EXPECT_TRUE(PolygonSchnittNeu(gitter, indizes, k.ecken, innen, false, v, idx)) << fall;
      ASSERT_EQ(idx.size() % 3, 0u);
      double flaeche = 0;
      for (size_t t = 0; t < idx.size(); t += 3) {
        ASSERT_LT(idx[t + 2], v.size());
        const double a = SignedArea(v[idx[t]].Position, v[idx[t + 1]].Position, v[idx[t + 2]].Position);
        // A tiny negative area is allowed for rounding. Without this check a reversed triangle
        // could cancel out against another in the sum.
        EXPECT_GE(a, -1e-9) << fall << ": a triangle turned over";
        flaeche += a;
      }
      const double innenFlaeche = k.innen >= 0 ? k.innen : kachelFlaeche;
      // Hole and kept part complement each other: the square of 1 m2 on the 4 x 4 mesh must give
      // 15 and 1.
      EXPECT_NEAR(flaeche, innen ? innenFlaeche : gesamt - innenFlaeche, k.toleranz) << fall;
      for (const TRovu3DVertex& x : v) {
        const Vector3& p = x.Position;
        EXPECT_NEAR(p.z, 0.1f * p.x + 0.2f * p.y, 1e-5f) << fall;
        EXPECT_NEAR(x.tu, p.x, 1e-5f) << fall;
        EXPECT_NEAR(x.tv2, -p.y, 1e-5f) << fall;
      }
      if (innen) continue;
      // The border of the hole runs through every tile corner inside the mesh.
      for (const TRovu3DVertex& ecke : k.ecken) {
        const Vector3& e = ecke.Position;
        // A corner off the mesh cannot appear in the result. Of the tile over the border just
        // (3.5, 0.5) is left to look for.
        if (e.x < 0 || e.y < 0 || e.x > float(k.gitter) || e.y > float(k.gitter)) continue;
        bool gefunden = false;
        for (const TRovu3DVertex& x : v) {
          gefunden = gefunden || (std::fabs(x.Position.x - e.x) < 1e-5f && std::fabs(x.Position.y - e.y) < 1e-5f);
        }
        EXPECT_TRUE(gefunden) << fall << " corner " << e.x << "," << e.y;
      }
    }
  }
  EXPECT_FALSE(mitschnitt.Enthaelt("Fehler bei PolygonSchnittNeu"));
}

TEST(PolygonClipping, PunktAufKanteMisstDenAbstandZurStrecke) {
  struct Fall {
    const char* name;
    TRovu3DVertex a, b, x;
    bool auf, nahA, nahB;
    // Position along the edge from a to b as a fraction, 0.7 / 1.4 = 0.5 in the first row. The
    // steep edge needs it taken along y as well: x hardly changes there, while 0.5 / 2 gives 0.25.
    // For a = b it is 1, and both ends count as near.
    float t;
  } faelle[] = {
      {"middle", V(0, 0), V(1.4f, 0), V(0.7f, 0.04f), true, false, false, 0.5f},
      {"0.1 off a long edge", V(0, 0), V(1.4f, 0), V(0.7f, 0.1f), false, false, false, 0},
      {"beyond the end", V(0, 0), V(1.4f, 0), V(1.5f, 0), false, false, false, 0},
      {"near a", V(0, 0), V(1.4f, 0), V(0.01f, 0), true, true, false, 0.01f / 1.4f},
      {"near b", V(0, 0), V(1.4f, 0), V(1.39f, 0.01f), true, false, true, 1.39f / 1.4f},
      {"steep edge", V(1, 0), V(1.000001f, 2), V(1, 0.5f), true, false, false, 0.25f},
      {"a = b", V(1, 1), V(1, 1), V(1, 1.01f), true, true, true, 1},
  };
  for (const Fall& f : faelle) {
    float t = -1;
    bool nahA = false, nahB = false;
    EXPECT_EQ(PunktAufKante(f.a, f.b, f.x, t, nahA, nahB), f.auf) << f.name;
    // Position and end flags are checked just for points on the edge; in the other rows those
    // columns are mere fillers.
    if (!f.auf) continue;
    EXPECT_EQ(nahA, f.nahA) << f.name;
    EXPECT_EQ(nahB, f.nahB) << f.name;
    EXPECT_NEAR(t, f.t, 1e-5f) << f.name;
  }
}

TEST(PolygonSchnittNeu, OhneBeruehrungBleibtDasMeshUndFehlerhafteIndizesWerdenGemeldet) {
  TRovu3DVertexArray gitter;
  TRovu3DIndexArray indizes;
  Gitter(2, gitter, indizes);
  TRovu3DVertexArray v;
  TRovu3DIndexArray idx;
  // False does not mean empty output: the 8 triangles are still handed over, but as 24 separate
  // vertices instead of the 9 shared ones.
  EXPECT_FALSE(PolygonSchnittNeu(gitter, indizes, Quadrat(10, 10, 11, 11), false, false, v, idx));
  EXPECT_EQ(idx.size(), indizes.size());
  EXPECT_EQ(v.size(), indizes.size());  // every triangle on its own corners

  testsupport::MeldungsMitschnitt mitschnitt;
  // The mesh has 9 vertices, so index 200 points past them. That triangle must be left out and
  // reported, while the other 24 indices survive. As v and idx still hold the previous result, the
  // count also shows that the output is not appended to it.
  indizes.insert(indizes.end(), {0, 1, 200});
  EXPECT_FALSE(PolygonSchnittNeu(gitter, indizes, Quadrat(10, 10, 11, 11), false, false, v, idx));
  EXPECT_EQ(idx.size(), indizes.size() - 3);
  EXPECT_TRUE(mitschnitt.Enthaelt("Index"));
}

}  // namespace
