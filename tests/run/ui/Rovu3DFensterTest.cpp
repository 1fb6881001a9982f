// The 3D output window in a real X window (run under Xvfb by its own CTest
// entry; skipped on the offscreen platform, which offers no native window):
// the run draws through the window's surface, keys and clicks reach the game
// control, closing asks the run to end. The picture is kept as an artifact.
#include "Globale.h"
#include "run/ui/Rovu3DFenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "../support/VirtuellerLauf.h"
#include "Artefakt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "models/RovuLandschaftBearbeitung.h"
#include "platform/gfx/Math.h"
#include "track/Rovu3StreckenElement.h"
#include "run/Zug.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextureFile.h"
#include "run/RovuSpielSteuerung.h"

using testsupport::Artefakt;
using testsupport::VirtuellerLauf;

namespace {

class Fenster3D : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (runs under xvfb-run)";
  }
  // Shows the window at the size, connected to its run, and makes its surface.
  static bool Zeigen(TRovu3DFenster& fenster, int breite, int hoehe) {
    fenster.resize(breite, hoehe);
    fenster.Anschliessen();
    fenster.show();
    return QTest::qWaitForWindowExposed(&fenster, 30000) && fenster.Oberflaeche();
  }
  // The mean colour of a rectangle of the picture.
  static QColor Mittel(const QImage& bild, const QRect& r) {
    long rot = 0, gruen = 0, blau = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb c = bild.pixel(x, y);
        rot += qRed(c);
        gruen += qGreen(c);
        blau += qBlue(c);
        ++n;
      }
    }
    return QColor(int(rot / n), int(gruen / n), int(blau / n));
  }
  // What the X server shows in the window, kept as an artifact.
  static QImage Bild(TRovu3DFenster& fenster, const std::string& artefakt) {
    QCoreApplication::processEvents();
    const QImage bild = fenster.screen()->grabWindow(fenster.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    bild.save(QString::fromStdString(Artefakt(artefakt).string()));
    return bild;
  }
};

// Ends the run when it goes, before the window declared ahead of it: the
// run's device draws on the window's surface, so on every way out of a test,
// a failed assertion included, the device must go first.
struct LaufEnde {
  VirtuellerLauf& lauf;
  ~LaufEnde() { lauf.Beenden(); }
};

TEST_F(Fenster3D, RunDrawsIntoTheWindowAndTakesItsInput) {
  VirtuellerLauf lauf;
  TRovu3DFenster fenster(*lauf.Grafik);
  const LaufEnde ende{lauf};
  ASSERT_TRUE(Zeigen(fenster, 320, 240));
  ASSERT_EQ(lauf.Beginnen(), 0u);
  int32_t w = 0, h = 0;
  lauf.Grafik->Einstellungen->Bildgroesse(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  lauf.StreckenblickSetzen();
  lauf.Bilder(200);

  // What the X server shows in the window is the back buffer's picture.
  const QImage bild = Bild(fenster, "fenster3d_200_bilder.png");
  ASSERT_EQ(bild.width(), 320);
  const QRgb himmel = bild.pixel(160, 20);
  EXPECT_EQ(himmel & 0xFFFFFF, lauf.Pixel(160, 20) & 0xFFFFFF);
  EXPECT_GT(qBlue(himmel), qRed(himmel));  // a sky, not the cleared black

  // Keys and clicks reach the game control; closing asks for the end.
  QTest::keyClick(&fenster, Qt::Key_F2);
  lauf.Grafik->Steuerung->TastenAuswerten();
  EXPECT_EQ(lauf.Grafik->Steuerung->PauseZustand(), PauseAn);
  // The key held on: the keyboard repeats it, and the pause stays switched
  // once (a held F4 switched the time jump off again).
  QKeyEvent wiederholt(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(&fenster, &wiederholt);
  lauf.Grafik->Steuerung->TastenAuswerten();
  EXPECT_EQ(lauf.Grafik->Steuerung->PauseZustand(), PauseAn);
  fenster.close();
  EXPECT_TRUE(lauf.Grafik->Steuerung->BeendenAngefordert());
  EXPECT_TRUE(fenster.isVisible());
  lauf.Beenden();
}

TEST_F(Fenster3D, DemoRunShowsSkyGroundAndTrack) {
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  const testsupport::GlobalSetzen<std::string> programmordner(Programmverzeichnis, Datenverzeichnis);
  {
    VirtuellerLauf lauf;
    TRovu3DFenster fenster(*lauf.Grafik);
    const LaufEnde ende{lauf};
    ASSERT_TRUE(Zeigen(fenster, 640, 480));
    ASSERT_TRUE(lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn"));
    TZug* zug = lauf.Fahrplan->ZugSuchenNachNummer("2701");
    ASSERT_NE(zug, nullptr);
    lauf.Grafik->NachLaden = [&lauf, zug] { lauf.Grafik->Steuerung->ZugUebernehmen(zug); };
    ASSERT_EQ(lauf.Beginnen(), 0u);
    lauf.Bilder(200);
    const QImage bild = Bild(fenster, "demo_200_bilder.png");
    ASSERT_EQ(bild.size(), QSize(640, 480));
    // Seen from above the train's entry point along the track: sky above the
    // horizon, meadow on both sides, the track bed in the middle below.
    const QColor himmel = Mittel(bild, QRect(200, 100, 240, 60));
    const QColor wiese = Mittel(bild, QRect(20, 380, 100, 40));
    const QColor gleis = Mittel(bild, QRect(312, 380, 16, 40));
    EXPECT_GE(himmel.blue(), himmel.red()) << himmel.name().toStdString();
    EXPECT_GT(himmel.value(), 120) << himmel.name().toStdString();
    EXPECT_GT(wiese.green(), wiese.red() + 20) << wiese.name().toStdString();
    EXPECT_GT(wiese.green(), wiese.blue() + 20) << wiese.name().toStdString();
    EXPECT_LT(gleis.green(), gleis.red() + 10) << gleis.name().toStdString();
    EXPECT_GT(gleis.red(), wiese.red() + 20) << gleis.name().toStdString();
    // The run's own screenshot of its back buffer, kept beside it.
    lauf.Grafik->Screenshot(Artefakt("demo_200_bilder_screenshot.png").string());
    EXPECT_TRUE(std::filesystem::exists(Artefakt("demo_200_bilder_screenshot.png")));
    lauf.Beenden();
  }
}

// The house moved and saved in the landscape editor stands at its new place
// in a run of the demo timetable: seen from above, the view centred on the
// moved roof shows the house's red-brown, the view centred on its old place none.
TEST_F(Fenster3D, TheHouseMovedInTheEditorStandsThereInTheRun) {
  namespace fs = std::filesystem;
  testsupport::TempDir kopie;
  fs::copy(ROVU_DEMO, kopie.path(), fs::copy_options::recursive);
  const testsupport::Datenordner datenordner(kopie.path());
  const testsupport::GlobalSetzen<std::string> programmordner(Programmverzeichnis, Datenverzeichnis);
  const platform::gfx::Vector3 schub{30, -10, 0};
  platform::gfx::Vector3 dachVorher;
  {
    TLandschaftBearbeitung editor;
    ASSERT_TRUE(editor.Oeffnen("Strecken\\Demo\\Suedtal.ls3"));
    TRovu3DRovuLS3Datei& o = *editor.Objekt();
    int32_t gezogen = 0;
    for (int32_t s = 0; s < o.SubsetAnzahl(); ++s) {
      const std::string& name = o.MaterialInfo(s)->GruppenName;
      if (name != "Gebäude" && name != "Dächer") continue;
      if (name == "Dächer") {
        const TRovu3DMesh& m = *o.Subset(s);
        dachVorher = (m.Vertices[m.Indizes[0]].Position + m.Vertices[m.Indizes[1]].Position +
                      m.Vertices[m.Indizes[2]].Position) *
                     (1.0f / 3);
      }
      o.SubsetVerschieben(schub, s);
      ++gezogen;
    }
    ASSERT_EQ(gezogen, 2);
    ASSERT_TRUE(editor.Speichern());
  }
  // Where the module's own coordinates lie in the run: its first track element, merged and alone.
  TStrecke modul;
  ASSERT_EQ(modul.LadenDatei(Datenverzeichnis, "Strecken\\Demo\\Suedtal.st3", nullptr), 0u);
  {
    VirtuellerLauf lauf;
    TRovu3DFenster fenster(*lauf.Grafik);
    const LaufEnde ende{lauf};
    ASSERT_TRUE(Zeigen(fenster, 640, 480));
    ASSERT_TRUE(lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn"));
    const TModulInfo* suedtal = nullptr;
    for (const TModulInfo& m : lauf.Strecke->Module)
      if (m.Modul.find("Suedtal") != std::string::npos) suedtal = &m;
    ASSERT_NE(suedtal, nullptr);
    ASSERT_NE(modul.Element(1), nullptr);
    const platform::gfx::Vector3 versatz = lauf.Strecke->Element(suedtal->Versatz + 1)->g - modul.Element(1)->g;
    TZug* zug = lauf.Fahrplan->ZugSuchenNachNummer("2701");
    ASSERT_NE(zug, nullptr);
    lauf.Grafik->NachLaden = [&lauf, zug] { lauf.Grafik->Steuerung->ZugUebernehmen(zug); };
    ASSERT_EQ(lauf.Beginnen(), 0u);
    lauf.Bilder(20);
    // A viewpoint 40 m above and 15 m south of the roof, looking down on it.
    const auto blick = [&](const platform::gfx::Vector3& ziel, const std::string& artefakt) {
      TStandort s;
      s.lookat = ziel + versatz;
      s.p = s.lookat + platform::gfx::Vector3{0, -15, 40};
      s.up = s.p + platform::gfx::Vector3{0, 0, 1};
      EXPECT_EQ(lauf.Grafik->Steuerung->StandortSetzen(1, 0, s), 0u);
      lauf.Bilder(30);
      return Bild(fenster, artefakt);
    };
    const QImage neu = blick(dachVorher + schub, "landschaftseditor_haus_im_lauf.png");
    const QImage alt_ = blick(dachVorher, "landschaftseditor_haus_alter_platz.png");
    ASSERT_EQ(neu.size(), QSize(640, 480));
    // The house's walls and roof are red-brown; meadow, track bed and platform are not.
    const auto hausfarbe = [](const QImage& bild) {
      int treffer = 0, alle = 0;
      for (int y = 225; y < 255; y += 2)
        for (int x = 305; x < 335; x += 2, ++alle) {
          const QRgb c = bild.pixel(x, y);
          treffer += qRed(c) > qGreen(c) + 20 && qRed(c) > qBlue(c) + 20 ? 1 : 0;
        }
      return double(treffer) / alle;
    };
    EXPECT_GT(hausfarbe(neu), 0.9);
    EXPECT_LT(hausfarbe(alt_), 0.1);
    lauf.Beenden();
  }
}

}  // namespace
