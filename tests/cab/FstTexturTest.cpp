/*
 * Drives TFstTexture on an offscreen device: bitmaps go into a temporary data folder, are listed
 * as Einzeltexturen and turned into device textures by TexturenErzeugen, then get read back by
 * texel, bound by Zeichnen or saved. TFstGrafikTestLauf comes first in each test that creates
 * textures, because its constructor places the device in the shared ZentralObjekt and its
 * destructor takes it away again. Textures declared after it are therefore released while the
 * device still exists. The brightness test needs no device, as it works on the settings and colour
 * mixing alone.
 */
#include "cab/RovuFstTextur.h"

#include <gtest/gtest.h>

#include "FstGrafikTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuFstGrafikEinstellungen.h"
#include "platform/Result.h"

namespace {

using fsttest::TFstGrafikTestLauf;
namespace gfx = platform::gfx;

// Only describes the bitmap; nothing is loaded until TexturenErzeugen runs. Mode 0 keys nothing
// out, 1 keys out `farbe`, and 2 takes the colour of the bottom left pixel instead.
std::unique_ptr<TFstEinzeltextur> Einzel(const std::string& datei, uint8_t modus = 0, uint32_t farbe = 0) {
  auto e = std::make_unique<TFstEinzeltextur>();
  e->Datei.Dateiname = datei;
  e->Transparent = modus;
  e->TransFarbe = farbe;
  return e;
}

// Steps by the pitch rather than by width times 4, as rows may be padded. It fits formats of four
// bytes a texel only, and x and y must lie inside the texture.
gfx::Color Texel(const gfx::Texture& t, uint32_t x, uint32_t y) {
  std::vector<uint8_t> bytes;
  uint32_t pitch = 0;
  EXPECT_EQ(t.copyLevel(0, bytes, pitch), gfx::kOk);
  return *reinterpret_cast<const gfx::Color*>(bytes.data() + size_t(y) * pitch + size_t(x) * 4);
}

TEST(FstTextur, ABitmapFillsThePowerOfTwoTextureFromItsTopLeftCorner) {
  TFstGrafikTestLauf lauf;
  // The side is the smallest power of two that holds the longer edge, and U and V are the share
  // the bitmap fills: 300 x 100 gives 512, 300 / 512 = 0.5859375 and 100 / 512 = 0.1953125. Sizes
  // that are already such a power, 256 and 1, fill the texture.
  const struct {
    uint32_t w, h;
    int32_t seite;
    float u, v;
  } faelle[] = {{300, 100, 512, 0.5859375f, 0.1953125f}, {256, 256, 256, 1.0f, 1.0f}, {1, 1, 1, 1.0f, 1.0f}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h));
    lauf.BmpSchreiben("Fst\\bild.bmp", f.w, f.h, [](uint32_t, uint32_t) { return 0x00204060u; });
    TFstTexture t;
    t.Einzeltexturen.push_back(Einzel("Fst\\bild.bmp"));
    EXPECT_EQ(t.TexturenErzeugen(), 0u);
    EXPECT_EQ(t.TexturBreite, f.seite);
    EXPECT_EQ(t.TexturHoehe, f.seite);
    EXPECT_FLOAT_EQ(t.U, f.u);
    EXPECT_FLOAT_EQ(t.V, f.v);
    EXPECT_EQ(t.TexLeft, 0.0f);
    EXPECT_EQ(t.TexTop, 0.0f);
    EXPECT_EQ(t.TexRight, float(f.w));
    EXPECT_EQ(t.TexBottom, float(f.h));
    const auto& textur = t.Einzeltexturen[0]->Textur;
    ASSERT_TRUE(textur);
    EXPECT_EQ(textur->width(), uint32_t(f.seite));
    // The bitmap's colour has a top byte of 0, yet the texel reads FF there: a pixel that is not
    // keyed out becomes opaque.
    EXPECT_EQ(Texel(*textur, f.w - 1, f.h - 1), 0xFF204060u);
    // A bitmap as wide as the texture has no texel at x = w, so reading there would leave the
    // texture.
    if (f.w < uint32_t(f.seite)) {
      EXPECT_EQ(Texel(*textur, f.w, 0), 0u);  // outside the bitmap: transparent
    }
  }
}

TEST(FstTextur, TransparencyKeysOutTheGivenOrTheBottomLeftColour) {
  TFstGrafikTestLauf lauf;
  // Bottom left orange, top left magenta, the rest grey.
  lauf.BmpSchreiben("key.bmp", 4, 4, [](uint32_t x, uint32_t y) {
    // Rows count from the top, so y == 3 is the lowest of the four.
    if (x == 0 && y == 3) return 0x00FF8000u;
    if (x == 0 && y == 0) return 0x00FF00FFu;
    return 0x00808080u;
  });
  TFstTexture t;
  // The colour given here must lose against the bottom left pixel, which replaces it in
  // TransFarbe.
  t.Einzeltexturen.push_back(Einzel("key.bmp", 2, 0x00123456));
  t.Einzeltexturen.push_back(Einzel("key.bmp", 1, 0x00FF00FF));
  t.Einzeltexturen.push_back(Einzel("key.bmp", 0));
  EXPECT_EQ(t.TexturenErzeugen(), 0u);
  EXPECT_EQ(t.Einzeltexturen[0]->TransFarbe, 0x00FF8000u);
  const gfx::Texture& unten = *t.Einzeltexturen[0]->Textur;
  EXPECT_EQ(Texel(unten, 0, 3), 0u);
  EXPECT_EQ(Texel(unten, 0, 0), 0xFFFF00FFu);
  const gfx::Texture& farbe = *t.Einzeltexturen[1]->Textur;
  EXPECT_EQ(Texel(farbe, 0, 0), 0u);
  EXPECT_EQ(Texel(farbe, 0, 3), 0xFFFF8000u);
  const gfx::Texture& keine = *t.Einzeltexturen[2]->Textur;
  EXPECT_EQ(Texel(keine, 0, 0), 0xFFFF00FFu);
  // The taken colour is what the writer stores.
  TFstTexture aussen;
  // Takes the entry along with its replaced colour and leaves a null pointer in t, whose first
  // entry is not used again.
  aussen.Einzeltexturen.push_back(std::move(t.Einzeltexturen[0]));
  ASSERT_EQ(aussen.SpeichernDatei(lauf.Ordner.path().string() + "/", "t.xml", nullptr), 0u);
  const std::string text = testsupport::readFile(lauf.Ordner / "t.xml");
  // The stored text is a 0 followed by the eight hex digits of 0x00FF8000.
  EXPECT_NE(text.find("TransFarbe=\"000FF8000\""), std::string::npos) << text;
}

TEST(FstTextur, AMissingFirstBitmapLeavesItsStageAndDrawsTheSecond) {
  TFstGrafikTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  lauf.BmpSchreiben("zwei.bmp", 8, 8, [](uint32_t, uint32_t) { return 0x00FFFFFFu; });
  // Declared before t, which is handed a pointer to it, so the settings outlive the texture.
  TFstGrafikEinstellungen einstellungen;
  einstellungen.Texturstufen = 2;
  TFstTexture t;
  t.GrafikEinstellungenSetzen(&einstellungen);
  t.Einzeltexturen.push_back(Einzel("fehlt.bmp"));
  t.Einzeltexturen.push_back(Einzel("zwei.bmp"));
  // One usable bitmap is enough for success; the result is a failure only when none could be
  // created, as with `leer` below.
  EXPECT_EQ(t.TexturenErzeugen(), 0u);
  EXPECT_TRUE(meldungen.Enthaelt("Datei fehlt.bmp nicht gefunden"));
  EXPECT_FALSE(t.Einzeltexturen[0]->Textur);
  std::shared_ptr<gfx::Texture> vorher;
  // A texture already on stage 0 shows whether Zeichnen leaves the stage alone or clears it.
  ASSERT_EQ(lauf.Device->createTexture(1, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, vorher), gfx::kOk);
  lauf.Device->setTexture(0, vorher);
  t.Zeichnen();
  std::shared_ptr<gfx::Texture> stufe0, stufe1;
  lauf.Device->getTexture(0, stufe0);
  lauf.Device->getTexture(1, stufe1);
  EXPECT_EQ(stufe0, vorher);
  EXPECT_EQ(stufe1, t.Einzeltexturen[1]->Textur);
  EXPECT_EQ(t.Beschreibung(), "fehlt.bmp  +   zwei.bmp");
  // Only missing files: nothing was created.
  TFstTexture leer;
  leer.Einzeltexturen.push_back(Einzel("fehlt.bmp"));
  leer.Einzeltexturen.push_back(Einzel(""));
  EXPECT_EQ(leer.TexturenErzeugen(), platform::kFail);
}

// A bitmap header claiming the given size, with no pixels behind it.
std::string BmpKopf(int32_t breite, int32_t hoehe) {
  // 54 bytes are the file header of 14 and the info header of 40; fields not set below stay 0.
  std::string k(54, '\0');
  const auto setzen = [&k](size_t an, int32_t wert, int bytes) {
    // Writes the lowest byte first, as BMP expects. The cast keeps the bits of a negative number,
    // so -5 becomes FB FF FF FF.
    for (int i = 0; i < bytes; ++i) k[an + size_t(i)] = char((uint32_t(wert) >> (8 * i)) & 0xFF);
  };
  k[0] = 'B';
  k[1] = 'M';
  setzen(2, 54, 4);
  setzen(10, 54, 4);
  setzen(14, 40, 4);
  setzen(18, breite, 4);
  setzen(22, hoehe, 4);
  setzen(26, 1, 2);
  setzen(28, 24, 2);
  return k;
}

TEST(FstTextur, ABitmapWithoutPixelsOrBeyondTheDeviceIsRefusedWithAMessage) {
  TFstGrafikTestLauf lauf;
  for (const auto& [breite, hoehe] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{40000, 10}, std::pair{-5, 10}}) {
    SCOPED_TRACE(std::to_string(breite) + "x" + std::to_string(hoehe));
    // A new recorder for each case, so that exactly one message is counted per bitmap.
    testsupport::MeldungsMitschnitt meldungen;
    lauf.Ordner.write("kaputt.bmp", BmpKopf(breite, hoehe));
    TFstTexture t;
    t.Einzeltexturen.push_back(Einzel("kaputt.bmp"));
    EXPECT_NE(t.TexturenErzeugen(), 0u);
    EXPECT_FALSE(t.Einzeltexturen[0]->Textur);
    EXPECT_EQ(t.TexturBreite, 0);
    ASSERT_EQ(meldungen.Anzahl(), 1u);
    EXPECT_NE(meldungen.Eintraege()[0].text.find("kaputt.bmp"), std::string::npos);
    EXPECT_EQ(meldungen.Eintraege()[0].schwere, 1);
  }
}

TEST(FstTextur, BrightnessIsStoredOnlyWhenItChangesByMoreThanOnePercent) {
  TFstGrafikEinstellungen e;
  const struct {
    float neu;
    bool geaendert;
    float danach;
  } schritte[] = {{0.995f, false, 1.0f}, {0.5f, true, 0.5f}, {0.505f, false, 0.5f}, {0.52f, true, 0.52f}};
  for (const auto& s : schritte) {
    EXPECT_EQ(e.HelligkeitSetzen(s.neu), s.geaendert) << s.neu;
    EXPECT_FLOAT_EQ(e.Helligkeit(), s.danach);
  }
  // The background fades towards the dark colour.
  e.DunkelfarbeSetzen(0x00000000u);
  e.HelligkeitSetzen(0.0f);
  EXPECT_EQ(e.Hintergrundfaktor(), 0u);
  // The factor is the share of the first colour: half of 255 is 127.5, rounded up to 0x80 in each
  // channel, alpha included. The factor 7 below is limited to 1 and returns the first colour
  // unchanged.
  EXPECT_EQ(FarbeMischen(0.5f, 0xFFFFFFFFu, 0x00000000u), 0x80808080u);
  EXPECT_EQ(FarbeMischen(7.0f, 0xFF102030u, 0u), 0xFF102030u);
}

}  // namespace
