#pragma once
// A small raster for the demo cab pictures: filled rectangles and circles,
// thick lines, dial scales and a 5 x 7 pixel font for digits and the letters
// of the panel's labels, written as a 24-bit Windows bitmap (or a PNG with
// alpha) through the graphics layer.
#include <cstdint>
#include <string>
#include <vector>

class TDemoBild {
 public:
  TDemoBild(uint32_t breite, uint32_t hoehe, uint32_t farbe);

  void Punkt(int32_t x, int32_t y, uint32_t farbe);
  void Rechteck(int32_t l, int32_t o, int32_t r, int32_t u, uint32_t farbe);  // r, u exclusive
  void Kreis(double mx, double my, double radius, uint32_t farbe);
  // A line of the given thickness from (x0, y0) to (x1, y1).
  void Linie(double x0, double y0, double x1, double y1, double dicke, uint32_t farbe);
  // Text of digits and the letters the font knows, centred on (mx, my).
  void Text(const std::string& text, int32_t mx, int32_t my, int32_t groesse, uint32_t farbe);
  // A round dial: face, ticks every `schritt` from 0 to `maximum` over the
  // angle range of the gauges (0 points down, clockwise), figures every
  // `zahlSchritt`, and a label below the centre.
  void Skala(double mx, double my, double radius, int32_t maximum, int32_t schritt, int32_t zahlSchritt,
             const std::string& beschriftung);
  // Writes the bitmap below the data folder `ordner` (stored name `name`);
  // with `mitAlpha` a PNG that keeps the alpha of the pixels.
  bool Speichern(const std::string& ordner, const std::string& name, bool mitAlpha = false) const;
  // The characters of the font.
  static const std::string& Zeichenvorrat();

  uint32_t Breite, Hoehe;
  std::vector<uint32_t> Pixel;
};

// The angle range of the demo gauges: the start (pointing down-left) and the
// sweep (clockwise through the top to down-right).
inline constexpr double kSkalaStart = 0.785398163397448;   // pi / 4
inline constexpr double kSkalaBereich = 4.71238898038469;  // 3 pi / 2
