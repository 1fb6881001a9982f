// The plan of the demo route painted with Qt, compared with a stored
// picture; and the painter's symbols where the plan puts them.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "QtAnwendung.h"
#include "../StreckenNetz.h"
#include "../StreckenTestDatei.h"
#include "track/Register.h"
#include "track/ui/StreckenplanBild.h"

namespace {

// Share of pixels whose colour differs in some channel by more than `grenze`.
double Abweichung(const QImage& a, const QImage& b, int grenze) {
  if (a.size() != b.size()) return 1.0;
  int64_t anders = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > grenze || std::abs(qGreen(p) - qGreen(q)) > grenze ||
          std::abs(qBlue(p) - qBlue(q)) > grenze) {
        ++anders;
      }
    }
  }
  return static_cast<double>(anders) / (a.width() * a.height());
}

int Pixel(const QImage& bild, QRgb farbe) {
  int n = 0;
  for (int y = 0; y < bild.height(); ++y) {
    for (int x = 0; x < bild.width(); ++x) n += (bild.pixel(x, y) & 0xffffff) == (farbe & 0xffffff);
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
  const QImage bild = StreckenplanBild(s, ansicht, 480, 240);
  EXPECT_LE(ansicht.xMin, 0);
  EXPECT_GT(ansicht.xMax, 3000);
  EXPECT_NEAR((ansicht.xMax - ansicht.xMin) / (ansicht.yMax - ansicht.yMin), 2.0, 1e-3);
  // This run's picture stays for comparison (and to replace the stored one
  // after an intended change of the drawing or the demo route).
  const QString neu = QString::fromStdString(testing::TempDir() + "demo_streckenplan.png");
  bild.save(neu);
  const QImage gespeichert(ROVU_FIXTURES "/track/demo_streckenplan.png");
  ASSERT_FALSE(gespeichert.isNull()) << "stored picture missing; this run's is " << neu.toStdString();
  // Fonts may differ between machines: the labels may move a little.
  EXPECT_LT(Abweichung(bild.convertToFormat(QImage::Format_ARGB32), gespeichert.convertToFormat(QImage::Format_ARGB32), 64),
            0.01)
      << "compare " << neu.toStdString();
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
  EXPECT_GT(Pixel(bild, 0xff00cc00), 0);    // the operating point "Ort"
}

}  // namespace
