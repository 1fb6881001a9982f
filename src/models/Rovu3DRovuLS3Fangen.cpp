// Closing the seams between neighbouring landscape objects: collecting
// reference vertices or border edges of one kind in world coordinates, and
// snapping, moving or splitting another object's geometry against them; and
// the anchor points an editor collects and adds.
#include <cmath>
#include <functional>
#include <vector>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DMarkierung.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

// a x b > dx² + dy² and |dz| < h, both strict.
bool InToleranz(const gfx::Vector3& d, const gfx::Vector3& toleranz) {
  // With a tolerance of (2, 8, 1) the product is 16, so a point is caught when it lies less than 4
  // away in plan and less than 1 in height. Because both tests are strict, a zero x, y or z
  // tolerance catches nothing, not even a coinciding point.
  return toleranz.x * toleranz.y > d.x * d.x + d.y * d.y && std::fabs(d.z) < toleranz.z;
}

// Versatz leads from the searched point to the vertex found and is in the coordinates the caller
// searched in. It stays zero when nothing was found, so Gefunden has to be asked first: a zero
// offset is also what an exact hit gives.
struct TFund {
  bool Gefunden = false;
  gfx::Vector3 Versatz{};
};

// The nearest reference vertex within the tolerance; ties keep the earlier.
TFund NaechsterVertex(const gfx::Vector3& p, const TRovu3DVertexArray& referenz, const gfx::Vector3& toleranz) {
  TFund fund;
  // A distance is never negative, so -1 marks that no candidate has been accepted yet.
  float best = -1;
  for (const TRovu3DVertex& c : referenz) {
    // The tolerance filters first and the spatial distance only ranks what is left, so a vertex
    // that is closer in space but too far off in height cannot win.
    if (!InToleranz(c.Position - p, toleranz)) continue;
    const float d = VektorAbstand(c.Position, p);
    if (best < 0 || d < best) {
      fund = {true, c.Position - p};
      best = d;
    }
  }
  return fund;
}

// The positions (a, b, c) of edge k of triangle t: (0, 1), (1, 2), (2, 0).
void KantenPositionen(size_t t, int k, size_t pos[3]) {
  // For t = 2 and k = 2 this gives the positions 8, 6, 7. The first two are the ends of the edge,
  // the third is the opposite corner. They are positions in the index array, not vertex numbers.
  for (int e = 0; e < 3; ++e) pos[e] = t * 3 + size_t((k + e) % 3);
}

// Splits triangle (I[a], I[b], I[c]) on its edge a-b at the new vertex n:
// (x, y, z) becomes (x, n, z) and (z, n, y).
void KanteTeilen(TRovu3DIndexArray& i, const size_t pos[3], uint16_t n) {
  // The new half has to be appended before position b is overwritten, because it still needs the
  // old b. Triangle (5, 6, 7) split at 9 becomes (5, 9, 7) in place, with (7, 9, 6) at the end;
  // both keep the winding of the original.
  i.push_back(i[pos[2]]);
  i.push_back(n);
  i.push_back(i[pos[1]]);
  i[pos[1]] = n;
}

}  // namespace

// A subset takes part in the adjusting operations when it is of another kind
// and shown; without display options every subset is shown.
static bool Teilnehmend(const TRovu3DMaterialLS* info, uint8_t ls3Typ) {
  // A subset without material info has no known kind and stays out. The reference kind itself
  // stays out too, so the geometry being matched is not moved along.
  if (!info || info->ls3Typ == ls3Typ) return false;
  const TRovuD3DEinstellungen* e = SzenenEinstellungen();
  return !e || (e->Ls3TypSichtbar(info->ls3Typ, false) && e->GFTypSichtbar(info->GFTyp));
}

// Runs `anpassen` on the arrays of every taking-part subset, in subset order;
// a subset it changed (true) is rebuilt and the object marked changed.
static void TeilnehmendeAnpassen(TRovu3DRovuLS3Datei& o, uint8_t ls3Typ,
                                 const std::function<bool(TRovu3DVertexArray&, TRovu3DIndexArray&)>& anpassen) {
  if (!o.LS3) return;
  for (int32_t s = 0; s < o.SubsetAnzahl(); ++s) {
    TRovu3DMesh* m = o.LS3->Meshes[size_t(s)];
    TRovu3DVertexArray v;
    TRovu3DIndexArray i;
    // The arrays are local copies, so whatever `anpassen` does to them has no effect on the subset
    // unless it returns true. A subset whose arrays cannot be read is passed over and the
    // remaining ones still run.
    if (!m || !Teilnehmend(o.MaterialInfo(s), ls3Typ) || Tg_Rovu3DMeshes::ArraysLesen(*m, v, i) != 0) continue;
    if (!anpassen(v, i)) continue;
    o.MeshAufbauen(v, i, s);
    o.Geaendert = true;
  }
}

void TRovu3DRovuLS3Datei::VerticesSammeln(uint8_t ls3Typ, TRovu3DVertexArray& referenz, const gfx::Matrix& welt) {
  if (!LS3) return;
  for (int32_t s = 0; s < LS3->SubsetAnzahl(); ++s) {
    const TRovu3DMaterialLS* info = MaterialInfo(s);
    const TRovu3DMesh* m = LS3->Meshes[size_t(s)];
    if (!m || !info || info->ls3Typ != ls3Typ) continue;
    // Each vertex is taken by value, so the shared mesh keeps its local coordinates. Only the
    // position is brought into the world; the normal stays as stored. The list is appended to, so
    // one array can gather the vertices of several objects.
    for (TRovu3DVertex v : m->Vertices) {
      v.Position = gfx::transformCoord(v.Position, welt);
      referenz.push_back(v);
    }
  }
}

void TRovu3DRovuLS3Datei::RandVerticesSammeln(uint8_t ls3Typ, TRovu3DVertexArray& referenz, const gfx::Matrix& welt) {
  if (!LS3) return;
  for (int32_t s = 0; s < LS3->SubsetAnzahl(); ++s) {
    const TRovu3DMaterialLS* info = MaterialInfo(s);
    const TRovu3DMesh* m = LS3->Meshes[size_t(s)];
    if (!m || !info || info->ls3Typ != ls3Typ) continue;
    const TRovu3DIndexArray& i = m->Indizes;
    // Whole triangles only; one or two left-over indices at the end are ignored.
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
      for (size_t e = 0; e < 3; ++e) {
        const uint16_t a = i[t + e], b = i[t + (e + 1) % 3];
        // The range test must come before the vertices are read, since a broken index would reach
        // past the array. RandKante gets the complete index list because whether an edge is a
        // border depends on the other triangles too.
        if (a >= m->Vertices.size() || b >= m->Vertices.size() || !RandKante(a, b, i)) continue;
        // Both ends are appended together, so entries 0 and 1 form the first edge, 2 and 3 the
        // next. VerticesVerschieben and VerticesAnpassen rely on this pairing; sorting the list or
        // removing duplicates from it would break them.
        for (uint16_t k : {a, b}) {
          TRovu3DVertex v = m->Vertices[k];
          v.Position = gfx::transformCoord(v.Position, welt);
          referenz.push_back(v);
        }
      }
    }
  }
}

void TRovu3DRovuLS3Datei::VerticesFangen(uint8_t ls3Typ, const TRovu3DVertexArray& referenz,
                                         const gfx::Vector3& toleranz, const gfx::Matrix& welt) {
  TeilnehmendeAnpassen(*this, ls3Typ, [&](TRovu3DVertexArray& v, TRovu3DIndexArray& i) {
    bool gefangen = false;
    // The count is taken before any split, so triangles appended by KanteTeilen are not visited in
    // the same pass and the loop is sure to end.
    const size_t dreiecke = i.size() / 3;
    for (size_t t = 0; t < dreiecke; ++t) {
      if (i[t * 3] >= v.size() || i[t * 3 + 1] >= v.size() || i[t * 3 + 2] >= v.size()) continue;
      // The finds are kept after the corners have moved, because the edge step below only looks at
      // edges with both ends caught.
      TFund fund[3];
      for (size_t k = 0; k < 3; ++k)
        fund[k] = NaechsterVertex(gfx::transformCoord(v[i[t * 3 + k]].Position, welt), referenz, toleranz);
      for (size_t k = 0; k < 3; ++k) {
        if (!fund[k].Gefunden) continue;
        TRovu3DVertex& e = v[i[t * 3 + k]];
        e.Position = e.Position + fund[k].Versatz;
        gefangen = true;
      }
      for (int k = 0; k < 3; ++k) {
        // Indices are 16 bits wide. With 65535 vertices the new one still gets number 65535; with
        // 65536 its number would wrap to 0, so splitting stops there.
        if (!fund[k].Gefunden || !fund[(k + 1) % 3].Gefunden || v.size() >= 65536) continue;
        size_t pos[3];
        KantenPositionen(t, k, pos);
        // These are copies rather than references because the push_back below may move the vertex
        // array in memory.
        const TRovu3DVertex a = v[i[pos[0]]], b = v[i[pos[1]]], c = v[i[pos[2]]];
        const gfx::Vector3 mitte = VektorInterpolieren(a.Position, b.Position, 0.5f);
        const TFund mitteFund = NaechsterVertex(mitte, referenz, toleranz);
        if (!mitteFund.Gefunden) continue;
        TRovu3DVertex neu = a;
        neu.Position = mitte;
        UVInterpolieren({a, b, c}, 1, neu);
        neu.Position = mitte + mitteFund.Versatz;
        neu.tu2 = neu.tv2 = 0;
        const auto n = uint16_t(v.size());
        v.push_back(neu);
        KanteTeilen(i, pos, n);
      }
    }
    // Splits need no flag of their own: an edge is split only between two caught corners, and
    // those have already set it.
    return gefangen;
  });
}

void TRovu3DRovuLS3Datei::VerticesVerschieben(uint8_t ls3Typ, const TRovu3DVertexArray& referenz,
                                              const gfx::Vector3& toleranz, const gfx::Matrix& welt) {
  TeilnehmendeAnpassen(*this, ls3Typ, [&](TRovu3DVertexArray& v, TRovu3DIndexArray&) {
    bool bewegt = false;
    for (TRovu3DVertex& e : v) {
      const gfx::Vector3 p = gfx::transformCoord(e.Position, welt);
      bool passt = false;
      gfx::Vector3 versatz{};
      // Takes the references as pairs of edge ends, as RandVerticesSammeln delivers them; a single
      // left-over entry is not read.
      for (size_t k = 0; k + 1 < referenz.size(); k += 2) {
        gfx::Vector3 d;
        const float t = PunktAufGerade(p, referenz[k].Position, referenz[k + 1].Position, d);
        // The strict limits leave out the ends of the edge, so only points beside its interior are
        // moved. A later matching edge overwrites an earlier one: the last match decides, not the
        // nearest.
        if (t > 0 && t < 1 && InToleranz(d, toleranz)) {
          passt = true;
          versatz = d;
        }
      }
      if (!passt) continue;
      e.Position = e.Position + versatz;
      bewegt = true;
    }
    return bewegt;
  });
}

void TRovu3DRovuLS3Datei::VerticesAnpassen(uint8_t ls3Typ, const TRovu3DVertexArray& referenz,
                                           const gfx::Vector3& toleranz, const gfx::Matrix& welt) {
  gfx::Matrix invers;
  // New vertices are built in world coordinates and must go back into the object's own, so without
  // an inverse nothing is touched.
  if (!gfx::inverse(welt, invers)) return;
  // Least distance a reference point must have from both ends of an edge to split it. A tolerance
  // of (3, 4, 12) gives 13, which prevents tiny slivers next to existing corners.
  const float grenze = gfx::length(toleranz);
  TeilnehmendeAnpassen(*this, ls3Typ, [&](TRovu3DVertexArray& v, TRovu3DIndexArray& i) {
    bool eingefuegt = false;
    const size_t dreiecke = i.size() / 3;
    for (size_t t = 0; t < dreiecke; ++t) {
      if (i[t * 3] >= v.size() || i[t * 3 + 1] >= v.size() || i[t * 3 + 2] >= v.size()) continue;
      // World copies of the original corners. They stay as they are when the triangle is split, so
      // later edges of the same triangle are still measured against its old outline.
      TRovu3DVertex welte[3];
      for (size_t k = 0; k < 3; ++k) {
        welte[k] = v[i[t * 3 + k]];
        welte[k].Position = gfx::transformCoord(welte[k].Position, welt);
      }
      for (int k = 0; k < 3; ++k) {
        size_t pos[3];
        KantenPositionen(t, k, pos);
        // Only border edges are split, since a vertex inserted into an inner edge would be missing
        // from the triangle on its other side. After a split at a-b, the line from the new vertex
        // to c is shared by both halves and so is an inner edge.
        if (v.size() >= 65536 || !RandKante(i[pos[0]], i[pos[1]], i)) continue;
        const TRovu3DVertex& erste = welte[k];
        const TRovu3DVertex& zweite = welte[(k + 1) % 3];
        const TRovu3DVertex& dritte = welte[(k + 2) % 3];
        const TRovu3DVertex* kandidat = nullptr;
        // Steps over pairs and reads only the first end of each. In a closed border wound one way
        // every point is the first end of some edge, so the second ends would only repeat them.
        for (size_t r = 0; r < referenz.size(); r += 2) {
          const gfx::Vector3& p = referenz[r].Position;
          // Written as a negated comparison so that a distance that is not a number is skipped as
          // well.
          if (!(VektorAbstand(p, erste.Position) > grenze) || !(VektorAbstand(p, zweite.Position) > grenze)) continue;
          gfx::Vector3 d;
          const float tt = PunktAufGerade(p, erste.Position, zweite.Position, d);
          // The last matching point is kept, so an edge gets at most one new vertex in a call. The
          // pointer remains valid because `referenz` is not changed here.
          if (tt > 0 && tt < 1 && InToleranz(d, toleranz)) kandidat = &referenz[r];
        }
        if (!kandidat) continue;
        // The new vertex takes the reference point's own position, not its foot on the edge; that
        // is what makes the two borders meet.
        TRovu3DVertex neu = *kandidat;
        // Corners and new vertex are all in world coordinates at this moment, so the interpolation
        // must run before the position is turned back into local ones.
        UVInterpolieren({erste, zweite, dritte}, 1, neu);
        neu.tu2 = neu.tv2 = 0;
        neu.Position = gfx::transformCoord(neu.Position, invers);
        const auto n = uint16_t(v.size());
        v.push_back(neu);
        KanteTeilen(i, pos, n);
        eingefuegt = true;
      }
    }
    if (eingefuegt) VerticesZusammenfassen(v, i, true, -1, -1, -1);
    return eingefuegt;
  });
}

void TRovu3DRovuLS3Datei::AnkerpunkteSammeln(std::vector<std::unique_ptr<TAnkerpunktKlasse>>& liste,
                                             const gfx::Matrix& welt) {
  if (!LS3 || !LS3->Ankerpunkte) return;
  TBildProjektion projektion;
  // Without a projection of the scene the copies are still delivered, only with Bildposition left
  // at its initial value.
  const bool mitBild = SzenenBildProjektion(projektion);
  for (const auto& anker : *LS3->Ankerpunkte) {
    if (!anker) continue;
    // The caller's list owns copies: the record keeps its anchors, and moving a copy does not move
    // the original. Local position and angle stay in the copy beside the world values.
    auto kopie = std::make_unique<TAnkerpunktKlasse>();
    kopie->Zuweisen(*anker);
    kopie->WeltPosition = gfx::transformCoord(anker->p, welt);
    kopie->WeltWinkel = StandortTransformieren(anker->phi, welt);
    if (mitBild)
      kopie->Bildposition = gfx::project(anker->p, projektion.Viewport, projektion.Projektion, projektion.View, welt);
    liste.push_back(std::move(kopie));
  }
}

bool TRovu3DRovuLS3Datei::AnkerpunktHinzufuegen(std::unique_ptr<TAnkerpunktKlasse>& anker) {
  // On false the anchor still belongs to the caller; on true it has moved into the record and the
  // caller's pointer is empty. The record may be shared, in which case the anchor appears for its
  // other holders too.
  if (!LS3 || !anker) return false;
  if (!LS3->Ankerpunkte) LS3->Ankerpunkte = std::make_unique<std::vector<std::unique_ptr<TAnkerpunktKlasse>>>();
  LS3->Ankerpunkte->push_back(std::move(anker));
  Geaendert = true;
  return true;
}
