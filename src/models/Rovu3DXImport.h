#pragma once
// Importing an ".x" mesh file into an empty landscape: one subset per material
// the file uses, with that material and its texture. The import dialog, the
// message boxes and the texture preview belong to the user interface; it hands
// them in through TXImportHost. Without a host the stored choices apply, the
// boxes become reports and texture names are used as the file gives them.
#include <array>
#include <cstdint>
#include <string>

#include "engine3d/Rovu3DGlobaleListen.h"

class TRovu3DRovuLS3DateiBasis;

// Which source axis (0 x, 1 y, 2 z) and sign give each of the program's axes.
struct TAchsenZuordnung {
  std::array<uint8_t, 3> Quelle{0, 1, 2};
  std::array<int8_t, 3> Vorzeichen{1, 1, 1};
};

// The choices of the import dialog.
struct TXImportEinstellungen {
  TAchsenZuordnung Achsen;
  bool Ausrichtung = false;  // reverse the triangle winding
  bool Normalen = false;     // recompute the normals
  bool Optimieren = false;   // merge vertices with the tolerances below
  float Abstand = -1, UV = -1, Smooth = -1;  // negative: the merge's defaults
};

// Position and normal of one imported vertex on the program's axes; texture
// coordinates are kept.
TRovu3DVertex VertexUmrechnen(const TAchsenZuordnung& achsen, const TRovu3DVertex& quelle);

class TXImportHost {
 public:
  virtual ~TXImportHost() = default;
  // Shows the dialog (or only applies its stored choices when `zeigen` is
  // false, which counts as confirmed); true when confirmed.
  virtual bool DialogBestaetigen(bool zeigen, TXImportEinstellungen& einstellungen) = 0;
  virtual void FehlerBox(const std::string& text) = 0;
  virtual void InfoBox(const std::string& text) = 0;
  // Previews the texture file (absolute path) and may convert it; gives the
  // texture name to use, relative to the base folder.
  virtual std::string TexturLaden(const std::string& pfad, const std::string& name) = 0;
};

// Imports `dateiname` (relative to the data folder) into the object's record,
// which must have no subsets. `host` may be null; then `einstellungen` apply.
// True when subsets were created.
bool XImportieren(TRovu3DRovuLS3DateiBasis& objekt, const std::string& dateiname, bool dialogZeigen,
                  TXImportHost* host, const TXImportEinstellungen& einstellungen = {});
