#pragma once
// Stateless geometry shared by the whole 3D world: world matrices from a
// position and three angles and back, points against lines, side tests in the
// horizontal plane, triangle normals and texture coordinates, ear-clipping
// triangulation, merging of equal vertices and a few index-array searches.
// The world is right-handed with z up; horizontal routines use x/y only.
#include <cstdint>

#include "engine3d/Rovu3DGlobaleListen.h"
#include "platform/gfx/Types.h"

namespace platform::gfx {
class Mesh;
}

using TVektor = platform::gfx::Vector3;
using TMatrix = platform::gfx::Matrix;

// Rotation about x, then y, then z, then the move to the position.
TMatrix MatrixAusStandort(const TVektor& position, const TVektor& winkel);
// Inverts MatrixAusStandort while |angle y| < pi/2.
void StandortAusMatrix(const TMatrix& matrix, TVektor& position, TVektor& winkel);
// Angles of the orientation `matrix` followed by `winkel`; the translation of
// the matrix plays no part.
TVektor StandortTransformieren(const TVektor& winkel, const TMatrix& matrix);

TVektor VektorInterpolieren(const TVektor& a, const TVektor& b, float t);
// Parameter of p's foot on the line a-b and the vector from p to that foot;
// t = 0 and the zero vector when a and b coincide.
float PunktAufGerade(const TVektor& p, const TVektor& a, const TVektor& b, TVektor& zumLot);
// p lies on the segment a-b: 0 <= t <= 1 and closer than 0.001 to the line.
bool PunktAufStrecke(const TVektor& a, const TVektor& b, const TVektor& p, float& t);
float Richtungswinkel(const TVektor& a, const TVektor& b);
// p strictly right of the directed line a->b seen from above.
bool PunktRechtsVon(const TVektor& a, const TVektor& b, const TVektor& p);
// Angle 0..pi between two vectors; pi/2 when either cannot be normalised.
float VektorWinkel(const TVektor& a, const TVektor& b);

// Unit normal (P2 - P0) x (P1 - P0) of the first three vertices; zero for
// fewer vertices or a degenerate triangle. Up for a clockwise triangle.
TVektor DreiecksNormale(const TRovu3DVertexArray& dreieck);
TVektor DreiecksNormale(const TVektor& p0, const TVektor& p1, const TVektor& p2);
// The angle at the second of the first three vertices.
float Innenwinkel(const TRovu3DVertexArray& dreieck);
// Affine coordinates of p in the triangle, x/y plane only.
void DreiecksKoordinaten(const TRovu3DVertexArray& dreieck, const TVektor& p, float& s, float& t);
// Texture pair `satz` (1 or 2) at (s, t); (0, 0) otherwise.
// Texture pair `satz` of a vertex: 0 the first, any other the second.
platform::gfx::Vector2 TexturPaar(const TRovu3DVertex& v, int satz);
void TexturPaarSetzen(TRovu3DVertex& v, int satz, platform::gfx::Vector2 uv);
platform::gfx::Vector2 DreiecksUV(const TRovu3DVertexArray& dreieck, int32_t satz, float s, float t);
// Fills the vertex's texture pairs (bit 0: pair 1, bit 1: pair 2) from its
// position in the triangle and gives it the first corner's normal.
void UVInterpolieren(const TRovu3DVertexArray& dreieck, uint8_t flags, TRovu3DVertex& vertex);

// Ear clipping; `normale` (0, 0, 0) is derived from the polygon. False when a
// pass found no ear (reported); the triangles found stay in `indizes`.
bool Triangulieren(const TRovu3DVertexArray& polygon, TRovu3DIndexArray& indizes, TVektor normale);
// Merges equal vertices (negative tolerances take their defaults), drops
// degenerate triangles and, when asked, unreferenced vertices. Returns the
// number of vertices removed.
int32_t VerticesZusammenfassen(TRovu3DVertexArray& vertices, TRovu3DIndexArray& indizes, bool unbenutzteEntfernen,
                               float toleranzAbstand, float toleranzTextur, float toleranzWinkel);

// The point d back from b along a->b and s to the right of it.
void VersatzPunkt(const TVektor& a, const TVektor& b, float s, float d, float& winkel, TVektor& punkt);

// Exactly one triangle holds both a and b.
bool RandKante(uint16_t a, uint16_t b, const TRovu3DIndexArray& indizes);
// The first triangle holding the edge b->a in its winding, rotated to start
// at b, and the index position of b.
bool DreieckMitKante(uint16_t a, uint16_t b, const TRovu3DIndexArray& indizes, int32_t ecken[3], uint32_t& position);
// Every triangle around k rotated to start at k, except the one whose other
// corners are r1 and r2.
void DreieckeAnVertex(uint16_t k, uint16_t r1, uint16_t r2, const TRovu3DIndexArray& indizes,
                      TRovu3DIndexArray& ergebnis);

// Positions and normals (x, y, z) -> (z, -x, y) of a mesh in the 40-byte
// vertex format; false for any other format.
bool MeshAchsenUmstellen(platform::gfx::Mesh& mesh);
