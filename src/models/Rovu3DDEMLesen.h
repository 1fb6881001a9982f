#pragma once
// Reading an elevation grid of the MICRODEM kind from its bytes: the text
// part naming version and header offset, the 132-byte header record of the
// version, and the heights column by column.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Types.h"

struct TDEMGitter {
  bool Version2 = false;  // "*MICRODEM v.2"; false: "*MICRODEM DEM"
  std::array<uint8_t, 132> Kopf{};
  std::vector<float> X;       // per column, relative to the origin given
  std::vector<float> Y;       // per row, relative to the origin given
  std::vector<float> Hoehen;  // column by column; a missing value (32767) is 0

  int32_t Spalten() const { return static_cast<int32_t>(X.size()); }
  int32_t Zeilen() const { return static_cast<int32_t>(Y.size()); }
  float Hoehe(int32_t spalte, int32_t zeile) const { return Hoehen[size_t(spalte) * Y.size() + size_t(zeile)]; }
};

// False, reported (severity 2), when the bytes hold no complete grid; the
// grid is then empty.
bool DEMGitterLesen(std::span<const uint8_t> bytes, const platform::gfx::Vector3& ursprung, TDEMGitter& gitter);

// What a grid's transformation file says about the picture laid over it.
struct TDEMTransformation {
  std::string Transformation;
  platform::gfx::Vector2 Punkt0_t;
  platform::gfx::Vector2 Skalierung;
  std::string UTMZone;
  platform::gfx::Vector2 Groesse;
  bool Png = false;
};

// Reads the key=value lines of a transformation file over `t`: a key the
// text does not give keeps its value; other keys and lines without "=" are
// passed over.
void DEMTransformationLesen(std::string_view text, TDEMTransformation& t);
