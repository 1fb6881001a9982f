// Editing aids of the landscape editor: texture coordinates of moved
// vertices and the display of vertex normals.
#include <cmath>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/VertexFormat.h"

using namespace platform::gfx;

namespace {

Vector2 UV(const TRovu3DVertex& v, int satz) { return TexturPaar(v, satz); }
void UVSetzen(TRovu3DVertex& v, int satz, Vector2 uv) { TexturPaarSetzen(v, satz, uv); }

// Vertex normals as the normalised sum of the face normals, oriented like
// DreiecksNormale.
void NormalenBerechnen(TRovu3DVertexArray& v, const TRovu3DIndexArray& ind) {
  for (auto& x : v) x.Normale = {};
  for (size_t t = 0; t + 2 < ind.size(); t += 3) {
    if (ind[t] >= v.size() || ind[t + 1] >= v.size() || ind[t + 2] >= v.size()) continue;
    const Vector3 p0 = v[ind[t]].Position, p1 = v[ind[t + 1]].Position, p2 = v[ind[t + 2]].Position;
    // The cross product stays unnormalised: its length is twice the triangle's area, so large
    // faces weigh more in the vertex normal than small ones.
    const Vector3 n = cross(p2 - p0, p1 - p0);
    for (size_t e = 0; e < 3; ++e) v[ind[t + e]].Normale = v[ind[t + e]].Normale + n;
  }
  for (auto& x : v) x.Normale = normalize(x.Normale);
}

// Measures the offset of m from a along the edge a to b and at right angles to it, then rebuilds
// that offset on the same edge in texture space. Because n is built from m itself, t does not
// become positive and m lands on one fixed side of the texture edge; swapping a and b puts it on
// the other side.
void KantenMethode(TRovu3DVertexArray& v, uint8_t saetze, int32_t m, int32_t a, int32_t b) {
  const Vector3 pa = v[size_t(a)].Position, pb = v[size_t(b)].Position, pm = v[size_t(m)].Position;
  const Vector3 x = normalize(pb - pa);
  const Vector3 n = normalize(cross(pb - pa, pm - pa));
  const Vector3 y = normalize(cross(x, n));
  const Vector3 r = pm - pa;
  // Cramer's rule on [x y n] (s t r)^T = r.
  const float det = dot(x, cross(y, n));
  // Without a solution m keeps its texture coordinates.
  if (det == 0) return;
  const float s = dot(r, cross(y, n)) / det;
  const float t = dot(x, cross(r, n)) / det;
  const float l = length(pb - pa);
  for (int satz = 0; satz < 2; ++satz) {
    if (!(saetze & (1 << satz))) continue;
    const Vector2 d = UV(v[size_t(b)], satz) - UV(v[size_t(a)], satz);
    const float luv = length(d);
    const Vector2 xs = normalize(d), ys = normalize(Vector2{d.y, -d.x});
    // luv / l scales lengths in space to texture lengths: an edge 10 long that covers 2 texture
    // units gives 0.2, so s = 5 moves m by 1 unit along it.
    UVSetzen(v[size_t(m)], satz, UV(v[size_t(a)], satz) + (xs * s + ys * t) * (luv / l));
  }
}

}  // namespace

// The vertices must already hold their new positions, since the normals and the texture
// coordinates are both worked out from them; altePosition counts only with mitSich.
void TRovu3DObjekt::UVAnpassen(TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes, uint8_t saetze,
                               const Vector3& altePosition, bool mitSich, const std::vector<int32_t>& verschoben) {
  TRovu3DVertexArray kopie = vertices;
  NormalenBerechnen(kopie, indizes);
  for (int32_t m : verschoben) {
    // The copy differs only in its normals, so nothing else changes here, and neighbours that did
    // not move keep their old normals.
    if (m >= 0 && size_t(m) < vertices.size()) vertices[size_t(m)] = kopie[size_t(m)];
  }
  // Results go straight into vertices, so a later entry of verschoben already works with the new
  // coordinates of an earlier one.
  for (int32_t m : verschoben) {
    if (m < 0 || size_t(m) >= vertices.size()) continue;
    std::vector<int32_t> nachbarn;
    for (size_t t = 0; t + 2 < indizes.size(); t += 3) {
      const uint16_t* c = &indizes[t];
      if (c[0] != m && c[1] != m && c[2] != m) continue;
      for (size_t e = 0; e < 3; ++e) {
        // A neighbour shared by two triangles is entered twice.
        if ((c[e] != m || mitSich) && c[e] < vertices.size()) nachbarn.push_back(c[e]);
      }
    }
    // A single triangle without mitSich yields just two neighbours, too few for the interpolation
    // below.
    if (nachbarn.size() == 2) {
      KantenMethode(vertices, saetze, m, nachbarn[0], nachbarn[1]);
      continue;
    }
    if (nachbarn.size() < 3) continue;
    // With mitSich, m itself serves as a corner, at its old place and with the texture coordinates
    // it had there.
    auto pos = [&](int32_t k) { return mitSich && k == m ? altePosition : vertices[size_t(k)].Position; };
    bool fertig = false;
    for (size_t i = 0; i < nachbarn.size() && !fertig; ++i) {
      for (size_t j = i + 1; j < nachbarn.size() && !fertig; ++j) {
        for (size_t k = j + 1; k < nachbarn.size() && !fertig; ++k) {
          float t = 0;
          const int32_t vi = nachbarn[i], vj = nachbarn[j], vk = nachbarn[k];
          if (PunktAufStrecke(pos(vi), pos(vj), pos(vk), t)) continue;
          TRovu3DVertexArray dreieck = {vertices[size_t(vi)], vertices[size_t(vj)], vertices[size_t(vk)]};
          dreieck[0].Position = pos(vi);
          dreieck[1].Position = pos(vj);
          dreieck[2].Position = pos(vk);
          float s = 0, tt = 0;
          DreiecksKoordinaten(dreieck, vertices[size_t(m)].Position, s, tt);
          for (int satz = 0; satz < 2; ++satz) {
            if (!(saetze & (1 << satz))) continue;
            const Vector2 ui = UV(dreieck[0], satz);
            UVSetzen(vertices[size_t(m)], satz,
                     ui + (UV(dreieck[1], satz) - ui) * s + (UV(dreieck[2], satz) - ui) * tt);
          }
          // The first usable triple decides, so the order of the triangles in indizes can affect
          // the result.
          fertig = true;
        }
      }
    }
  }
}

TRovu3DVertexArray TRovu3DObjekt::NormalenLinien(const TRovu3DVertexArray& vertices) {
  TRovu3DVertexArray linien;
  linien.reserve(2 * vertices.size());
  for (const auto& v : vertices) {
    linien.push_back(v);
    linien.push_back(v);
    linien.back().Position = v.Position + v.Normale * 0.4f;
  }
  return linien;
}

THResult TRovu3DObjekt::NormalenZeichnen(const TRovu3DVertexArray* vertices) {
  Device* device = SzenenDevice();
  if (vertices == nullptr || vertices->empty()) return kOK;
  if (device == nullptr) return platform::kFail;
  const TRovu3DVertexArray linien = NormalenLinien(*vertices);
  if (ZentralObjekt != nullptr) {
    // The states every new mesh starts with.
    if (const auto* standard = ZentralObjekt->RenderFlagsVoreinstellung(1))
      ZentralObjekt->RenderFlagsSetzen(standard->Flags);
  }
  device->setTexture(0, nullptr);
  device->setTexture(1, nullptr);
  Material weiss;
  weiss.emissive = {1, 1, 1, 0};
  device->setMaterial(weiss);
  device->setFVF(Fvf::PosNormalTex2);
  // The count is in lines, not vertices: 3 mesh vertices give 6 entries in linien but 3 lines.
  return device->drawPrimitiveUP(PrimitiveType::LineList, uint32_t(vertices->size()), linien.data(),
                                 sizeof(TRovu3DVertex));
}
