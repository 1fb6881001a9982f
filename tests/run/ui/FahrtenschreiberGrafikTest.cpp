/*
 * Checks how a recorded run is turned into a bitmap, a page image and a multi-page PDF. The tests
 * put readings into the fixture's recorder with Messung, hand it with a view of distance range,
 * speed range and curves to a drawing function, then probe the result. Pictures are searched for
 * exact colours at places worked out from the scale, while the PDF is judged by its page count.
 */
#include "run/ui/FahrtenschreiberGrafik.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include "../FahrtenschreiberTestUmgebung.h"
#include "PdfSeiten.h"
#include "QtAnwendung.h"
#include "TempDir.h"

using runtest::Messung;
using runtest::SimzeitUmgebung;

namespace {

// True when a pixel of the colour lies in rows y0..y1 of column x.
bool FarbeInSpalte(const QImage& bild, int x, int y0, int y1, QRgb farbe) {
  // Both bounds are inclusive, so a curve may sit a row off through rounding. The mask drops the
  // alpha byte and compares red, green and blue alone.
  for (int y = y0; y <= y1; ++y) {
    if ((bild.pixel(x, y) & 0xFFFFFF) == (farbe & 0xFFFFFF)) return true;
  }
  return false;
}

// True when some pixel of the rectangle has exactly that colour.
bool FarbeImBereich(const QImage& bild, QRect r, QRgb farbe) {
  // QRect's bottom() and right() are the last row and column inside it: height 100 from row 0 ends
  // at 99, still within a 100-row image.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((bild.pixel(x, y) & 0xFFFFFF) == (farbe & 0xFFFFFF)) return true;
  return false;
}

class FahrtenschreiberGrafik : public ::testing::Test {
 protected:
  // Drawing text with QPainter needs a running Qt application for its fonts.
  void SetUp() override { QtAnwendung(); }
  SimzeitUmgebung u;
  TFahrtenschreiber s;
};

TEST_F(FahrtenschreiberGrafik, DrawsCurvesGridAndSectionsIntoTheBitmap) {
  // 0..200 m and 0..100 km/h over 200 x 100 pixels.
  Messung(s, u, 0, 0.0f, 50 / 3.6f, 80 / 3.6f);
  Messung(s, u, 10, 100.0f, 50 / 3.6f, 80 / 3.6f, -1, -1, FahrtTypSichtAnfang);
  Messung(s, u, 20, 150.0f, 50 / 3.6f, 80 / 3.6f, -1, -1, FahrtTypSichtEnde);
  Messung(s, u, 30, 200.0f, 50 / 3.6f, 80 / 3.6f);
  QImage bild(200, 100, QImage::Format_ARGB32);
  // Magenta is none of the expected colours, so white pixels later prove that the drawing paints
  // its own background.
  bild.fill(Qt::magenta);
  TFahrtenschrParameter a;
  a.XMin = 0;
  a.XMax = 200;
  a.YMin = 0;
  a.YMax = 100;
  a.Kurven = KurveGefahren | KurveStrecke;
  FahrtenschreiberZeichnen(s, &bild, a);

  EXPECT_EQ(bild.pixel(190, 95) & 0xFFFFFF, 0xFFFFFFu);  // background
  // One pixel is 1 m and 1 km/h, with speed counted up from the bottom: 50 km/h lies near row 100
  // - 50 = 50, 80 km/h near row 20.
  EXPECT_TRUE(FarbeInSpalte(bild, 60, 49, 51, qRgb(0, 0, 0)));
  EXPECT_TRUE(FarbeInSpalte(bild, 60, 19, 21, qRgb(0, 0, 255)));
  EXPECT_TRUE(FarbeInSpalte(bild, 180, 89, 91, qRgb(224, 224, 224)));  // grid line at 10 km/h
  // The drive-on-sight section is tinted amber over white.
  const QColor sicht = bild.pixelColor(125, 75);
  EXPECT_EQ(sicht.red(), 255);
  EXPECT_NEAR(sicht.green(), 245, 2);
  EXPECT_NEAR(sicht.blue(), 204, 2);
  EXPECT_EQ(bild.pixel(90, 75) & 0xFFFFFF, 0xFFFFFFu);
  // The grid labels are drawn in grey at the left edge.
  EXPECT_TRUE(FarbeImBereich(bild, QRect(0, 0, 20, 100), qRgb(160, 160, 160)));
}

TEST_F(FahrtenschreiberGrafik, WithoutABitmapNothingIsDrawn) {
  Messung(s, u, 0, 0.0f, 10.0f);
  TFahrtenschrParameter a;
  FahrtenschreiberZeichnen(s, nullptr, a);
  QImage leer;
  FahrtenschreiberZeichnen(s, &leer, a);
  // The recorder is prepared even when there is nothing to draw on, but the caller's range stays
  // unset.
  EXPECT_TRUE(s.Aufbereitet);
  EXPECT_EQ(a.XMax, 0.0f);
}

TEST_F(FahrtenschreiberGrafik, PrintedPageCarriesTheRunDataAndTheLegend) {
  s.Grunddaten = {"RE 1", "42", 12345.0, 46000.5};
  EXPECT_EQ(FahrtenschreiberDruckZeile(s.Grunddaten),
            "Zug RE 1, Tf 42, Fahrt am 09.12.2025 12:00:00, Energiebedarf: 12.35 kWh");
  Messung(s, u, 0, 0.0f, 10.0f, 20.0f);
  Messung(s, u, 10, 3000.0f, 10.0f, 20.0f);
  TFahrtenschrParameter a;
  a.YMax = 100;
  a.Kurven = 15;
  a.Beschriftungen = {"Gefahren", "Strecke", "Signal", "Zugsicherung"};
  QImage grafik(400, 200, QImage::Format_ARGB32);
  QImage seite(400, 250, QImage::Format_ARGB32);
  FahrtenschreiberSeiteZeichnen(s, grafik, seite, {0, 8000}, a);
  // This band is rows 8 to 23, about 96 to 88 km/h on the graph. The curves run at 36 and 72 km/h,
  // near rows 128 and 56, so the colours found here come from the legend.
  const QRect legende(0, 8, 399, 16);
  EXPECT_TRUE(FarbeImBereich(seite, legende, qRgb(0, 0, 255)));
  EXPECT_TRUE(FarbeImBereich(seite, legende, qRgb(255, 0, 0)));
  EXPECT_TRUE(FarbeImBereich(seite, legende, qRgb(0, 255, 0)));
  EXPECT_TRUE(FarbeImBereich(seite, QRect(2, 215, 300, 16), qRgb(0, 0, 0)));
  // The strip below the graph is otherwise white; the graph ends at 200.
  EXPECT_EQ(seite.pixel(399, 205) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(FahrtenschreiberGrafik, PrintsTheWholeRunPageByPageIntoAPdf) {
  testsupport::TempDir dir;
  Messung(s, u, 0, 0.0f, 10.0f, 20.0f);
  Messung(s, u, 100, 20000.0f, 10.0f, 20.0f);
  const QString pfad = QString::fromStdString((dir / "fahrt.pdf").string());
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setOutputFileName(pfad);
  drucker.setPageOrientation(QPageLayout::Landscape);
  QPainter maler;
  ASSERT_TRUE(maler.begin(&drucker));
  TFahrtenschrParameter a;
  a.Kurven = 15;
  FahrtenschreiberDrucken(s, drucker, maler, a);
  // Ending the painter completes the PDF, which has to happen before its pages are counted.
  maler.end();

  // 0..20050 m: pages from 0, 7500 and 15000.
  EXPECT_EQ(PdfSeiten(pfad.toStdString()), 3);
  // The view handed in is not changed.
  EXPECT_EQ(a.XMax, 0.0f);
}

}  // namespace
