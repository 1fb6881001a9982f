#include "platform/gfx/Teapot.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gfx/Math.h"

namespace platform::gfx {

namespace {

constexpr int kRound = 24;  // points around every ring

struct Builder {
  std::vector<Vector3> points;
  std::vector<Vector3> centres;  // the axis point each vertex turns around
  std::vector<uint16_t> indices;

  // Rings of kRound points, each ring joined to the next by quads.
  void joinRings(size_t first, size_t rings) {
    for (size_t r = 0; r + 1 < rings; ++r) {
      for (int k = 0; k < kRound; ++k) {
        const auto a = static_cast<uint16_t>(first + r * kRound + k);
        const auto b = static_cast<uint16_t>(first + r * kRound + (k + 1) % kRound);
        const auto c = static_cast<uint16_t>(a + kRound), d = static_cast<uint16_t>(b + kRound);
        face(a, b, c);
        face(b, d, c);
      }
    }
  }

  // Adds a face turned so that (p1 - p0) x (p2 - p0) points away from the
  // axis its corners turn around; faces that are points or lines are left out.
  void face(uint16_t a, uint16_t b, uint16_t c) {
    const Vector3 n = cross(points[b] - points[a], points[c] - points[a]);
    if (lengthSq(n) < 1e-12f) return;
    const Vector3 out = (points[a] + points[b] + points[c]) * (1.0f / 3) -
                        (centres[a] + centres[b] + centres[c]) * (1.0f / 3);
    if (dot(n, out) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }

  // A surface of revolution about the y axis through the (radius, height)
  // profile.
  void lathe(const std::vector<Vector2>& profile) {
    const size_t first = points.size();
    for (const Vector2& p : profile) {
      for (int k = 0; k < kRound; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kRound;
        points.push_back({p.x * std::cos(a), p.y, p.x * std::sin(a)});
        centres.push_back({0, p.y, 0});
      }
    }
    joinRings(first, profile.size());
  }

  // A tube along a cubic curve in the x/y plane, its radius going from r0 to r1.
  void tube(const Vector3 (&c)[4], float r0, float r1, int steps) {
    const size_t first = points.size();
    for (int s = 0; s <= steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps), u = 1 - t;
      const Vector3 p = c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) + c[3] * (t * t * t);
      const Vector3 tangent = normalize((c[1] - c[0]) * (u * u) + (c[2] - c[1]) * (2 * u * t) + (c[3] - c[2]) * (t * t));
      const Vector3 side{0, 0, 1};
      const Vector3 across = cross(side, tangent);
      const float r = r0 + (r1 - r0) * t;
      for (int k = 0; k < kRound; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kRound;
        points.push_back(p + across * (r * std::cos(a)) + side * (r * std::sin(a)));
        centres.push_back(p);
      }
    }
    joinRings(first, static_cast<size_t>(steps) + 1);
  }
};

}  // namespace

Result createTeapot(std::unique_ptr<Mesh>& out) {
  Builder b;
  // Body, lid and knob as one profile from the bottom centre to the top.
  b.lathe({{0.0f, 0.0f},   {1.2f, 0.0f},   {1.4f, 0.1f},   {1.55f, 0.4f},  {1.6f, 0.75f}, {1.55f, 1.1f},
           {1.4f, 1.4f},   {1.25f, 1.55f}, {1.15f, 1.6f},  {1.0f, 1.62f},  {0.7f, 1.75f}, {0.3f, 1.85f},
           {0.15f, 1.9f},  {0.25f, 2.05f}, {0.2f, 2.15f},  {0.0f, 2.2f}});
  b.tube({{1.3f, 0.6f, 0}, {2.3f, 0.5f, 0}, {2.3f, 1.3f, 0}, {2.9f, 1.6f, 0}}, 0.32f, 0.12f, 12);
  b.tube({{-1.45f, 1.25f, 0}, {-2.5f, 1.4f, 0}, {-2.4f, 0.2f, 0}, {-1.5f, 0.45f, 0}}, 0.1f, 0.1f, 12);
  std::unique_ptr<Mesh> mesh;
  const auto faces = static_cast<uint32_t>(b.indices.size() / 3);
  if (Result r = Mesh::create(faces, static_cast<uint32_t>(b.points.size()), Fvf::Xyz | Fvf::Normal, mesh);
      failed(r))
    return r;
  for (uint32_t v = 0; v < mesh->vertexCount(); ++v) mesh->setPosition(v, b.points[v]);
  std::copy(b.indices.begin(), b.indices.end(), mesh->indices().begin());
  mesh->computeNormals();
  out = std::move(mesh);
  return kOk;
}

}  // namespace platform::gfx
