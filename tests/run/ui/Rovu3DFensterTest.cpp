// The 3D output window in a real X window (run under Xvfb by its own CTest
// entry; skipped on the offscreen platform, which offers no native window):
// the run draws through the window's surface, keys and clicks reach the game
// control, closing asks the run to end. The picture is kept as an artifact.
#include "run/ui/Rovu3DFenster.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "../support/VirtuellerLauf.h"
#include "Artefakt.h"
#include "QtAnwendung.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextureFile.h"
#include "run/RovuSpielSteuerung.h"

using testsupport::VirtuellerLauf;

namespace {


class Fenster3D : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (runs under xvfb-run)";
  }
};

TEST_F(Fenster3D, RunDrawsIntoTheWindowAndTakesItsInput) {
  VirtuellerLauf lauf;
  TRovu3DFenster fenster(*lauf.Grafik);
  fenster.resize(320, 240);
  fenster.Anschliessen();
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
  ASSERT_NE(fenster.Oberflaeche(), nullptr);
  ASSERT_EQ(lauf.Beginnen(), 0u);
  int32_t w = 0, h = 0;
  lauf.Grafik->Einstellungen->Bildgroesse(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  lauf.Bilder(200);
  QCoreApplication::processEvents();

  // What the X server shows in the window is the back buffer's picture.
  const QImage bild = fenster.screen()->grabWindow(fenster.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(bild.width(), 320);
  bild.save(QString::fromStdString(testsupport::Artefakt("fenster3d_200_bilder.png").string()));
  const QRgb himmel = bild.pixel(160, 20);
  EXPECT_EQ(himmel & 0xFFFFFF, lauf.Pixel(160, 20) & 0xFFFFFF);
  EXPECT_GT(qBlue(himmel), qRed(himmel));  // a sky, not the cleared black

  // Keys and clicks reach the game control; closing asks for the end.
  QTest::keyClick(&fenster, Qt::Key_F2);
  lauf.Grafik->Steuerung->TastenAuswerten();
  EXPECT_EQ(lauf.Grafik->Steuerung->PauseZustand(), PauseAn);
  fenster.close();
  EXPECT_TRUE(lauf.Grafik->Steuerung->BeendenAngefordert());
  EXPECT_TRUE(fenster.isVisible());
  lauf.Beenden();
}

}  // namespace
