/*
 * Runs the shared lists of textures, vertex and index buffers, materials and light numbers against
 * a null device. The fixture writes two tiny pictures into a temporary data folder, places the
 * device in the central object and publishes that through ZentralObjekt, so a texture request goes
 * all the way from a relative name to a filled texture. Repeated requests for a shared entry raise
 * its count, and the entry disappears with the last release.
 */
#include "engine3d/Rovu3DGlobaleListen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/Result.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/VertexBuffer.h"

namespace {

namespace gfx = platform::gfx;

// A 4 x 4 picture, black except for its bottom-left pixel.
void BildSchreiben(const std::filesystem::path& pfad, gfx::ImageFileFormat format, gfx::Color linksUnten) {
  gfx::Image bild;
  bild.width = bild.height = 4;
  bild.format = gfx::Format::X8R8G8B8;
  bild.levels.assign(1, std::vector<uint8_t>(64, 0));
  for (int i = 0; i < 16; ++i) bild.levels[0][size_t(i) * 4 + 3] = 0xFF;
  // Rows run from top to bottom, so pixel 12 starts the last row. The colour is copied as a
  // little-endian integer, giving the byte order blue, green, red, alpha, which fits the alpha at
  // offset 3 in the line above.
  std::memcpy(bild.levels[0].data() + 12 * 4, &linksUnten, 4);
  ASSERT_EQ(gfx::saveTextureFile(pfad, format, bild), gfx::kOk);
}

class ListenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(daten_ / "tex");
    BildSchreiben(daten_ / "tex" / "a.png", gfx::ImageFileFormat::Png, 0xFF102030);
    BildSchreiben(daten_ / "tex" / "b.bmp", gfx::ImageFileFormat::Bmp, 0xFF0000FF);
    ASSERT_EQ(gfx::Device::createNull({}, device_), gfx::kOk);
    zentral_.D3Device = device_.get();
  }

  static TRovu3DTextur Ref(uint8_t modus, int32_t mip, gfx::Color farbe = 0) {
    TRovu3DTextur r;
    r.Transparenzmodus = modus;
    r.MipMapStufen = mip;
    r.Transparenzfarbe = farbe;
    return r;
  }
  // Alpha of a texel of level 0 (A8R8G8B8 textures).
  static uint8_t Alpha(const gfx::Texture& t, uint32_t x, uint32_t y) {
    std::vector<uint8_t> bytes;
    uint32_t pitch = 0;
    t.copyLevel(0, bytes, pitch);
    return bytes[y * pitch + x * 4 + 3];
  }

  testsupport::TempDir daten_;
  testsupport::Datenordner datenordner_{daten_.path()};
  std::unique_ptr<gfx::Device> device_;
  TZentralObjekt zentral_;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
  // Declared last and therefore destroyed first, so the lists let go of their textures and buffers
  // while the device still exists.
  TGlobaleListen listen_;
};

TEST_F(ListenTest, TexturesAreSharedByNameModeAndMipCount) {
  auto& t = *listen_.Texturen;
  TRovu3DTextur* a = t.Anfordern("tex\\a.png", Ref(0, 1));
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->Textur);
  EXPECT_EQ(t.Anfordern("TEX\\A.PNG", Ref(0, 1, 0x123456)), a);  // the colour is not part of the key
  EXPECT_EQ(t.Referenzen(a), 2);
  // The key joins the upper-case name, the transparency mode and the mip count, so a different
  // spelling finds the same entry and another mip count makes a new one.
  EXPECT_EQ(a->Schluessel, "TEX\\A.PNG_T0_MM1");
  TRovu3DTextur* b = t.Anfordern("tex\\a.png", Ref(0, 0));
  ASSERT_TRUE(b);
  EXPECT_NE(b, a);
  EXPECT_EQ(t.Anzahl(), 2u);
  EXPECT_EQ(b->Textur->levelCount(), 3u);  // 0: the whole chain of a 4 x 4 picture

  std::vector<std::string> zeilen;
  float texturen = 0, meshes = 0;
  t.SpeicherAuflisten(texturen, meshes, zeilen);
  // Both textures count as 4 * 4 pixels * 4 bytes * 2 = 128, whatever their number of mip levels:
  // one has a single level, the other three.
  EXPECT_EQ(texturen, 2 * 4 * 4 * 4 * 2.0f);
  EXPECT_EQ(zeilen.front(), "128 bytes(tex\\a.png)");

  // a was requested twice, so the first release only lowers its count and the second removes it.
  EXPECT_EQ(t.Freigeben(a), 0u);
  EXPECT_EQ(t.Anzahl(), 2u);
  EXPECT_EQ(t.Freigeben(a), 0u);
  EXPECT_EQ(t.Anzahl(), 1u);
  EXPECT_EQ(t.Freigeben(b), 0u);
  EXPECT_EQ(t.Anzahl(), 0u);
}

TEST_F(ListenTest, TransparencyModes) {
  auto& t = *listen_.Texturen;
  // Mode 2 on a bitmap: its bottom-left pixel is the key.
  TRovu3DTextur* bmp = t.Anfordern("tex\\b.bmp", Ref(2, 1));
  ASSERT_TRUE(bmp && bmp->Textur);
  // The alpha of the pixel 0xFF0000FF is dropped from the stored key; the texel of that colour
  // becomes transparent and the black ones stay opaque.
  EXPECT_EQ(bmp->Transparenzfarbe, 0x0000FFu);
  EXPECT_EQ(Alpha(*bmp->Textur, 0, 3), 0);
  EXPECT_EQ(Alpha(*bmp->Textur, 1, 1), 0xFF);
  // Mode 2 on a PNG: no colour key.
  TRovu3DTextur* png = t.Anfordern("tex\\a.png", Ref(2, 1));
  ASSERT_TRUE(png && png->Textur);
  EXPECT_EQ(Alpha(*png->Textur, 0, 3), 0xFF);
  // Mode 1: the given colour.
  TRovu3DTextur* farbe = t.Anfordern("tex\\a.png", Ref(1, 1, 0x102030));
  ASSERT_TRUE(farbe && farbe->Textur);
  EXPECT_EQ(Alpha(*farbe->Textur, 0, 3), 0);
}

TEST_F(ListenTest, MissingOrBadTexturesGiveNone) {
  testsupport::MeldungsMitschnitt mitschnitt;
  auto& t = *listen_.Texturen;
  EXPECT_EQ(t.Anfordern("tex\\fehlt.dds", Ref(0, 1)), nullptr);
  EXPECT_TRUE(mitschnitt.Enthaelt("Textur-Datei tex/fehlt.dds nicht gefunden"));
  daten_.write("tex/kaputt.png", "kein Bild");
  EXPECT_EQ(t.Anfordern("tex\\kaputt.png", Ref(0, 1)), nullptr);
  EXPECT_TRUE(mitschnitt.Enthaelt("Textur nicht geladen (tex/kaputt.png)"));
  EXPECT_EQ(t.Anfordern("tex\\a.png", Ref(7, 1)), nullptr);  // no such mode
  // None of the three failed requests leaves an entry behind.
  EXPECT_EQ(t.Anzahl(), 0u);

  // Without a device the entry stays without texture and counts as loaded.
  zentral_.D3Device = nullptr;
  TRovu3DTextur* ohne = t.Anfordern("tex\\a.png", Ref(0, 1));
  ASSERT_TRUE(ohne);
  EXPECT_FALSE(ohne->Textur);
}

TEST_F(ListenTest, VertexAndIndexBuffers) {
  TRovu3DVertexArray v1(3), v2(5);
  v1[1].Position = {1, 2, 3};
  auto& vb = *listen_.VertexBuffers;
  TRovu3DVertexBuffer* a = vb.Anfordern("gleis", v1);
  ASSERT_TRUE(a && a->VertexBuffer);
  // The name alone decides: v2 with its five vertices is ignored and the first buffer of three
  // comes back.
  EXPECT_EQ(vb.Anfordern("GLEIS", v2), a);
  EXPECT_EQ(vb.Referenzen(a), 2);
  EXPECT_EQ(a->Vertexanzahl, 3);
  void* daten = nullptr;
  ASSERT_EQ(a->VertexBuffer->lock(0, 0, &daten, gfx::LockFlag::ReadOnly), gfx::kOk);
  // Three vertices of 40 bytes each.
  EXPECT_EQ(a->VertexBuffer->length(), 120u);
  EXPECT_EQ(static_cast<const TRovu3DVertex*>(daten)[1].Position, (gfx::Vector3{1, 2, 3}));
  a->VertexBuffer->unlock();
  EXPECT_NE(vb.Anfordern("", v1), vb.Anfordern("", v1));  // unnamed buffers are never shared
  EXPECT_FALSE(vb.Anfordern("leer", {})->VertexBuffer);

  auto& ib = *listen_.IndexBuffers;
  const TRovu3DIndexArray indizes = {0, 1, 2};
  TRovu3DIndexBuffer* i1 = ib.Anfordern("x", indizes);
  // Unlike vertex buffers, index buffers are not shared under an equal name.
  EXPECT_NE(ib.Anfordern("x", indizes), i1);
  ASSERT_TRUE(i1->IndexBuffer);
  // Three indices of two bytes each.
  EXPECT_EQ(i1->IndexBuffer->length(), 6u);
  EXPECT_EQ(ib.Anzahl(), 2u);
}

TEST_F(ListenTest, MaterialsLightsAndReleaseRules) {
  auto& m = *listen_.Materials;
  TRovu3DMaterial* a = m.Hinzufuegen({1, 0, 0, 1}, {}, {}, {}, 5);
  // Equal values still make a second entry, so each one is released on its own.
  EXPECT_NE(m.Hinzufuegen({1, 0, 0, 1}, {}, {}, {}, 5), a);
  EXPECT_EQ(a->Material.power, 5.0f);
  EXPECT_EQ(m.Freigeben(nullptr), 0u);
  TRovu3DMaterial fremd;
  EXPECT_EQ(m.Freigeben(&fremd), platform::kFail);  // not in the list

  auto& l = *listen_.Lichter;
  EXPECT_EQ(l.IndexBelegen(), 0);
  EXPECT_EQ(l.IndexBelegen(), 1);
  EXPECT_EQ(l.IndexBelegen(), 2);
  // The light counter belongs to the list object: a second set of lists begins at 0 again.
  TGlobaleListen andere;
  EXPECT_EQ(andere.Lichter->IndexBelegen(), 0);
  EXPECT_EQ(andere.Name, "Globale Liste");
}

}  // namespace
