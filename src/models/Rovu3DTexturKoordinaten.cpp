// Planar and unfolded texture coordinates of one landscape subset.
#include "models/Rovu3DTexturKoordinaten.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DMeshes.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "models/Rovu3DRovuLS3DateiBasis.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

struct TUV {
  float u = 0, v = 0;
};

// Set 1 is the second pair of coordinates; every other value means the first, here and in
// UVSchreiben.
TUV UVLesen(const TRovu3DVertex& v, int32_t satz) { return satz == 1 ? TUV{v.tu2, v.tv2} : TUV{v.tu, v.tv}; }

void UVSchreiben(TRovu3DVertex& v, int32_t satz, TUV uv) {
  if (satz == 1) {
    v.tu2 = uv.u;
    v.tv2 = uv.v;
  } else {
    v.tu = uv.u;
    v.tv = uv.v;
  }
}

// Metres per texture repeat: the argument, else the mesh's value for this set, else 10. It is
// never 0, so the callers can divide by it.
float Massstab(const TRovu3DMesh& mesh, float meterProTex, int32_t satz) {
  float s = meterProTex;
  if (s == 0) s = satz == 1 ? mesh.MeterProTex2 : mesh.MeterProTex;
  return s == 0 ? 10.0f : s;
}

// The object's box; where the object has none of its own, the box of all its
// subsets' vertices.
bool Box(TRovu3DRovuLS3DateiBasis& objekt, gfx::Vector3& minimum, gfx::Vector3& maximum) {
  // 0 means that the object has a box. Otherwise the search starts from an inverted box, which the
  // first vertex replaces; without vertices the result is false.
  if (objekt.BoundingBox(minimum, maximum) == 0) return true;
  constexpr float gross = std::numeric_limits<float>::max();
  minimum = {gross, gross, gross};
  maximum = {-gross, -gross, -gross};
  bool gefunden = false;
  for (const TRovu3DMesh* mesh : objekt.LS3->Meshes)
    for (const TRovu3DVertex& v : mesh->Vertices) {
      minimum = {std::min(minimum.x, v.Position.x), std::min(minimum.y, v.Position.y),
                 std::min(minimum.z, v.Position.z)};
      maximum = {std::max(maximum.x, v.Position.x), std::max(maximum.y, v.Position.y),
                 std::max(maximum.z, v.Position.z)};
      gefunden = true;
    }
  return gefunden;
}

// Projects along z. The origin is the object's lower corner moved down to a whole multiple of s:
// with s = 10 and a minimum of 23, 2.3 - 0.5 rounds to 2, so x0 is 20 and a vertex at 33 gets u =
// 1.3. Taking the object's box gives subsets with equal s the same origin.
void Planar(TRovu3DRovuLS3DateiBasis& objekt, TRovu3DVertexArray& vertices, float s, int32_t satz) {
  gfx::Vector3 minimum, maximum;
  if (!Box(objekt, minimum, maximum)) return;
  const float x0 = s * static_cast<float>(RundenGerade(minimum.x / s - 0.5));
  const float y0 = s * static_cast<float>(RundenGerade(minimum.y / s - 0.5));
  for (TRovu3DVertex& v : vertices) UVSchreiben(v, satz, {(v.Position.x - x0) / s, (v.Position.y - y0) / s});
}

float Determinante(const gfx::Vector3& a, const gfx::Vector3& b, const gfx::Vector3& c) {
  return gfx::dot(a, gfx::cross(b, c));
}

// Unfolds the triangles reached from the edge q->p (both with coordinates)
// over the third corner r, then their neighbours in turn. A work list in the
// order a recursion would take keeps the stack flat on large subsets.
void TexturKoordinatenAusbreiten(TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes, std::vector<bool>& besucht,
                                 int32_t satz, std::array<uint16_t, 3> start) {
  std::vector<std::array<uint16_t, 3>> arbeit{start};
  while (!arbeit.empty()) {
    const auto [q, p, r] = arbeit.back();
    arbeit.pop_back();
    // Tested on taking out, since a corner can be queued from several edges before its turn. Each
    // corner is worked on once, which ends the loop even where triangles form a ring.
    if (besucht[r]) continue;
    besucht[r] = true;
    const gfx::Vector3 vq = vertices[q].Position;
    const gfx::Vector3 pq = vertices[p].Position - vq;
    const gfx::Vector3 rq = vertices[r].Position - vq;
    const gfx::Vector3 kreuz = gfx::cross(pq, rq);
    if (gfx::lengthSq(kreuz) == 0) continue;  // zero area: r keeps its coordinates
    const gfx::Vector3 n = gfx::normalize(kreuz);
    const gfx::Vector3 e1 = gfx::normalize(pq);
    const gfx::Vector3 e2 = gfx::normalize(gfx::cross(e1, n));
    // Cramer's rule: a and b are the parts of rq along the edge and across it within the
    // triangle's plane.
    const float det = Determinante(e1, e2, n);
    if (det == 0) continue;
    const float a = Determinante(rq, e2, n) / det;
    const float b = Determinante(e1, rq, n) / det;
    const TUV uq = UVLesen(vertices[q], satz), up = UVLesen(vertices[p], satz);
    const float du = up.u - uq.u, dv = up.v - uq.v;
    const float laengeUV = std::sqrt(du * du + dv * dv);
    if (laengeUV == 0) continue;
    const float nu = du / laengeUV, nv = dv / laengeUV;  // N; O is (nv, -nu)
    // Texture length per metre, taken from the edge already mapped, so the scale carries over to
    // the neighbours. Example: q at the origin with (0, 0), p at (10, 0, 0) with (1, 0), r at (0,
    // 10, 0): a = 0, b = -10, k = 0.1, and r gets (0, 1).
    const float k = laengeUV / gfx::length(pq);
    UVSchreiben(vertices[r], satz, {uq.u + (a * nu + b * nv) * k, uq.v + (a * nv - b * nu) * k});

    const std::array<std::array<uint16_t, 2>, 3> kanten{{{q, p}, {p, r}, {r, q}}};
    // Pushed in reverse, because the list is taken from its end: the triangle found at edge q-p
    // comes first.
    for (int i = 2; i >= 0; --i) {
      int32_t ecken[3];
      uint32_t position;
      if (DreieckMitKante(kanten[i][0], kanten[i][1], indizes, ecken, position))
        arbeit.push_back({static_cast<uint16_t>(ecken[0]), static_cast<uint16_t>(ecken[1]),
                          static_cast<uint16_t>(ecken[2])});
    }
  }
}

// Visits the triangles from startDreieck on and wraps round (5 triangles, start 3: 3, 4, 0, 1, 2).
// One whose third corner is still open begins a new patch: a at (0, 0), b on the u axis at its
// true distance, so a 5 m edge with s = 10 ends at u = 0.5.
void Abwickeln(TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes, float s, int32_t satz,
               size_t startDreieck) {
  std::vector<bool> besucht(vertices.size(), false);
  const size_t dreiecke = indizes.size() / 3;
  besucht[indizes[startDreieck * 3]] = true;
  besucht[indizes[startDreieck * 3 + 1]] = true;
  for (size_t n = 0; n < dreiecke; ++n) {
    const size_t t = (startDreieck + n) % dreiecke;
    const uint16_t a = indizes[t * 3], b = indizes[t * 3 + 1], c = indizes[t * 3 + 2];
    if (besucht[c]) continue;
    UVSchreiben(vertices[a], satz, {0, 0});
    UVSchreiben(vertices[b], satz, {gfx::length(vertices[b].Position - vertices[a].Position) / s, 0});
    TexturKoordinatenAusbreiten(vertices, indizes, besucht, satz, {a, b, c});
  }
}

}  // namespace

// Works on a copy of the vertices and writes it back at the very end, so a bad subset, index,
// triangle or an unknown modus leaves the mesh as it was.
void TexturKoordinatenBerechnen(TRovu3DRovuLS3DateiBasis& objekt, int32_t subset, int32_t startDreieck,
                                float meterProTex, int32_t modus, int32_t satz) {
  if (!objekt.LS3 || subset < 0 || subset >= objekt.LS3->SubsetAnzahl()) {
    MeldungAusgeben("", "Texturkoordinaten: Subset " + std::to_string(subset) + " nicht vorhanden", 2);
    return;
  }
  TRovu3DMesh& mesh = *objekt.LS3->Meshes[subset];
  TRovu3DVertexArray vertices = mesh.Vertices;
  const TRovu3DIndexArray& indizes = mesh.Indizes;
  const float s = Massstab(mesh, meterProTex, satz);
  // The unfolding uses these values directly as vertex positions, so they are checked before it
  // starts.
  for (uint16_t i : indizes)
    if (i >= vertices.size()) {
      MeldungAusgeben(mesh.Name, "Texturkoordinaten: Index " + std::to_string(i) + " zu groß", 2);
      return;
    }
  if (modus == kTexturPlanar) Planar(objekt, vertices, s, satz);
  else if (modus == kTexturAusbreiten) {
    const size_t start = startDreieck < 0 ? 0 : static_cast<size_t>(startDreieck);
    // Refuses a mesh without a whole triangle too, so the modulo in Abwickeln never divides by 0.
    if (start >= indizes.size() / 3) {
      MeldungAusgeben(mesh.Name, "Texturkoordinaten: Dreieck " + std::to_string(startDreieck) + " nicht vorhanden",
                      2);
      return;
    }
    Abwickeln(vertices, indizes, s, satz, start);
  } else return;
  objekt.Geaendert = true;
  // `indizes` refers to the mesh that is about to be written, so a separate copy is passed as the
  // source.
  const TRovu3DIndexArray kopie = indizes;
  Tg_Rovu3DMeshes::ArraysSchreiben(mesh, vertices, kopie);
}
