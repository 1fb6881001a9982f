/*
 * Samples a drive model's curves at evenly spaced speeds for ten controller fractions and paints
 * them with grid, axes and legend. One painting runs through the model twice: DiagrammBereich
 * finds the value range first, then DiagrammZeichnen samples the same points again for the
 * polylines. Grid and curves both go through DiagrammPunkt, so they share one scale. Nothing is
 * cached between paintings; the widget keeps a reference to the drive, which must therefore
 * outlive it.
 */
#include "vehicle/ui/AntriebDiagramm.h"

#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/RovuRunden.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "vehicle/RovuAntriebsmodellBasis.h"

const std::array<QColor, 10> DiagrammFarben{{{134, 69, 0},
                                             {14, 66, 255},
                                             {32, 211, 255},
                                             {28, 157, 87},
                                             {33, 0, 126},
                                             {255, 202, 131},
                                             {4, 64, 49},
                                             {0, 207, 174},
                                             {111, 31, 75},
                                             {255, 149, 14}}};

namespace {

const QColor kHellgrau(238, 238, 238);
const QColor kGrau(192, 192, 192);
// Gives 51 samples, both ends included. Range and drawing use the same count, so each finite value
// drawn has also been counted in ymax.
constexpr int kPunkte = 50;  // intervals per curve

QString Prozent(double x) { return QString::asprintf("%f", x); }

}  // namespace

// An unknown kind yields 0, which draws as a flat line on the speed axis.
float DiagrammWert(TAntriebsmodellBasis& a, int art, float v, float anteil) {
  switch (art) {
    case DiagrammLeistung: return a.LeistungKennlinie(v, anteil) / 1000.0f;
    case DiagrammWirkungsgrad: return a.WirkungsgradKennlinie(v, anteil);
    case DiagrammOberstrom: return a.OberstromKennlinie(v, anteil);
    case DiagrammMotorstrom: return a.MotorstromKennlinie(v, anteil);
    case DiagrammMotorspannung: return a.MotorspannungKennlinie(v, anteil);
  }
  return 0.0f;
}

TDiagrammBereich DiagrammBereich(TAntriebsmodellBasis& a, int art) {
  TDiagrammBereich b;
  // Leaves 5 % of room beyond the map's last speed. An empty map gives 0, which later suppresses
  // the curves and the vertical lines.
  b.xmax = (a.Kennfeld->Punkte.empty() ? 0.0f : a.Kennfeld->MaxX()) * 1.05f;
  // Starting at 1 keeps ymax positive for the logarithm in DiagrammZeichnen. A drive whose
  // efficiency peaks at 0.85 thus gets 1.05.
  b.ymax = 1.0f;
  for (int i = 1; i <= 10; ++i) {
    for (int j = 0; j <= kPunkte; ++j) {
      const float w = DiagrammWert(a, art, static_cast<float>(j) / kPunkte * b.xmax, static_cast<float>(i) / 10.0f);
      // An infinite value would make ymax infinite and press every finite point onto the speed
      // axis.
      if (std::isfinite(w)) b.ymax = std::max(b.ymax, w);
    }
  }
  b.ymax *= 1.05f;
  return b;
}

// Leaves 10 pixels free at the left, top and bottom and 50 at the right, where the legend stands.
// In 300 x 250 pixels with xmax 42, speed 21 lands at x = 10 + 21 * 240 / 42 = 130; half of ymax
// lands at y = 240 - 115 = 125.
QPoint DiagrammPunkt(const TDiagrammBereich& b, float v, float wert, int w, int h) {
  const int x = b.xmax == 0 ? 0 : RundenGanz(10 + static_cast<double>(v) * (w - 60) / b.xmax);
  const int y = b.ymax == 0 ? 0 : RundenGanz((h - 10) - static_cast<double>(wert) * (h - 20) / b.ymax);
  return {x, y};
}

void DiagrammZeichnen(TAntriebsmodellBasis& a, int art, QPainter& p, int w, int h) {
  p.fillRect(0, 0, w, h, Qt::white);
  const TDiagrammBereich b = DiagrammBereich(a, art);
  // Vertical lines every 10 km/h, the 50 km/h ones darker and labelled; more
  // lines than the picture has pixels could not be told apart, so a map
  // reaching absurd speeds gets none.
  if (b.xmax > 0 && static_cast<double>(b.xmax) * 3.6 / 10 < w) {
    // Counts in whole km/h so that the test for the 50s is exact. An xmax of 42 m/s gives lines
    // from 0 to 150.
    for (int kmh = 0; static_cast<float>(kmh) / 3.6f <= b.xmax; kmh += 10) {
      const bool fuenfzig = kmh % 50 == 0;
      p.setPen(QPen(fuenfzig ? kGrau : kHellgrau, 1));
      const int x = DiagrammPunkt(b, static_cast<float>(kmh) / 3.6f, 0, w, h).x();
      p.drawLine(x, 0, x, h);
      if (fuenfzig) p.drawText(x + 2, h - 12, Prozent(kmh));
    }
  }
  // Horizontal lines: every s / 5 and every s, s a power of ten below ymax.
  const int k = RundenGanz(std::log10(static_cast<double>(b.ymax)) + 0.4);
  const double s = std::pow(10.0, k - 1);
  for (int n = 0; n * s / 5 <= b.ymax; ++n) {
    const bool voll = n % 5 == 0;
    const double wert = n * s / 5;
    p.setPen(QPen(voll ? kGrau : kHellgrau, 1));
    const int y = DiagrammPunkt(b, 0, static_cast<float>(wert), w, h).y();
    p.drawLine(0, y, w, y);
    p.drawText(2, y - 2, Prozent(wert));
  }
  // Axes.
  p.setPen(QPen(kGrau, 2));
  // Drawn after the grid, so the axes cover the grid lines at 0.
  const QPoint null = DiagrammPunkt(b, 0, 0, w, h);
  p.drawLine(null.x(), 0, null.x(), h);
  p.drawLine(0, null.y(), w, null.y());
  for (int i = 1; i <= 10; ++i) {
    const QColor farbe = DiagrammFarben[static_cast<size_t>(i - 1)];
    // Stacks the legend upwards in the order of the fractions: 10 % at h - 40, 100 % at h - 220.
    const int y = h - 20 * i - 20;
    p.setPen(QPen(farbe, 3));
    p.drawLine(w - 46, y, w - 30, y);
    p.setPen(QPen(farbe, 1));
    p.drawText(w - 28, y + 5, QString::number(i * 10) + '%');
    QPolygon linie;
    for (int j = 0; j <= kPunkte; ++j) {
      const float v = static_cast<float>(j) / kPunkte * b.xmax;
      linie << DiagrammPunkt(b, v, DiagrammWert(a, art, v, static_cast<float>(i) / 10.0f), w, h);
    }
    if (b.xmax > 0) p.drawPolyline(linie);
  }
}

TFrameGrafen::TFrameGrafen(TAntriebsmodellBasis& antrieb, QWidget* eltern) : QWidget(eltern) {
  auto* haupt = new QVBoxLayout(this);
  Seiten = new QTabWidget(this);
  haupt->addWidget(Seiten);
  // The index into both arrays is also passed on as the diagram kind, so their order must follow
  // TDiagrammArt.
  const char* const tabs[5] = {"Leistung", "Wirkungsgrad", "Oberstrom", "Motorstrom", "Motorspannung"};
  const char* const titel[5] = {"Leistung [kW] in Abhängigkeit der Geschwindigkeit",
                                "Wirkungsgrad für unterschiedliche Last in Abhängigkeit der Geschwindigkeit",
                                "Oberstrom für unterschiedliche Last in Abhängigkeit der Geschwindigkeit",
                                "Motorstrom für unterschiedliche Last in Abhängigkeit der Geschwindigkeit",
                                "Motorspannung für unterschiedliche Last in Abhängigkeit der Geschwindigkeit"};
  for (int i = 0; i < 5; ++i) {
    auto* seite = new QWidget(Seiten);
    auto* spalte = new QVBoxLayout(seite);
    spalte->addWidget(new QLabel(QString::fromUtf8(titel[i]), seite));
    auto* panel = new TPanelVk(seite);
    panel->setObjectName(QString::fromUtf8(tabs[i]));
    panel->setMinimumSize(300, 250);
    // Captures panel and i by value because both change with each pass of the loop. The size is
    // read while painting, so a resized panel gets a rescaled diagram.
    panel->OnPaint = [&antrieb, panel, i](QPainter& p) { DiagrammZeichnen(antrieb, i, p, panel->width(), panel->height()); };
    spalte->addWidget(panel, 1);
    Panels[static_cast<size_t>(i)] = panel;
    Seiten->addTab(seite, QString::fromUtf8(tabs[i]));
  }
  Seiten->setCurrentIndex(0);
}
