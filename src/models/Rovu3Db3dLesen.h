#pragma once
// The ".b3d" text format: a file of "[MESHBUILDER]" blocks, each with vertices,
// faces, a colour and an optional "[TEXTURE]" part. The reader turns the text
// into blocks; the geometry step merges blocks of equal colour and texture
// into subsets of one shared vertex array. Neither touches the device, so both
// run on the loader thread and under the fuzzer.
#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine3d/Rovu3DGlobaleListen.h"

// One "[MESHBUILDER]" section while a file is read.
struct Tb3dMeshBlock {
  TRovu3DVertexArray Vertices;
  // Triangles as indices relative to the block, with the line each came from.
  std::vector<std::array<uint32_t, 3>> Faces;
  std::vector<int32_t> FaceZeilen;
  std::string Texturdatei;
  // Transparency flag (mode 1: colour key), colour key 0x00RRGGBB, one mip-map level.
  TRovu3DTextur Texturanforderung;
  platform::gfx::ColorValue Farbe{1.0f, 1.0f, 1.0f, 0.0f};

  Tb3dMeshBlock() { Texturanforderung.MipMapStufen = 1; }
  // The block's vertices taken as one polygon: the normal of its first three
  // corners, turned so that the polygon winds positively around it.
  platform::gfx::Vector3 Normale() const;
};

// Splits a command line: ";" starts a comment, runs of blanks and commas
// separate, an empty last token is dropped unless it is the only one, the
// first token is upper-cased.
std::vector<std::string> ZeileZerlegen(std::string_view zeile);

// Reads the text of a ".b3d" file into blocks. A line that cannot be read (a
// token that is no number, a negative colour or index) is reported with the
// file name and line number and skipped; faces naming a vertex their block
// lacks are dropped the same way. Never fails: what was read is kept.
std::vector<Tb3dMeshBlock> B3dTextLesen(std::string_view text, const std::string& dateiname);

// One subset of the merged geometry: the blocks of one colour and texture.
struct Tb3dSubset {
  int32_t Block = 0;  // the file's number of its first block, counted from 0
  platform::gfx::ColorValue Farbe;
  std::string Texturdatei;
  TRovu3DTextur Texturanforderung;
  TRovu3DIndexArray Indizes;
};

struct Tb3dGeometrie {
  TRovu3DVertexArray Vertices;
  std::vector<Tb3dSubset> Subsets;
};

// Merges the blocks into subsets in the order of their first block. False
// (and the geometry incomplete) when an index would not fit in 16 bits.
bool B3dGeometrieAufbauen(const std::vector<Tb3dMeshBlock>& bloecke, Tb3dGeometrie& geometrie);

// A message text of the language table with "%s"/"%d" filled in order.
std::string B3dMeldungsText(std::string_view schluessel, std::initializer_list<std::string_view> werte);
