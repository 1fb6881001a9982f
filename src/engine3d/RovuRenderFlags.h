#pragma once
// The render-flag block of meshes, subsets, fonts and presets, and the
// program's numbered presets of it: twelve for meshes and two for the cab.
// Every value is a device enumeration value, handed to the device unchanged.
#include <array>
#include <cstdint>
#include <string>

struct TTexturStufe {
  uint32_t MINFILTER = 0;
  uint32_t MAGFILTER = 0;
  uint32_t Texturfaktor = 0;  // a colour; not stored in files
  uint32_t COLOROP = 0;
  uint32_t ALPHAOP = 0;
  uint32_t COLORARG1 = 0;
  uint32_t COLORARG2 = 0;
  uint32_t COLORARG0 = 0;
  uint32_t ALPHAARG1 = 0;
  uint32_t ALPHAARG2 = 0;
  uint32_t ALPHAARG0 = 0;
  uint32_t RESULTARG = 0;
  bool operator==(const TTexturStufe&) const = default;
};

struct TMeshRenderFlags {
  uint32_t SHADEMODE = 0;
  uint32_t DESTBLEND = 0;
  uint32_t SRCBLEND = 0;
  bool ALPHABLENDENABLE = false;
  bool ALPHATESTENABLE = false;
  uint8_t ALPHAREF = 0;
  // Number of the preset whose recorded states apply; 0 = this block's own values.
  uint8_t TexVoreinstellung = 0;
  std::array<TTexturStufe, 3> Stufen{};
  bool operator==(const TMeshRenderFlags&) const = default;
};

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
