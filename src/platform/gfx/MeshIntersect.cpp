/*
 * Solves for the ray's hit on one triangle with cross products and dot products, and tries a
 * mesh's faces one by one in order, keeping the nearest hit.
 */
#include "platform/gfx/MeshIntersect.h"

#include <cmath>

#include "platform/gfx/Math.h"

namespace platform::gfx {

bool intersectTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& rayPos,
                       const Vector3& rayDir, float& u, float& v, float& distance) {
  const Vector3 e1 = p1 - p0, e2 = p2 - p0;
  const Vector3 p = cross(rayDir, e2);
  const float det = dot(e1, p);
  if (std::fabs(det) < 1e-12f) return false;  // parallel to the plane or degenerate
  const float inv = 1.0f / det;
  const Vector3 t = rayPos - p0;
  // For p0 (0,0,0), p1 (1,0,0), p2 (0,1,0) and a ray from (0.25,0.25,-1) along (0,0,1), det is -1
  // and u, v and distance come out as 0.25, 0.25 and 1.
  const float uu = dot(t, p) * inv;
  if (uu < 0.0f || uu > 1.0f) return false;
  const Vector3 q = cross(t, e1);
  const float vv = dot(rayDir, q) * inv;
  if (vv < 0.0f || uu + vv > 1.0f) return false;
  const float d = dot(e2, q) * inv;
  if (d < 0.0f) return false;
  u = uu;
  v = vv;
  distance = d;
  return true;
}

bool intersectMesh(const Mesh& mesh, const Vector3& rayPos, const Vector3& rayDir, RayHit& hit,
                   std::vector<RayHit>* allHits) {
  if (allHits != nullptr) allHits->clear();
  const auto idx = mesh.indices();
  bool any = false;
  RayHit best;
  for (uint32_t f = 0; f < mesh.faceCount(); ++f) {
    const uint16_t* i = &idx[size_t{f} * 3];
    // A face that points past the vertices is skipped.
    if (i[0] >= mesh.vertexCount() || i[1] >= mesh.vertexCount() || i[2] >= mesh.vertexCount()) continue;
    RayHit h{f, 0, 0, 0};
    if (!intersectTriangle(mesh.position(i[0]), mesh.position(i[1]), mesh.position(i[2]), rayPos, rayDir, h.u, h.v,
                           h.distance))
      continue;
    if (allHits != nullptr) allHits->push_back(h);
    // The strict comparison lets the lower face index win a tie.
    if (!any || h.distance < best.distance) best = h;
    any = true;
  }
  if (any) hit = best;
  return any;
}

}  // namespace platform::gfx
