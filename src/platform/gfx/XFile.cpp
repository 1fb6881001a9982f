#include "platform/gfx/XFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Diagnostics.h"
#include "platform/gfx/XFileImport.h"

namespace platform::gfx {

namespace {

constexpr const char* kWhere = "XFile";

Result fail(const std::string& name, const std::string& why, Result r = kInvalidData) {
  report(Severity::Warning, kWhere, name + ": " + why);
  return r;
}

// Copies every triangle of the imported meshes into one mesh; attribute = the
// mesh's material.
Result buildMesh(const xfile::ImportedScene& scene, const std::string& name, std::unique_ptr<Mesh>& out) {
  uint64_t vertices = 0, faces = 0;
  bool normals = false, uvs = false;
  for (const auto& m : scene.meshes) {
    vertices += m.vertexCount;
    faces += m.triangles.size() / 3;
    normals = normals || !m.normals.empty();
    uvs = uvs || !m.uvs.empty();
  }
  if (faces == 0) return fail(name, "the file holds no triangles");
  if (vertices > 65536) return fail(name, "more than 65,536 vertices", kInvalidCall);
  const uint32_t format = Fvf::Xyz | (normals ? Fvf::Normal : 0) | (uvs ? Fvf::tex(1) : 0);
  std::unique_ptr<Mesh> mesh;
  if (Result r = Mesh::create(static_cast<uint32_t>(faces), static_cast<uint32_t>(vertices), format, mesh); failed(r))
    return fail(name, "mesh could not be created", r);
  const VertexLayout& l = mesh->layout();
  auto bytes = mesh->vertexData();
  auto indices = mesh->indices();
  auto attributes = mesh->attributes();
  uint32_t base = 0, face = 0;
  for (const auto& m : scene.meshes) {
    for (uint32_t v = 0; v < m.vertexCount; ++v) {
      uint8_t* at = bytes.data() + size_t{base + v} * l.stride;
      std::memcpy(at + l.position, &m.positions[size_t{v} * 3], 3 * sizeof(float));
      if (!m.normals.empty()) std::memcpy(at + l.normal, &m.normals[size_t{v} * 3], 3 * sizeof(float));
      if (!m.uvs.empty()) std::memcpy(at + l.texOffset[0], &m.uvs[size_t{v} * 2], 2 * sizeof(float));
    }
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
      for (size_t k = 0; k < 3; ++k) {
        if (m.triangles[t + k] >= m.vertexCount) return fail(name, "a face refers to a missing vertex");
        indices[size_t{face} * 3 + k] = static_cast<uint16_t>(base + m.triangles[t + k]);
      }
      attributes[face++] = m.material;
    }
    base += m.vertexCount;
  }
  if (Result r = mesh->optimize(kMeshOptimizeAttrSort); failed(r)) return fail(name, "faces out of range", r);
  out = std::move(mesh);
  return kOk;
}

}  // namespace

Result loadXFileMemory(std::span<const uint8_t> bytes, const std::string& name, XMeshData& out) {
  if (bytes.size() < 16 || std::memcmp(bytes.data(), "xof ", 4) != 0)
    return fail(name, "not an .x file (no \"xof \" header)");
  try {
    xfile::ImportedScene scene;
    std::string error;
    switch (xfile::importScene(bytes, scene, error)) {
      case xfile::ImportStatus::Ok:
        break;
      case xfile::ImportStatus::Unreadable:
        return fail(name, "unreadable: " + error);
      case xfile::ImportStatus::TooManyVertices:
        return fail(name, "more than 65,536 vertices", kInvalidCall);
      case xfile::ImportStatus::Damaged:
        return fail(name, error);
      case xfile::ImportStatus::NoProcess:
        return fail(name, error, kFail);
    }
    XMeshData data;
    if (Result r = buildMesh(scene, name, data.mesh); failed(r)) return r;
    uint64_t leftOut = 0;
    for (const auto& m : scene.meshes) leftOut += m.facesLeftOut;
    if (leftOut > 0)
      report(Severity::Warning, kWhere,
             name + ": " + std::to_string(leftOut) +
                 " face(s) left out: fewer than three corners, or a corner refers to a missing vertex");
    data.materials = std::move(scene.materials);
    for (uint32_t a : data.mesh->attributes())
      if (a >= data.materials.size()) return fail(name, "a face refers to a missing material");
    out = std::move(data);
    return kOk;
  } catch (const std::exception& e) {
    return fail(name, std::string("unreadable: ") + e.what());
  }
}

Result loadXFile(const std::filesystem::path& path, XMeshData& out) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path.string(), "cannot open file", kNotAvailable);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadXFileMemory(bytes, path.string(), out);
  } catch (const std::exception& e) {
    return fail(path.string(), std::string("cannot read file: ") + e.what(), kNotAvailable);
  }
}

}  // namespace platform::gfx
