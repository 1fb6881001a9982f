/*
 * Builds small meshes by hand, runs one or two operations on them and reads the result back
 * through the mesh's own accessors. Sorting by attribute reorders the faces and builds a table of
 * ranges, compaction drops unused vertices, and subsetRanges answers from that table or, without
 * one, from the face attributes. The remaining tests cover normals, bounds, ray hits and format
 * conversion, and end with a generated teapot. Three 16-bit indices make a face, and a
 * counter-clockwise face has its normal towards the viewer.
 */
#include "platform/gfx/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/gfx/Math.h"
#include "platform/gfx/MeshIntersect.h"
#include "platform/gfx/Teapot.h"

using namespace platform::gfx;

namespace {

constexpr uint32_t kPosNormal = Fvf::Xyz | Fvf::Normal;

void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Expects three indices per face and at most one attribute per face, since both lists are copied
// into spans sized by the face count. An empty attribute list leaves what create put there.
// Indices are not checked against the points, which lets a test build a mesh with a bad index.
std::unique_ptr<Mesh> meshOf(const std::vector<Vector3>& points, const std::vector<uint16_t>& indices,
                             const std::vector<uint32_t>& attributes = {}, uint32_t format = kPosNormal) {
  std::unique_ptr<Mesh> m;
  EXPECT_EQ(Mesh::create(static_cast<uint32_t>(indices.size() / 3), static_cast<uint32_t>(points.size()), format, m),
            kOk);
  for (uint32_t v = 0; v < points.size(); ++v) m->setPosition(v, points[v]);
  std::copy(indices.begin(), indices.end(), m->indices().begin());
  std::copy(attributes.begin(), attributes.end(), m->attributes().begin());
  return m;
}

// A unit cube of six separate faces, four vertices each, every face wound so
// that (p1 - p0) x (p2 - p0) points out of the cube.
std::unique_ptr<Mesh> unitCube(std::vector<Vector3>& faceNormals) {
  std::vector<Vector3> points;
  std::vector<uint16_t> indices;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const Vector3 n = axes[axis] * sign;
      // a and b are half edges of the face. Because b comes from the signed normal, it flips
      // together with n, so the same index order winds outwards on opposite faces: for n = +x, b
      // is +z / 2, and for n = -x it is -z / 2.
      const Vector3 a = axes[(axis + 1) % 3] * 0.5f;
      const Vector3 b = cross(n, a);  // a x b = n * 0.25
      // The cube spans 0 to 1, so the face centre for n = +x is (1, 0.5, 0.5) and for n = -x (0,
      // 0.5, 0.5).
      const Vector3 c = Vector3{0.5f, 0.5f, 0.5f} + n * 0.5f;
      const auto base = static_cast<uint16_t>(points.size());
      for (Vector3 q : {c - a - b, c + a - b, c - a + b, c + a + b}) points.push_back(q);
      indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                     uint16_t(base + 3), uint16_t(base + 2)});
      // One normal per four vertices: the normal of vertex v is faceNormals[v / 4].
      faceNormals.push_back(n);
    }
  }
  return meshOf(points, indices);
}

}  // namespace

TEST(Mesh, CreateChecksItsArguments) {
  std::unique_ptr<Mesh> m;
  EXPECT_EQ(Mesh::create(0, 3, kPosNormal, m), kInvalidCall);
  EXPECT_EQ(Mesh::create(1, 0, kPosNormal, m), kInvalidCall);
  // 70000 vertices are more than a 16-bit index can address.
  EXPECT_EQ(Mesh::create(1, 70000, kPosNormal, m), kInvalidCall);
  EXPECT_EQ(Mesh::create(1, 3, Fvf::Normal, m), kInvalidCall);
  EXPECT_EQ(Mesh::create(1, 3, Fvf::Xyz | 0x004, m), kInvalidCall);  // a blend weight
  ASSERT_EQ(Mesh::create(1, 3, 0x212, m), kOk);
  // Position and normal take 24 bytes and two texture pairs 16 more, so the second pair starts at
  // 24 + 8 = 32.
  EXPECT_EQ(m->vertexSize(), 40u);
  EXPECT_EQ(m->layout().texOffset[1], 32);
  const uint64_t before = m->revision();
  // The call alone must raise the revision, because the caller can write through the span it
  // returns without the mesh noticing.
  m->indices();
  EXPECT_GT(m->revision(), before);
}

TEST(Mesh, AttributeSortBuildsOneRangePerSubsetInOrder) {
  // Four separate triangles with the subsets 2, 0, 2, 1.
  std::vector<Vector3> points;
  std::vector<uint16_t> indices;
  for (uint16_t f = 0; f < 4; ++f) {
    for (int k = 0; k < 3; ++k) {
      // x holds the number of the face, so a vertex can be traced to its old face after the sort.
      points.push_back({float(f), float(k), 0});
      indices.push_back(static_cast<uint16_t>(3 * f + k));
    }
  }
  auto m = meshOf(points, indices, {2, 0, 2, 1});
  std::vector<uint32_t> faceRemap, vertexRemap;
  ASSERT_EQ(m->optimize(kMeshOptimizeAttrSort | kMeshOptimizeCompact, &faceRemap, &vertexRemap), kOk);
  // The remap is indexed by the new face and holds the old one: new face 0 was face 1. Faces of
  // the same subset keep their order, here 0 before 2.
  EXPECT_EQ(faceRemap, (std::vector<uint32_t>{1, 3, 0, 2}));
  EXPECT_EQ(std::vector<uint32_t>(m->attributes().begin(), m->attributes().end()),
            (std::vector<uint32_t>{0, 1, 2, 2}));
  // A range holds the subset, first face, face count, first vertex and vertex count. Subset 2 has
  // the faces 2 and 3 and the vertices 6 to 11.
  EXPECT_EQ(m->attributeTable(), (std::vector<AttributeRange>{{0, 0, 1, 0, 3}, {1, 1, 1, 3, 3}, {2, 2, 2, 6, 6}}));
  // The vertices moved with their faces: subset 1 is the old face 3.
  expectNear(m->position(3), {3, 0, 0});
  EXPECT_EQ(m->subsetRanges(2), (std::vector<AttributeRange>{{2, 2, 2, 6, 6}}));
  EXPECT_TRUE(m->subsetRanges(7).empty());
}

TEST(Mesh, CompactDropsUnusedVerticesAndBadIndicesFail) {
  auto m = meshOf({{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {0, 1, 0}}, {0, 2, 3});
  ASSERT_EQ(m->optimize(kMeshOptimizeCompact), kOk);
  EXPECT_EQ(m->vertexCount(), 3u);
  // Old vertex 1 is gone, so the indices 2 and 3 move down to 1 and 2.
  EXPECT_EQ(std::vector<uint16_t>(m->indices().begin(), m->indices().end()), (std::vector<uint16_t>{0, 1, 2}));
  expectNear(m->position(1), {1, 0, 0});
  EXPECT_TRUE(m->attributeTable().empty());  // only the sort builds a table

  // Index 5 points past the three vertices, so optimize has to refuse the mesh.
  auto bad = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 5});
  EXPECT_EQ(bad->optimize(kMeshOptimizeAttrSort), kInvalidData);
}

TEST(Mesh, CompactAfterAnEarlierSortMovesTheTablesVertexSpans) {
  // Vertex 0 is unused; subset 1 (vertices 4..6) comes first in the file.
  auto m = meshOf({{9, 9, 9}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}}, {4, 5, 6, 1, 2, 3},
                  {1, 0});
  ASSERT_EQ(m->optimize(kMeshOptimizeAttrSort), kOk);
  // The sort alone keeps the unused vertex 0, so the spans start at 1 and 4.
  EXPECT_EQ(m->attributeTable(), (std::vector<AttributeRange>{{0, 0, 1, 1, 3}, {1, 1, 1, 4, 3}}));
  ASSERT_EQ(m->optimize(kMeshOptimizeCompact), kOk);
  ASSERT_EQ(m->vertexCount(), 6u);
  // Dropping vertex 0 moves both spans down by one. Left as they were, the last would end at 4 + 3
  // = 7, past the six vertices that remain.
  EXPECT_EQ(m->attributeTable(), (std::vector<AttributeRange>{{0, 0, 1, 0, 3}, {1, 1, 1, 3, 3}}));
  for (const AttributeRange& r : m->attributeTable()) {
    EXPECT_LE(r.vertexStart + r.vertexCount, m->vertexCount());
    for (uint32_t i = r.faceStart * 3; i < (r.faceStart + r.faceCount) * 3; ++i) {
      EXPECT_GE(m->indices()[i], r.vertexStart);
      EXPECT_LT(m->indices()[i], r.vertexStart + r.vertexCount);
    }
  }
  expectNear(m->position(m->indices()[3]), {4, 0, 0});  // subset 1 still draws the old vertices 4..6
}

TEST(Mesh, SubsetRangesWithoutTableFollowTheAttributes) {
  auto m = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}, {1, 1, 0, 1});
  // Faces 0 and 1 form one run and face 3 another, because face 2 belongs to subset 0.
  const auto runs = m->subsetRanges(1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].faceStart, 0u);
  EXPECT_EQ(runs[0].faceCount, 2u);
  EXPECT_EQ(runs[1].faceStart, 3u);
  EXPECT_EQ(runs[1].faceCount, 1u);
}

TEST(Mesh, NormalsOfAUnitCubeAndAreaWeighting) {
  std::vector<Vector3> faceNormals;
  auto cube = unitCube(faceNormals);
  ASSERT_EQ(cube->computeNormals(), kOk);
  // The faces share no vertices, so no normal is averaged across an edge of the cube.
  for (uint32_t v = 0; v < cube->vertexCount(); ++v) expectNear(cube->normal(v), faceNormals[v / 4]);

  // A vertex shared by a big face in the x/y plane and a small one in the
  // y/z plane leans towards the big face's normal.
  auto m = meshOf({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 0, 3, 4});
  ASSERT_EQ(m->computeNormals(), kOk);
  // The cross products of the edges serve as weights: 4 * 4 = 16 along z for the big face and 1
  // along x for the small one.
  expectNear(m->normal(0), normalize(Vector3{1, 0, 0} + Vector3{0, 0, 16}));
  expectNear(m->normal(1), {0, 0, 1});

  auto noNormals = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {}, Fvf::Xyz);
  EXPECT_EQ(noNormals->computeNormals(), kInvalidCall);
}

TEST(Mesh, BoundingBoxAndSphere) {
  std::vector<Vector3> faceNormals;
  auto cube = unitCube(faceNormals);
  Vector3 lo, hi;
  ASSERT_EQ(cube->boundingBox(lo, hi), kOk);
  expectNear(lo, {0, 0, 0});
  expectNear(hi, {1, 1, 1});
  Vector3 centre;
  float radius = 0;
  ASSERT_EQ(cube->boundingSphere(centre, radius), kOk);
  expectNear(centre, {0.5f, 0.5f, 0.5f});
  // The radius is half the cube's diagonal: sqrt(3 * 0.5 * 0.5).
  EXPECT_NEAR(radius, std::sqrt(0.75f), 1e-5f);
  EXPECT_EQ(computeBoundingBox(nullptr, 0, 12, lo, hi), kInvalidCall);
}

TEST(Mesh, RayHitsGiveFaceBarycentricAndDistance) {
  // Two parallel triangles; the ray passes both, the nearer is face 1.
  auto m = meshOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 5}, {2, 0, 5}, {0, 2, 5}}, {0, 1, 2, 3, 4, 5});
  RayHit hit;
  std::vector<RayHit> all;
  // The direction has length 2, so the plane z = 5 is reached from z = 10 after 5 / 2 = 2.5
  // lengths and z = 0 after 5. The hit at (0.5, 1) gives u = 0.5 / 2 and v = 1 / 2.
  ASSERT_TRUE(intersectMesh(*m, {0.5f, 1.0f, 10}, {0, 0, -2}, hit, &all));
  EXPECT_EQ(hit.faceIndex, 1u);
  EXPECT_NEAR(hit.u, 0.25f, 1e-6f);
  EXPECT_NEAR(hit.v, 0.5f, 1e-6f);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-6f);  // in lengths of the direction
  ASSERT_EQ(all.size(), 2u);
  // The list starts with face 0 although it is farther away, so its first entry is not necessarily
  // the nearest hit.
  EXPECT_EQ(all[0].faceIndex, 0u);
  EXPECT_NEAR(all[0].distance, 5.0f, 1e-6f);

  // A miss must not write to the hit; face index 9 is a marker to prove it.
  RayHit untouched{9, 0, 0, 0};
  EXPECT_FALSE(intersectMesh(*m, {5, 5, 10}, {0, 0, -1}, untouched));
  EXPECT_FALSE(intersectMesh(*m, {0.5f, 0.5f, 10}, {0, 0, 1}, untouched));  // pointing away
  EXPECT_EQ(untouched.faceIndex, 9u);

  float u, v, d;
  EXPECT_TRUE(intersectTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, u, v, d));  // a corner
  // Three points on one line enclose no area, so even a ray through one of them misses.
  EXPECT_FALSE(intersectTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {0, 0, -1}, u, v, d));  // a line
}

TEST(Mesh, CloneCopiesTheSharedElements) {
  auto m = meshOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 1, 2}, {4}, 0x112);
  m->setNormal(1, {0, 1, 0});
  const float uv[2] = {0.25f, 0.75f};
  // Writes the pair straight into the bytes of vertex 2, at the offset the layout gives.
  std::memcpy(m->vertexData().data() + m->vertexSize() * 2 + m->layout().texOffset[0], uv, sizeof uv);

  auto wide = m->cloneToFormat(0x212);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->vertexSize(), 40u);
  expectNear(wide->position(2), {7, 8, 9});
  expectNear(wide->normal(1), {0, 1, 0});
  float back[4];
  // Vertex 2 starts at 40 * 2, and its texture coordinates follow 24 bytes of position and normal;
  // four floats cover both pairs.
  std::memcpy(back, wide->vertexData().data() + 40 * 2 + 24, sizeof back);
  EXPECT_EQ(back[0], 0.25f);
  EXPECT_EQ(back[1], 0.75f);
  EXPECT_EQ(back[2], 0.0f);  // the second pair did not exist
  EXPECT_EQ(wide->attributes()[0], 4u);

  auto bare = m->cloneToFormat(Fvf::Xyz | Fvf::Diffuse);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->vertexSize(), 16u);
  expectNear(bare->position(1), {4, 5, 6});
  // A mesh needs positions, so a format without them yields null.
  EXPECT_EQ(m->cloneToFormat(Fvf::Normal), nullptr);
}

TEST(Mesh, TeapotIsClosedEnoughAndFacesOutwards) {
  std::unique_ptr<Mesh> pot;
  ASSERT_EQ(createTeapot(pot), kOk);
  EXPECT_GT(pot->faceCount(), 500u);
  Vector3 lo, hi;
  ASSERT_EQ(pot->boundingBox(lo, hi), kOk);
  EXPECT_NEAR(lo.y, 0.0f, 1e-5f);
  EXPECT_GT(hi.x, 2.5f);   // spout
  EXPECT_LT(lo.x, -2.0f);  // handle
  // Points of the body's widest ring have normals pointing away from the axis.
  size_t outwards = 0, ring = 0;
  for (uint32_t v = 0; v < pot->vertexCount(); ++v) {
    const Vector3 p = pot->position(v);
    EXPECT_NEAR(length(pot->normal(v)), 1.0f, 1e-4f);
    // Picks the vertices at height 0.75 and distance 1.6 from the y axis, with tolerances for
    // rounding.
    if (std::fabs(p.y - 0.75f) < 1e-4f && std::fabs(std::hypot(p.x, p.z) - 1.6f) < 1e-3f) {
      ++ring;
      // The comparison adds 1 or 0; a positive dot product with the radial direction means the
      // normal points outwards.
      outwards += dot(pot->normal(v), Vector3{p.x, 0, p.z}) > 0;
    }
  }
  // The exact count keeps the next check from passing on an empty ring.
  EXPECT_EQ(ring, 24u);
  EXPECT_EQ(outwards, ring);
}
