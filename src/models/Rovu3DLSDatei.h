#pragma once
// The shared record of a previous-generation ".ls" file: its links and its
// blocks of colour groups. The reader builds it; the ".ls" object draws it.
#include <cstdint>
#include <vector>

#include "engine3d/Rovu3DGlobaleListen.h"
#include "models/Rovu3DRovuLS3DateiBasis.h"

struct TRovu3DLSBlock {
  TRovu3DVertexBuffer* VertexBuffer = nullptr;
  std::vector<TRovu3DIndexBuffer*> IndexBuffers;
  // One colour group per index buffer, same order: `Blink` is the blink
  // period in seconds (0 = steady), `ls3Typ` the element kind.
  std::vector<TRovu3DMaterialLS> Materials;
};

// The shared record of one ".ls" file.
struct TRovu3DLSDatei : TRovu3DLS {
  TVerknuepfungsListe Verknuepfungen;
  std::vector<TRovu3DLSBlock> Bloecke;
  float Vektor[3] = {0, 0, 0};
};

// Vertices per block before the file is split into another block.
inline constexpr int32_t kLsBlockVertices = 4000;
