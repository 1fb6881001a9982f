#include "app/ui/StreckenplanZeichnen.h"

#include <QPainter>

#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/ui/StreckenplanBild.h"

void StreckenplanMitZuegenZeichnen(QImage& bild, TStreckenplanAnsicht& ansicht, const TStrecke* strecke,
                                   const TStwFahrplan* fahrplan, const TZug* spieler) {
  bild.fill(Qt::white);
  if (!strecke) return;
  {
    TQtPlanZeichenflaeche flaeche(bild);
    strecke->PlanZeichnen(&flaeche, ansicht);
  }
  const double breite = ansicht.xMax - ansicht.xMin, hoehe = ansicht.yMax - ansicht.yMin;
  if (!fahrplan || !(breite > 0) || !(hoehe > 0)) return;
  // The plan's own transform: x-Min at the left edge, y-Min at the bottom.
  const auto pixel = [&](const platform::gfx::Vector3& p) {
    return QPointF((p.x - ansicht.xMin) / breite * bild.width(), bild.height() - (p.y - ansicht.yMin) / hoehe * bild.height());
  };
  QPainter maler(&bild);
  maler.setRenderHint(QPainter::Antialiasing, true);
  const auto zeichnen = [&](const TZug& zug, QRgb farbe) {
    if (!zug.Spitze) return;
    const QPointF kopf = pixel(zug.Spitze->Punkt);
    maler.setPen(QPen(QColor::fromRgba(farbe), 4, Qt::SolidLine, Qt::RoundCap));
    if (zug.Schluss) maler.drawLine(pixel(zug.Schluss->Punkt), kopf);
    // The head is marked large enough to be seen at any zoom.
    maler.setPen(Qt::NoPen);
    maler.setBrush(QColor::fromRgba(farbe));
    maler.drawEllipse(kopf, 6, 6);
  };
  for (const auto& zug : fahrplan->Zuege) {
    if (zug.get() != spieler) zeichnen(*zug, PlanFarbeZug);
  }
  // The player's train last, over any other.
  if (spieler) zeichnen(*spieler, PlanFarbeSpieler);
}
