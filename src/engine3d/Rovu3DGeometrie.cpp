/*
 * Provides the vector, triangle and index-list arithmetic for placing objects and editing meshes.
 * Matrices act on row vectors with the shift in the fourth row, and angles are in radians. Several
 * tests, among them the side test and the triangle coordinates, look at x and y alone.
 * Triangulation builds on the normal, angle and side helpers, so their conventions for winding and
 * for degenerate input have to change together. Index lists hold three entries per triangle.
 */
#include "engine3d/Rovu3DGeometrie.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"

using namespace platform::gfx;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The z part of the cross product: positive when `w` lies anticlockwise of `u`, zero when they are
// parallel.
float Kreuz2D(const TVektor& u, const TVektor& w) { return u.x * w.y - u.y * w.x; }

}  // namespace

TMatrix MatrixAusStandort(const TVektor& position, const TVektor& winkel) {
  return rotationX(winkel.x) * rotationY(winkel.y) * rotationZ(winkel.z) *
         translationMatrix(position.x, position.y, position.z);
}

// Undoes `MatrixAusStandort`, so the rotation part must be free of scaling. The y angle comes back
// between -90 and 90 degrees; at those two ends x and z turn about the same axis and cannot be
// told apart.
void StandortAusMatrix(const TMatrix& matrix, TVektor& position, TVektor& winkel) {
  const auto& m = matrix.m;
  position = {m[3][0], m[3][1], m[3][2]};
  winkel.x = std::atan2(m[1][2], m[2][2]);
  // Rounding can push the element slightly beyond 1, where `asin` would return NaN.
  winkel.y = -std::asin(std::clamp(m[0][2], -1.0f, 1.0f));
  winkel.z = std::atan2(m[0][1], m[0][0]);
}

// Turns by `matrix` first and by `winkel` second, then reads the combined angles back. The shift
// in `matrix` is dropped.
TVektor StandortTransformieren(const TVektor& winkel, const TMatrix& matrix) {
  const TMatrix p = matrix * MatrixAusStandort({}, winkel);
  TVektor position, ergebnis;
  StandortAusMatrix(p, position, ergebnis);
  return ergebnis;
}

TVektor VektorInterpolieren(const TVektor& a, const TVektor& b, float t) { return a + (b - a) * t; }

// For a = (0, 0, 0), b = (4, 0, 0) and p = (1, 2, 0) t is 4/16 = 0.25, the foot is (1, 0, 0) and
// `zumLot` is (0, -2, 0). Values outside 0 to 1 mean the foot lies beyond an end.
float PunktAufGerade(const TVektor& p, const TVektor& a, const TVektor& b, TVektor& zumLot) {
  // Written as a negation so that a distance that is not a number also ends here, before the
  // division.
  if (!(VektorAbstand(a, b) > 0)) {
    zumLot = {};
    return 0;
  }
  const TVektor d = b - a;
  const float t = dot(p - a, d) / dot(d, d);
  zumLot = (a + d * t) - p;
  return t;
}

bool PunktAufStrecke(const TVektor& a, const TVektor& b, const TVektor& p, float& t) {
  TVektor zumLot;
  // `t` is written even when the answer is false. The 0.001 tolerance applies across the line, not
  // beyond its ends.
  t = PunktAufGerade(p, a, b, zumLot);
  return t >= 0 && t <= 1 && length(zumLot) < 0.001f;
}

float Richtungswinkel(const TVektor& a, const TVektor& b) { return std::atan2(b.y - a.y, b.x - a.x); }

// Bearings run clockwise from the y axis here, unlike `Richtungswinkel`, which runs anticlockwise
// from the x axis. Points exactly on the line are not to the right.
bool PunktRechtsVon(const TVektor& a, const TVektor& b, const TVektor& p) {
  float betaB = std::atan2(b.x - a.x, b.y - a.y);
  float betaP = std::atan2(p.x - a.x, p.y - a.y);
  // Closes the jump at 180 degrees: with b at 170 and p at -170 the gap is 340, so p becomes 190,
  // which lies between 170 and 350 and is to the right.
  if (betaB - betaP > kPi) {
    betaP += 2 * kPi;
  } else if (betaP - betaB > kPi) {
    betaB += 2 * kPi;
  }
  return betaB < betaP && betaP < betaB + kPi;
}

float VektorWinkel(const TVektor& a, const TVektor& b) {
  float k = dot(normalize(a), normalize(b));
  // A zero-length vector has no direction and ends up as a right angle. `Triangulieren` depends on
  // this to reject degenerate triangles.
  if (!std::isfinite(k)) k = 0;
  return std::acos(std::clamp(k, -1.0f, 1.0f));
}

TVektor DreiecksNormale(const TRovu3DVertexArray& dreieck) {
  if (dreieck.size() < 3) return {};
  return DreiecksNormale(dreieck[0].Position, dreieck[1].Position, dreieck[2].Position);
}

TVektor DreiecksNormale(const TVektor& p0, const TVektor& p1, const TVektor& p2) {
  // The factors are ordered so that corners running clockwise in the x-y plane give a normal along
  // positive z.
  const TVektor n = cross(p2 - p0, p1 - p0);
  const float laenge = length(n);
  if (!(laenge > 0.00001f)) return {};  // degenerate, or not a number
  return n * (1.0f / laenge);
}

float Innenwinkel(const TRovu3DVertexArray& dreieck) {
  if (dreieck.size() < 3) return 0;
  const TVektor& p0 = dreieck[0].Position;
  const TVektor& p1 = dreieck[1].Position;
  const TVektor& p2 = dreieck[2].Position;
  // The two edge vectors follow one another, so their angle is the outer one at the middle corner:
  // 120 degrees there means 60 inside.
  return std::fabs(kPi - std::fabs(VektorWinkel(p0 - p1, p1 - p2)));
}

void DreiecksKoordinaten(const TRovu3DVertexArray& dreieck, const TVektor& p, float& s, float& t) {
  s = 0;
  t = 0;
  if (dreieck.size() < 3) return;
  const TVektor e1 = dreieck[1].Position - dreieck[0].Position;
  const TVektor e2 = dreieck[2].Position - dreieck[0].Position;
  const TVektor q = p - dreieck[0].Position;
  const float d = Kreuz2D(e1, e2);
  // Corners in line as seen from above leave s and t at 0, which stands for the first corner.
  if (d == 0) return;
  // Solves q = s * e1 + t * e2. With e1 = (4, 0), e2 = (0, 2) and q = (1, 1), d is 8, s is 2/8 =
  // 0.25 and t is 4/8 = 0.5.
  s = Kreuz2D(q, e2) / d;
  t = Kreuz2D(e1, q) / d;
}

// Texture sets count from 1 here, but from 0 in `TexturPaar`. Outside the triangle the coordinates
// are extrapolated.
Vector2 DreiecksUV(const TRovu3DVertexArray& dreieck, int32_t satz, float s, float t) {
  if (dreieck.size() < 3 || (satz != 1 && satz != 2)) return {};
  auto uv = [satz](const TRovu3DVertex& v) { return satz == 1 ? Vector2{v.tu, v.tv} : Vector2{v.tu2, v.tv2}; };
  const Vector2 uv0 = uv(dreieck[0]);
  return uv0 + (uv(dreieck[1]) - uv0) * s + (uv(dreieck[2]) - uv0) * t;
}

void UVInterpolieren(const TRovu3DVertexArray& dreieck, uint8_t flags, TRovu3DVertex& vertex) {
  // `vertex` supplies its position and receives the rest. Sets not chosen in `flags` stay at 0,
  // and the normal is copied from the first corner, not blended.
  vertex.tu = vertex.tv = vertex.tu2 = vertex.tv2 = 0;
  if (dreieck.empty()) return;
  float s = 0, t = 0;
  DreiecksKoordinaten(dreieck, vertex.Position, s, t);
  if (flags & 1) {
    const Vector2 uv = DreiecksUV(dreieck, 1, s, t);
    vertex.tu = uv.x;
    vertex.tv = uv.y;
  }
  if (flags & 2) {
    const Vector2 uv = DreiecksUV(dreieck, 2, s, t);
    vertex.tu2 = uv.x;
    vertex.tv2 = uv.y;
  }
  vertex.Normale = dreieck[0].Normale;
}

// Cuts off one corner at a time, choosing the sharpest one that qualifies. Fewer than three
// corners return false and leave `indizes` as it was; n corners give n - 2 triangles if no round
// fails.
bool Triangulieren(const TRovu3DVertexArray& polygon, TRovu3DIndexArray& indizes, TVektor normale) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  bool ergebnis = true;
  if (normale == TVektor{}) {
    TVektor c;
    for (const auto& v : polygon) c = c + v.Position;
    c = c * (1.0f / float(n));
    TVektor summe;
    for (size_t i = 0; i < n; ++i) {
      const TVektor& vorher = polygon[i == 0 ? n - 1 : i - 1].Position;
      // Sums a fan around the centre with the same winding sense as `DreiecksNormale`; otherwise
      // properly oriented corners would fail the angle test below.
      summe = summe + cross(c - polygon[i].Position, c - vorher);
    }
    normale = normalize(summe);
  }
  // Work list of polygon numbers.
  std::vector<uint16_t> w(n);
  // Indices have 16 bits, so a polygon may have at most 65536 corners.
  for (size_t i = 0; i < n; ++i) w[i] = uint16_t(i);
  indizes.clear();
  // A right angle less 0.001. A degenerate triangle has a zero normal, measures exactly a right
  // angle in `VektorWinkel` and is thus rejected together with inward corners.
  constexpr float kGrenzwinkel = 1.5697963267948966f;
  TRovu3DVertexArray dreieck(3);
  while (w.size() >= 3) {
    const size_t m = w.size();
    float best = -1;
    size_t bi = 0, bj = 0, bk = 0;
    for (size_t i = 0; i < m; ++i) {
      const size_t j = (i + 1) % m, k = (j + 1) % m;
      dreieck[0] = polygon[w[i]];
      dreieck[1] = polygon[w[j]];
      dreieck[2] = polygon[w[k]];
      if (!(std::fabs(VektorWinkel(normale, DreiecksNormale(dreieck))) < kGrenzwinkel)) continue;
      const float x = Innenwinkel(dreieck);
      if (best != -1 && !(x < best)) continue;
      bool leer = true;
      // A remaining corner to the right of the three edges lies inside the triangle, and cutting
      // it off would cover ground outside the polygon.
      for (size_t o = 0; o < m && leer; ++o) {
        if (o == i || o == j || o == k) continue;
        const TVektor& p = polygon[w[o]].Position;
        if (PunktRechtsVon(dreieck[0].Position, dreieck[1].Position, p) &&
            PunktRechtsVon(dreieck[1].Position, dreieck[2].Position, p) &&
            PunktRechtsVon(dreieck[2].Position, dreieck[0].Position, p)) {
          leer = false;
        }
      }
      if (!leer) continue;
      best = x;
      bi = i;
      bj = j;
      bk = k;
    }
    if (best != -1) {
      indizes.push_back(w[bi]);
      indizes.push_back(w[bj]);
      indizes.push_back(w[bk]);
      // Only the tip goes; its two neighbours become adjacent in the next round.
      w.erase(w.begin() + std::ptrdiff_t(bj));
    } else {
      MeldungAusgeben("", "Triangulierung abgebrochen, kein Dreieck richtig ausgerichtet", 0);
      ergebnis = false;
      // Dropping a corner makes sure the loop ends. The triangles found so far stay in `indizes`,
      // though the result is false.
      w.erase(w.begin());
    }
  }
  return ergebnis;
}

namespace {

// Comparisons are strict, so a tolerance of 0 matches nothing, not even identical vertices.
bool VerticesGleich(const TRovu3DVertex& a, const TRovu3DVertex& b, float abstand, float textur, float winkel) {
  return VektorAbstand(a.Position, b.Position) < abstand && std::fabs(a.tu - b.tu) < textur &&
         std::fabs(a.tv - b.tv) < textur && std::fabs(a.tu2 - b.tu2) < textur && std::fabs(a.tv2 - b.tv2) < textur &&
         std::fabs(VektorWinkel(a.Normale, b.Normale)) < winkel;
}

// Deletes vertex a and points its references to b.
void VertexEntfernen(TRovu3DVertexArray& vertices, TRovu3DIndexArray& indizes, size_t a, size_t b) {
  // `b` must be smaller than `a`, because it is not shifted down itself; equal values are fine
  // when no index refers to the vertex.
  vertices.erase(vertices.begin() + std::ptrdiff_t(a));
  for (auto& i : indizes) {
    if (i == a) {
      i = uint16_t(b);
    } else if (i > a) {
      --i;
    }
  }
}

}  // namespace

int32_t VerticesZusammenfassen(TRovu3DVertexArray& vertices, TRovu3DIndexArray& indizes, bool unbenutzteEntfernen,
                               float toleranzAbstand, float toleranzTextur, float toleranzWinkel) {
  if (toleranzAbstand < 0) toleranzAbstand = 0.001f;
  if (toleranzTextur < 0) toleranzTextur = 0.02f;
  // About 4 degrees.
  if (toleranzWinkel < 0) toleranzWinkel = 0.06981317f;
  int32_t entfernt = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const TRovu3DVertex a = vertices[i];
    for (size_t j = i + 1; j < vertices.size();) {
      if (VerticesGleich(a, vertices[j], toleranzAbstand, toleranzTextur, toleranzWinkel)) {
        // `j` stays put, since the next vertex has moved into its place. Comparing with the first
        // vertex of a group keeps a chain of near neighbours from drifting together.
        VertexEntfernen(vertices, indizes, j, i);
        ++entfernt;
      } else {
        ++j;
      }
    }
  }
  // Merging can make two corners of a triangle the same. Going backwards keeps the offsets of
  // triangles still to be checked valid.
  for (size_t t = indizes.size() / 3; t-- > 0;) {
    const uint16_t a = indizes[3 * t], b = indizes[3 * t + 1], c = indizes[3 * t + 2];
    if (a == b || b == c || a == c) {
      indizes.erase(indizes.begin() + std::ptrdiff_t(3 * t), indizes.begin() + std::ptrdiff_t(3 * t + 3));
    }
  }
  // Comes after the triangle removal, which can itself leave vertices unused. The backward loop
  // keeps `benutzt` in step with the shrinking array.
  if (unbenutzteEntfernen) {
    std::vector<bool> benutzt(vertices.size(), false);
    for (uint16_t i : indizes) {
      if (i < benutzt.size()) benutzt[i] = true;
    }
    for (size_t v = vertices.size(); v-- > 0;) {
      if (!benutzt[v]) {
        VertexEntfernen(vertices, indizes, v, v);
        ++entfernt;
      }
    }
  }
  return entfernt;
}

// Steps back from b by `d` and to the right by `s`. From (0, 0) to (10, 0) with s = 2 and d = 4
// the point is (6, -2). The height follows the line at the same distance back.
void VersatzPunkt(const TVektor& a, const TVektor& b, float s, float d, float& winkel, TVektor& punkt) {
  winkel = std::atan2(b.y - a.y, b.x - a.x);
  punkt.x = b.x + s * std::sin(winkel) - d * std::cos(winkel);
  punkt.y = b.y - s * std::cos(winkel) - d * std::sin(winkel);
  const float l = VektorAbstand(a, b);
  punkt.z = l != 0 ? a.z + (b.z - a.z) * (1 - d / l) : a.z;
}

bool RandKante(uint16_t a, uint16_t b, const TRovu3DIndexArray& indizes) {
  int gefunden = 0;
  // Stops at the second hit, as an edge shared by two triangles is already no border. The
  // direction of the edge does not matter.
  for (size_t t = 0; t + 2 < indizes.size() && gefunden < 2; t += 3) {
    const auto* c = &indizes[t];
    const bool hatA = c[0] == a || c[1] == a || c[2] == a;
    const bool hatB = c[0] == b || c[1] == b || c[2] == b;
    if (hatA && hatB) ++gefunden;
  }
  return gefunden == 1;
}

bool DreieckMitKante(uint16_t a, uint16_t b, const TRovu3DIndexArray& indizes, int32_t ecken[3], uint32_t& position) {
  for (size_t t = 0; t + 2 < indizes.size(); t += 3) {
    const auto* c = &indizes[t];
    for (size_t e = 0; e < 3; ++e) {
      // Looks for the edge running from b to a. In a consistently wound mesh that is the neighbour
      // across the edge a to b. `position` is where b stands in `indizes`; without a hit the
      // outputs stay untouched.
      if (c[e] == b && c[(e + 1) % 3] == a) {
        ecken[0] = b;
        ecken[1] = a;
        ecken[2] = c[(e + 2) % 3];
        position = uint32_t(t + e);
        return true;
      }
    }
  }
  return false;
}

// Turns each triangle so that k leads and the winding is kept: {3, 4, 5} with k = 5 becomes {5, 3,
// 4}. A triangle whose other corners are both `r1` or `r2` is left out. `ergebnis` is cleared
// first, so it must not be the same array as `indizes`.
void DreieckeAnVertex(uint16_t k, uint16_t r1, uint16_t r2, const TRovu3DIndexArray& indizes,
                      TRovu3DIndexArray& ergebnis) {
  ergebnis.clear();
  auto rand = [r1, r2](uint16_t v) { return v == r1 || v == r2; };
  for (size_t t = 0; t + 2 < indizes.size(); t += 3) {
    const auto* c = &indizes[t];
    for (size_t e : {size_t(1), size_t(2), size_t(0)}) {
      if (c[e] != k) continue;
      const uint16_t x = c[(e + 1) % 3], y = c[(e + 2) % 3];
      if (!(rand(x) && rand(y))) ergebnis.insert(ergebnis.end(), {k, x, y});
      break;
    }
  }
}

bool MeshAchsenUmstellen(Mesh& mesh) {
  // The bytes are copied as `TRovu3DVertex`, so another vertex layout is refused before it is
  // touched.
  if (mesh.vertexSize() != sizeof(TRovu3DVertex)) return false;
  auto daten = mesh.vertexData();
  TRovu3DVertexArray vertices(mesh.vertexCount());
  std::memcpy(vertices.data(), daten.data(), vertices.size() * sizeof(TRovu3DVertex));
  // (1, 2, 3) becomes (3, -1, 2). The right side is built completely before the assignment, so no
  // component is overwritten too early.
  auto umstellen = [](TVektor& v) { v = {v.z, -v.x, v.y}; };
  for (auto& v : vertices) {
    umstellen(v.Position);
    umstellen(v.Normale);
  }
  std::memcpy(daten.data(), vertices.data(), vertices.size() * sizeof(TRovu3DVertex));
  return true;
}

platform::gfx::Vector2 TexturPaar(const TRovu3DVertex& v, int satz) {
  return satz == 0 ? platform::gfx::Vector2{v.tu, v.tv} : platform::gfx::Vector2{v.tu2, v.tv2};
}

// Set 0 is the first pair and other values mean the second, matching `TexturPaar`.
void TexturPaarSetzen(TRovu3DVertex& v, int satz, platform::gfx::Vector2 uv) {
  (satz == 0 ? v.tu : v.tu2) = uv.x;
  (satz == 0 ? v.tv : v.tv2) = uv.y;
}
