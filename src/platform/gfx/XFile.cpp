/*
 * Loads an ".x" file from disk or memory into one mesh plus its material list. Bytes pass through
 * a header check, a check of the claimed element counts and the importer; the imported meshes are
 * then joined and each face's material index is checked. The inner steps hand back a result code
 * and a reason text, and the two public functions turn these into one report naming the file.
 * Loading from a path also consults a process-wide, mutex-guarded table of failed files before
 * reading and updates it afterwards; loading from memory bypasses it.
 */
#include "platform/gfx/XFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/Diagnostics.h"
#include "platform/gfx/XFileCounts.h"
#include "platform/gfx/XFileImport.h"

namespace platform::gfx {

namespace {

constexpr const char* kWhereXFile = "XFile";

// Failures are reported by the public functions, with the file's name.
Result failXFile(std::string& why, std::string reason, Result r = kInvalidData) {
  why = std::move(reason);
  return r;
}

Result reportFailureXFile(const std::string& name, const std::string& why, Result r) {
  report(Severity::Warning, kWhereXFile, name + ": " + why);
  return r;
}

// Copies every triangle of the imported meshes into one mesh; attribute = the
// mesh's material.
Result buildMesh(const xfile::ImportedScene& scene, std::unique_ptr<Mesh>& out, std::string& why) {
  // Summed in 64 bits so that adding 32-bit vertex counts cannot wrap before the limit is tested.
  uint64_t vertices = 0, faces = 0;
  bool normals = false, uvs = false;
  for (const auto& m : scene.meshes) {
    vertices += m.vertexCount;
    faces += m.triangles.size() / 3;
    // One mesh with normals is enough to give the joined format a normal field; the same goes for
    // texture coordinates.
    normals = normals || !m.normals.empty();
    uvs = uvs || !m.uvs.empty();
  }
  if (faces == 0) return failXFile(why, "the file holds no triangles");
  // Indices are stored in 16 bits, so 65,536 vertices (0 to 65,535) is the most they can address.
  if (vertices > 65536) return failXFile(why, "more than 65,536 vertices", kInvalidCall);
  const uint32_t format = Fvf::Xyz | (normals ? Fvf::Normal : 0) | (uvs ? Fvf::tex(1) : 0);
  std::unique_ptr<Mesh> mesh;
  if (Result r = Mesh::create(static_cast<uint32_t>(faces), static_cast<uint32_t>(vertices), format, mesh); failed(r))
    return failXFile(why, "mesh could not be created", r);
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
        // Tested against this mesh's own count, before the base is added: afterwards a bad index
        // could land on a vertex of the next mesh and go unnoticed.
        if (m.triangles[t + k] >= m.vertexCount) return failXFile(why, "a face refers to a missing vertex");
        // Indices are local to their mesh. If the first mesh has 100 vertices, base is 100 for the
        // second, and its index 5 becomes 105.
        indices[size_t{face} * 3 + k] = static_cast<uint16_t>(base + m.triangles[t + k]);
      }
      attributes[face++] = m.material;
    }
    base += m.vertexCount;
  }
  // Sorting by attribute needs the indices and attributes filled in, so it comes after the
  // copying.
  if (Result r = mesh->optimize(kMeshOptimizeAttrSort); failed(r)) return failXFile(why, "faces out of range", r);
  out = std::move(mesh);
  return kOk;
}

// The file's bytes read into a mesh; on failure `why` says what was wrong.
Result loadBytes(std::span<const uint8_t> bytes, const std::string& name, XMeshData& out, std::string& why) {
  if (bytes.size() < 16 || std::memcmp(bytes.data(), "xof ", 4) != 0)
    return failXFile(why, "not an .x file (no \"xof \" header)");
  // Must precede the import, which allocates by these counts; it fills in the reason itself.
  if (!xfile::countsFitFile(bytes, why)) return kInvalidData;
  try {
    xfile::ImportedScene scene;
    std::string error;
    // The result code matters to loadXFile: kFail, used when the reader process could not be
    // started, is the one failure from here that it does not remember.
    switch (xfile::importScene(bytes, scene, error)) {
      case xfile::ImportStatus::Ok:
        break;
      case xfile::ImportStatus::Unreadable:
        return failXFile(why, "unreadable: " + error);
      case xfile::ImportStatus::TooManyVertices:
        return failXFile(why, "more than 65,536 vertices", kInvalidCall);
      case xfile::ImportStatus::Damaged:
        return failXFile(why, error);
      case xfile::ImportStatus::NoProcess:
        return failXFile(why, error, kFail);
    }
    // Built in a local and moved out at the end, so a failure leaves the caller's data untouched.
    XMeshData data;
    if (Result r = buildMesh(scene, data.mesh, why); failed(r)) return r;
    uint64_t leftOut = 0;
    for (const auto& m : scene.meshes) leftOut += m.facesLeftOut;
    // Dropped faces only cause a warning; the rest of the mesh still loads.
    if (leftOut > 0)
      report(Severity::Warning, kWhereXFile,
             name + ": " + std::to_string(leftOut) +
                 " face(s) left out: fewer than three corners, or a corner refers to a missing vertex");
    data.materials = std::move(scene.materials);
    // With two materials, attributes 0 and 1 pass and 2 is refused.
    for (uint32_t a : data.mesh->attributes())
      if (a >= data.materials.size()) return failXFile(why, "a face refers to a missing material");
    out = std::move(data);
    return kOk;
  } catch (const std::exception& e) {
    return failXFile(why, std::string("unreadable: ") + e.what());
  }
}

// Files that failed, by path, with the size and time they had: one mesh file
// is often named by many links (every signal of a kind names the same one), and
// a damaged file is read once, not once per link. A file that changes on disk
// is read again.
struct FailedFile {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time;
  Result result = kInvalidData;
  std::string why;
};

// Held for table lookups and updates but not while a file is read, so two threads may read the
// same damaged file at once.
std::mutex g_failedLock;
std::map<std::filesystem::path, FailedFile> g_failed;

}  // namespace

Result loadXFileMemory(std::span<const uint8_t> bytes, const std::string& name, XMeshData& out) {
  std::string why;
  const Result r = loadBytes(bytes, name, out, why);
  return failed(r) ? reportFailureXFile(name, why, r) : r;
}

Result loadXFile(const std::filesystem::path& path, XMeshData& out) {
  // Makes "a/./b.x" and "a/b.x" share an entry; this works on the text alone, so links are not
  // resolved.
  const std::filesystem::path key = path.lexically_normal();
  std::error_code sizeError, timeError;
  FailedFile stamp;
  // Size and time are taken before reading: if the file changes meanwhile, the remembered stamp is
  // the old one and the next call reads it again.
  stamp.size = std::filesystem::file_size(path, sizeError);
  stamp.time = std::filesystem::last_write_time(path, timeError);
  const bool stamped = !sizeError && !timeError;
  if (stamped) {
    std::lock_guard lock(g_failedLock);
    const auto it = g_failed.find(key);
    if (it != g_failed.end() && it->second.size == stamp.size && it->second.time == stamp.time)
      return reportFailureXFile(path.string(), it->second.why + " (failed before; not read again until the file changes)",
                           it->second.result);
  }
  std::string why;
  Result r = kOk;
  try {
    std::ifstream in(path, std::ios::binary);
    // Returns before the table is updated, so a file that cannot be opened is tried again on the
    // next call.
    if (!in) return reportFailureXFile(path.string(), "cannot open file", kNotAvailable);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    r = loadBytes(bytes, path.string(), out, why);
  } catch (const std::exception& e) {
    return reportFailureXFile(path.string(), std::string("cannot read file: ") + e.what(), kNotAvailable);
  }
  // A reader that could not be started may start next time.
  if (stamped && r != kFail) {
    std::lock_guard lock(g_failedLock);
    if (succeeded(r)) {
      // Drops an entry left from an earlier, damaged state of the file.
      g_failed.erase(key);
    } else {
      stamp.result = r;
      // Copied, not moved, because the report below still needs the text.
      stamp.why = why;
      g_failed[key] = std::move(stamp);
    }
  }
  return failed(r) ? reportFailureXFile(path.string(), why, r) : r;
}

}  // namespace platform::gfx
