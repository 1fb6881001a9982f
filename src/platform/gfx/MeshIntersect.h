#pragma once
// Rays against triangles and meshes. Both sides of a triangle are hit; the
// distance is measured in lengths of the ray's direction, and the hit point is
// p0 + u (p1 - p0) + v (p2 - p0).
#include <cstdint>
#include <vector>

#include "platform/gfx/Mesh.h"

namespace platform::gfx {

struct RayHit {
  uint32_t faceIndex = 0;
  float u = 0;
  float v = 0;
  float distance = 0;
};

// True when the ray meets the triangle at a distance of 0 or more.
bool intersectTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& rayPos,
                       const Vector3& rayDir, float& u, float& v, float& distance);

// The nearest hit of the ray on the mesh; false (and `hit` untouched) when the
// ray misses every face. `allHits` receives every hit in face order.
bool intersectMesh(const Mesh& mesh, const Vector3& rayPos, const Vector3& rayDir, RayHit& hit,
                   std::vector<RayHit>* allHits = nullptr);

}  // namespace platform::gfx
