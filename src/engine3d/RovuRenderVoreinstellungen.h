#pragma once
// The program's numbered presets of the render-flag block: twelve for meshes
// and two for the cab, each named from the language table.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/RovuRenderFlags.h"

struct TMeshRenderFlags_Voreinstellung {
  std::string Name;
  TMeshRenderFlags Flags;
};

inline constexpr int32_t kAnzahlMeshVoreinstellungen = 12;
inline constexpr int32_t kAnzahlFstVoreinstellungen = 2;

// The presets with their names from the language table; index i holds preset
// number i + 1.
std::array<TMeshRenderFlags_Voreinstellung, kAnzahlMeshVoreinstellungen> MeshVoreinstellungenErzeugen();
std::array<TMeshRenderFlags_Voreinstellung, kAnzahlFstVoreinstellungen> FstVoreinstellungenErzeugen();

// The names the mesh editor offers: "Individuell" for 0, then presets 1 to 10.
std::array<std::string, 11> MeshVoreinstellungNamen();
