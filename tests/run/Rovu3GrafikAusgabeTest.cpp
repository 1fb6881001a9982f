// Around the frame: the loading picture, the status icons, screenshots, the
// memory list and the point test, drawn offscreen and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Globale.h"
#include "TempDir.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/TextureFile.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "support/LaufAttrappen.h"
#include "support/VirtuellerLauf.h"
#include "track/Rovu3Strecke.h"

using namespace testsupport;

namespace {

// The overlay pictures come from the demo folder's "_InstSetup".
class Ausgabe : public ::testing::Test {
 protected:
  static uint8_t Gruen(uint32_t c) { return (c >> 8) & 0xFF; }
  static uint8_t Rot(uint32_t c) { return (c >> 16) & 0xFF; }
  static uint8_t Blau(uint32_t c) { return c & 0xFF; }

  TempDir ordner_;
  testsupport::GlobalSetzen<std::string> programmordner_{Programmverzeichnis, std::string(ROVU_DEMO) + "/"};
  testsupport::Datenordner datenordner_{ordner_.path()};
};

TEST_F(Ausgabe, LoadingPictureIsTheCentredSquare) {
  VirtuellerLauf lauf(true, 1023, 767);
  ASSERT_TRUE(lauf.Flaeche);
  ASSERT_EQ(lauf.Beginnen(), 0u);
  lauf.Grafik->LadebildZeichnen("");
  // From 384 to 640 and from 256 to 512 (halves rounded to even).
  for (auto [x, y] : {std::pair{379, 300}, {645, 300}, {500, 250}, {500, 517}}) {
    EXPECT_EQ(lauf.Pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
  }
  const uint32_t himmel = lauf.Pixel(386, 258), boden = lauf.Pixel(386, 509);
  EXPECT_GT(Blau(himmel), Rot(himmel));
  EXPECT_GT(Gruen(boden), Rot(boden));
  EXPECT_GT(Gruen(boden), Blau(boden));
}

TEST_F(Ausgabe, LoadingPictureAtMostFourTimesASecondAndOnlyWhileLoading) {
  Protokoll p;
  VirtuellerLauf lauf(true);
  lauf.Ausgabe = std::make_unique<ProtokollFlaeche>(*lauf.Flaeche, p);
  ASSERT_EQ(lauf.Beginnen(), 0u);
  p.clear();
  lauf.Grafik->LadebildAktualisieren("x.ls3");
  EXPECT_TRUE(p.empty());
  lauf.Grafik->VorlaufAktiv = true;
  for (int i = 0; i < 10; ++i) {
    lauf.Grafik->LadebildAktualisieren("x.ls3");
    lauf.Zeit->sekunden += 0.1;
  }
  lauf.Grafik->VorlaufAktiv = false;
  EXPECT_EQ(p.size(), 4u);  // at 0, 0.3, 0.6 and 0.9 s
}

TEST_F(Ausgabe, StatusIconsSitAtTheLowerLeftWithoutACabPicture) {
  VirtuellerLauf lauf(true, 320, 240);
  ASSERT_EQ(lauf.Beginnen(), 0u);
  platform::gfx::Device& d = *lauf.Grafik->Geraet;
  d.beginScene();
  d.clear(platform::gfx::ClearFlag::Target | platform::gfx::ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0);
  for (uint8_t art = SymbolAbfahrt; art <= SymbolAutopilot; ++art) lauf.Grafik->StatusSymbolZeichnen(art);
  d.endScene();
  // Departure: 64 x 64 from (0, 176); its transparent corners leave the black.
  EXPECT_GT(Gruen(lauf.Pixel(8, 208)), 120);
  EXPECT_EQ(lauf.Pixel(1, 177) & 0xFFFFFF, 0u);
  EXPECT_EQ(lauf.Pixel(65, 208) & 0xFFFFFF, 0u);
  // Pause, time lapse and autopilot: 16 x 16 at x 5, 30, 55, y 49 to 65.
  EXPECT_GT(Rot(lauf.Pixel(6, 50)), 150);        // pause, red
  EXPECT_GT(Rot(lauf.Pixel(31, 50)), 150);       // time lapse, orange
  EXPECT_GT(Blau(lauf.Pixel(56, 50)), 150);      // autopilot, blue
  for (auto [x, y] : {std::pair{3, 56}, {23, 56}, {28, 56}, {73, 56}, {10, 47}, {10, 67}}) {
    EXPECT_EQ(lauf.Pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
  }
}

// In the cab view the panel draws only what changed: the margin around the
// picture is cleared every frame, the panel is drawn whole again under the
// texts and icons of the frame before that reached over it, and after the
// loading picture, which covers everything. What lies inside the 3D window
// is painted over by the next frame's scene: the panel stays as it is.
TEST_F(Ausgabe, AroundAndUnderTheCabPictureNothingStaysFromEarlierFrames) {
  Protokoll p;
  SpielerZug z(p, true);
  z.Fuehrerstand->Bereich = {100, 240, 0, 0};
  z.Fuehrerstand->Ausschnitt = {0, 0, 100, 160};
  VirtuellerLauf lauf(true, 320, 240);
  ASSERT_TRUE(lauf.Flaeche);
  TRovu3Grafik& g = *lauf.Grafik;
  g.NachLaden = [&g, &z] {
    g.Steuerung->ZugUebernehmen(&z.zug);
    g.Steuerung->FstAnzeigeSetzen(true);
  };
  ASSERT_EQ(lauf.Beginnen(), 0u);
  lauf.Bilder(2);
  ASSERT_EQ(g.Steuerung->Ansichtsart(), AnsichtFuehrerstand);
  // Lit pixels in the margin right of the picture, in the rows of the frame-rate text.
  const auto hell = [&g] {
    uint32_t w = 0, h = 0;
    std::vector<platform::gfx::Color> bild;
    if (g.Geraet->readBackBuffer(w, h, bild) != platform::gfx::kOk) return -1;
    int n = 0;
    for (uint32_t y = 40; y < 70; ++y) {
      for (uint32_t x = 100; x < w; ++x) n += (bild[y * w + x] & 0xFFFFFF) != 0;
    }
    return n;
  };
  EXPECT_EQ(hell(), 0);
  // The frame-rate text begins in the 3D window and runs over the margin.
  lauf.Einstellungen.fpsAnzeige = true;
  lauf.Bilder(1);
  EXPECT_GT(hell(), 0);
  p.clear();
  lauf.Einstellungen.fpsAnzeige = false;
  lauf.Bilder(1);
  EXPECT_EQ(hell(), 0);
  EXPECT_EQ(std::count(p.begin(), p.end(), "Fst.AllesNeuZeichnen"), 1);
  p.clear();
  lauf.Bilder(1);
  EXPECT_EQ(std::count(p.begin(), p.end(), "Fst.AllesNeuZeichnen"), 0);
  // A scene update shows the loading picture over everything first.
  g.SzeneAktualisieren();
  EXPECT_GE(std::count(p.begin(), p.end(), "Fst.AllesNeuZeichnen"), 1);
  p.clear();
  lauf.Bilder(1);
  EXPECT_EQ(hell(), 0);
  EXPECT_EQ(lauf.Pixel(300, 230) & 0xFFFFFF, 0u);
  // The pause and time-lapse icons (5..21 and 30..46, 49..65) lie in the 3D
  // window of 100 x 160.
  g.Steuerung->ZeitrafferSchalten(1);
  g.Steuerung->PauseSchalten(1);
  lauf.Bilder(1);
  p.clear();
  lauf.Bilder(2);
  EXPECT_GT(Rot(lauf.Pixel(6, 50)), 150);
  EXPECT_GT(Rot(lauf.Pixel(31, 50)), 150);
  EXPECT_EQ(std::count(p.begin(), p.end(), "Fst.AllesNeuZeichnen"), 0);
}

// The frame-rate figure counts the frames a person sees: in time lapse the
// clock's step grows tenfold, the frames a second of real time do not.
TEST_F(Ausgabe, TheFrameRateFigureCountsRealTimeAlsoInTimeLapse) {
  VirtuellerLauf lauf(true, 320, 240);
  ASSERT_TRUE(lauf.Flaeche);
  TRovu3Grafik& g = *lauf.Grafik;
  lauf.Einstellungen.fpsAnzeige = true;
  ASSERT_EQ(lauf.Beginnen(), 0u);
  lauf.StreckenblickSetzen();
  const auto fps = [&g] { return std::atof(g.FpsText.c_str()); };
  for (bool zeitraffer : {false, true, false}) {
    SCOPED_TRACE(zeitraffer ? "time lapse" : "real time");
    g.Steuerung->ZeitrafferSchalten(zeitraffer ? 1 : 0);
    const double vorher = g.Zentrale->Timer->Simzeit();
    // Long enough for the average over 30 frames to settle.
    lauf.Bilder(150, 0.03);
    EXPECT_NEAR(fps(), 33.3, 1.0) << g.FpsText;
    // The clock itself runs ten times as fast.
    EXPECT_NEAR((g.Zentrale->Timer->Simzeit() - vorher) * 86400.0, zeitraffer ? 45.0 : 4.5, 0.5);
  }
}

TEST_F(Ausgabe, ScreenshotsAreNumberedAndNeverOverwritten) {
  VirtuellerLauf lauf(true, 64, 48);
  ASSERT_EQ(lauf.Beginnen(), 0u);
  lauf.Bilder(1);
  const auto ordner = ordner_.path() / "_InstSetup" / "Screenshots";
  std::filesystem::create_directories(ordner);
  { std::ofstream(ordner / "Datei150.png") << "frueher"; }
  EXPECT_EQ(lauf.Grafik->Screenshot(""), 0u);
  std::ifstream alt(ordner / "Datei150.png");
  std::string inhalt;
  alt >> inhalt;
  EXPECT_EQ(inhalt, "frueher");
  lauf.Grafik->Zentrale->Timer->Aufnahmemodus = true;
  lauf.Bilder(1);
  EXPECT_EQ(lauf.Grafik->Zentrale->Timer->Aufnahmebild, 151);
  lauf.Grafik->Screenshot("");
  platform::gfx::ImageInfo info;
  ASSERT_EQ(platform::gfx::readImageInfo(ordner / "Datei151.png", info), platform::gfx::kOk);
  EXPECT_EQ(info.width, 64u);
  EXPECT_EQ(info.height, 48u);
  EXPECT_EQ(info.fileFormat, platform::gfx::ImageFileFormat::Png);
  EXPECT_FALSE(std::filesystem::exists(ordner / "Datei151.png~"));
}

TEST_F(Ausgabe, SettingsListsAndTheDeskModeCursor) {
  VirtuellerLauf lauf(false, 200, 100);
  lauf.Einstellungen.SifaFahrpultmodus = true;
  std::pair<int32_t, int32_t> maus{-1, -1};
  lauf.Grafik->MausPositionSetzen = [&maus](int32_t x, int32_t y) { maus = {x, y}; };
  ASSERT_EQ(lauf.Beginnen(), 0u);
  EXPECT_EQ(maus, (std::pair<int32_t, int32_t>{200, 100}));
  EXPECT_FALSE(lauf.Grafik->AdapterListe().empty());
  EXPECT_FALSE(lauf.Grafik->AnzeigemodusListe(0).empty());
}

TEST_F(Ausgabe, MemoryListAndPointTest) {
  VirtuellerLauf lauf;
  std::vector<std::string> liste{"eigene Zeile"};
  lauf.Grafik->Speicherstatistik(liste);
  ASSERT_EQ(liste.size(), 4u);
  EXPECT_EQ(liste[0], "Meshes: 0 MB");
  EXPECT_EQ(liste[1], "3D-Texturen: 0 MB");
  EXPECT_EQ(liste[2], std::string(64, '-'));
  TStrecke strecke;
  lauf.Grafik->Strecke = &strecke;
  liste.clear();
  lauf.Grafik->Speicherstatistik(liste);
  EXPECT_EQ(liste[0].rfind("Streckendaten: ", 0), 0u);
  EXPECT_EQ(liste[1], "Meshes: 0 MB");

  // With the cab picture shown only the inside of its 3D part counts; its border is outside.
  Protokoll p;
  ProtokollFuehrerstand fst(p);
  TSpielSteuerung& st = *lauf.Grafik->Steuerung;
  EXPECT_TRUE(lauf.Grafik->PunktIm3DBereich(0, 0));
  st.FFuehrerstand = &fst;
  st.FstAnzeigeSetzen(true);
  for (auto [x, y, drin] : {std::tuple{0, 10, false}, {1, 10, true}, {319, 159, true}, {320, 10, false},
                            {10, 160, false}, {10, 0, false}}) {
    EXPECT_EQ(lauf.Grafik->PunktIm3DBereich(x, y), drin) << x << "," << y;
  }
  // A picture placed 40 pixels in from the left: its 3D part moves with it.
  fst.Bereich = {240, 240, 40, 0};
  fst.Ausschnitt = {0, 0, 240, 160};
  for (auto [x, y, drin] : {std::tuple{30, 10, false}, {40, 10, false}, {41, 10, true}, {279, 10, true},
                            {280, 10, false}}) {
    EXPECT_EQ(lauf.Grafik->PunktIm3DBereich(x, y), drin) << x << "," << y;
  }
  st.FFuehrerstand = nullptr;
}

}  // namespace
