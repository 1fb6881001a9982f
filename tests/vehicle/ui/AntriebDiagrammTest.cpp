// The drive diagrams drawn into a picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "QtAnwendung.h"
#include "vehicle/RovuAntriebsmodellEinfach.h"
#include "vehicle/ui/AntriebDiagramm.h"

namespace {

QImage Leistungsdiagramm(TAntriebsmodellBasis& a, int w, int h) {
  QImage bild(w, h, QImage::Format_RGB32);
  QPainter maler(&bild);
  DiagrammZeichnen(a, DiagrammLeistung, maler, w, h);
  return bild;
}

TEST(AntriebDiagramm, AnEmptyMapGivesAnEmptyGridOfHeightOnePointZeroFive) {
  QtAnwendung();
  TAntriebsmodellEinfach a;
  for (int art = 0; art < 5; ++art) {
    const TDiagrammBereich b = DiagrammBereich(a, art);
    EXPECT_EQ(b.xmax, 0.0f);
    EXPECT_FLOAT_EQ(b.ymax, 1.05f);
  }
  // A coordinate whose range is 0 is 0.
  EXPECT_EQ(DiagrammPunkt({0, 1.05f}, 5, 0, 400, 300), QPoint(0, 290));
}

TEST(AntriebDiagramm, TenCurvesWithTheirLegendFromTenToHundredPercent) {
  QtAnwendung();
  TAntriebsmodellEinfach a;
  a.Kennfeld->Punkte = {{0, 100000}, {40, 100000}};
  const int w = 500, h = 320;
  const QImage bild = Leistungsdiagramm(a, w, h);
  const TDiagrammBereich b = DiagrammBereich(a, DiagrammLeistung);
  EXPECT_FLOAT_EQ(b.xmax, 42.0f);
  // Full notch: 100 kN held to 42 m/s, 4200 kW.
  EXPECT_NEAR(b.ymax, 4200 * 1.05f, 1.0f);
  for (int i = 1; i <= 10; ++i) {
    const int y = h - 20 * i - 20;
    EXPECT_EQ(bild.pixelColor(w - 38, y), DiagrammFarben[size_t(i - 1)]) << i;
    // The legend text "i x 10 %" stands right of the stroke.
    bool text = false;
    for (int x = w - 28; x < w; ++x) {
      for (int yy = y - 8; yy <= y + 6; ++yy) text = text || bild.pixelColor(x, yy) != Qt::white;
    }
    EXPECT_TRUE(text) << i;
  }
  // The full-notch curve passes through its point at 21 m/s (2100 kW).
  const QPoint p = DiagrammPunkt(b, 21, 2100, w, h);
  bool kurve = false;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) kurve = kurve || bild.pixelColor(p.x() + dx, p.y() + dy) == DiagrammFarben[9];
  }
  EXPECT_TRUE(kurve);
}

// A map reaching 10^6 m/s would need 360,000 lines of 10 km/h on 400
// pixels (and an int counter past its range further on): no speed grid then,
// the picture stays mostly white.
TEST(AntriebDiagramm, SpeedGridLeftOutWhereItsLinesWouldMerge) {
  QtAnwendung();
  TAntriebsmodellEinfach a;
  a.Kennfeld->Punkte = {{0, 100000}, {1e6f, 100000}};
  const int w = 400, h = 300;
  const QImage bild = Leistungsdiagramm(a, w, h);
  int weiss = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) weiss += bild.pixelColor(x, y) == Qt::white;
  }
  EXPECT_GT(weiss, w * h / 2);
}

}  // namespace
