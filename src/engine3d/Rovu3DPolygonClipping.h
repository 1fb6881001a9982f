#pragma once
// Cuts triangle meshes along a convex tile outline in the horizontal x/y
// plane: either a hole of exactly the tile's shape is cut out of the mesh,
// or only the part inside the tile is kept. The side and intersection tests
// run on whole micrometres so that neighbouring triangles agree on every
// decision; normals and both texture pairs are interpolated along the cuts.
// Tiles run counter-clockwise seen from above (the interior lies left of
// every edge) and have at least three corners.
#include <cstdint>
#include <vector>

#include "engine3d/Rovu3DGlobaleListen.h"

// One polygon corner at work: position in micrometres; the vertex carries
// normal and texture pairs (its position is not used).
struct TIntEintrag {
  int64_t x = 0, y = 0, z = 0;
  TRovu3DVertex vertex;
  bool innen = false;
};
using TIntArray = std::vector<TIntEintrag>;
// One polygon per entry, its corners in order.
using TSchnittErgebnis = std::vector<TRovu3DVertexArray>;

TIntEintrag IntEintrag(const TRovu3DVertex& v);
TRovu3DVertex IntVertex(const TIntEintrag& e);

// c strictly left of the directed line a -> b; false for collinear points.
bool IntLinksVon(const TIntEintrag& a, const TIntEintrag& b, const TIntEintrag& c);
// Intersection of the lines a-b and p-q: t along a -> b, s along p -> q, not
// limited to 0..1. False when the lines are (nearly) parallel.
bool GeradenSchnitt(const TIntEintrag& a, const TIntEintrag& b, const TIntEintrag& p, const TIntEintrag& q,
                    long double& t, long double& s);
TIntEintrag IntPunktInterpolieren(const TIntEintrag& a, const TIntEintrag& b, long double t);
TRovu3DVertex VertexInterpolieren(const TRovu3DVertex& a, const TRovu3DVertex& b, float t);
// x lies on the segment a-b within 0.05 m (x/y only); t is its parameter
// there, nahA/nahB whether it lies within 0.05 m of an end.
bool PunktAufKante(const TRovu3DVertex& a, const TRovu3DVertex& b, const TRovu3DVertex& x, float& t, bool& nahA,
                   bool& nahB);

// The pieces of the triangle outside the tile, one slot per tile edge (some
// empty). False, with the triangle itself as the only result, when the
// triangle lies wholly outside one tile edge. `fangen` puts pieces' corners
// on the tile edges and adds the tile's corners to them.
bool DreieckKacheln(const TRovu3DVertexArray& dreieck, const TRovu3DVertexArray& kachel, bool fangen,
                    TSchnittErgebnis& ergebnis);
// The triangle clipped to the tile as one polygon; true when anything was
// cut. `attributeAusKachel`: cut points take position, normal and texture
// pairs from the tile's edges.
bool KonvexKacheln(const TRovu3DVertexArray& dreieck, const TRovu3DVertexArray& kachel, bool attributeAusKachel,
                   TSchnittErgebnis& ergebnis);

// Cuts every triangle of the mesh (a hole, or with `innenBehalten` only the
// part inside) and triangulates the pieces again, each facing the way its
// source triangle did. True when at least one triangle was cut.
bool PolygonSchnittNeu(const TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes,
                       const TRovu3DVertexArray& kachel, bool innenBehalten, bool attributeAusKachel,
                       TRovu3DVertexArray& ausVertices, TRovu3DIndexArray& ausIndizes);
