#pragma once
// The 2D track plan: the route seen from above with its tracks, the current
// switch positions, switches, signals, platform and operating-point names and
// a kilometre grid, drawn onto a drawing surface in route coordinates
// (metres, x east, y north) fitted into the surface.
#include <cstdint>
#include <string>
#include <vector>

// The visible box and what to show; the drawing adjusts the box to the
// surface's shape and hands it back.
struct TStreckenplanAnsicht {
  float xMin = 0, xMax = 0;
  float yMin = 0, yMax = 0;
  float Drehung = 0;  // degrees applied to the route before the box is fitted
  bool Signale = true;
  bool Raster = true;
};

// A place label: texts at several points are shown once, at their mean.
struct TKartenOrt {
  std::string Text;
  float x = 0, y = 0;
  int32_t Anzahl = 0;
};
using TKartenOrte = std::vector<TKartenOrt>;
void KartenOrtHinzufuegen(TKartenOrte& orte, const std::string& text, float x, float y);

// What the plan is drawn on, in device pixels (y down); colours are ARGB.
// Angles are degrees, clockwise on the surface.
class TPlanZeichenflaeche {
 public:
  virtual ~TPlanZeichenflaeche() = default;
  virtual int32_t Breite() const = 0;
  virtual int32_t Hoehe() const = 0;
  virtual void Fuellen(uint32_t farbe) = 0;
  // `breite` in pixels; lines are at least one pixel wide.
  virtual void Linie(float x1, float y1, float x2, float y2, uint32_t farbe, float breite) = 0;
  // A filled ellipse around (x, y) with half axes rx, ry, turned by `winkel`.
  virtual void Ellipse(float x, float y, float rx, float ry, float winkel, uint32_t farbe) = 0;
  virtual void Dreieck(const float (&x)[3], const float (&y)[3], uint32_t farbe) = 0;
  // Text with its top-left corner at (x, y), turned about that point.
  virtual void Text(const std::string& text, float x, float y, float winkel, uint32_t farbe) = 0;
};

// Fits the box to a surface of w x h pixels: the shorter side of the box is
// widened symmetrically until the box has the surface's shape. False (box
// unchanged) when the box or the surface has no extent.
bool PlanAnsichtAnpassen(TStreckenplanAnsicht& ansicht, int32_t w, int32_t h);
