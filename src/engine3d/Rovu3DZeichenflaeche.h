#pragma once
// The 2D drawing canvas over the 3D view that an editing host hands to the
// central object: the editor overlays write vertex numbers and anchor texts
// on it. Colours are 0x00BBGGRR (blue in the high byte, as the overlays name them).
#include <cstdint>
#include <string>

class TZeichenflaeche {
 public:
  virtual ~TZeichenflaeche() = default;
  virtual void StiftfarbeSetzen(uint32_t farbe) = 0;
  virtual void SchriftfarbeSetzen(uint32_t farbe) = 0;
  // False when the text could not be drawn.
  virtual bool TextAusgeben(int32_t x, int32_t y, const std::string& text) = 0;
};
