#pragma once
// Drawing a mesh through the device. A MeshDraw keeps the device's vertex
// and index buffers of one mesh and fills them again whenever the mesh's
// revision changed since they were filled, so a mesh edited on the CPU side
// draws as it is now.
#include <cstdint>
#include <memory>

#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/VertexBuffer.h"

namespace platform::gfx {

class Device;

class MeshDraw {
 public:
  // The mesh must outlive the MeshDraw.
  explicit MeshDraw(const Mesh& mesh) : mesh_(mesh) {}

  const Mesh& mesh() const { return mesh_; }

  // Draws the faces of subset `attribId` with the device's current states:
  // sets the mesh's vertex format, stream 0 and the indices, then draws one
  // indexed triangle list per range of the subset (from the attribute table
  // when the mesh has one). A subset without faces draws nothing and is kOk.
  Result drawSubset(Device& device, uint32_t attribId);

 private:
  Result refill(Device& device);

  const Mesh& mesh_;
  std::shared_ptr<VertexBuffer> vertices_;
  std::shared_ptr<IndexBuffer> indices_;
  uint64_t revision_ = 0;
  bool filled_ = false;
};

}  // namespace platform::gfx
