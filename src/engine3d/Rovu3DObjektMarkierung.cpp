// Picking and marking of mesh subsets for the editors.
#include <cmath>
#include <cstdio>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DMarkierung.h"
#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/Rovu3DObjekt.h"
#include "foundation/RovuRunden.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/MeshIntersect.h"

using namespace platform::gfx;

namespace {

// The corners of face `dreieck`; false when the mesh cannot be read or the
// face or one of its vertices does not exist.
bool DreieckLesen(const TRovu3DMesh* mesh, int32_t dreieck, int32_t vertexGroesse, Vector3 ecken[3]) {
  if (!mesh || dreieck < 0) return false;
  TRovu3DVertexArray vertices;
  TRovu3DIndexArray indizes;
  // Reads the arrays of the entire mesh for a single face, so the cost of a call grows with the
  // mesh.
  if (Tg_Rovu3DMeshes::ArraysAusMesh(*mesh, vertices, indizes, static_cast<uint32_t>(vertexGroesse)) != 0) {
    return false;
  }
  // Three consecutive indices form a face: face 2 uses indices 6 to 8 and needs at least nine.
  // Widening before the multiplication keeps large face numbers from overflowing int32_t.
  const size_t basis = static_cast<size_t>(dreieck) * 3;
  if (basis + 2 >= indizes.size()) return false;
  for (size_t k = 0; k < 3; ++k) {
    const uint16_t i = indizes[basis + k];
    // Corners read before a bad index stay written, so the output is only complete when the result
    // is true.
    if (i >= vertices.size()) return false;
    ecken[k] = vertices[i].Position;
  }
  return true;
}

std::string DateiTeil(const std::string& name) {
  // Accepts both path separators; a name without one is returned whole.
  const size_t p = name.find_last_of("\\/");
  return p == std::string::npos ? name : name.substr(p + 1);
}

std::string MeshName(const TRovu3DMesh* mesh) { return mesh ? mesh->Name : std::string(); }

// A mark of a whole subset; the callers fill in what differs.
std::unique_ptr<TMarkierungsEintrag> SubsetEintrag(TRovu3DObjekt& objekt, const TRovu3DMesh* mesh, int32_t subset,
                                                   const Matrix& welt) {
  auto m = std::make_unique<TMarkierungsEintrag>();
  m->Art = objekt.Art();
  m->Datei = MeshName(mesh);
  m->Text = DateiTeil(m->Datei);
  m->Objekt = &objekt;
  m->Subset = subset;
  // -1 stands for no single face; SubsetMarkieren and DreieckEintrag replace it with a face
  // number.
  m->Dreieck = -1;
  m->Signal = objekt.Signal;
  m->Matrix = welt;
  return m;
}

std::unique_ptr<TMarkierungsEintrag> DreieckEintrag(TRovu3DObjekt& objekt, const TRovu3DMesh* mesh, int32_t subset,
                                                    int32_t dreieck, const Matrix& welt) {
  auto m = SubsetEintrag(objekt, mesh, subset, welt);
  m->Art = MarkierungDreieck;
  m->Dreieck = dreieck;
  char text[64];
  std::snprintf(text, sizeof text, "Dreieck %d in ", dreieck);
  // The file name is joined outside the fixed buffer, so its length is not limited by the 64
  // characters.
  m->Text = text + DateiTeil(m->Datei);
  return m;
}

// All four borders count as inside, and z is ignored.
bool ImRechteck(const Vector3& p, const Rect& r) {
  return static_cast<float>(r.left) <= p.x && p.x <= static_cast<float>(r.right) && static_cast<float>(r.top) <= p.y &&
         p.y <= static_cast<float>(r.bottom);
}

}  // namespace

// The weights w, u and v belong to corners 0, 1 and 2, and the largest one names the nearest
// corner: u = 0.2 and v = 0.7 leave w = 0.1 and pick corner 2. For the closeness test, a ray
// distance of 10 allows the corner to be less than 5 units away, a distance of 20 only less than
// 1.25. When the face cannot be read, both outputs stay as the caller set them.
bool TRovu3DObjekt::DreieckTreffer(TRovu3DMesh* mesh, int32_t dreieck, float u, float v, float abstand,
                                   Vector3& punkt, Vector3& ecke) {
  Vector3 p[3];
  if (!DreieckLesen(mesh, dreieck, VertexGroesse, p)) return false;
  const float w = 1.0f - u - v;
  // Ties go to the lower corner.
  if (w >= u && w >= v) {
    ecke = p[0];
  } else if (u >= w && u >= v) {
    ecke = p[1];
  } else {
    ecke = p[2];
  }
  punkt = baryCentric(p[0], p[1], p[2], u, v);
  // The farther the hit, the larger a pixel: the allowed distance shrinks
  // with the square of the ray distance.
  return static_cast<float>(kFangToleranz) > abstand * abstand * length(ecke - punkt) / 100.0f;
}

void TRovu3DObjekt::SubsetTreffer(TRovu3DMesh* mesh, const TStrahl& strahl, const Matrix& welt, bool fangen,
                                  bool& treffer, Vector3& punkt, TMarkierungsEintrag* markierung) {
  treffer = false;
  punkt = {};
  RayHit hit;
  if (!mesh || !mesh->Mesh || !intersectMesh(*mesh->Mesh, strahl.Ursprung, strahl.Richtung, hit)) return;
  treffer = true;
  const auto f = static_cast<int32_t>(hit.faceIndex);
  Vector3 ecke;
  // Only the point is wanted here, so the corner and the closeness result are dropped.
  DreieckTreffer(mesh, f, hit.u, hit.v, hit.distance, punkt, ecke);
  // Also stays 0 without snapping, so the number alone does not tell whether the point was moved
  // onto an edge.
  int32_t kante = 0;
  Vector3 p[3];
  if (fangen && DreieckLesen(mesh, f, VertexGroesse, p)) {
    const float u = hit.u, v = hit.v, w = 1.0f - u - v;
    // The corner with the smallest weight is dropped and the other two weights are rescaled to
    // place the point on their edge. With u = 0.3, v = 0.6 and w = 0.1 the point lies two thirds
    // of the way from corner 1 to corner 2. The smallest of three weights summing to 1 is at most
    // a third, so the divisor is about two thirds or more and cannot be zero.
    if (w <= u && w <= v) {
      punkt = p[1] + (p[2] - p[1]) * (v / (u + v));
      kante = 0;
    } else if (u <= w && u <= v) {
      punkt = p[2] + (p[0] - p[2]) * (w / (w + v));
      kante = 1;
    } else {
      punkt = p[0] + (p[1] - p[0]) * (u / (u + w));
      kante = 2;
    }
  }
  // Must come after the snapping, which works with corners in mesh coordinates.
  punkt = transformCoord(punkt, welt);
  if (markierung) {
    markierung->Dreieck = f;
    markierung->Kante = kante;
    markierung->Objekt = this;
    markierung->Matrix = welt;
  }
}

int32_t TRovu3DObjekt::SubsetMarkieren(TRovu3DMesh* mesh, int32_t subset, const TStrahl& strahl, int32_t mausX,
                                       int32_t mausY, uint32_t optionen, TMarkierungsListe& liste, const Matrix& welt,
                                       bool standort) {
  if (!mesh || !mesh->Mesh) return 0;
  RayHit hit;
  const bool getroffen = intersectMesh(*mesh->Mesh, strahl.Ursprung, strahl.Richtung, hit);
  // A vertex can be marked although the ray misses the mesh; its mark then carries distance 0, and
  // the method still returns 0.
  const float abstand = getroffen ? hit.distance : 0.0f;

  TBildProjektion projektion;
  if ((optionen & kMarkierenVertices) && SzenenBildProjektion(projektion)) {
    TRovu3DVertexArray vertices;
    TRovu3DIndexArray indizes;
    Tg_Rovu3DMeshes::ArraysAusMesh(*mesh, vertices, indizes, static_cast<uint32_t>(VertexGroesse));
    // Among the vertices near the mouse the one with the smallest depth wins, and on equal depth
    // the first. The tolerance applies to x and y separately and is strict: with the mouse at x =
    // 100, a vertex at 95.5 qualifies and one at 95 does not.
    float besteTiefe = 1.0f;
    // Points into the local array, which must not change until the mark has been built.
    const TRovu3DVertex* bester = nullptr;
    const auto toleranz = static_cast<float>(kFangToleranz);
    for (const TRovu3DVertex& v : vertices) {
      Vector3 bild;
      if (PunktProjizieren(projektion, welt, v.Position, bild) && bild.z < besteTiefe &&
          toleranz > std::fabs(bild.x - static_cast<float>(mausX)) &&
          toleranz > std::fabs(bild.y - static_cast<float>(mausY))) {
        besteTiefe = bild.z;
        bester = &v;
      }
    }
    if (bester) {
      auto m = std::make_unique<TMarkierungsEintrag>();
      m->Art = MarkierungVertex;
      m->Abstand = abstand;
      m->Datei = mesh->Name;
      const Vector3 p = transformCoord(bester->Position, welt);
      m->Standort = std::make_unique<TMarkierungsStandort>(TMarkierungsStandort{p, {}});
      char text[128];
      std::snprintf(text, sizeof text, "x = %.3f  y = %.3f  z = %.3f", double(p.x), double(p.y), double(p.z));
      m->Text = text;
      MarkierungHinzufuegen(liste, std::move(m));
    }
  }
  if (!getroffen) return 0;

  const auto f = static_cast<int32_t>(hit.faceIndex);
  auto s = SubsetEintrag(*this, mesh, subset, welt);
  s->Abstand = abstand;
  // Replaces the -1 from SubsetEintrag, so the subset mark also tells which face was hit, even
  // outside triangle mode.
  s->Dreieck = f;
  if (standort) {
    s->Standort = std::make_unique<TMarkierungsStandort>();
    StandortAusMatrix(welt, s->Standort->Position, s->Standort->Winkel);
  }
  if (optionen & kMarkierenDreiecke) {
    auto d = DreieckEintrag(*this, mesh, subset, f, welt);
    d->Abstand = abstand;
    MarkierungHinzufuegen(liste, std::move(d));
  }
  Vector3 punkt, ecke;
  DreieckTreffer(mesh, f, hit.u, hit.v, hit.distance, punkt, ecke);
  // Has to be set before the entry is moved into the list, because s must not be used afterwards.
  s->Position = transformCoord(punkt, welt);
  MarkierungHinzufuegen(liste, std::move(s));
  return 1;
}

int32_t TRovu3DObjekt::SubsetRechteckMarkieren(TRovu3DMesh* mesh, const TRovu3DVertexArray& vertices,
                                               const TRovu3DIndexArray& indizes, const Matrix& welt,
                                               const Rect& rechteck, uint32_t optionen, TMarkierungsListe& liste,
                                               int32_t subset) {
  bool drin = false;
  {
    T2DPunktListe punkte;
    // Without a scene projection the list gets no points, and the method ends with 0 marks.
    VerticesProjizieren(punkte, vertices, welt);
    punkte.ZumAnfang();
    while (const T2DPunktEintrag* p = punkte.Naechster()) {
      if (ImRechteck({p->X, p->Y, 0}, rechteck)) {
        drin = true;
        // One vertex inside is enough for the subset, so the remaining points need no test.
        break;
      }
    }
  }
  if (!drin) return 0;
  MarkierungHinzufuegen(liste, SubsetEintrag(*this, mesh, subset, welt));
  int32_t anzahl = 1;

  TBildProjektion projektion;
  if (!(optionen & kMarkierenDreiecke) || Art() != ArtLandschaft || !SzenenBildProjektion(projektion)) return anzahl;
  // Each vertex is projected once up front, since neighbouring triangles can share corners.
  std::vector<Vector3> bild(vertices.size());
  std::vector<bool> sichtbar(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    sichtbar[i] = PunktProjizieren(projektion, welt, vertices[i].Position, bild[i]);
  }
  // The quotient may be rounded up when the last triangle is incomplete, so the loop also checks
  // the index range: with 8 indices, t = 2 would need index 8 and is not entered.
  const auto dreiecke = static_cast<size_t>(RundenGanz(static_cast<double>(indizes.size()) / 3.0));
  for (size_t t = 0; t < dreiecke && 3 * t + 2 < indizes.size(); ++t) {
    bool ganz = true;
    for (size_t k = 0; k < 3 && ganz; ++k) {
      const uint16_t i = indizes[3 * t + k];
      // The vertex number is checked before it indexes the two arrays, and a corner that could not
      // be projected rules the triangle out.
      ganz = i < vertices.size() && sichtbar[i] && ImRechteck(bild[i], rechteck);
    }
    if (!ganz) continue;
    MarkierungHinzufuegen(liste, DreieckEintrag(*this, mesh, subset, static_cast<int32_t>(t), welt));
    ++anzahl;
  }
  return anzahl;
}

void TRovu3DObjekt::VerticesProjizieren(T2DPunktListe& punkte, const TRovu3DVertexArray& vertices,
                                        const Matrix& welt) {
  TBildProjektion projektion;
  // Leaves the list as it was when the scene has no projection.
  if (!SzenenBildProjektion(projektion)) return;
  for (const TRovu3DVertex& v : vertices) {
    Vector3 bild;
    if (!PunktProjizieren(projektion, welt, v.Position, bild)) continue;
    // Keeps the world position beside the screen point, so a user of the list can get from a point
    // back to its place and object.
    punkte.Hinzufuegen({bild.x, bild.y, transformCoord(v.Position, welt), this, false});
  }
}

void TRovu3DObjekt::SubsetMarkierungEintragen(TRovu3DMesh* mesh, int32_t subset, TMarkierungsListe& liste) {
  // No placement is passed in, so the mark gets a default matrix instead of a world matrix. The
  // entry is made even for a subset outside the flag vector, where SubsetMarkierungSetzen changes
  // nothing; -1 would set all flags but add just one entry.
  MarkierungHinzufuegen(liste, SubsetEintrag(*this, mesh, subset, Matrix{}));
  SubsetMarkierungSetzen(true, subset);
}
