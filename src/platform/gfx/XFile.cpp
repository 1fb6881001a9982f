#include "platform/gfx/XFile.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Diagnostics.h"

namespace platform::gfx {

namespace {

constexpr const char* kWhere = "XFile";

Result fail(const std::string& name, const std::string& why, Result r = kInvalidData) {
  report(Severity::Warning, kWhere, name + ": " + why);
  return r;
}

ColorValue colourOf(const aiMaterial& m, const char* key, unsigned type, unsigned index) {
  aiColor4D c(0, 0, 0, 0);
  if (m.Get(key, type, index, c) != AI_SUCCESS) return {};
  return {c.r, c.g, c.b, c.a};
}

XMaterial materialOf(const aiMaterial& m) {
  XMaterial x;
  x.material.diffuse = colourOf(m, AI_MATKEY_COLOR_DIFFUSE);
  x.material.specular = colourOf(m, AI_MATKEY_COLOR_SPECULAR);
  x.material.emissive = colourOf(m, AI_MATKEY_COLOR_EMISSIVE);
  x.material.ambient = x.material.diffuse;
  float power = 0;
  if (m.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS) x.material.power = power;
  aiString texture;
  if (m.GetTextureCount(aiTextureType_DIFFUSE) > 0 && m.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS)
    x.textureFile = texture.C_Str();
  return x;
}

// Copies every triangle of the scene's meshes into one mesh; attribute = the
// mesh's material.
Result buildMesh(const aiScene& scene, const std::string& name, std::unique_ptr<Mesh>& out) {
  uint64_t vertices = 0, faces = 0;
  bool normals = false, uvs = false;
  for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
    const aiMesh& m = *scene.mMeshes[i];
    vertices += m.mNumVertices;
    for (unsigned f = 0; f < m.mNumFaces; ++f) faces += m.mFaces[f].mNumIndices == 3;
    normals = normals || m.HasNormals();
    uvs = uvs || m.HasTextureCoords(0);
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
  for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
    const aiMesh& m = *scene.mMeshes[i];
    for (unsigned v = 0; v < m.mNumVertices; ++v) {
      uint8_t* at = bytes.data() + size_t{base + v} * l.stride;
      const float p[3] = {m.mVertices[v].x, m.mVertices[v].y, m.mVertices[v].z};
      std::memcpy(at + l.position, p, sizeof p);
      if (m.HasNormals()) {
        const float n[3] = {m.mNormals[v].x, m.mNormals[v].y, m.mNormals[v].z};
        std::memcpy(at + l.normal, n, sizeof n);
      }
      if (m.HasTextureCoords(0)) {
        const float t[2] = {m.mTextureCoords[0][v].x, m.mTextureCoords[0][v].y};
        std::memcpy(at + l.texOffset[0], t, sizeof t);
      }
    }
    for (unsigned f = 0; f < m.mNumFaces; ++f) {
      const aiFace& af = m.mFaces[f];
      if (af.mNumIndices != 3) continue;  // points and lines are not drawn
      for (int k = 0; k < 3; ++k) {
        if (af.mIndices[k] >= m.mNumVertices) return fail(name, "a face refers to a missing vertex");
        indices[size_t{face} * 3 + k] = static_cast<uint16_t>(base + af.mIndices[k]);
      }
      attributes[face++] = m.mMaterialIndex;
    }
    base += m.mNumVertices;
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
    Assimp::Importer importer;
    // The importer turns the file's left-handed data into its own right-handed
    // frame; converting back leaves positions, texture coordinates and the
    // winding as the file has them.
    const unsigned flags = aiProcess_ConvertToLeftHanded | aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                           aiProcess_PreTransformVertices;
    const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), flags, "x");
    if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0)
      return fail(name, std::string("unreadable: ") + importer.GetErrorString());
    XMeshData data;
    if (Result r = buildMesh(*scene, name, data.mesh); failed(r)) return r;
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) data.materials.push_back(materialOf(*scene->mMaterials[i]));
    for (uint32_t a : data.mesh->attributes())
      if (a >= data.materials.size()) return fail(name, "a face refers to a missing material");
    out = std::move(data);
    return kOk;
  } catch (const std::exception& e) {
    return fail(name, std::string("unreadable: ") + e.what());
  }
}

Result loadXFile(const std::filesystem::path& path, XMeshData& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(path.string(), "cannot open file", kNotAvailable);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return loadXFileMemory(bytes, path.string(), out);
}

}  // namespace platform::gfx
