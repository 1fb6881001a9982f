#pragma once
// The text form in which vectors, positions with angles and vertices go to
// the clipboard and come back: one line "name=value" per component, lines
// ended by CR LF, numbers in the user's decimal format with up to 15
// significant digits. The clipboard itself is reached through the ui library.
#include <string>
#include <string_view>

#include "platform/gfx/Types.h"

// A position with its three angles.
struct TPositionWinkel {
  float x = 0, y = 0, z = 0;
  float phix = 0, phiy = 0, phiz = 0;
  bool operator==(const TPositionWinkel&) const = default;
};

// A vertex in the 40-byte layout of the vertex arrays: position, normal,
// first and second texture coordinates.
struct TVertexWerte {
  float x = 0, y = 0, z = 0;
  float xn = 0, yn = 0, zn = 0;
  float TexU = 0, TexV = 0, TexU2 = 0, TexV2 = 0;
  bool operator==(const TVertexWerte&) const = default;
};
static_assert(sizeof(TVertexWerte) == 40);

// "x=", "y=", "z=", no line end after the last.
std::string VektorText(const platform::gfx::Vector3& v);
// "x=" .. "phiz=", each line ended, the last too.
std::string PositionText(const TPositionWinkel& pos);
// "x=" .. "TexV2=", no line end after the last.
std::string VertexText(const TVertexWerte& vertex);

// Read a text of name=value lines into the record. Lines may come in any
// order, a repeated name takes the last value, unknown names and lines
// without "=" are ignored, missing names leave their component as it is. A
// value that is not a number stops the reading with false; what was set
// before stays set.
bool VektorAusText(std::string_view text, platform::gfx::Vector3& v);
bool PositionAusText(std::string_view text, TPositionWinkel& pos);
bool VertexAusText(std::string_view text, TVertexWerte& vertex);
