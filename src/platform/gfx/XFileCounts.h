#pragma once
// The element counts a ".x" file claims, checked against its size before the
// reader is started: the reader sizes its arrays from a count before it reads
// the elements, and on a file that ends early it goes on "reading" zeros, so
// 70 bytes claiming a billion vertices would cost gigabytes and minutes.
// Internal to the ".x" code.
#include <cstdint>
#include <span>
#include <string>

namespace platform::gfx::xfile {

// True when every count the file gives for its meshes, normals, texture
// coordinates, vertex colours, material lists, skin weights and animation
// keys can be backed by the file's bytes (each counted element takes at least
// two bytes as text, four in binary form); false with the reason otherwise,
// and for a binary file whose names or number lists run past its end.
// Compressed files are left to the reader, which runs under memory and time
// limits.
bool countsFitFile(std::span<const uint8_t> bytes, std::string& error);

}  // namespace platform::gfx::xfile
