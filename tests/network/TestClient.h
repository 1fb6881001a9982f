#pragma once
// What a test client sends and expects, written out byte by byte.
#include <cstdint>
#include <string>
#include <vector>

namespace testclient {

using Bytes = std::vector<uint8_t>;

inline void Int32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
inline void Word(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Text(Bytes& b, uint16_t kennung, const std::string& t) {
  Int32(b, static_cast<int32_t>(t.size() + 2));
  Word(b, kennung);
  b.insert(b.end(), t.begin(), t.end());
}

// A hello as a client writes it; `vorweg` puts a plain node before the hello node.
inline Bytes Hello(uint16_t version, uint16_t typ, const std::string& name = "Pult", const char* text = "Test",
            bool vorweg = false, bool extra = false) {
  Bytes b;
  Int32(b, 0);
  Word(b, 1);
  if (vorweg) {
    Int32(b, 0);
    Word(b, 7);
    Int32(b, -1);
  }
  Int32(b, 0);
  Word(b, 1);
  Int32(b, 4);
  Word(b, 1);
  Word(b, version);
  Int32(b, 4);
  Word(b, 2);
  Word(b, typ);
  Text(b, 3, name);
  if (text) Text(b, 4, text);
  if (extra) Text(b, 9, "?");
  Int32(b, -1);
  Int32(b, -1);
  return b;
}

inline Bytes Quittung(const std::string& version) {
  Bytes b;
  Int32(b, 0);
  Word(b, 1);
  Int32(b, 0);
  Word(b, 2);
  Text(b, 1, version);
  Int32(b, 3);
  Word(b, 2);
  b.push_back(0x30);
  Int32(b, 3);
  Word(b, 3);
  b.push_back(0);
  Int32(b, -1);
  Int32(b, -1);
  return b;
}

// A message: the root `wurzel` holding one empty node `kind`.
inline void MitLeeremKind(Bytes& b, uint16_t wurzel, uint16_t kind) {
  Int32(b, 0);
  Word(b, wurzel);
  Int32(b, 0);
  Word(b, kind);
  Int32(b, -1);
  Int32(b, -1);
}

// `anzahl` empty messages with the root id `kennung`.
inline Bytes LeereNachrichten(int anzahl, uint16_t kennung = 2) {
  Bytes b;
  for (int i = 0; i < anzahl; ++i) {
    Int32(b, 0);
    Word(b, kennung);
    Int32(b, -1);
  }
  return b;
}

}  // namespace testclient
