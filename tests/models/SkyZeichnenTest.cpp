// The skies drawn offscreen through the real device and read back: the
// single-colour sky clears to its colour, the box shows the face the camera
// looks at, the dome covers the view and places the sun, and missing
// pictures are reported by name.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "Globale.h"
#include "../platform/gfx/GfxFixture.h"
#include "../support/MeldungsMitschnitt.h"
#include "../support/TempDir.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/RovuD3DSkyEinfarbig.h"
#include "models/RovuD3DSkybox.h"
#include "models/RovuD3DSkydome.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/TextureFile.h"

namespace {

using namespace platform::gfx;
constexpr float kPi = std::numbers::pi_v<float>;

// A PNG of 16 x 16 pixels, each given by the function of column and row.
void BildSchreiben(const std::filesystem::path& pfad, const std::function<Color(int, int)>& farbe) {
  Image bild;
  bild.width = bild.height = 16;
  bild.format = Format::A8R8G8B8;
  bild.levels.assign(1, std::vector<uint8_t>(16 * 16 * 4));
  auto* pixel = reinterpret_cast<Color*>(bild.levels[0].data());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixel[y * 16 + x] = farbe(x, y);
  std::filesystem::create_directories(pfad.parent_path());
  ASSERT_EQ(saveTextureFile(pfad, ImageFileFormat::Png, bild), kOk);
}

TZeitLichtInfo Tageslicht(float hell, float nebel = -2) {
  TZeitLichtInfo info;
  info.Breite = 50 * kPi / 180;
  info.Laenge = 10 * kPi / 180;
  info.Zeit = 40350.5;
  info.Nebel = nebel;
  info.Tageslicht = hell;
  return info;
}

class SkyZeichnenTest : public gfxtest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    zentral_.D3Device = device_.get();
    device_->setTransform(TransformType::Projection, perspectiveFovRH(kPi / 4, 1.0f, 0.1f, 100.0f));
  }
  void TearDown() override {
    GfxTest::TearDown();
  }

  // The camera stands at `auge` and looks along `richtung`.
  void Blick(Vector3 auge, Vector3 richtung, Vector3 oben = {0, 0, 1}) {
    kamera_.Setzen(auge, auge + richtung, auge + oben, {}, nullptr);
    device_->setTransform(TransformType::View, kamera_.ViewMatrixBerechnen(identityMatrix()));
    zentral_.Kamera = &kamera_;
  }

  testsupport::TempDir daten_;
  testsupport::Datenordner datenordner_{daten_.path()};
  TZentralObjekt zentral_;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
  TRovu3DKamera kamera_;
};

TEST_F(SkyZeichnenTest, EinfarbigerHimmelLoeschtMitNebelfarbe) {
  struct Fall {
    float hell, nebel;
    Color farbe;
  };
  for (const Fall f : {Fall{1, -2, 0x0074A5D2}, Fall{0, -2, 0x00141414}, Fall{1, 200, 0x00C0C0C0}}) {
    TRovuSkyEinfarbig sky;
    ASSERT_EQ(sky.Initialisieren(), 0u);
    sky.Aktualisieren(Tageslicht(f.hell, f.nebel));
    ASSERT_EQ(sky.Render(nullptr), kOk);
    for (Color c : readBack()) EXPECT_EQ(c & 0x00FFFFFF, f.farbe);
  }
  // Only the rectangle handed in is cleared.
  device_->clear(ClearFlag::Target, 0xFF000000u, 1, 0);
  TRovuSkyEinfarbig sky;
  sky.Aktualisieren(Tageslicht(1));
  const Rect links{0, 0, 16, 32};
  ASSERT_EQ(sky.Render(&links), kOk);
  EXPECT_EQ(pixel(4, 20) & 0x00FFFFFF, 0x0074A5D2u);
  EXPECT_EQ(pixel(28, 20) & 0x00FFFFFF, 0u);
}

constexpr Color kSeitenfarben[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

class SkyboxTest : public SkyZeichnenTest {
 protected:
  std::array<std::string, 6> SeitenSchreiben() {
    std::array<std::string, 6> namen;
    for (int i = 0; i < 6; ++i) {
      namen[size_t(i)] = "himmel\\box" + std::to_string(i) + ".png";
      BildSchreiben(daten_ / ("himmel/box" + std::to_string(i) + ".png"), [i](int, int) { return kSeitenfarben[i]; });
    }
    return namen;
  }
};

TEST_F(SkyboxTest, ZeigtDieSeiteInBlickrichtung) {
  TRovuSkybox box;
  ASSERT_EQ(box.Laden(SeitenSchreiben()), 0u);
  ASSERT_TRUE(box.Geladen);
  const Vector3 auge{100, 200, 5};  // the box moves with the viewer
  struct Richtung {
    Vector3 blick, oben;
  };
  const Richtung richtungen[6] = {{{0, -1, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},
                                  {{-1, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}}, {{0, 0, -1}, {0, 1, 0}}};
  for (float hell : {1.0f, 0.0f}) {
    box.Aktualisieren(Tageslicht(hell));
    for (int seite = 0; seite < 6; ++seite) {
      Blick(auge, richtungen[seite].blick, richtungen[seite].oben);
      device_->clear(ClearFlag::Target, 0xFF808080u, 1, 0);
      ASSERT_EQ(box.Render(nullptr), kOk);
      // Noon shows the pictures unchanged, night turns them black.
      const gfxtest::Rgba erwartet = gfxtest::rgba(hell > 0 ? kSeitenfarben[seite] : 0);
      SCOPED_TRACE("face " + std::to_string(seite) + " daylight " + std::to_string(hell));
      for (auto [x, y] : {std::pair{16u, 16u}, std::pair{2u, 2u}, std::pair{29u, 30u}})
        EXPECT_RGB_NEAR(pixel(x, y), erwartet.r, erwartet.g, erwartet.b, 2);
    }
  }
  // Without a camera the box draws nothing and the run clears itself.
  zentral_.Kamera = nullptr;
  EXPECT_EQ(box.Render(nullptr), platform::kFail);
}

TEST_F(SkyboxTest, FehlendeTexturWirdGemeldetUndGibtAllesFrei) {
  auto namen = SeitenSchreiben();
  namen[3] = "himmel\\fehlt_west.png";
  testsupport::MeldungsMitschnitt meldungen;
  TRovuSkybox box;
  // The last face loads, yet the set-up as a whole has failed.
  EXPECT_NE(box.Laden(namen), 0u);
  EXPECT_TRUE(meldungen.Enthaelt("Skybox: Textur nicht geladen (himmel/fehlt_west.png)"));
  EXPECT_FALSE(box.Geladen);
  EXPECT_EQ(box.Wuerfelpuffer, nullptr);
  for (const auto& t : box.Seitentexturen) EXPECT_EQ(t, nullptr);
  Blick({0, 0, 0}, {0, 1, 0});
  device_->clear(ClearFlag::Target, 0xFF123456u, 1, 0);
  EXPECT_EQ(box.Render(nullptr), platform::kFail);
  EXPECT_EQ(pixel(16, 16) & 0x00FFFFFF, 0x00123456u);  // nothing drawn
}

class SkydomeTest : public SkyZeichnenTest {
 protected:
  static constexpr Color kKuppel = 0xFF406080;
  static Color Zeile15(int spalte) { return argb(255, uint32_t(16 * spalte), 100, 200); }

  TSkydomeInitInfo DateienSchreiben() {
    TSkydomeInitInfo info;
    for (auto& n : info.Dateien) n = "himmel\\" + DateinameOhnePfad(n);
    BildSchreiben(daten_ / "himmel/himmel.tga", [](int x, int y) { return y == 15 ? Zeile15(x) : kKuppel; });
    // Stars and moon transparent, an opaque yellow sun.
    for (const char* n : {"mond.tga", "stern.tga", "sonne_Horizont.tga"})
      BildSchreiben(daten_ / "himmel" / n, [](int, int) { return 0x00FFFFFFu; });
    BildSchreiben(daten_ / "himmel/sonne.tga", [](int, int) { return 0xFFFFFF00u; });
    return info;
  }
};

TEST_F(SkydomeTest, FarbtabelleAusZeile15DesVerlaufs) {
  TRovuSkydome dome;
  ASSERT_EQ(dome.Laden(DateienSchreiben()), 0u);
  EXPECT_TRUE(dome.Geladen);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(dome.Farbtabelle[size_t(k)], Zeile15(k)) << k;
  // Sun at the horizon: column 3.2 of the table, between entries 3 and 4.
  dome.Aktualisieren(Tageslicht(0.5f));
  EXPECT_EQ(dome.Horizontfarbe, FarbeMischenBegrenzt(Zeile15(4), Zeile15(3), 0.2f));
}

TEST_F(SkydomeTest, KuppelVonInnenDecktDasBildUndZeigtDieSonne) {
  TRovuSkydome dome;
  ASSERT_EQ(dome.Laden(DateienSchreiben()), 0u);
  dome.Aktualisieren(Tageslicht(1));  // sun in the south, 45 degrees up
  const Vector3 auge{500, -300, 20};
  const float c = std::cos(kPi / 4), s = std::sin(kPi / 4);
  // North and straight up, away from the sun: the gradient everywhere (plus a faint glow).
  for (auto [blick, oben] : {std::pair{Vector3{0, c, s}, Vector3{0, -s, c}}, std::pair{Vector3{0, 0, 1}, Vector3{0, 1, 0}}}) {
    Blick(auge, blick, oben);
    ASSERT_EQ(dome.Render(nullptr), kOk);
    for (Color p : readBack()) {
      // Gradient plus a grey glow towards the sun of at most 0x33.
      const gfxtest::Rgba f = gfxtest::rgba(p);
      const int glanz = f.r - 0x40;
      EXPECT_GE(glanz, -2);
      EXPECT_LE(glanz, 0x33 + 2);
      EXPECT_NEAR(f.g - 0x60, glanz, 2);
      EXPECT_NEAR(f.b - 0x80, glanz, 2);
    }
  }
  // Towards the sun: its picture in the middle of the view.
  Blick(auge, {0, -c, s}, {0, s, c});
  ASSERT_EQ(dome.Render(nullptr), kOk);
  EXPECT_RGB_NEAR(pixel(16, 16), 255, 255, 0, 3);
}

TEST_F(SkydomeTest, DichterNebelUeberdecktKuppelUndSonne) {
  TRovuSkydome dome;
  ASSERT_EQ(dome.Laden(DateienSchreiben()), 0u);
  dome.Aktualisieren(Tageslicht(1, 200));
  ASSERT_EQ(dome.Nebelfarbe, 0x00C0C0C0u);
  Blick({0, 0, 0}, {0, -std::cos(kPi / 4), std::sin(kPi / 4)}, {0, 1, 1});  // into the sun
  ASSERT_EQ(dome.Render(nullptr), kOk);
  for (Color p : readBack()) EXPECT_RGB_NEAR(p, 0xC0, 0xC0, 0xC0, 2);
}

// An opaque gradient covers the stars behind it: drawn without blending,
// the dome gives the very picture blending gives. A gradient that lets the
// stars through keeps blending.
TEST_F(SkydomeTest, DeckenderVerlaufGibtOhneMischenDasselbeBild) {
  for (const uint32_t alpha : {255u, 128u}) {
    SCOPED_TRACE(alpha);
    const TSkydomeInitInfo info = DateienSchreiben();
    BildSchreiben(daten_ / "himmel/himmel.tga",
                  [alpha](int x, int y) { return (alpha << 24) | ((y == 15 ? Zeile15(x) : kKuppel) & 0xFFFFFFu); });
    BildSchreiben(daten_ / "himmel/stern.tga", [](int, int) { return 0xFFFFFFFFu; });
    TRovuSkydome dome;
    ASSERT_EQ(dome.Laden(info), 0u);
    EXPECT_EQ(dome.VerlaufDeckend, alpha == 255);
    dome.Aktualisieren(Tageslicht(1));
    Blick({0, 0, 0}, {0, 0, 1}, {0, 1, 0});  // straight up, among the stars
    ASSERT_EQ(dome.Render(nullptr), kOk);
    const std::vector<Color> gezeichnet = readBack();
    dome.VerlaufDeckend = false;
    ASSERT_EQ(dome.Render(nullptr), kOk);
    EXPECT_EQ(readBack(), gezeichnet);
  }
}

// Over an opaque gradient the haze is mixed in as the dome and the sun are
// drawn; a gradient that lets the stars through gets the pass over the whole
// window. Both give the same picture but for the rounding of the blends: into
// the half-transparent sun at the horizon and away from it, in light and
// thick haze.
TEST_F(SkydomeTest, DunstImKuppelbildWieDunstUeberAllem) {
  const TSkydomeInitInfo info = DateienSchreiben();
  BildSchreiben(daten_ / "himmel/sonne.tga", [](int x, int) { return (uint32_t(x * 16) << 24) | 0xFFFF00u; });
  TRovuSkydome dome;
  ASSERT_EQ(dome.Laden(info), 0u);
  ASSERT_TRUE(dome.VerlaufDeckend);
  for (const float nebel : {4500.0f, 1200.0f}) {
    dome.Aktualisieren(Tageslicht(0.6f, nebel));
    ASSERT_GT(dome.Dunstanteil, 0.1f);
    ASSERT_GT(dome.Sonnenglanz, 0.05f);  // the horizon sun is drawn too
    const Vector3 sonne = normalize(dome.Sonnenrichtung);
    for (const Vector3 blick : {sonne, Vector3{-sonne.x, -sonne.y, 0.3f}}) {
      SCOPED_TRACE(testing::Message() << "Nebel " << nebel << ", Blick " << blick.x << " " << blick.y);
      Blick({0, 0, 0}, blick);
      dome.VerlaufDeckend = true;
      ASSERT_EQ(dome.Render(nullptr), kOk);
      const std::vector<Color> gemischt = readBack();
      dome.VerlaufDeckend = false;
      ASSERT_EQ(dome.Render(nullptr), kOk);
      const std::vector<Color> darueber = readBack();
      int abweichung = 0;
      for (size_t i = 0; i < gemischt.size(); ++i)
        for (int k = 0; k < 24; k += 8)
          abweichung = std::max(abweichung, std::abs(int((gemischt[i] >> k) & 0xFF) - int((darueber[i] >> k) & 0xFF)));
      // One blend fewer rounds to 8 bits: at most 1 off over the dome, 2 where the sun is blended in.
      EXPECT_LE(abweichung, blick == sonne ? 2 : 1);
    }
  }
  // The haze stage is left as every other drawing expects it.
  uint32_t op = 0;
  device_->getTextureStageState(1, TextureStageState::ColorOp, op);
  EXPECT_EQ(op, TextureOp::Disable);
}

TEST_F(SkydomeTest, FehlenderVerlaufWirdGemeldet) {
  PlattformMeldungenUmleiten();
  testsupport::MeldungsMitschnitt meldungen;
  TSkydomeInitInfo info;
  info.Dateien[0] = "himmel\\kein_verlauf.tga";
  TRovuSkydome dome;
  EXPECT_EQ(dome.Laden(info), platform::kFail);
  EXPECT_TRUE(meldungen.Enthaelt("kein_verlauf.tga"));
  EXPECT_TRUE(dome.Geladen);  // drawn without gradient
  for (Color f : dome.Farbtabelle) EXPECT_EQ(f, 0u);
  Blick({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  dome.Aktualisieren(Tageslicht(1));
  EXPECT_EQ(dome.Render(nullptr), kOk);
  EXPECT_EQ(dome.Freigeben(), 0u);
  EXPECT_FALSE(dome.Geladen);
  EXPECT_EQ(dome.Kuppelpuffer, nullptr);
}

}  // namespace
