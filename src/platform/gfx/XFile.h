#pragma once
// ".x" mesh files, text and binary, read into one mesh with one subset per
// material: attribute id i belongs to material i of the file, and the mesh's
// attribute table lists the subsets in ascending order. Positions, normals,
// texture coordinates and the winding are those written in the file; frame
// transformations are applied. A damaged file gives a failure result, a report
// naming the file and the reason, and no mesh.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Mesh.h"

namespace platform::gfx {

struct XMaterial {
  // Diffuse, specular, emissive and power as the file gives them; the file has
  // no ambient colour, so ambient is the diffuse colour.
  Material material;
  std::string textureFile;  // as written in the file; empty when it names none
};

struct XMeshData {
  std::unique_ptr<Mesh> mesh;  // position, normal when the file has them, one texture pair when it has them
  std::vector<XMaterial> materials;
};

// A file that failed is remembered with its size and time for the life of the
// process and refused (and reported again) without being read, until it changes.
Result loadXFile(const std::filesystem::path& path, XMeshData& out);
// `name` is used in reports.
Result loadXFileMemory(std::span<const uint8_t> bytes, const std::string& name, XMeshData& out);

}  // namespace platform::gfx
