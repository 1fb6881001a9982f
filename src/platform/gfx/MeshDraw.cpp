/*
 * Keeps a copy of the mesh in one vertex and one index buffer and draws subsets from it. A draw
 * first compares revisions and refills both buffers when they are out of date, then binds them and
 * issues one call per face range.
 */
#include "platform/gfx/MeshDraw.h"

#include <cstring>

#include "platform/gfx/Device.h"

namespace platform::gfx {

namespace {

Result copyInto(Buffer& buffer, const void* bytes, size_t size) {
  void* at = nullptr;
  if (Result r = buffer.lock(0, 0, &at, LockFlag::Discard); failed(r)) return r;
  std::memcpy(at, bytes, size);
  return buffer.unlock();
}

}  // namespace

Result MeshDraw::refill(Device& device) {
  // The mesh is held as const, so these calls pick the read-only overloads, and reading the data
  // does not raise the revision.
  const auto vertexBytes = std::as_bytes(mesh_.vertexData());
  const auto indexBytes = std::as_bytes(mesh_.indices());
  // Optimising may shrink the mesh: buffers of another size are made anew.
  if (!vertices_ || vertices_->length() != vertexBytes.size() || vertices_->fvf() != mesh_.format()) {
    vertices_.reset();
    if (Result r = device.createVertexBuffer(static_cast<uint32_t>(vertexBytes.size()), Usage::WriteOnly,
                                             mesh_.format(), Pool::Managed, vertices_);
        failed(r))
      return r;
  }
  if (!indices_ || indices_->length() != indexBytes.size()) {
    indices_.reset();
    if (Result r = device.createIndexBuffer(static_cast<uint32_t>(indexBytes.size()), Usage::WriteOnly,
                                            Format::Index16, Pool::Managed, indices_);
        failed(r))
      return r;
  }
  if (Result r = copyInto(*vertices_, vertexBytes.data(), vertexBytes.size()); failed(r)) return r;
  if (Result r = copyInto(*indices_, indexBytes.data(), indexBytes.size()); failed(r)) return r;
  revision_ = mesh_.revision();
  filled_ = true;
  return kOk;
}

Result MeshDraw::drawSubset(Device& device, uint32_t attribId) {
  if (!filled_ || revision_ != mesh_.revision()) {
    // Cleared before the attempt, so that after a failed refill the next draw tries again.
    filled_ = false;
    if (Result r = refill(device); failed(r)) return r;
  }
  const auto ranges = mesh_.subsetRanges(attribId);
  if (ranges.empty()) return kOk;
  device.setFVF(mesh_.format());
  device.setStreamSource(0, vertices_, 0, mesh_.vertexSize());
  device.setIndices(indices_);
  for (const AttributeRange& range : ranges) {
    // Indices count from the start of the whole vertex buffer, hence base vertex 0. A face has
    // three indices, so a range starting at face 10 begins at index 30.
    if (Result r = device.drawIndexedPrimitive(PrimitiveType::TriangleList, 0, range.vertexStart, range.vertexCount,
                                               range.faceStart * 3, range.faceCount);
        failed(r))
      return r;
  }
  return kOk;
}

}  // namespace platform::gfx
