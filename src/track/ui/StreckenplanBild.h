#pragma once
// The 2D track plan painted with Qt into a picture: the drawing surface of
// TStrecke::PlanZeichnen over a QPainter, and the picture of a whole plan
// for the plan window.
#include <QImage>
#include <QPainter>

#include "track/Streckenplan.h"

class TStrecke;

class TQtPlanZeichenflaeche : public TPlanZeichenflaeche {
 public:
  // Paints onto `bild`, which must outlive the surface.
  explicit TQtPlanZeichenflaeche(QImage& bild);

  int32_t Breite() const override { return FBild.width(); }
  int32_t Hoehe() const override { return FBild.height(); }
  void Fuellen(uint32_t farbe) override;
  void Linie(float x1, float y1, float x2, float y2, uint32_t farbe, float breite) override;
  void Ellipse(float x, float y, float rx, float ry, float winkel, uint32_t farbe) override;
  void Dreieck(const float (&x)[3], const float (&y)[3], uint32_t farbe) override;
  void Text(const std::string& text, float x, float y, float winkel, uint32_t farbe) override;

 private:
  QImage& FBild;
  QPainter FMaler;
};

// The plan of `strecke` in a picture of w x h pixels; `ansicht` gets the
// box shown.
QImage StreckenplanBild(const TStrecke& strecke, TStreckenplanAnsicht& ansicht, int w, int h);
