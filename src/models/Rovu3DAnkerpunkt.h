#pragma once
// An anchor point of a landscape object: a place and direction where wires,
// supports or signs are attached, stored as an "Ankerpunkt" element inside
// the landscape file.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"
#include "platform/gfx/Types.h"

class TAnkerpunktKlasse : public TRovuXMLObjekt {
 public:
  // One attribute or child of an "Ankerpunkt" element, read embedded in the
  // landscape file (whose version it takes over).
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Copies every field of `quelle`.
  void Zuweisen(const TAnkerpunktKlasse& quelle);

  uint8_t AnkerKat = 0;  // 0 general, 1 catenary, 2 marker flag
  platform::gfx::Vector3 p;
  platform::gfx::Vector3 phi;
  platform::gfx::Vector3 WeltPosition;
  platform::gfx::Vector3 WeltWinkel;
  platform::gfx::Vector3 Bildposition;
  uint8_t AnkerTyp = 0;
  bool Markiert = false;
  std::string Beschreibung;
  std::vector<std::string> Dateien;
};
