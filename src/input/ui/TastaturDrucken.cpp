/*
 * Prints a keyboard layout in two parts: the on-screen keys scaled to the page width, then a
 * legend of the assigned inputs. DruckBeginnen has to start the painter first, because positions
 * and font metrics are taken from its viewport and device. The legend goes through the distinct
 * group colours and, within each colour, through the groups, so groups that share a colour stand
 * together.
 */
#include "input/ui/TastaturDrucken.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <vector>

#include "foundation/ui/Drucken.h"
#include "input/RovuTastatur.h"
#include "input/ui/Tastenfeld.h"

namespace {

QColor Farbe(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The bounding box of the keys, in window coordinates, is mapped to 70 % of the page width.
// Heights use the same factor, so the keys keep their proportions: a box 630 wide on a page 6300
// wide gives s = 7.
void Tastenbild(QPainter& p, QWidget* fenster, double seitenBreite) {
  const QList<TTastenLabel*> tasten = Tastenlabels(fenster);
  if (tasten.isEmpty()) return;
  QRect box;
  for (TTastenLabel* t : tasten) box |= QRect(t->mapTo(fenster, QPoint(0, 0)), t->size());
  const double s = 0.7 * seitenBreite / box.width();
  QFont klein(QStringLiteral("Arial"));
  klein.setPointSize(8);
  for (TTastenLabel* t : tasten) {
    const QRect r(t->mapTo(fenster, QPoint(0, 0)), t->size());
    const QRectF z(0.07 * seitenBreite + (r.left() - box.left()) * s, 0.05 * seitenBreite + (r.top() - box.top()) * s,
                   r.width() * s, r.height() * s);
    p.setPen(QPen(Farbe(t->Farbe()), 2));
    p.setBrush(Qt::white);
    p.drawRect(z);
    p.setFont(klein);
    p.setPen(Qt::black);
    const QFontMetrics m(klein, p.device());
    QString text = t->text();
    while (!text.isEmpty() && m.horizontalAdvance(text) + m.horizontalAdvance('W') >= z.width()) text.chop(1);
    p.drawText(QPointF(z.left() + 0.05 * z.width(), z.top() + 0.05 * z.height() + m.ascent()), text);
  }
}

}  // namespace

void TastaturDrucken(TTastatur& tastatur, QWidget* fenster, QPagedPaintDevice& drucker) {
  QPainter p;
  if (!DruckBeginnen(p, drucker)) return;
  const double B = p.viewport().width(), H = p.viewport().height();
  Tastenbild(p, fenster, B);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(10);
  p.setFont(arial);
  const QFontMetrics m(arial, p.device());
  const double h = m.height();
  double titelBreite = 0;
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g)
    titelBreite = std::max<double>(titelBreite, m.horizontalAdvance(QString::fromStdString(TastaturzuordnungText(g)) + ":    "));
  // Colours are kept once each, in order of first appearance. Group 0 adds its colour too although
  // the legend starts at group 1; a colour without printed entries leaves no blank row, because
  // gedruckt stays false.
  std::vector<uint32_t> farben;
  for (int32_t g = 0; g < AnzahlTastaturzuordnungen; ++g)
    if (std::find(farben.begin(), farben.end(), TastaturzuordnungFarbe(g)) == farben.end())
      farben.push_back(TastaturzuordnungFarbe(g));
  const std::vector<std::string> namen = tastatur.EingaengeAuflisten();
  int zeile = 13;
  const double x0 = 0.07 * B;
  for (uint32_t farbe : farben) {
    bool gedruckt = false;
    for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g) {
      if (TastaturzuordnungFarbe(g) != farbe) continue;
      bool erster = true;
      for (const TTastaturFktFunktion& f : tastatur.Zuordnungen[static_cast<size_t>(g)]) {
        // Skips unassigned functions (-1) and indices beyond the device's list of input names,
        // which keeps the subscript below in range.
        if (f.Taste < 0 || f.Taste >= static_cast<int>(namen.size())) continue;
        p.fillRect(QRectF(x0, zeile * h, 0.7 * h, h), Farbe(farbe));
        if (erster) p.drawText(QPointF(x0 + h, zeile * h + m.ascent()), QString::fromStdString(TastaturzuordnungText(g)) + ":");
        erster = false;
        p.drawText(QPointF(x0 + h + titelBreite, zeile * h + m.ascent()),
                   QString::fromStdString(f.Name + ": " + namen[static_cast<size_t>(f.Taste)]));
        gedruckt = true;
        // The row just reached is tested, not the one printed: with h = 100 and H = 7000 the limit
        // is 6510, so row 66 goes to a new page. A group continued there does not repeat its
        // title.
        if (++zeile * h > 0.93 * H) {
          drucker.newPage();
          zeile = 1;
        }
      }
    }
    if (gedruckt) ++zeile;
  }
}
