// libFuzzer driver for the geometry companion reader. The first bytes choose
// the layout and the counts the landscape file would give per subset (any
// 32-bit value); the rest is the companion. Every read must take no more than
// the file holds and report a short file, and what a full read gives must
// write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "models/Rovu3DLsbDatei.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t layout = 1 + (data[0] & 1);
  const size_t subsets = 1 + ((data[0] >> 1) & 3);
  size_t pos = 1;
  uint32_t counts[8] = {};
  for (size_t i = 0; i < 2 * subsets; ++i) {
    if (pos + 4 > size) return 0;
    std::memcpy(&counts[i], data + pos, 4);
    pos += 4;
  }
  const std::string file(reinterpret_cast<const char*>(data) + pos, size - pos);
  TLsbLeser reader;
  reader.Setzen(file, "fuzz.lsb");
  TLsbSchreiber writer;
  bool complete = true;
  for (size_t s = 0; s < subsets && complete; ++s) {
    TRovu3DVertexArray vertices;
    TRovu3DIndexArray indices;
    const size_t before = reader.Rest();
    if (layout == 1) {
      complete = reader.VerticesLesen(vertices, counts[2 * s]) && reader.IndizesLesen(indices, counts[2 * s + 1]);
    } else {
      TLsbBlockKopf head;
      complete = reader.KopfLesen(head) && reader.IndizesLesen(indices, counts[2 * s + 1]) &&
                 reader.VerticesLesen(vertices, counts[2 * s]);
    }
    if (vertices.size() > counts[2 * s] || indices.size() > counts[2 * s + 1]) std::abort();
    if (vertices.size() * 40 + indices.size() * 2 > before) std::abort();
    if (complete && layout == 1) {
      writer.VerticesSchreiben(vertices);
      writer.IndizesSchreiben(indices);
    }
  }
  if (complete && layout == 1 && file.compare(0, writer.Inhalt().size(), writer.Inhalt()) != 0) {
    // Floats are copied bit for bit, so only NaN payloads could differ: none may.
    std::abort();
  }
  return 0;
}
