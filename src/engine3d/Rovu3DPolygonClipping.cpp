#include "engine3d/Rovu3DPolygonClipping.h"

#include <algorithm>
#include <cmath>

#include "engine3d/Rovu3DGeometrie.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "platform/gfx/Math.h"

using platform::gfx::Vector3;

namespace {

constexpr long double kMikro = 1e6L;
// Closer than this (metres, x/y) counts as on a tile edge or at its end.
constexpr float kFangAbstand = 0.05f;

int64_t Mikrometer(float meter) { return RundenGanz64(static_cast<double>(meter) * 1e6); }

float Abstand2D(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

TIntArray IntArray(const TRovu3DVertexArray& vertices, size_t anzahl) {
  TIntArray ergebnis;
  for (size_t i = 0; i < anzahl && i < vertices.size(); ++i) ergebnis.push_back(IntEintrag(vertices[i]));
  return ergebnis;
}

TRovu3DVertexArray VertexArray(const TIntArray& w) {
  TRovu3DVertexArray ergebnis;
  ergebnis.reserve(w.size());
  for (const TIntEintrag& e : w) ergebnis.push_back(IntVertex(e));
  return ergebnis;
}

size_t Vorgaenger(size_t j, size_t anzahl) { return j == 0 ? anzahl - 1 : j - 1; }

void AussenEntfernen(TIntArray& w, bool* entfernt = nullptr) {
  const size_t vorher = w.size();
  std::erase_if(w, [](const TIntEintrag& e) { return !e.innen; });
  if (entfernt && w.size() != vorher) *entfernt = true;
}

// Corners of a piece that lie on the tile edge p -> q move onto it in y, and
// a tile corner inside one of the piece's edges becomes a corner of the
// piece, so that the hole has no T-junctions at the tile's corners.
void AnKanteFangen(TRovu3DVertexArray& stueck, const TRovu3DVertex& p, const TRovu3DVertex& q) {
  auto aufKante = [&](TRovu3DVertex& v) {
    float t = 0;
    bool nahP = false, nahQ = false;
    if (!PunktAufKante(p, q, v, t, nahP, nahQ)) return;
    v.Position.y = nahP ? p.Position.y : nahQ ? q.Position.y : p.Position.y + (q.Position.y - p.Position.y) * t;
  };
  for (size_t j = 0; j < stueck.size(); ++j) {
    const size_t vor = Vorgaenger(j, stueck.size());
    const TRovu3DVertex x = stueck[vor], y = stueck[j];
    aufKante(stueck[vor]);
    aufKante(stueck[j]);
    for (const TRovu3DVertex* ecke : {&q, &p}) {
      float t = 0;
      bool nahX = false, nahY = false;
      if (PunktAufKante(x, y, *ecke, t, nahX, nahY) && !nahX && !nahY) {
        TRovu3DVertex neu = VertexInterpolieren(x, y, t);
        neu.Position.y = ecke->Position.y;
        stueck.insert(stueck.begin() + static_cast<std::ptrdiff_t>(j), neu);
        ++j;
      }
    }
  }
}

// Twice the area vector of a polygon, or of triangles when indices are given.
Vector3 Flaechenvektor(const TRovu3DVertexArray& p, const TRovu3DIndexArray* dreiecke) {
  Vector3 summe;
  auto dazu = [&summe](const Vector3& a, const Vector3& b, const Vector3& c) { summe = summe + cross(b - a, c - a); };
  if (dreiecke) {
    for (size_t t = 0; t + 2 < dreiecke->size(); t += 3) {
      dazu(p[(*dreiecke)[t]].Position, p[(*dreiecke)[t + 1]].Position, p[(*dreiecke)[t + 2]].Position);
    }
  } else {
    for (size_t i = 1; i + 1 < p.size(); ++i) dazu(p[0].Position, p[i].Position, p[i + 1].Position);
  }
  return summe;
}

bool FlaecheFehlt(const TRovu3DVertexArray& stueck, const TRovu3DIndexArray& dreiecke) {
  const Vector3 ganz = Flaechenvektor(stueck, nullptr);
  return length(ganz - Flaechenvektor(stueck, &dreiecke)) > std::max(1e-5f, 1e-4f * length(ganz));
}

}  // namespace

TIntEintrag IntEintrag(const TRovu3DVertex& v) {
  TIntEintrag e;
  e.x = Mikrometer(v.Position.x);
  e.y = Mikrometer(v.Position.y);
  e.z = Mikrometer(v.Position.z);
  e.vertex = v;
  return e;
}

TRovu3DVertex IntVertex(const TIntEintrag& e) {
  TRovu3DVertex v = e.vertex;
  v.Position = {static_cast<float>(static_cast<long double>(e.x) / kMikro),
                static_cast<float>(static_cast<long double>(e.y) / kMikro),
                static_cast<float>(static_cast<long double>(e.z) / kMikro)};
  return v;
}

bool IntLinksVon(const TIntEintrag& a, const TIntEintrag& b, const TIntEintrag& c) {
  // The exact sign of the cross product. Comparing rounded distances would
  // take points up to about a millimetre off a long edge as lying on it,
  // while the cut points are exact: pieces would then reach past their
  // triangle and fold over.
  using Gross = __int128;
  const Gross kreuz = Gross(b.x - a.x) * Gross(c.y - a.y) - Gross(b.y - a.y) * Gross(c.x - a.x);
  return kreuz > 0;
}

bool GeradenSchnitt(const TIntEintrag& a, const TIntEintrag& b, const TIntEintrag& p, const TIntEintrag& q,
                    long double& t, long double& s) {
  using L = long double;
  const L d = L(a.x - b.x) * L(p.y - q.y) - L(a.y - b.y) * L(p.x - q.x);
  if (RundenGanz64(static_cast<double>(d / kMikro)) == 0) return false;
  t = (L(p.x) * L(q.y) - L(a.x) * L(q.y - p.y) - L(p.x - q.x) * L(a.y) - L(p.y) * L(q.x)) / d;
  s = (L(p.x) * L(b.y) + L(a.x) * L(p.y - b.y) + L(a.y) * L(b.x - p.x) - L(p.y) * L(b.x)) / d;
  return true;
}

TIntEintrag IntPunktInterpolieren(const TIntEintrag& a, const TIntEintrag& b, long double t) {
  auto versetzt = [t](int64_t u, int64_t w) {
    return u + RundenGanz64(static_cast<double>(t * static_cast<long double>(w - u)));
  };
  TIntEintrag e;
  e.x = versetzt(a.x, b.x);
  e.y = versetzt(a.y, b.y);
  e.z = versetzt(a.z, b.z);
  e.vertex = VertexInterpolieren(a.vertex, b.vertex, static_cast<float>(t));
  e.innen = a.innen;
  return e;
}

TRovu3DVertex VertexInterpolieren(const TRovu3DVertex& a, const TRovu3DVertex& b, float t) {
  auto f = [t](float u, float w) { return u + t * (w - u); };
  TRovu3DVertex v;
  v.Position = VektorInterpolieren(a.Position, b.Position, t);
  v.Normale = VektorInterpolieren(a.Normale, b.Normale, t);
  v.tu = f(a.tu, b.tu);
  v.tv = f(a.tv, b.tv);
  v.tu2 = f(a.tu2, b.tu2);
  v.tv2 = f(a.tv2, b.tv2);
  return v;
}

bool PunktAufKante(const TRovu3DVertex& a, const TRovu3DVertex& b, const TRovu3DVertex& x, float& t, bool& nahA,
                   bool& nahB) {
  const Vector3 &pa = a.Position, &pb = b.Position, &px = x.Position;
  // The distance from the segment itself: comparing the length of a-b with
  // the distances to its ends would let points far off a long edge count
  // as on it, and a tile corner moved there would tear the hole's border.
  const double dx = double(pb.x) - pa.x, dy = double(pb.y) - pa.y, l2 = dx * dx + dy * dy;
  const double u = l2 > 0 ? std::clamp(((double(px.x) - pa.x) * dx + (double(px.y) - pa.y) * dy) / l2, 0.0, 1.0) : 0;
  if (!(std::hypot(pa.x + u * dx - px.x, pa.y + u * dy - px.y) < kFangAbstand)) return false;
  nahA = Abstand2D(px, pa) < kFangAbstand;
  nahB = Abstand2D(px, pb) < kFangAbstand;
  // Along the axis the edge runs farther in, so that a steep edge does not
  // divide by a tiny difference in x.
  if (pb.x != pa.x && std::fabs(dx) >= std::fabs(dy)) {
    t = (px.x - pa.x) / (pb.x - pa.x);
  } else if (pb.y != pa.y) {
    t = (px.y - pa.y) / (pb.y - pa.y);
  } else {
    t = 1;
  }
  return true;
}

bool DreieckKacheln(const TRovu3DVertexArray& dreieck, const TRovu3DVertexArray& kachel, bool fangen,
                    TSchnittErgebnis& ergebnis) {
  TIntArray w = IntArray(dreieck, 3);
  const TIntArray kante = IntArray(kachel, kachel.size());
  const size_t m = kante.size();
  ergebnis.assign(m, {});
  if (w.size() < 3 || m < 3) {
    ergebnis.assign(1, VertexArray(w));
    return false;
  }
  for (size_t k = 0; k < m; ++k) {
    const TIntEintrag &p = kante[Vorgaenger(k, m)], &q = kante[k];
    bool getrennt = true;
    for (const TIntEintrag& e : w) getrennt = getrennt && IntLinksVon(q, p, e);
    if (getrennt) {
      ergebnis.assign(1, VertexArray(w));
      return false;
    }
  }
  for (size_t k = 0; k < m; ++k) {
    const TIntEintrag &p = kante[Vorgaenger(k, m)], &q = kante[k];
    TRovu3DVertexArray& stueck = ergebnis[k];
    for (TIntEintrag& e : w) e.innen = !IntLinksVon(q, p, e);
    for (size_t j = 0; j < w.size(); ++j) {
      const TIntEintrag a = w[Vorgaenger(j, w.size())], b = w[j];
      long double t = 0, s = 0;
      if (a.innen != b.innen) {
        // Parallel lines add no cut point; the piece may then fail to
        // triangulate and is dropped.
        if (!GeradenSchnitt(a, b, p, q, t, s)) continue;
        TIntEintrag schnitt = IntPunktInterpolieren(a, b, t);
        schnitt.innen = true;
        w.insert(w.begin() + static_cast<std::ptrdiff_t>(j), schnitt);
        if (!a.innen) stueck.push_back(IntVertex(a));
        stueck.push_back(IntVertex(schnitt));
        ++j;
      } else if (!a.innen) {
        stueck.push_back(IntVertex(a));
      }
    }
    AussenEntfernen(w);
    if (fangen) AnKanteFangen(stueck, kachel[Vorgaenger(k, m)], kachel[k]);
  }
  return true;
}

bool KonvexKacheln(const TRovu3DVertexArray& dreieck, const TRovu3DVertexArray& kachel, bool attributeAusKachel,
                   TSchnittErgebnis& ergebnis) {
  TIntArray w = IntArray(dreieck, 3);
  const TIntArray kante = IntArray(kachel, kachel.size());
  const size_t m = kante.size();
  bool geschnitten = false;
  for (size_t k = 0; k < m && !w.empty(); ++k) {
    const TIntEintrag &p = kante[Vorgaenger(k, m)], &q = kante[k];
    for (TIntEintrag& e : w) e.innen = IntLinksVon(p, q, e);
    for (size_t j = 0; j < w.size(); ++j) {
      const TIntEintrag a = w[Vorgaenger(j, w.size())], b = w[j];
      if (a.innen == b.innen) continue;
      long double t = 0, s = 0;
      if (!GeradenSchnitt(a, b, p, q, t, s)) {
        MeldungAusgeben("",
                        std::string("KonvexKacheln: Kein Schnitt ") + (a.innen ? "1" : "2") +
                            ", obwohl einmal außen, einmal innen - Lage parallel oder auf einer Geraden",
                        0);
        continue;
      }
      TIntEintrag schnitt = attributeAusKachel ? IntPunktInterpolieren(p, q, s) : IntPunktInterpolieren(a, b, t);
      schnitt.innen = true;
      w.insert(w.begin() + static_cast<std::ptrdiff_t>(j), schnitt);
      ++j;
      geschnitten = true;
    }
    AussenEntfernen(w, &geschnitten);
  }
  ergebnis.assign(1, VertexArray(w));
  return geschnitten;
}

bool PolygonSchnittNeu(const TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes,
                       const TRovu3DVertexArray& kachel, bool innenBehalten, bool attributeAusKachel,
                       TRovu3DVertexArray& ausVertices, TRovu3DIndexArray& ausIndizes) {
  ausVertices.clear();
  ausIndizes.clear();
  bool geschnitten = false;
  const auto dreiecke = static_cast<size_t>(RundenGanz64(static_cast<double>(indizes.size()) / 3.0));
  for (size_t t = 0; t < dreiecke && 3 * t + 2 < indizes.size(); ++t) {
    TRovu3DVertexArray dreieck;
    for (size_t k = 0; k < 3; ++k) {
      const uint16_t i = indizes[3 * t + k];
      if (i < vertices.size()) dreieck.push_back(vertices[i]);
    }
    if (dreieck.size() < 3) {
      MeldungAusgeben("Dreieck " + std::to_string(t), "PolygonSchnittNeu: Index außerhalb der Vertices", 2);
      continue;
    }
    Vector3 normale = DreiecksNormale(dreieck);
    if (normale == Vector3{}) normale = {0, 0, 1};

    TSchnittErgebnis stuecke;
    const bool ok = innenBehalten ? KonvexKacheln(dreieck, kachel, attributeAusKachel, stuecke)
                                  : DreieckKacheln(dreieck, kachel, true, stuecke);
    geschnitten = geschnitten || ok;

    for (TRovu3DVertexArray& stueck : stuecke) {
      if (stueck.empty()) continue;
      if (stueck.size() < 3) {
        MeldungAusgeben("", "\"DreieckGekachelt\" hat falsche Länge", 0);
        continue;
      }
      TRovu3DIndexArray ohneDreiecke;
      VerticesZusammenfassen(stueck, ohneDreiecke, false, -1, -1, -1);
      TRovu3DIndexArray neu;
      // Tile corners put into a piece's straight edge leave collinear
      // corners, which the ear clipping may be left with at the end and then
      // reports as a failure; the triangles it found still cover the piece,
      // and dropping them would tear a gap into the mesh. Only a piece whose
      // area is not covered is reported.
      const bool zerlegt = Triangulieren(stueck, neu, normale);
      if (zerlegt ? 3 * stueck.size() != neu.size() + 6 : FlaecheFehlt(stueck, neu)) {
        MeldungAusgeben("", "Fehler bei PolygonSchnittNeu", 2);
      }
      const size_t basis = ausVertices.size();
      // 16-bit indices: a piece that would reach past them is reported and
      // left out rather than wrapping around onto other vertices.
      if (basis + stueck.size() > 65536) {
        MeldungAusgeben("", "PolygonSchnittNeu: mehr als 65536 Vertices", 2);
        continue;
      }
      ausVertices.insert(ausVertices.end(), stueck.begin(), stueck.end());
      for (uint16_t i : neu) ausIndizes.push_back(static_cast<uint16_t>(i + basis));
    }
  }
  return geschnitten;
}
