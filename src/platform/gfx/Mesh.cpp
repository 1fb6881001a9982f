/*
 * A mesh keeps its vertices as raw bytes, whose element offsets come from the decoded vertex
 * format, with three 16-bit indices and one attribute id per face. The attribute table is
 * optional, but once filled it takes precedence over the per-face ids when subsets are looked up.
 * Writing new ids through attributes() does not update it; that takes setAttributeTable or a
 * sorting optimize. Operations that give write access or change vertex or face data raise
 * revision_, while replacing the table alone does not.
 */
#include "platform/gfx/Mesh.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/gfx/Math.h"

namespace platform::gfx {

namespace {

// Copies the bytes because a vertex at an arbitrary stride need not be aligned for a Vector3.
Vector3 readVector(const uint8_t* at) {
  Vector3 v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The decoding result can be ignored here, since create has already decoded the same format
// successfully.
VertexLayout layoutOf(uint32_t format) {
  VertexLayout layout;
  decodeVertexFormat(format, layout);
  return layout;
}

}  // namespace

// vertices_ is sized from layout_.stride, so the class must declare layout_ before it: members are
// initialised in declaration order.
Mesh::Mesh(uint32_t faceCount, uint32_t vertexCount, uint32_t format)
    : format_(format),
      layout_(layoutOf(format)),
      faceCount_(faceCount),
      vertexCount_(vertexCount),
      vertices_(size_t{vertexCount} * layout_.stride),
      indices_(size_t{faceCount} * 3),
      attributes_(faceCount) {}

// A 16-bit index reaches 65535, hence at most 65536 vertices. On failure `out` keeps what it held.
Result Mesh::create(uint32_t faceCount, uint32_t vertexCount, uint32_t format, std::unique_ptr<Mesh>& out) {
  VertexLayout layout;
  if (faceCount == 0 || vertexCount == 0 || vertexCount > 65536 || !decodeVertexFormat(format, layout))
    return kInvalidCall;
  out.reset(new Mesh(faceCount, vertexCount, format));
  return kOk;
}

// The revision rises when the span is handed out, not when it is written, so later writes through
// a kept span go unnoticed. A compacting optimize replaces the storage and leaves older spans
// dangling.
std::span<uint8_t> Mesh::vertexData() {
  ++revision_;
  return vertices_;
}

std::span<uint16_t> Mesh::indices() {
  ++revision_;
  return indices_;
}

std::span<uint32_t> Mesh::attributes() {
  ++revision_;
  return attributes_;
}

// No range check: the vertex must be below vertexCount_.
Vector3 Mesh::position(uint32_t vertex) const {
  return readVector(vertices_.data() + size_t{vertex} * layout_.stride + layout_.position);
}

void Mesh::setPosition(uint32_t vertex, const Vector3& p) {
  ++revision_;
  std::memcpy(vertices_.data() + size_t{vertex} * layout_.stride + layout_.position, &p, sizeof p);
}

Vector3 Mesh::normal(uint32_t vertex) const {
  // A negative offset marks an element the format does not have.
  if (layout_.normal < 0) return {};
  return readVector(vertices_.data() + size_t{vertex} * layout_.stride + layout_.normal);
}

void Mesh::setNormal(uint32_t vertex, const Vector3& n) {
  if (layout_.normal < 0) return;
  ++revision_;
  std::memcpy(vertices_.data() + size_t{vertex} * layout_.stride + layout_.normal, &n, sizeof n);
}

void Mesh::setAttributeTable(std::vector<AttributeRange> table) { table_ = std::move(table); }

std::vector<AttributeRange> Mesh::subsetRanges(uint32_t attribId) const {
  std::vector<AttributeRange> runs;
  if (!table_.empty()) {
    for (const auto& r : table_)
      if (r.attribId == attribId && r.faceCount > 0) runs.push_back(r);
    return runs;
  }
  // Without a table, neighbouring faces are joined into runs: ids 0, 0, 1, 0 asked for 0 give
  // faces 0 to 1 and face 3. The indices are not examined, so each run names the whole vertex
  // range.
  for (uint32_t f = 0; f < faceCount_; ++f) {
    if (attributes_[f] != attribId) continue;
    if (!runs.empty() && runs.back().faceStart + runs.back().faceCount == f) {
      ++runs.back().faceCount;
    } else {
      runs.push_back({attribId, f, 1, 0, vertexCount_});
    }
  }
  return runs;
}

std::unique_ptr<Mesh> Mesh::cloneToFormat(uint32_t format) const {
  std::unique_ptr<Mesh> copy;
  if (failed(create(faceCount_, vertexCount_, format, copy))) return nullptr;
  copy->indices_ = indices_;
  copy->attributes_ = attributes_;
  copy->table_ = table_;
  const VertexLayout& to = copy->layout_;
  // An element missing from the source keeps the zero bytes of the new mesh, and one missing from
  // the target is dropped. A texture set going from 2 to 3 components copies 8 bytes and leaves
  // the third at 0.
  const auto element = [&](int32_t from, int32_t into, uint32_t bytes) {
    if (from < 0 || into < 0) return;
    for (uint32_t v = 0; v < vertexCount_; ++v)
      std::memcpy(copy->vertices_.data() + size_t{v} * to.stride + into,
                  vertices_.data() + size_t{v} * layout_.stride + from, bytes);
  };
  // Pre-transformed and plain positions share their first three floats.
  element(layout_.position, to.position, 12);
  element(layout_.normal, to.normal, 12);
  element(layout_.diffuse, to.diffuse, 4);
  element(layout_.specular, to.specular, 4);
  element(layout_.pointSize, to.pointSize, 4);
  // Texture sets both formats hold keep the components both have.
  for (uint32_t t = 0; t < std::min(layout_.texSets, to.texSets); ++t)
    element(layout_.texOffset[t], to.texOffset[t], 4u * std::min(layout_.texComponents[t], to.texComponents[t]));
  return copy;
}

// Gives one range per stretch of equal ids, so an id has a single range only when the faces are
// sorted, as optimize does first. Ids 0, 0, 2 give faces 0 to 1 and face 2.
void Mesh::rebuildAttributeTable() {
  table_.clear();
  for (uint32_t f = 0; f < faceCount_; ++f) {
    if (table_.empty() || table_.back().attribId != attributes_[f]) table_.push_back({attributes_[f], f, 0, 0, 0});
    ++table_.back().faceCount;
  }
  refreshVertexRanges();
}

void Mesh::refreshVertexRanges() {
  // A range whose faces lie past the mesh cannot be drawn; it is dropped
  // rather than left pointing at vertices that no longer exist.
  std::erase_if(table_, [&](const AttributeRange& r) { return uint64_t{r.faceStart} + r.faceCount > faceCount_; });
  for (auto& r : table_) {
    uint32_t lo = UINT32_MAX, hi = 0;
    for (size_t i = size_t{r.faceStart} * 3; i < (size_t{r.faceStart} + r.faceCount) * 3; ++i) {
      lo = std::min<uint32_t>(lo, indices_[i]);
      hi = std::max<uint32_t>(hi, indices_[i]);
    }
    // The count spans from lowest to highest index, including unused vertices between: indices 4,
    // 7, 5 give start 4, count 4. An empty range would otherwise keep lo at UINT32_MAX.
    r.vertexStart = r.faceCount > 0 ? lo : 0;
    r.vertexCount = r.faceCount > 0 ? hi - lo + 1 : 0;
  }
}

Result Mesh::optimize(uint32_t flags, std::vector<uint32_t>* faceRemap, std::vector<uint32_t>* vertexRemap) {
  // Checked before anything changes, because compaction uses the indices as subscripts into
  // newIndex.
  if (std::any_of(indices_.begin(), indices_.end(), [&](uint16_t i) { return i >= vertexCount_; }))
    return kInvalidData;
  ++revision_;
  std::vector<uint32_t> faces(faceCount_);
  std::iota(faces.begin(), faces.end(), 0u);
  if (flags & kMeshOptimizeAttrSort) {
    // The stable sort keeps the drawing order within an attribute. `faces` maps new to old: ids 1,
    // 0, 1 give 1, 0, 2.
    std::stable_sort(faces.begin(), faces.end(),
                     [&](uint32_t a, uint32_t b) { return attributes_[a] < attributes_[b]; });
    std::vector<uint16_t> idx(indices_.size());
    std::vector<uint32_t> attr(faceCount_);
    for (uint32_t f = 0; f < faceCount_; ++f) {
      std::copy_n(indices_.begin() + faces[f] * 3, 3, idx.begin() + f * 3);
      attr[f] = attributes_[faces[f]];
    }
    indices_ = std::move(idx);
    attributes_ = std::move(attr);
  }
  std::vector<uint32_t> order(vertexCount_);
  std::iota(order.begin(), order.end(), 0u);
  if (flags & kMeshOptimizeCompact) {
    // Vertices are renumbered in order of first use and unreferenced ones fall away. Indices 5, 2,
    // 5 become 0, 1, 0 with order = {5, 2}, again new to old. Sorting has to come first, as it
    // decides which use is the first.
    std::vector<int32_t> newIndex(vertexCount_, -1);
    order.clear();
    for (uint16_t& i : indices_) {
      if (newIndex[i] < 0) {
        newIndex[i] = static_cast<int32_t>(order.size());
        order.push_back(i);
      }
      i = static_cast<uint16_t>(newIndex[i]);
    }
    std::vector<uint8_t> verts(order.size() * layout_.stride);
    for (size_t v = 0; v < order.size(); ++v)
      std::memcpy(verts.data() + v * layout_.stride, vertices_.data() + size_t{order[v]} * layout_.stride, layout_.stride);
    vertices_ = std::move(verts);
    vertexCount_ = static_cast<uint32_t>(order.size());
  }
  if (flags & kMeshOptimizeAttrSort) {
    rebuildAttributeTable();
  } else if (flags & kMeshOptimizeCompact) {
    // The faces kept their places, so an earlier table's subsets still hold;
    // only the vertex numbers under them changed.
    refreshVertexRanges();
  }
  if (faceRemap != nullptr) *faceRemap = std::move(faces);
  if (vertexRemap != nullptr) *vertexRemap = std::move(order);
  return kOk;
}

Result Mesh::computeNormals() {
  if (layout_.normal < 0) return kInvalidCall;
  std::vector<Vector3> sum(vertexCount_);
  for (uint32_t f = 0; f < faceCount_; ++f) {
    const uint16_t* i = &indices_[size_t{f} * 3];
    if (i[0] >= vertexCount_ || i[1] >= vertexCount_ || i[2] >= vertexCount_) return kInvalidData;
    const Vector3 p0 = position(i[0]);
    // The cross product's length is twice the triangle's area, so larger faces weigh more in the
    // sum. Normals are written only after all faces pass the index check; a vertex without faces
    // gets the zero vector.
    const Vector3 n = cross(position(i[1]) - p0, position(i[2]) - p0);
    for (int k = 0; k < 3; ++k) sum[i[k]] = sum[i[k]] + n;
  }
  for (uint32_t v = 0; v < vertexCount_; ++v) setNormal(v, normalize(sum[v]));
  return kOk;
}

Result Mesh::boundingBox(Vector3& min, Vector3& max) const {
  return computeBoundingBox(vertices_.data() + layout_.position, vertexCount_, layout_.stride, min, max);
}

Result Mesh::boundingSphere(Vector3& center, float& radius) const {
  return computeBoundingSphere(vertices_.data() + layout_.position, vertexCount_, layout_.stride, center, radius);
}

Result computeBoundingBox(const void* positions, uint32_t count, uint32_t stride, Vector3& min, Vector3& max) {
  if (positions == nullptr || count == 0) return kInvalidCall;
  const auto* bytes = static_cast<const uint8_t*>(positions);
  min = max = readVector(bytes);
  for (uint32_t i = 1; i < count; ++i) {
    const Vector3 p = readVector(bytes + size_t{i} * stride);
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  return kOk;
}

Result computeBoundingSphere(const void* positions, uint32_t count, uint32_t stride, Vector3& center, float& radius) {
  if (positions == nullptr || count == 0) return kInvalidCall;
  const auto* bytes = static_cast<const uint8_t*>(positions);
  Vector3 sum;
  for (uint32_t i = 0; i < count; ++i) sum = sum + readVector(bytes + size_t{i} * stride);
  // The centre is the mean of the points, so the sphere holds them all but need not be the
  // smallest. Points at x = 0, 0, 3 give centre 1 and radius 2, where 1.5 would do.
  center = sum * (1.0f / static_cast<float>(count));
  radius = 0;
  for (uint32_t i = 0; i < count; ++i)
    radius = std::max(radius, length(readVector(bytes + size_t{i} * stride) - center));
  return kOk;
}

}  // namespace platform::gfx
