#pragma once
// The Assimp import behind XFile, run in a child process. Assimp's ".x" reader
// can crash or abort on damaged files, or size arrays from counts the file
// cannot back; in a child, under limits of memory and processor time, that
// costs only the child, and the program reports the file. The child flattens
// the scene into a pipe; the parent reads it back, checking every count
// against the bytes that came.
// Internal to the ".x" code.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/XFile.h"

namespace platform::gfx::xfile {

struct ImportedMesh {
  uint32_t material = 0;
  uint32_t vertexCount = 0;
  std::vector<float> positions;  // three per vertex
  std::vector<float> normals;    // three per vertex, or none
  std::vector<float> uvs;        // the first texture pair, two per vertex, or none
  std::vector<uint32_t> triangles;  // three indices per triangle, into this mesh's vertices; not yet checked
  uint32_t facesLeftOut = 0;        // faces of fewer than three usable corners
};

struct ImportedScene {
  std::vector<ImportedMesh> meshes;  // frame transformations applied
  std::vector<XMaterial> materials;
};

enum class ImportStatus {
  Ok,
  Unreadable,        // the reader refused the file; `error` says why
  TooManyVertices,   // more than 65,536 vertices in all
  Damaged,           // the reader crashed, hung or gave no whole result; `error` says how
  NoProcess,         // no child process could be started; `error` says why
};

ImportStatus importScene(std::span<const uint8_t> bytes, ImportedScene& out, std::string& error);

// The parent's half: the child's message read back into a scene. Ok, or the
// kind of failure the message tells (Damaged when it is not whole).
ImportStatus readImportMessage(std::span<const uint8_t> message, ImportedScene& out, std::string& error);

}  // namespace platform::gfx::xfile
