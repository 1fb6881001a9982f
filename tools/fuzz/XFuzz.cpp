// libFuzzer driver for ".x" meshes. Input starting with "xof " is a whole
// file read through the importer (the reader runs in a child process, as in
// the program); anything else is taken as the child's message and read back
// the way the parent reads its pipe. Either gives a mesh whose every face
// names vertices and a material that exist, or a failure with a reason.
// Build and run: scripts/fuzz.sh x <seconds>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/Diagnostics.h"
#include "platform/gfx/XFile.h"
#include "platform/gfx/XFileImport.h"

namespace {

void checkFile(std::span<const uint8_t> bytes) {
  using namespace platform::gfx;
  XMeshData x;
  if (failed(loadXFileMemory(bytes, "fuzz.x", x))) {
    if (x.mesh) std::abort();
    return;
  }
  if (!x.mesh) std::abort();
  const uint32_t vertices = x.mesh->vertexCount();
  for (uint16_t i : x.mesh->indices())
    if (i >= vertices) std::abort();
  for (uint32_t a : x.mesh->attributes())
    if (a >= x.materials.size()) std::abort();
}

void checkMessage(std::span<const uint8_t> bytes) {
  using namespace platform::gfx::xfile;
  ImportedScene scene;
  std::string error;
  const ImportStatus status = readImportMessage(bytes, scene, error);
  if (status != ImportStatus::Ok) {
    if (status != ImportStatus::TooManyVertices && error.empty()) std::abort();
    return;
  }
  for (const ImportedMesh& m : scene.meshes) {
    const size_t v = m.vertexCount;
    if (m.positions.size() != 3 * v || (!m.normals.empty() && m.normals.size() != 3 * v) ||
        (!m.uvs.empty() && m.uvs.size() != 2 * v) || m.triangles.size() % 3 != 0)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setDiagnosticSink([](platform::Severity, const std::string&, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (size >= 4 && std::memcmp(data, "xof ", 4) == 0) {
    checkFile(bytes);
  } else {
    checkMessage(bytes);
  }
  return 0;
}
