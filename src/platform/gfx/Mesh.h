#pragma once
// A triangle mesh on the CPU side: vertices in one flexible vertex format,
// 16-bit indices (three per face) and one attribute (subset) id per face.
// After optimize() an attribute table tells, per subset, which faces and which
// vertices it uses, so that one subset can be drawn on its own. The device
// uploads the data; revision() grows whenever mutable data was handed out.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/Types.h"
#include "platform/gfx/VertexFormat.h"

namespace platform::gfx {

struct AttributeRange {
  uint32_t attribId = 0;
  uint32_t faceStart = 0;
  uint32_t faceCount = 0;
  uint32_t vertexStart = 0;
  uint32_t vertexCount = 0;
  bool operator==(const AttributeRange&) const = default;
};

// Flags of Mesh::optimize; the values are the ones callers pass.
inline constexpr uint32_t kMeshOptimizeCompact = 0x01000000;
inline constexpr uint32_t kMeshOptimizeAttrSort = 0x02000000;

class Mesh {
 public:
  // A mesh of zero-filled vertices, indices and attributes. Fails with
  // kInvalidCall for no faces, no vertices, more than 65,536 vertices (16-bit
  // indices) or a vertex format decodeVertexFormat cannot read.
  static Result create(uint32_t faceCount, uint32_t vertexCount, uint32_t format, std::unique_ptr<Mesh>& out);

  uint32_t format() const { return format_; }
  const VertexLayout& layout() const { return layout_; }
  uint32_t vertexSize() const { return layout_.stride; }
  uint32_t faceCount() const { return faceCount_; }
  uint32_t vertexCount() const { return vertexCount_; }
  uint64_t revision() const { return revision_; }

  std::span<uint8_t> vertexData();
  std::span<const uint8_t> vertexData() const { return vertices_; }
  std::span<uint16_t> indices();
  std::span<const uint16_t> indices() const { return indices_; }
  std::span<uint32_t> attributes();
  std::span<const uint32_t> attributes() const { return attributes_; }

  Vector3 position(uint32_t vertex) const;
  void setPosition(uint32_t vertex, const Vector3& p);
  // The zero vector when the format has no normal.
  Vector3 normal(uint32_t vertex) const;
  void setNormal(uint32_t vertex, const Vector3& n);

  const std::vector<AttributeRange>& attributeTable() const { return table_; }
  void setAttributeTable(std::vector<AttributeRange> table);
  // The runs of faces to draw for one subset: from the attribute table when
  // there is one, else every run of consecutive faces with that attribute.
  std::vector<AttributeRange> subsetRanges(uint32_t attribId) const;

  // A copy in another vertex format: elements both formats hold are copied,
  // the others are zero. Indices, attributes and the table are kept. Null for
  // a format without position.
  std::unique_ptr<Mesh> cloneToFormat(uint32_t format) const;

  // kMeshOptimizeAttrSort: faces sorted by attribute id (stable), and the
  // attribute table built. kMeshOptimizeCompact: vertices no face uses are
  // removed and the rest ordered by first use; without the sort, an existing
  // attribute table keeps its subsets and gets their new vertex spans.
  // `faceRemap` (new face -> old face) and `vertexRemap` (new vertex -> old
  // vertex) when given. kInvalidData when an index points past the vertices.
  Result optimize(uint32_t flags, std::vector<uint32_t>* faceRemap = nullptr,
                  std::vector<uint32_t>* vertexRemap = nullptr);

  // Vertex normals as the normalised sum of the face normals (p1 - p0) x
  // (p2 - p0) of the faces that use the vertex, so each face weighs by its
  // area; degenerate faces add nothing. kInvalidCall without normals.
  Result computeNormals();

  Result boundingBox(Vector3& min, Vector3& max) const;
  Result boundingSphere(Vector3& center, float& radius) const;

 private:
  Mesh(uint32_t faceCount, uint32_t vertexCount, uint32_t format);
  void rebuildAttributeTable();
  // Sets each table range's vertex span from the indices of its faces.
  void refreshVertexRanges();

  uint32_t format_;
  VertexLayout layout_;
  uint32_t faceCount_;
  uint32_t vertexCount_;
  uint64_t revision_ = 0;
  std::vector<uint8_t> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<uint32_t> attributes_;
  std::vector<AttributeRange> table_;
};

// Box and sphere of `count` positions, `stride` bytes apart (the layout of a
// locked vertex buffer). The sphere's centre is the mean of the positions and
// its radius the largest distance from it. kInvalidCall for no positions.
Result computeBoundingBox(const void* positions, uint32_t count, uint32_t stride, Vector3& min, Vector3& max);
Result computeBoundingSphere(const void* positions, uint32_t count, uint32_t stride, Vector3& center, float& radius);

}  // namespace platform::gfx
