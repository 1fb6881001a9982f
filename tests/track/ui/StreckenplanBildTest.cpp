// The plan of the demo route painted with Qt, compared with a stored
// picture; and the painter's symbols where the plan puts them.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "Artefakt.h"
#include "QtAnwendung.h"
#include "../StreckenNetz.h"
#include "../StreckenTestDatei.h"
#include "track/Register.h"
#include "track/ui/StreckenplanBild.h"

namespace {

// The plan's surface, noting where each text goes: a box generous enough for
// any sans-serif face at the plan's 12 pixels (10 pixels a character, 18 a
// line), turned as the text is.
class TextOrte : public TQtPlanZeichenflaeche {
 public:
  TextOrte(QImage& bild) : TQtPlanZeichenflaeche(bild), Maske(bild.size(), QImage::Format_Grayscale8) {
    Maske.fill(0);
  }
  void Text(const std::string& text, float x, float y, float winkel, uint32_t farbe) override {
    TQtPlanZeichenflaeche::Text(text, x, y, winkel, farbe);
    QPainter p(&Maske);
    p.translate(x, y);
    p.rotate(winkel);
    p.fillRect(QRectF(-4, -4, 10.0 * static_cast<double>(text.size()) + 8, 18 + 8), Qt::white);
  }
  QImage Maske;  // white where text may be
};

bool Anders(QRgb p, QRgb q, int grenze) {
  return std::abs(qRed(p) - qRed(q)) > grenze || std::abs(qGreen(p) - qGreen(q)) > grenze ||
         std::abs(qBlue(p) - qBlue(q)) > grenze;
}

// Compares a plan with the stored one: away from the text, where only lines,
// ellipses and triangles are drawn, the pictures match but for a few edge
// pixels; within the text boxes the faces may differ between machines, so
// only the amount of ink there is compared.
void WieGespeichert(const QImage& bild, const QImage& maske, const QImage& gespeichert) {
  ASSERT_EQ(bild.size(), gespeichert.size());
  int64_t ausserhalb = 0, anders = 0, tinteNeu = 0, tinteAlt = 0;
  for (int y = 0; y < bild.height(); ++y) {
    for (int x = 0; x < bild.width(); ++x) {
      const QRgb p = bild.pixel(x, y), q = gespeichert.pixel(x, y);
      if (qGray(maske.pixel(x, y)) > 0) {
        tinteNeu += Anders(p, qRgb(255, 255, 255), 64);
        tinteAlt += Anders(q, qRgb(255, 255, 255), 64);
      } else {
        ++ausserhalb;
        anders += Anders(p, q, 64);
      }
    }
  }
  EXPECT_LT(static_cast<double>(anders) / static_cast<double>(ausserhalb), 0.002);
  EXPECT_GT(tinteAlt, 0);
  EXPECT_NEAR(static_cast<double>(tinteNeu), static_cast<double>(tinteAlt), 0.35 * static_cast<double>(tinteAlt));
}

int Pixel(const QImage& bild, QRgb farbe) {
  int n = 0;
  for (int y = 0; y < bild.height(); ++y) {
    for (int x = 0; x < bild.width(); ++x) n += (bild.pixel(x, y) & 0xffffff) == (farbe & 0xffffff);
  }
  return n;
}

// Pixels of green text: a face's smoothing blends it into the white ground,
// so few pixels keep the exact colour, but all stay clearly green.
int GruenePixel(const QImage& bild) {
  int n = 0;
  for (int y = 0; y < bild.height(); ++y) {
    for (int x = 0; x < bild.width(); ++x) {
      const QRgb p = bild.pixel(x, y);
      n += qGreen(p) - qRed(p) > 40 && qGreen(p) - qBlue(p) > 40;
    }
  }
  return n;
}

TEST(StreckenplanBild, DemoRouteLooksAsStored) {
  QtAnwendung();
  streckentest::DatenOrdner ordner(std::string(ROVU_DEMO) + "/");
  Registerliste.clear();
  TStrecke s;
  s.UTMSetzen({5500, 500, 32, "U"});
  for (const char* modul : {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"}) {
    platform::gfx::Vector3 versatz;
    std::string landschaft;
    float radius = 0;
    ASSERT_EQ(s.ModulHinzufuegen(modul, true, {}, {}, versatz, landschaft, radius), 0u);
  }
  s.Init();
  Registerliste.clear();
  TStreckenplanAnsicht ansicht;
  QImage bild(480, 240, QImage::Format_ARGB32);
  bild.fill(Qt::white);
  QImage maske;
  {
    TextOrte flaeche(bild);
    s.PlanZeichnen(&flaeche, ansicht);
    maske = flaeche.Maske;
  }
  EXPECT_LE(ansicht.xMin, 0);
  EXPECT_GT(ansicht.xMax, 3000);
  EXPECT_NEAR((ansicht.xMax - ansicht.xMin) / (ansicht.yMax - ansicht.yMin), 2.0, 1e-3);
  // The same plan through the window's function.
  TStreckenplanAnsicht zweite;
  EXPECT_EQ(StreckenplanBild(s, zweite, 480, 240).convertToFormat(QImage::Format_ARGB32), bild);
  // This run's picture stays for comparison (and to replace the stored one
  // after an intended change of the drawing or the demo route).
  const std::string neu = testsupport::Artefakt("demo_streckenplan.png").string();
  bild.save(QString::fromStdString(neu));
  const QImage gespeichert(ROVU_FIXTURES "/track/demo_streckenplan.png");
  ASSERT_FALSE(gespeichert.isNull()) << "stored picture missing; this run's is " << neu;
  SCOPED_TRACE("compare " + neu);
  WieGespeichert(bild, maske, gespeichert.convertToFormat(QImage::Format_ARGB32));
}

TEST(StreckenplanBild, SymbolsInTheirColours) {
  QtAnwendung();
  TStrecke s;
  netztest::Kette(s, 3, 20);
  TStreckenelement* abzweig = netztest::Gerade(s, 4, 20, 0, 40, -8);
  netztest::Folgt(s.Element(1), abzweig);
  netztest::Hauptsignal(s.Element(2), true, "A");
  netztest::Vorsignal(s.Element(3), false, "b");
  s.NachfolgerVerknuepfen();
  TStreckenplanAnsicht ansicht{0, 60, -30, 30};
  ansicht.Raster = false;
  const QImage bild = StreckenplanBild(s, ansicht, 300, 300);
  EXPECT_GT(Pixel(bild, 0xffff0000), 20);   // main signal
  EXPECT_GT(Pixel(bild, 0xfffdc400), 20);   // distant signal
  EXPECT_GT(Pixel(bild, 0xffffff80), 20);   // switch
  EXPECT_GT(Pixel(bild, 0xff000000), 100);  // track
  EXPECT_GT(GruenePixel(bild), 5);          // the operating point "Ort"
}

}  // namespace
