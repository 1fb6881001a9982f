// Terrain from elevation grids: bands, coordinates, missing heights, the
// picture placed by the transformation file, refused grids, and drawing with
// a white border outside the picture.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numbers>

#include "LandschaftTestFixture.h"
#include "ModellTestSzene.h"
#include "foundation/Mehrsprachigkeit.h"
#include "models/Rovu3DDEM.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/TextureFile.h"

namespace gfx = platform::gfx;

namespace {

// Copies the raw bytes of the value to a byte offset. T decides the width, so callers pass exactly
// typed values, and the string must already reach to stelle + sizeof(T). memcpy is needed because
// many header fields start at odd offsets.
template <class T>
void Setzen(std::string& daten, size_t stelle, T wert) {
  std::memcpy(daten.data() + stelle, &wert, sizeof wert);
}

// The text part (version, header offset 256) padded to 256 bytes.
std::string Text(const std::string& version) {
  // Both version strings used here have 13 characters; the number at the start of the second line
  // tells where the binary header begins.
  std::string text = version + "\r\n256 Kopf\r\n";
  text.resize(256, ' ');
  return text;
}

using THoehe = std::function<float(int, int)>;

// A grid of the first kind: int16 heights, whole-metre spacing and origin.
std::string DemV1(int16_t spalten, int16_t zeilen, uint8_t zeilenAbstand, uint8_t spaltenAbstand, int32_t x0,
                  int32_t y0, const THoehe& hoehe, uint8_t einheit = 0) {
  // The binary header takes 132 bytes, so the heights start at byte 256 + 132 = 388. Bytes that
  // are not set stay 0.
  std::string kopf(132, '\0');
  Setzen(kopf, 0, spalten);
  Setzen(kopf, 2, zeilen);
  Setzen(kopf, 11, zeilenAbstand);
  Setzen(kopf, 12, spaltenAbstand);
  Setzen(kopf, 33, x0);
  Setzen(kopf, 37, y0);
  Setzen(kopf, 41, einheit);
  std::string werte;
  // Heights are stored column by column: point (c, r) is value number c * zeilen + r. The mesh
  // built from them runs row by row, so mixing up the two orders shows in the tests.
  for (int c = 0; c < spalten; ++c)
    for (int r = 0; r < zeilen; ++r) {
      // Makes room for one value first, since Setzen writes only into existing bytes. The cast to
      // int16_t drops any fraction of the height.
      werte.resize(werte.size() + 2);
      Setzen(werte, werte.size() - 2, int16_t(hoehe(c, r)));
    }
  return Text("*MICRODEM DEM") + kopf + werte;
}

// A grid of the second kind with float heights and spacing.
std::string DemV2(int16_t spalten, int16_t zeilen, float zeilenAbstand, float spaltenAbstand, float x0, float y0,
                  const THoehe& hoehe) {
  // Here the counts start at byte 3 instead of 0. Byte 1 is the height kind, and 1 goes with the
  // four-byte floats written below.
  std::string kopf(132, '\0');
  Setzen(kopf, 1, uint8_t(1));
  Setzen(kopf, 3, spalten);
  Setzen(kopf, 5, zeilen);
  Setzen(kopf, 15, zeilenAbstand);
  Setzen(kopf, 19, spaltenAbstand);
  Setzen(kopf, 23, x0);
  Setzen(kopf, 27, y0);
  // All heights are sized at once, four bytes each. In a 2 x 2 grid, point (1, 0) lands at byte (1
  // * 2 + 0) * 4 = 8.
  std::string werte(size_t(spalten) * size_t(zeilen) * 4, '\0');
  for (int c = 0; c < spalten; ++c)
    for (int r = 0; r < zeilen; ++r) Setzen(werte, (size_t(c) * zeilen + r) * 4, hoehe(c, r));
  return Text("*MICRODEM v.2") + kopf + werte;
}

// Writes a picture of one colour as PNG and creates its folder where needed. The ASSERT leaves
// only this function, so a calling test runs on after a failed save.
void BildSchreiben(const std::filesystem::path& pfad, uint32_t breite, uint32_t hoehe, gfx::Color farbe) {
  gfx::Image bild;
  bild.width = breite;
  bild.height = hoehe;
  bild.format = gfx::Format::A8R8G8B8;
  bild.levels.assign(1, std::vector<uint8_t>(size_t(breite) * hoehe * 4));
  // A8R8G8B8 takes four bytes per pixel, so the byte buffer can be filled as breite * hoehe whole
  // colours.
  auto* pixel = reinterpret_cast<gfx::Color*>(bild.levels[0].data());
  std::fill(pixel, pixel + size_t(breite) * hoehe, farbe);
  std::filesystem::create_directories(pfad.parent_path());
  ASSERT_EQ(gfx::saveTextureFile(pfad, gfx::ImageFileFormat::Png, bild), gfx::kOk);
}

// Loads grids straight through a link, without a frame. The link and the terrain are members
// because the tests look at both after loading.
class DEMTest : public landschafttest::LandschaftTest {
 protected:
  // Sets name, transformation file and position anew on each call, as loading changes the link's
  // position. The same dem is loaded repeatedly in some tests. Terrain must not add links of its
  // own, whether loading succeeds or fails.
  THResult Laden(const std::string& datei, const std::string& transformation = "", gfx::Vector3 p = {}) {
    link.Datei.Dateiname = datei;
    link.GruppenName = transformation;
    link.p = p;
    TVerknuepfungsListe kinder;
    const THResult r = dem.Laden(nullptr, link, kinder);
    EXPECT_TRUE(kinder.empty());
    return r;
  }

  TVerknuepfungsParameter link;
  TRovu3DDEM dem;
};

TEST_F(DEMTest, SmallGridIsOneBandRelativeToTheLink) {
  // Each height encodes its point as column * 100 + row, so a swapped column and row would be
  // noticed. The point in column 7, row 8 gets 32767, the mark for a missing height.
  daten_.write("gelaende/a.dem", DemV1(100, 100, 3, 5, 1000, 2000, [](int c, int r) {
                 return c == 7 && r == 8 ? 32767.0f : float(c * 100 + r);
               }));
  ASSERT_EQ(Laden("gelaende/a.dem", "", {10, 20, 0}), kOK);
  EXPECT_EQ(dem.Art(), ArtGelaende);
  // The link's position has been subtracted from the vertices, so it is set to zero; otherwise the
  // offset would count twice.
  EXPECT_EQ(link.p, (gfx::Vector3{0, 0, 0}));
  ASSERT_EQ(dem.LS3->SubsetAnzahl(), 1);
  const TRovu3DMesh& m = *dem.Subset(0);
  EXPECT_EQ(m.Name, "gelaende/a.dem%0");
  // The 100 x 100 points have 99 x 99 cells between them, with two triangles each: 9801 * 2 =
  // 19602 faces.
  EXPECT_EQ(m.Vertices.size(), 10000u);
  EXPECT_EQ(m.Indizes.size(), 19602u * 3);
  ASSERT_NE(m.Mesh, nullptr);
  EXPECT_EQ(m.Mesh->faceCount(), 19602u);
  // Row 1, column 2.
  EXPECT_EQ(m.Vertices[102].Position, (gfx::Vector3{1000 + 10 - 10, 2000 + 3 - 20, 201}));
  // Vertices run row by row, so row 8, column 7 is vertex 8 * 100 + 7 = 807.
  EXPECT_EQ(m.Vertices[8 * 100 + 7].Position.z, 0) << "a missing height lies at 0";
  // The first triangle of the first cell goes from point 0 to the same column one row on (100) and
  // then to the diagonal neighbour (101).
  EXPECT_EQ(m.Indizes[0], 0);
  EXPECT_EQ(m.Indizes[1], 100);
  EXPECT_EQ(m.Indizes[2], 101);
  // Untextured terrain is drawn in its own colour.
  EXPECT_EQ(dem.LS3->Texturen[0], nullptr);
  EXPECT_FLOAT_EQ(dem.LS3->Materialien[0]->Material->Material.diffuse.r, 0.6f);
  EXPECT_EQ(dem.SubsetMarkierungen.size(), 1u);

  // Releasing drops the record and the marks together, so that no mark is left for a subset that
  // is gone.
  EXPECT_EQ(dem.RessourcenFreigeben(nullptr), kOK);
  EXPECT_EQ(dem.LS3, nullptr);
  EXPECT_TRUE(dem.SubsetMarkierungen.empty());
}

TEST_F(DEMTest, LargeGridIsCutIntoBandsSharingARow) {
  // Height equals the row number, so the z of a vertex tells which row it came from.
  daten_.write("b.dem", DemV2(500, 500, 2, 2, 0, 0, [](int, int r) { return float(r); }));
  ASSERT_EQ(Laden("b.dem"), kOK);
  // Twelve bands of 42 rows and a rest. Neighbours share one row to leave no gap, so each band
  // starts 41 rows after the one before; the last begins at row 12 * 41 = 492 and holds rows 492
  // to 499, which are 8.
  ASSERT_EQ(dem.LS3->SubsetAnzahl(), 13);
  for (int32_t b = 0; b < 12; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(dem.Subset(b)->Vertices.size(), 42u * 500);
    // With 2 m between rows, band 3 starts at row 123, so y is 246 and z is 123.
    EXPECT_EQ(dem.Subset(b)->Vertices.front().Position.y, float(41 * b * 2));
    EXPECT_EQ(dem.Subset(b)->Vertices.front().Position.z, float(41 * b));
  }
  EXPECT_EQ(dem.Subset(12)->Vertices.size(), 8u * 500);
  EXPECT_EQ(dem.Subset(12)->Vertices.front().Position.z, 492);
  EXPECT_EQ(dem.Subset(12)->Vertices.back().Position.z, 499);
}

TEST_F(DEMTest, WideGridOfFewRowsStillMovesOnByARow) {
  // 30000 x 3 points ask for five bands of 0.6 rows; each band takes two
  // rows so that the next one starts a row further on.
  daten_.write("breit.dem", DemV1(30000, 3, 1, 1, 0, 0, [](int, int r) { return float(r); }));
  ASSERT_EQ(Laden("breit.dem"), kOK);
  // Three rows give two bands, rows 0 to 1 and rows 1 to 2. Each has 2 * 30000 = 60000 vertices,
  // which 16-bit indices can still address.
  ASSERT_EQ(dem.LS3->SubsetAnzahl(), 2);
  EXPECT_EQ(dem.Subset(0)->Vertices.size(), 60000u);
  EXPECT_EQ(dem.Subset(1)->Vertices.front().Position.z, 1);
  EXPECT_EQ(dem.Subset(1)->Vertices.back().Position.z, 2);
}

TEST_F(DEMTest, PicturePlacedByTheTransformationFile) {
  // Columns at 0 and 1500 m, rows at 0 and 50 m; the picture is 500 x 10
  // pixels over 1000 x 100 m.
  daten_.write("c.dem", DemV2(2, 2, 50, 1500, 0, 0, [](int, int) { return 0.0f; }));
  // The line without an equals sign must be passed over without ending the reading: UTMZone and
  // png come after it and are checked below.
  daten_.write("karte/c.txt",
               "Transformation=UTM\r\nPunkt0_t.x=0\r\nPunkt0_t.y=0\r\nAlpha=30\r\nGroesse.x=1000\r\nGroesse.y=100\r\n"
               "ohne Gleichheitszeichen\r\nUTMZone=32U\r\npng=ja\r\n");
  BildSchreiben(daten_.path() / "karte/c.png", 500, 10, 0xFFFF0000u);
  ASSERT_EQ(Laden("c.dem", "karte/c.txt"), kOK);
  // The picture's name is that of the transformation file with the extension exchanged.
  EXPECT_EQ(dem.PngDatei, "karte/c.png");
  EXPECT_EQ(dem.Transformation, "UTM");
  EXPECT_EQ(dem.UTMZone, "32U");
  EXPECT_TRUE(dem.Png);
  // Metres per pixel: 1000 / 500 = 2 across and 100 / 10 = 10 along y.
  EXPECT_FLOAT_EQ(dem.Skalierung.x, 2.0f);
  EXPECT_FLOAT_EQ(dem.Skalierung.y, 10.0f);
  const TRovu3DVertexArray& v = dem.Subset(0)->Vertices;
  // Vertex 1 lies at x = 1500 in a picture 1000 m wide, so tu is 1.5. tv runs against y, as the
  // picture's first line is its northern edge: y = 0 gives 1, and vertex 2 at y = 50 gives 1 - 50
  // / 100 = 0.5.
  EXPECT_FLOAT_EQ(v[0].tu, 0);
  EXPECT_FLOAT_EQ(v[1].tu, 1.5f);
  EXPECT_FLOAT_EQ(v[0].tv, 1);
  EXPECT_FLOAT_EQ(v[2].tv, 0.5f);
  ASSERT_NE(dem.LS3->Texturen[0], nullptr);
  EXPECT_NE(dem.LS3->Texturen[0]->Textur, nullptr);
  // Under a picture the material is white, so that the terrain's own 0.6 does not darken it.
  EXPECT_FLOAT_EQ(dem.LS3->Materialien[0]->Material->Material.diffuse.r, 1.0f);

  // Texture coordinates stay within -1 .. 2.
  daten_.write("d.dem", DemV2(2, 2, 50, 5000, -3000, 0, [](int, int) { return 0.0f; }));
  ASSERT_EQ(Laden("d.dem", "karte/c.txt"), kOK);
  // The columns lie at -3000 and 2000 m, which would give -3 and 2; the first is limited to -1,
  // the second just fits.
  EXPECT_FLOAT_EQ(dem.Subset(0)->Vertices[0].tu, -1);
  EXPECT_FLOAT_EQ(dem.Subset(0)->Vertices[1].tu, 2);
}

TEST_F(DEMTest, DamagedGridsAreRefusedByName) {
  // 100 bytes end within the text part, before any binary header.
  std::string kurz = DemV1(2, 2, 1, 1, 0, 0, [](int, int) { return 0.0f; }).substr(0, 100);
  std::string v3 = DemV1(2, 2, 1, 1, 0, 0, [](int, int) { return 0.0f; });
  // The replacement has the same 13 characters, so all offsets behind it stay valid and only the
  // version is wrong.
  v3.replace(0, 13, "*MICRODEM v.3");
  std::string abgeschnitten = DemV1(20, 20, 1, 1, 0, 0, [](int, int) { return 0.0f; });
  // One byte short: the header is whole, but the last height is not.
  abgeschnitten.resize(abgeschnitten.size() - 1);
  struct Fall {
    const char* name;
    std::string inhalt;
    const char* meldung;
  };
  for (const Fall& f : {Fall{"kurz.dem", kurz, "nur 100 Einträge"},
                        Fall{"v3.dem", v3, "\"*MICRODEM v.3\" statt"},
                        Fall{"fuss.dem", DemV1(2, 2, 1, 1, 0, 0, [](int, int) { return 0.0f; }, 1), "Einheit in Meter"},
                        Fall{"ab.dem", abgeschnitten, "Unbekannter Fehler"},
                        Fall{"fehlt.dem", "", "Datei nicht gefunden"}}) {
    SCOPED_TRACE(f.name);
    // An empty content stands for the missing file: nothing is written, so the load finds no file
    // of that name.
    if (!f.inhalt.empty()) daten_.write(f.name, f.inhalt);
    EXPECT_EQ(Laden(f.name), platform::kFail);
    // dem is used for all cases, and a refused grid must leave it without a record. Messages
    // collect over the loop, so each case looks for a text of its own.
    EXPECT_EQ(dem.LS3, nullptr);
    EXPECT_TRUE(meldungen.Enthaelt(f.meldung));
  }
  // A grid of one row makes no band.
  daten_.write("zeile.dem", DemV1(5, 1, 1, 1, 0, 0, [](int, int) { return 0.0f; }));
  // Triangles need two rows, so five points in one row are well formed but give no surface.
  EXPECT_EQ(Laden("zeile.dem"), platform::kFail);
  EXPECT_EQ(dem.LS3, nullptr);
}

// Reads a stored grid as bytes. The conversion from char keeps the bit pattern, so values above
// 127 arrive unchanged.
std::vector<uint8_t> Fixture(const std::string& name) {
  const std::string text = testsupport::readFile(std::filesystem::path(ROVU_FIXTURES) / "dem" / name);
  return {text.begin(), text.end()};
}

TEST(DEMGitter, HeightKindsOfBothVersions) {
  // One grid serves all reads, so each must replace what the previous one left.
  TDEMGitter g;
  // Whole-metre header, int16 heights, one missing.
  ASSERT_TRUE(DEMGitterLesen(Fixture("klein_v1.dem"), {100, 200, 0}, g));
  EXPECT_FALSE(g.Version2);
  ASSERT_EQ(g.Spalten(), 3);
  ASSERT_EQ(g.Zeilen(), 4);
  // Origin plus index times spacing, less the offset passed in: 1000 + 40 - 100 = 940 for x and
  // 2000 + 30 - 200 = 1830 for y.
  EXPECT_EQ(g.X[2], 1000 + 2 * 20 - 100);
  EXPECT_EQ(g.Y[3], 2000 + 3 * 10 - 200);
  EXPECT_EQ(g.Hoehe(2, 3), 23);
  EXPECT_EQ(g.Hoehe(1, 1), 0);
  // Float header and heights.
  ASSERT_TRUE(DEMGitterLesen(Fixture("klein_v2.dem"), {}, g));
  EXPECT_TRUE(g.Version2);
  EXPECT_EQ(g.X[1], -2.5f);
  EXPECT_EQ(g.Y[1], 9.5f);
  EXPECT_EQ(g.Hoehe(2, 1), 2.0f);
  // Byte heights.
  ASSERT_TRUE(DEMGitterLesen(Fixture("klein_v2_byte.dem"), {}, g));
  // Byte heights are unsigned; read as signed, this one would be -1.
  EXPECT_EQ(g.Hoehe(1, 1), 255);
  // An unknown height kind reads no heights: all 0.
  std::vector<uint8_t> unbekannt = Fixture("klein_v2_byte.dem");
  // Byte 1 of the binary header, behind the 256 bytes of text, is the height kind.
  unbekannt[256 + 1] = 7;
  ASSERT_TRUE(DEMGitterLesen(unbekannt, {}, g));
  // The grid held 255 at this point from the read before, so 0 proves that the heights were
  // cleared.
  EXPECT_EQ(g.Hoehe(1, 1), 0);
  // ... but its file must still hold a byte per point: 388 bytes claiming
  // 32767 x 32767 points of an unknown kind are refused, nothing sized.
  testsupport::MeldungsMitschnitt meldungen;
  // 388 bytes are text part and header alone, with no byte for any of the roughly 1.07 billion
  // points claimed. The size must be compared before memory is taken.
  EXPECT_FALSE(DEMGitterLesen(Fixture("riesig_typ3.dem"), {}, g));
  EXPECT_TRUE(g.Hoehen.empty());
  ASSERT_EQ(meldungen.Anzahl(), 1u);
  EXPECT_EQ(meldungen.Eintraege()[0].text, Mehrsprachig.Text("Rovu3DDEM.Fehler"));
}

class DEMZeichnenTest : public modelltest::ZeichenTest {};

TEST_F(DEMZeichnenTest, OutsideThePictureTheBorderIsWhite) {
  // 4 x 4 m of terrain; the red picture covers its western half.
  szene->ordner.write("daten/e.dem", DemV2(2, 2, 4, 4, -2, -2, [](int, int) { return 0.0f; }));
  // The picture starts at the terrain's corner (-2, -2) and is 2 m wide and 4 m high, so it ends
  // at x = 0.
  szene->ordner.write("daten/e.txt", "Punkt0_t.x=-2\nPunkt0_t.y=-2\nGroesse.x=2\nGroesse.y=4\n");
  BildSchreiben(szene->ordner.path() / "daten/e.png", 4, 4, 0xFFFF0000u);
  TRovu3DDEM dem;
  auto link = modelltest::Link("e.dem", ArtGelaende);
  link->GruppenName = "e.txt";
  TVerknuepfungsListe kinder;
  ASSERT_EQ(dem.Laden(nullptr, *link, kinder), kOK);

  // From 10 m with a 45 degree field of view, half the picture spans 10 * tan(22.5°), about 4.14
  // m, so one metre is a little under 4 pixels.
  device_->setTransform(gfx::TransformType::View, gfx::lookAtRH({0, 0, 10}, {0, 0, 0}, {0, 1, 0}));
  device_->setTransform(gfx::TransformType::Projection,
                        gfx::perspectiveFovRH(std::numbers::pi_v<float> / 4, 1.0f, 1.0f, 100.0f));
  device_->setRenderState(gfx::RenderState::Lighting, 1);
  // White ambient light alone, so the pixels show material times texture without any shading.
  device_->setRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
  device_->beginScene();
  device_->clear(gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0);
  EXPECT_EQ(dem.Render(0, gfx::identityMatrix()), kOK);
  device_->endScene();
  const auto bild = readBack();
  // Column 12 is about x = -0.9, on the picture; column 20 about x = 1.2, on terrain east of it;
  // column 2 lies beyond the terrain and keeps the clear colour.
  EXPECT_RGB_NEAR(bild[16 * kSize + 12], 255, 0, 0, 3);
  EXPECT_RGB_NEAR(bild[16 * kSize + 20], 255, 255, 255, 3);
  EXPECT_RGB_NEAR(bild[16 * kSize + 2], 0, 0, 0, 3);
  // Drawing must put the address mode back to Wrap, or the next object would be textured with a
  // border.
  uint32_t adresse = 0;
  device_->getSamplerState(0, gfx::SamplerState::AddressU, adresse);
  EXPECT_EQ(adresse, gfx::TextureAddress::Wrap);
}

}  // namespace
