#pragma once
// The geometry companion of a landscape file (".lsb"): per subset a block of
// raw vertices and 16-bit indices, without header or count of its own; the
// counts come from the landscape file. Layout 1 holds the vertices, then the
// indices; layout 2 a 6-byte head (the index block's byte size as a float and
// the index count), then the indices, then the vertices. All values are
// little-endian.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine3d/Rovu3DGlobaleListen.h"

#pragma pack(push, 1)
// A vertex as stored: position, normal, U, V, U2, V2.
struct TLsbVertex {
  float Werte[10];
};
// The head of a layout-2 block.
struct TLsbBlockKopf {
  float IndexBytes;
  uint16_t IndexAnzahl;
};
#pragma pack(pop)
static_assert(sizeof(TLsbVertex) == 40);
static_assert(sizeof(TLsbBlockKopf) == 6);

// The companion's name: the landscape file's name with its last extension
// replaced by ".lsb".
std::string LsbDateiname(std::string_view ls3Dateiname);

// Reads the blocks one after another from the whole file held in memory.
// Every read takes only what the file still holds.
class TLsbLeser {
 public:
  // False, reported, when the file cannot be read.
  bool Oeffnen(const std::string& pfad);
  // Reads from bytes in memory (`name` names them in messages).
  void Setzen(std::string inhalt, std::string name);

  // Appends up to `anzahl` vertices / indices; false when the file ended
  // before all were read (what was there is kept).
  bool VerticesLesen(TRovu3DVertexArray& ziel, size_t anzahl);
  bool IndizesLesen(TRovu3DIndexArray& ziel, size_t anzahl);
  // Reads a layout-2 head; false when the file ended.
  bool KopfLesen(TLsbBlockKopf& kopf);

  size_t Rest() const { return FInhalt.size() - FPosition; }
  const std::string& Name() const { return FName; }

 private:
  std::string FInhalt;
  std::string FName;
  size_t FPosition = 0;
};

// Collects the blocks of a companion and saves them beside their place,
// to be put there together with the landscape file.
class TLsbSchreiber {
 public:
  void VerticesSchreiben(const TRovu3DVertexArray& vertices);
  void IndizesSchreiben(const TRovu3DIndexArray& indizes);
  // False when the count does not fit the head's 16 bits.
  bool KopfSchreiben(size_t indexAnzahl);

  // Writes and flushes "name~", leaving the file of that name as it is;
  // false, reported, when that fails.
  bool Bereitstellen(const std::string& pfad) const;
  const std::string& Inhalt() const { return FInhalt; }

 private:
  std::string FInhalt;
};
