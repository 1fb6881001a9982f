/*
 * Translates the plan's drawing calls into QPainter calls on an image. StreckenplanBild creates
 * the image, wraps it in a drawing surface and lets the track draw itself through that surface.
 * Each drawing method sets the pen or brush it needs, so calls may come in any order.
 */
#include "track/ui/StreckenplanBild.h"

#include <QFont>
#include <QPolygonF>

#include "track/Rovu3Strecke.h"

namespace {

// fromRgba keeps the alpha byte, so half-transparent colours stay so.
QColor Farbe(uint32_t argb) { return QColor::fromRgba(argb); }

}  // namespace

TQtPlanZeichenflaeche::TQtPlanZeichenflaeche(QImage& bild) : FBild(bild), FMaler(&bild) {
  FMaler.setRenderHint(QPainter::Antialiasing, true);
  QFont schrift("Arial");
  schrift.setPixelSize(12);
  FMaler.setFont(schrift);
}

void TQtPlanZeichenflaeche::Fuellen(uint32_t farbe) { FMaler.fillRect(FBild.rect(), Farbe(farbe)); }

void TQtPlanZeichenflaeche::Linie(float x1, float y1, float x2, float y2, uint32_t farbe, float breite) {
  // Thinner lines are raised to one pixel.
  FMaler.setPen(QPen(Farbe(farbe), std::max(1.0f, breite)));
  FMaler.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void TQtPlanZeichenflaeche::Ellipse(float x, float y, float rx, float ry, float winkel, uint32_t farbe) {
  // Moving the origin to the centre makes the rotation turn about it; restore() keeps that
  // transform from affecting later shapes.
  FMaler.save();
  FMaler.translate(x, y);
  FMaler.rotate(winkel);
  FMaler.setPen(Qt::NoPen);
  FMaler.setBrush(Farbe(farbe));
  FMaler.drawEllipse(QPointF(0, 0), rx, ry);
  FMaler.restore();
}

void TQtPlanZeichenflaeche::Dreieck(const float (&x)[3], const float (&y)[3], uint32_t farbe) {
  FMaler.setPen(Qt::NoPen);
  FMaler.setBrush(Farbe(farbe));
  const QPointF punkte[3] = {{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}};
  FMaler.drawPolygon(punkte, 3);
}

void TQtPlanZeichenflaeche::Text(const std::string& text, float x, float y, float winkel, uint32_t farbe) {
  FMaler.save();
  FMaler.translate(x, y);
  FMaler.rotate(winkel);
  FMaler.setPen(Farbe(farbe));
  FMaler.drawText(QRectF(0, 0, 10000, 100), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
  FMaler.restore();
}

QImage StreckenplanBild(const TStrecke& strecke, TStreckenplanAnsicht& ansicht, int w, int h) {
  // A size of zero would give a null image that cannot be painted on.
  QImage bild(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
  bild.fill(Qt::white);
  {
    // The inner block ends the painter before the image is returned.
    TQtPlanZeichenflaeche flaeche(bild);
    strecke.PlanZeichnen(&flaeche, ansicht);
  }
  return bild;
}
