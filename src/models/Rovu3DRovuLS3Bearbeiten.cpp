// The geometry edits an editing host applies to a landscape object: moving
// vertices and subsets, shearing, marking connected triangles and acting on
// the marked ones, texture-coordinate transforms, splitting a triangle, and
// merging subsets that look alike.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DMarkierung.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

constexpr size_t kMaxVertices = 65536;  // vertex numbers are 16-bit
// Zusammenfuehren joins two subsets only below this vertex total. It lies far under kMaxVertices,
// so the shifted indices fit into 16 bits.
constexpr size_t kMergeGrenze = 4000;

// A matrix that cannot be inverted yields the identity, so world coordinates are then used
// unchanged as object coordinates.
gfx::Matrix Invers(const gfx::Matrix& m) {
  gfx::Matrix i;
  if (!gfx::inverse(m, i)) i = gfx::identityMatrix();
  return i;
}

// Removes the marked triangles; the vertices stay.
bool MarkierteEntfernen(TRovu3DIndexArray& indizes, std::vector<int32_t> schluessel) {
  // Erases from the highest number down, so the lower ones keep their place: marks 1 and 4 remove
  // indices 12..14, then 3..5. A number must occur once, since a second one would hit the triangle
  // that moved up. The list is a copy, so the caller's order survives.
  std::sort(schluessel.begin(), schluessel.end(), std::greater<>());
  bool entfernt = false;
  for (int32_t t : schluessel) {
    if (t < 0 || size_t(t) * 3 + 2 >= indizes.size()) continue;
    indizes.erase(indizes.begin() + t * 3, indizes.begin() + t * 3 + 3);
    entfernt = true;
  }
  return entfernt;
}

// Two subsets without a texture get the same key and so count as alike in Zusammenfuehren.
std::string TexturSchluessel(const TRovu3DTextur* t) {
  if (!t) return {};
  return NameGross(t->Dateiname) + "_T" + std::to_string(t->Transparenzmodus) + "_MM" + std::to_string(t->MipMapStufen);
}

bool MaterialGleich(const TRovu3DMaterialLS* a, const TRovu3DMaterialLS* b) {
  // With a pointer missing, the two are equal just when both are missing; the same holds for the
  // inner Material below.
  if (!a || !b) return a == b;
  if (a->Blink != b->Blink || a->ls3Typ != b->ls3Typ || a->GFTyp != b->GFTyp ||
      a->Zwangshelligkeit != b->Zwangshelligkeit || a->GruppenName != b->GruppenName ||
      a->BeleuchtungTyp != b->BeleuchtungTyp)
    return false;
  if (!a->Material || !b->Material) return a->Material == b->Material;
  const gfx::Material& x = a->Material->Material;
  const gfx::Material& y = b->Material->Material;
  // The colours are compared after conversion, so a difference that the conversion removes does
  // not prevent a merge; power must match exactly.
  return ColorValueZuFarbe(x.diffuse) == ColorValueZuFarbe(y.diffuse) &&
         ColorValueZuFarbe(x.ambient) == ColorValueZuFarbe(y.ambient) &&
         ColorValueZuFarbe(x.specular) == ColorValueZuFarbe(y.specular) &&
         ColorValueZuFarbe(x.emissive) == ColorValueZuFarbe(y.emissive) && x.power == y.power;
}

bool MeshGleich(const TRovu3DMesh& a, const TRovu3DMesh& b) {
  // Two subsets whose TexVoreinstellung is 0 do not count as equal, even if the other fields
  // agree.
  return a.zBias == b.zBias && a.zZoom == b.zZoom && a.Nachtumschaltung == b.Nachtumschaltung &&
         a.NachtEinstellung == b.NachtEinstellung && a.DoppeltRendern == b.DoppeltRendern &&
         a.RenderFlags.TexVoreinstellung == b.RenderFlags.TexVoreinstellung && a.RenderFlags.TexVoreinstellung != 0;
}

// Runs `bearbeiten` on every subset's indices with its marks, rebuilds every
// subset and empties its marks; the object is changed when a call says so.
void MarkierteBearbeiten(TRovu3DRovuLS3Datei& o,
                         const std::function<bool(TRovu3DIndexArray&, const std::vector<int32_t>&)>& bearbeiten) {
  if (!o.LS3) return;
  for (int32_t s = 0; s < o.SubsetAnzahl(); ++s) {
    TRovu3DMesh* m = o.LS3->Meshes[size_t(s)];
    if (!m) continue;
    const TRovu3DVertexArray v = m->Vertices;
    TRovu3DIndexArray i = m->Indizes;
    if (bearbeiten(i, m->Schluessel)) o.Geaendert = true;
    o.MeshAufbauen(v, i, s);
    // The marks are triangle numbers, which may name other triangles once indices were erased.
    m->Schluessel.clear();
  }
}

}  // namespace

// Moves the vertices lying at the world position alt, in all readable subsets, so that corners
// stored several times stay together. Both positions are world coordinates, while the vertices are
// stored in object coordinates.
void TRovu3DRovuLS3Datei::VertexVerschieben(const gfx::Vector3& alt, const gfx::Vector3& neu, bool texturBehalten,
                                            const gfx::Matrix& welt) {
  if (!LS3) return;
  const gfx::Matrix invers = Invers(welt);
  const gfx::Vector3 ziel = gfx::transformCoord(neu, invers);
  const gfx::Vector3 vorher = gfx::transformCoord(alt, invers);
  for (TRovu3DMesh* m : LS3->Meshes) {
    TRovu3DVertexArray v;
    TRovu3DIndexArray i;
    if (!m || Tg_Rovu3DMeshes::ArraysLesen(*m, v, i) != 0) continue;
    bool bewegt = false;
    for (size_t k = 0; k < v.size(); ++k) {
      // Measured in world space, so the tolerance does not depend on the object's scale. A vertex
      // 0.005 away lands exactly on the target too; its small offset is not kept.
      if (VektorAbstand(gfx::transformCoord(v[k].Position, welt), alt) >= 0.01f) continue;
      v[k].Position = ziel;
      // Comes after the new position is stored and passes the old one along, since v no longer
      // holds it.
      if (!texturBehalten) UVAnpassen(v, i, 3, vorher, true, {int32_t(k)});
      bewegt = true;
    }
    if (!bewegt) continue;
    Tg_Rovu3DMeshes::ArraysSchreiben(*m, v, i);
    Geaendert = true;
  }
}

// The vector is added to the stored positions directly, so it is in object coordinates, unlike
// those of VertexVerschieben.
void TRovu3DRovuLS3Datei::SubsetVerschieben(const gfx::Vector3& vektor, int32_t subset) {
  TRovu3DMesh* m = Subset(subset);
  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  if (!m || Tg_Rovu3DMeshes::ArraysLesen(*m, v, i) != 0) return;
  for (TRovu3DVertex& e : v) e.Position = e.Position + vektor;
  Tg_Rovu3DMeshes::ArraysSchreiben(*m, v, i);
  Geaendert = true;
}

// Shears along the world axes, with the angles in radians: the vertices go to world space, are
// shifted there and return through the inverse.
void TRovu3DRovuLS3Datei::SubsetScheren(const gfx::Vector3& winkel, const gfx::Matrix& welt, int32_t subset) {
  TRovu3DMesh* m = Subset(subset);
  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  if (!m || Tg_Rovu3DMeshes::ArraysLesen(*m, v, i) != 0) return;
  const float kx = std::tan(winkel.x), ky = std::tan(winkel.y), kz = std::tan(winkel.z);
  const gfx::Matrix invers = Invers(welt);
  for (TRovu3DVertex& e : v) {
    gfx::Vector3 p = gfx::transformCoord(e.Position, welt);
    // The three steps build on each other: y uses the new x, and z the new y. With kx = ky = 1 and
    // kz = 0 the point (0, 1, 0) becomes (1, 2, 0).
    p.x += p.y * kx;
    p.y += p.x * ky;
    p.z += p.y * kz;
    e.Position = gfx::transformCoord(p, invers);
  }
  Tg_Rovu3DMeshes::ArraysSchreiben(*m, v, i);
  Geaendert = true;
}

// Keeps the marks free of duplicates, which MarkierteEntfernen depends on. False means a missing
// subset or an existing mark. The triangle number is not checked here; the editing methods skip
// numbers out of range.
bool TRovu3DRovuLS3Datei::SubsetSchluesselHinzufuegen(int32_t subset, int32_t dreieck) {
  TRovu3DMesh* m = Subset(subset);
  if (!m || std::find(m->Schluessel.begin(), m->Schluessel.end(), dreieck) != m->Schluessel.end()) return false;
  m->Schluessel.push_back(dreieck);
  return true;
}

// Spreads from one triangle across shared edges. Neighbours are recognised by equal vertex
// numbers, so the spread ends where vertices are stored twice, as at a texture seam.
void TRovu3DRovuLS3Datei::DreieckeVerbundenMarkieren(int32_t subset, int32_t dreieck) {
  TRovu3DMesh* m = Subset(subset);
  if (!m || dreieck < 0 || size_t(dreieck) * 3 + 2 >= m->Indizes.size()) return;
  const TRovu3DIndexArray& ind = m->Indizes;
  const size_t anzahl = ind.size() / 3;
  // The first triangle holding each directed edge, and the marks so far: a
  // strip can be as long as the subset has triangles.
  std::unordered_map<uint32_t, int32_t> kanten;
  // The key holds the start vertex in the upper and the end vertex in the lower 16 bits: edge 1 to
  // 2 gives 65538. try_emplace keeps the first triangle if an edge occurs again.
  for (size_t t = 0; t < anzahl; ++t)
    for (size_t e = 0; e < 3; ++e)
      kanten.try_emplace(uint32_t(ind[t * 3 + e]) << 16 | ind[t * 3 + (e + 1) % 3], int32_t(t));
  // Existing marks act as a border: the spread neither repeats nor crosses them, and a start
  // triangle already marked ends it at once.
  std::vector<bool> markiert(anzahl, false);
  for (int32_t t : m->Schluessel)
    if (t >= 0 && size_t(t) < anzahl) markiert[size_t(t)] = true;
  auto markieren = [&](int32_t t) {
    if (markiert[size_t(t)]) return false;
    markiert[size_t(t)] = true;
    m->Schluessel.push_back(t);
    return true;
  };
  // Depth first in edge order, on a stack of its own.
  struct Schritt {
    int32_t Dreieck;
    int Kante;
  };
  std::vector<Schritt> stapel;
  if (markieren(dreieck)) stapel.push_back({dreieck, 0});
  while (!stapel.empty()) {
    Schritt& s = stapel.back();
    if (s.Kante >= 3) {
      stapel.pop_back();
      Geaendert = true;
      continue;
    }
    const size_t basis = size_t(s.Dreieck) * 3;
    const uint16_t a = ind[basis + size_t(s.Kante)], b = ind[basis + size_t((s.Kante + 1) % 3)];
    // Advanced before the push below, because push_back may move the stack's memory and leave s
    // dangling.
    ++s.Kante;
    // A neighbour with the same winding runs through the shared edge in the opposite direction:
    // (0, 1, 2) has 1 to 2, (2, 1, 3) has 2 to 1.
    const auto gegen = kanten.find(uint32_t(b) << 16 | a);
    if (gegen != kanten.end() && markieren(gegen->second)) stapel.push_back({gegen->second, 0});
  }
}

void TRovu3DRovuLS3Datei::MarkierteDreieckeVerschieben(const gfx::Vector3& vektor) {
  if (!LS3) return;
  for (TRovu3DMesh* m : LS3->Meshes) {
    if (!m || m->Schluessel.empty()) continue;
    TRovu3DVertexArray v;
    TRovu3DIndexArray i;
    if (Tg_Rovu3DMeshes::ArraysLesen(*m, v, i) == 0) {
      // Collects each corner once, otherwise a vertex shared by two marked triangles would move
      // twice as far. Unmarked triangles using the same vertices are stretched along.
      std::vector<uint16_t> ecken;
      for (int32_t t : m->Schluessel) {
        if (t < 0 || size_t(t) * 3 + 2 >= i.size()) continue;
        for (size_t k = 0; k < 3; ++k) {
          const uint16_t e = i[size_t(t) * 3 + k];
          if (std::find(ecken.begin(), ecken.end(), e) == ecken.end()) ecken.push_back(e);
        }
      }
      for (uint16_t e : ecken)
        if (e < v.size()) v[e].Position = v[e].Position + vektor;
      Tg_Rovu3DMeshes::ArraysSchreiben(*m, v, i);
      Geaendert = true;
    }
    // The marks go even if the arrays could not be read.
    m->Schluessel.clear();
  }
}

// Cuts the marked triangles out of their subsets and gathers them in one new subset at the end of
// the list. Its mesh settings and textures come from the last subset with marks.
void TRovu3DRovuLS3Datei::DreieckeAbtrennen() {
  if (!LS3) return;
  // Every corner of a marked triangle gets its own number before the merge:
  // a selection that cannot be numbered in 16 bits is refused whole, before
  // any subset is cut, so that no marked triangle is lost.
  size_t ecken = 0;
  for (TRovu3DMesh* m : LS3->Meshes)
    if (m) ecken += m->Schluessel.size() * 3;
  // The most that passes is 21845 marks, giving 65535 corners; one more would give 65538. Marks
  // out of range are counted too, so the real number can be smaller.
  if (ecken > kMaxVertices) {
    MeldungAusgeben("", "Zu viele markierte Dreiecke zum Abtrennen (" + std::to_string(ecken / 3) + ")", 2);
    return;
  }
  TRovu3DVertexArray v2;
  TRovu3DIndexArray i2;
  const TRovu3DMesh* vorbild = nullptr;
  TRovu3DMaterialLS info;
  gfx::Material material{};
  std::optional<TTexturDateiAngaben> textur[2];
  for (int32_t s = 0; s < LS3->SubsetAnzahl(); ++s) {
    TRovu3DMesh* m = LS3->Meshes[size_t(s)];
    if (!m || m->Schluessel.empty()) continue;
    vorbild = m;
    if (const TRovu3DMaterialLS* mi = MaterialInfo(s)) {
      info = *mi;
      // The copy must not keep the source's material pointer; the new subset requests its own from
      // the colour values saved below.
      info.Material = nullptr;
      if (mi->Material) material = mi->Material->Material;
    }
    for (int stufe = 0; stufe < 2; ++stufe) {
      const TRovu3DTextur* t = Textur(stufe == 1, s);
      textur[stufe].reset();
      if (t) textur[stufe] = TTexturDateiAngaben{t->Dateiname, t->Transparenzmodus, t->Transparenzfarbe, t->MipMapStufen};
    }
    TRovu3DVertexArray v = m->Vertices;
    TRovu3DIndexArray i = m->Indizes;
    for (int32_t t : m->Schluessel) {
      if (t < 0 || size_t(t) * 3 + 2 >= i.size()) continue;
      for (size_t k = 0; k < 3; ++k) {
        const uint16_t e = i[size_t(t) * 3 + k];
        if (e >= v.size()) continue;
        // The size before the push is the number of the corner about to be added.
        i2.push_back(uint16_t(v2.size()));
        v2.push_back(v[e]);
      }
    }
    // Follows the copying, because the marks refer to the index array before anything is erased.
    MarkierteEntfernen(i, m->Schluessel);
    MeshAufbauen(v, i, s);
    m->Schluessel.clear();
    Geaendert = true;
  }
  if (!vorbild) return;
  // The corners were stored one by one, so neighbouring triangles share no vertices until this
  // step.
  VerticesZusammenfassen(v2, i2, true, -1, -1, -1);
  if (v2.size() <= 2 || i2.size() <= 2) return;
  TGlobaleListen* listen = SzenenListen();
  if (!listen) return;
  // The current count is the index the new subset will get: with 3 subsets the name ends in %3.
  TRovu3DMesh* neu = listen->Meshes->Anfordern(LS3->Name + "%" + std::to_string(LS3->SubsetAnzahl()));
  neu->MeterProTex = vorbild->MeterProTex;
  neu->MeterProTex2 = vorbild->MeterProTex2;
  neu->RenderFlags = vorbild->RenderFlags;
  auto neueInfo = std::make_unique<TRovu3DMaterialLS>(info);
  neueInfo->Material =
      listen->Materials->Hinzufuegen(material.diffuse, material.ambient, material.specular, material.emissive,
                                     material.power);
  TRovu3DTextur* t1 = TexturAnfordern(textur[0]);
  TRovu3DTextur* t2 = TexturAnfordern(textur[1]);
  SubsetHinzufuegen(neu, t1, std::move(neueInfo), t2);
  // Works by index and therefore has to wait until SubsetHinzufuegen has appended the mesh.
  MeshAufbauen(v2, i2, LS3->SubsetAnzahl() - 1);
}

void TRovu3DRovuLS3Datei::DreieckeLoeschen() {
  MarkierteBearbeiten(*this, [](TRovu3DIndexArray& i, const std::vector<int32_t>& marken) {
    return MarkierteEntfernen(i, marken);
  });
}

void TRovu3DRovuLS3Datei::DreieckeUmdrehen() {
  MarkierteBearbeiten(*this, [](TRovu3DIndexArray& i, const std::vector<int32_t>& marken) {
    bool gedreht = false;
    for (int32_t t : marken) {
      if (t < 0 || size_t(t) * 3 + 2 >= i.size()) continue;
      // Swapping the first and third corner turns (a, b, c) into (c, b, a) and so reverses the
      // winding. A mark present twice would cancel itself.
      std::swap(i[size_t(t) * 3], i[size_t(t) * 3 + 2]);
      gedreht = true;
    }
    return gedreht;
  });
}

// Changes the whole subset: modus 0 scales by a, 1 shifts by (a, b), 2 rotates by a radians about
// the centre of the given triangle. In saetze bit 0 selects the first coordinate set and bit 1 the
// second, so 3 means both.
void TRovu3DRovuLS3Datei::TexturKoordinatenSkalieren(uint8_t modus, int32_t subset, int32_t dreieck, uint8_t saetze,
                                                     float a, float b) {
  TRovu3DMesh* m = Subset(subset);
  TRovu3DVertexArray v;
  TRovu3DIndexArray i;
  if (!m || Tg_Rovu3DMeshes::ArraysLesen(*m, v, i) != 0) return;
  gfx::Vector2 mitte[2];
  if (modus == 2) {
    // A negative number falls back to triangle 0.
    const size_t t = size_t(std::max(dreieck, 0));
    if (t * 3 + 2 >= i.size() || i[t * 3] >= v.size() || i[t * 3 + 1] >= v.size() || i[t * 3 + 2] >= v.size()) return;
    TRovu3DVertexArray ecken = {v[i[t * 3]], v[i[t * 3 + 1]], v[i[t * 3 + 2]]};
    TRovu3DVertex zentrum = ecken[0];
    // The pivot is the centroid in space, whose texture coordinates are then interpolated from the
    // three corners.
    zentrum.Position = (ecken[0].Position + ecken[1].Position + ecken[2].Position) * 0.33333334f;
    UVInterpolieren(ecken, saetze, zentrum);
    mitte[0] = TexturPaar(zentrum, 0);
    mitte[1] = TexturPaar(zentrum, 1);
  }
  for (TRovu3DVertex& e : v) {
    for (int satz = 0; satz < 2; ++satz) {
      if (!(saetze & (1 << satz))) continue;
      gfx::Vector2 uv = TexturPaar(e, satz);
      switch (modus) {
        case 0: uv = uv * a; break;
        case 1: uv = {uv.x + a, uv.y + b}; break;
        case 2: {
          const gfx::Vector2 d = uv - mitte[satz];
          // Rotates in polar form about the pivot: d = (1, 0) with a quarter turn becomes (0, 1).
          const float phi = std::atan2(d.y, d.x), r = std::sqrt(d.x * d.x + d.y * d.y);
          uv = {mitte[satz].x + r * std::cos(phi + a), mitte[satz].y + r * std::sin(phi + a)};
          break;
        }
        default: break;
      }
      TexturPaarSetzen(e, satz, uv);
    }
  }
  Geaendert = true;
  Tg_Rovu3DMeshes::ArraysSchreiben(*m, v, i);
}

// Adds a vertex at the marked position and splits the triangle into three, or into two if the
// point lies on an edge. The work is done on copies, so an early return leaves the subset as it
// was.
void TRovu3DRovuLS3Datei::DreieckTeilen(const TMarkierungsEintrag& markierung, bool aufKante) {
  TRovu3DMesh* m = Subset(markierung.Subset);
  if (!m || markierung.Dreieck < 0) return;
  TRovu3DVertexArray v = m->Vertices;
  TRovu3DIndexArray i = m->Indizes;
  const size_t t = size_t(markierung.Dreieck) * 3;
  if (t + 2 >= i.size()) return;
  // The new vertex needs a 16-bit number; a full subset keeps its arrays.
  if (v.size() >= kMaxVertices) {
    MeldungAusgeben("", "Dreieck teilen: " + m->Name + " hat keine freie Vertexnummer", 2);
    return;
  }
  const uint16_t a = i[t], b = i[t + 1], c = i[t + 2];
  if (a >= v.size() || b >= v.size() || c >= v.size()) return;
  const auto n = uint16_t(v.size());
  TRovu3DVertex neu = v[a];
  // The marked position is in world space and carries its own matrix for the way back.
  neu.Position = gfx::transformCoord(markierung.Position, Invers(markierung.Matrix));
  // The split triangle's normal, so that the new vertex shades like its neighbours.
  const gfx::Vector3 normale = DreiecksNormale(v[a].Position, v[b].Position, v[c].Position);
  // A triangle without area has no usable normal; the new vertex then keeps the one copied from
  // corner a.
  if (gfx::length(normale) > 0) neu.Normale = normale;
  neu.tu2 = neu.tv2 = 0;
  v.push_back(neu);
  auto anhaengen = [&](uint16_t x, uint16_t y, uint16_t z) {
    i.push_back(x);
    i.push_back(y);
    i.push_back(z);
  };
  if (!aufKante) {
    // The original slot becomes (a, b, n); with the two appended triangles the area is covered
    // again in the same winding.
    i[t + 2] = n;
    anhaengen(b, c, n);
    anhaengen(c, a, n);
  } else {
    uint16_t von, nach;  // the split edge in this triangle's winding
    if (markierung.Kante == 0) {
      von = b, nach = c;
      // Kante 0 lies between b and c: (a, b, c) becomes (a, n, c) plus (b, n, a), both in the old
      // winding. The other two cases follow the same pattern.
      i[t + 1] = n;
      anhaengen(b, n, a);
    } else if (markierung.Kante == 1) {
      von = c, nach = a;
      i[t + 2] = n;
      anhaengen(c, n, b);
    } else {
      von = a, nach = b;
      i[t] = n;
      anhaengen(a, n, c);
    }
    int32_t ecken[3];
    uint32_t position = 0;
    // The triangle across the edge is split at the same vertex, otherwise n would sit on its
    // undivided edge and a gap could open. The search comes after the own split, when this
    // triangle no longer contains the edge.
    if (DreieckMitKante(von, nach, i, ecken, position)) {
      anhaengen(n, uint16_t(ecken[2]), uint16_t(ecken[0]));
      i[position] = n;
    }
  }
  // Needs the finished index array, since the new triangles are part of it.
  UVAnpassen(v, i, 3, gfx::Vector3{}, false, {int32_t(n)});
  MeshAufbauen(v, i, markierung.Subset);
  Geaendert = true;
}

// Compares each subset with those behind it and draws matching ones into the earlier. The
// announced progress total is the starting count; after merges fewer steps follow.
void TRovu3DRovuLS3Datei::Zusammenfuehren() {
  if (!LS3) return;
  if (FortschrittStart) FortschrittStart("Zusammenführen", LS3->SubsetAnzahl());
  for (int32_t s = 0; s < LS3->SubsetAnzahl(); ++s) {
    if (FortschrittSchritt) FortschrittSchritt();
    // No increment here: after a merge SubsetLoeschen moves the next subset to j, which must be
    // tested as well. The count is read again for the same reason.
    for (int32_t j = s + 1; j < LS3->SubsetAnzahl();) {
      TRovu3DMesh* a = LS3->Meshes[size_t(s)];
      TRovu3DMesh* b = LS3->Meshes[size_t(j)];
      const bool gleich = a && b && TexturSchluessel(Textur(false, s)) == TexturSchluessel(Textur(false, j)) &&
                          TexturSchluessel(Textur(true, s)) == TexturSchluessel(Textur(true, j)) &&
                          MaterialGleich(MaterialInfo(s), MaterialInfo(j)) && MeshGleich(*a, *b);
      // If a subset is missing, gleich is false and the pointers are not touched. The sizes are
      // read anew for each pair, so a grown subset can reach the limit.
      if (!gleich || a->Vertices.size() + b->Vertices.size() >= kMergeGrenze) {
        ++j;
        continue;
      }
      TRovu3DVertexArray v = a->Vertices;
      TRovu3DIndexArray i = a->Indizes;
      // Taken before the append: with 100 vertices in the first subset, index 3 of the second
      // becomes 103.
      const auto versatz = uint16_t(v.size());
      v.insert(v.end(), b->Vertices.begin(), b->Vertices.end());
      for (uint16_t k : b->Indizes) i.push_back(uint16_t(k + versatz));
      VerticesZusammenfassen(v, i, true, -1, -1, -1);
      MeshAufbauen(v, i, s);
      // Comes last, because b's arrays are read above; s lies before j and keeps its index.
      SubsetLoeschen(j);
    }
  }
  if (FortschrittEnde) FortschrittEnde();
}

// Takes ownership of info, while mesh and textures are stored as plain pointers. Without an LS3
// one is created first; if the scene lists are missing too, nothing is added.
void TRovu3DRovuLS3Datei::SubsetHinzufuegen(TRovu3DMesh* mesh, TRovu3DTextur* textur,
                                            std::unique_ptr<TRovu3DMaterialLS> info, TRovu3DTextur* textur2) {
  if (!LS3) {
    TGlobaleListen* listen = SzenenListen();
    if (!listen) return;
    std::string name;
    DateiName(name);
    LS3Anlegen(name.empty() ? "NewFile.ls3" : name, *listen);
  }
  // The four lists are parallel and must grow together, since one subset index addresses them all.
  LS3->Meshes.push_back(mesh);
  LS3->Texturen.push_back(textur);
  LS3->Texturen2.push_back(textur2);
  LS3->Materialien.push_back(std::move(info));
  // Sized anew to match the meshes, which also clears the flags set before.
  SubsetMarkierungen.assign(LS3->Meshes.size(), false);
  Geaendert = true;
}
