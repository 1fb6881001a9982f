#include "engine3d/Rovu3DFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "MeldungsMitschnitt.h"
#include "Globale.h"
#include "TempDir.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/Result.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/VertexBuffer.h"

namespace {

namespace gfx = platform::gfx;


class FontTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kBild = 64;

  void SetUp() override {
    std::string fehler;
    surface_ = gfx::EglSurface::create(kBild, kBild, fehler);
    ASSERT_TRUE(surface_) << fehler;
    gfx::PresentParameters p;
    p.backBufferWidth = p.backBufferHeight = kBild;
    ASSERT_EQ(gfx::Device::create(*surface_, p, device_), gfx::kOk);
    zentral_.D3Device = device_.get();
    zentral_.Einstellungen = &einstellungen_;
    einstellungen_.BildgroesseSetzen(200, 100);
    zentral_.StateBlocksErzeugen();
  }
  void TearDown() override {
    zentral_.StateBlocksFreigeben();
    zentral_.D3Device = nullptr;
  }

  // A font with a hand-made glyph table on a 128 x 128 texture, margin 2:
  // blank 10 x 20.5 texels, "A" 15 x 20, "B" 10.5 x 20 (binary fractions, so
  // the halves are exact).
  static void Handschrift(TD3DRovuFont& f, float faktor = 1.0f) {
    f.TexturBreite = f.TexturHoehe = 128;
    f.FontZeichenAbstand = 2;
    f.FontSkalierungsfaktor = faktor;
    f.Glyphen.assign(96, TD3DRovuFont::TGlyphe{});
    f.Glyphen[0] = {0.0f, 0.0f, 10.0f / 128, 20.5f / 128};
    f.Glyphen['A' - 32] = {0.25f, 0.0f, 0.25f + 15.0f / 128, 20.0f / 128};
    f.Glyphen['B' - 32] = {0.5f, 0.25f, 0.5f + 10.5f / 128, 0.25f + 20.0f / 128};
  }

  static std::vector<TSchriftVertex> Vertices(const TD3DRovuFont& f) {
    std::vector<TSchriftVertex> v(f.Textpuffer->length() / sizeof(TSchriftVertex));
    void* p = nullptr;
    EXPECT_EQ(f.Textpuffer->lock(0, 0, &p, gfx::LockFlag::ReadOnly), gfx::kOk);
    std::memcpy(v.data(), p, v.size() * sizeof(TSchriftVertex));
    f.Textpuffer->unlock();
    return v;
  }

  std::vector<gfx::Color> Zeichnen(TD3DRovuFont& f, gfx::Color farbe) {
    device_->clear(gfx::ClearFlag::Target, 0xFF000000, 1.0f, 0);
    device_->beginScene();
    EXPECT_EQ(f.TextZeichnen(farbe), 0u);
    device_->endScene();
    uint32_t w = 0, h = 0;
    std::vector<gfx::Color> pixel;
    EXPECT_EQ(device_->readBackBuffer(w, h, pixel), gfx::kOk);
    return pixel;
  }

  // Texels of level 0 with alpha inside the glyph's rectangle.
  static int Tinte(const gfx::Texture& t, const TD3DRovuFont::TGlyphe& g) {
    std::vector<uint8_t> bytes;
    uint32_t pitch = 0;
    t.copyLevel(0, bytes, pitch);
    int n = 0;
    const auto b = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    for (uint32_t y = uint32_t(g[1] * h); y < uint32_t(g[3] * h); ++y)
      for (uint32_t x = uint32_t(g[0] * b); x < uint32_t(g[2] * b); ++x) {
        uint16_t texel = 0;
        std::memcpy(&texel, &bytes[y * pitch + x * 2], 2);
        if (texel >> 12) ++n;
      }
    return n;
  }

  testsupport::TempDir daten_;
  testsupport::Datenordner datenordner_{daten_.path()};
  std::unique_ptr<gfx::EglSurface> surface_;
  std::unique_ptr<gfx::Device> device_;
  TRovuD3DEinstellungen einstellungen_{false};
  TZentralObjekt zentral_;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
};

TEST_F(FontTest, GeneratedTextureHasInkWhereTheCharactersAre) {
  TD3DRovuFont f;
  ASSERT_EQ(f.SchriftErzeugen("Arial", 15, 0), 0u);
  ASSERT_EQ(f.Glyphen.size(), 224u);  // 32..255
  ASSERT_TRUE(f.Glyphentextur);
  EXPECT_EQ(f.Glyphentextur->format(), gfx::Format::A4R4G4B4);
  EXPECT_EQ(f.Glyphentextur->levelCount(), 1u);
  EXPECT_EQ(f.Glyphentextur->width(), f.TexturBreite);
  EXPECT_GE(f.TexturBreite, 256u);  // 96 glyphs of 20 pixels already do not fit 128 x 128
  EXPECT_FLOAT_EQ(f.FontSkalierungsfaktor, 1.0f);
  EXPECT_GE(f.FontZeichenAbstand, 1u);
  EXPECT_EQ(Tinte(*f.Glyphentextur, f.Glyphen[0]), 0);  // the blank
  for (char c : std::string("AWgx0~")) {
    SCOPED_TRACE(c);
    EXPECT_GT(Tinte(*f.Glyphentextur, f.Glyphen[size_t(c - 32)]), 10);
  }
  // The German letters too (Latin-1 codes), the control codes without a glyph.
  for (int c : {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF}) {
    SCOPED_TRACE(c);
    EXPECT_GT(Tinte(*f.Glyphentextur, f.Glyphen[size_t(c - 32)]), 10);
  }
  EXPECT_EQ(f.Glyphen[0x85 - 32], TD3DRovuFont::TGlyphe{});
  // Glyphs run left to right within a row and never overlap.
  const auto& a = f.Glyphen['A' - 32];
  const auto& b = f.Glyphen['B' - 32];
  EXPECT_LT(a[0], a[2]);
  EXPECT_LE(a[2], b[0] + 1e-6f);
  EXPECT_FLOAT_EQ(a[1], b[1]);
}

TEST_F(FontTest, StylesChangeTheGlyphsAndFixedAdvanceGivesOneWidth) {
  TD3DRovuFont normal, fett, fest;
  ASSERT_EQ(normal.SchriftErzeugen("DejaVu Sans", 12, 0), 0u);
  ASSERT_EQ(fett.SchriftErzeugen("DejaVu Sans", 12, SchriftFlag::Fett), 0u);
  ASSERT_EQ(fest.SchriftErzeugen("DejaVu Sans", 12, SchriftFlag::FesterVorschub), 0u);
  const auto breite = [](const TD3DRovuFont& f, char c) {
    const auto& g = f.Glyphen[size_t(c - 32)];
    return (g[2] - g[0]) * float(f.TexturBreite);
  };
  EXPECT_GT(breite(fett, 'm'), breite(normal, 'm'));
  for (char c : std::string(" il0MW~")) EXPECT_FLOAT_EQ(breite(fest, c), breite(fest, '0')) << c;
  // A face nobody installed still gives a font (the stand-in face).
  TD3DRovuFont ersatz;
  EXPECT_EQ(ersatz.SchriftErzeugen("Keine Solche Schrift", 12, 0), 0u);
  EXPECT_GT(Tinte(*ersatz.Glyphentextur, ersatz.Glyphen['A' - 32]), 10);
  // The face name is kept to 79 characters.
  TD3DRovuFont lang;
  lang.SchriftErzeugen(std::string(100, 'x'), 8, 0);
  EXPECT_EQ(lang.FontName.size(), 79u);
}

// Quads of a prepared text: where each character's top-left and bottom-right
// land, for positions, line feeds, centring and the half-to-even rounding.
TEST_F(FontTest, PreparedTextPlacesQuadsAsTheLayoutRules) {
  struct Fall {
    const char* name;
    std::string text;
    uint32_t x, y, flags;
    float faktor;
    size_t zeichen;  // the character whose quad is checked
    float links, oben, rechts, unten;
  };
  const Fall faelle[] = {
      {"margin taken off the start", "A", 10, 5, 0, 1.0f, 0, 8, 5, 23, 25},
      {"no margin taken at the left edge", "A", 2, 5, 0, 1.0f, 0, 2, 5, 17, 25},
      {"advance 14.5 rounds down to even", "BA", 10, 5, 0, 1.0f, 1, 14, 5, 29, 25},
      {"advance 15.5 rounds up to even", "BA", 11, 5, 0, 1.0f, 1, 16, 5, 31, 25},
      {"line feed: same start, lower by the blank rounded", "A\nA", 10, 5, 0, 1.0f, 2, 8, 26, 23, 46},
      {"characters outside 32..127 take no room", "\x01\x80" "A", 10, 5, 0, 1.0f, 2, 8, 5, 23, 25},
      {"horizontal centring of the first line", "AB\nA", 0, 0, 8, 1.0f, 0, 89, 0, 104, 20},
      {"later lines start at the same line start", "AB\nA", 0, 0, 8, 1.0f, 3, 89, 20, 104, 40},
      {"centring 94.5 rounds to even", "A", 0, 0, 8, 1.0f, 0, 92, 0, 107, 20},
      {"vertical centring by the blank", "A", 10, 0, 16, 1.0f, 0, 8, 40, 23, 60},
      {"scaled font: quads smaller, line advance not", "A\nA", 10, 5, 0, 2.0f, 2, 8, 26, 15.5f, 36},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TD3DRovuFont font;
    Handschrift(font, f.faktor);
    EXPECT_EQ(font.TextSetzen(f.x, f.y, f.text, f.flags), 0u);
    ASSERT_TRUE(font.Textpuffer);
    const auto v = Vertices(font);
    ASSERT_EQ(v.size(), f.text.size() * 6);
    const TSchriftVertex* q = &v[f.zeichen * 6];
    EXPECT_FLOAT_EQ(q[1].x, f.links);
    EXPECT_FLOAT_EQ(q[1].y, f.oben);
    EXPECT_FLOAT_EQ(q[2].x, f.rechts);
    EXPECT_FLOAT_EQ(q[2].y, f.unten);
    EXPECT_FLOAT_EQ(q[0].z, 0.9f);
    EXPECT_FLOAT_EQ(q[0].rhw, 1.0f);
    // Texture coordinates: the glyph's corners in the vertex order of two triangles.
    const auto& g = font.Glyphen[size_t(f.text[f.zeichen] - 32)];
    const float uv[6][2] = {{g[0], g[3]}, {g[0], g[1]}, {g[2], g[3]}, {g[2], g[1]}, {g[2], g[3]}, {g[0], g[1]}};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(q[i].u, uv[i][0]);
      EXPECT_EQ(q[i].v, uv[i][1]);
    }
  }
}

// A text is UTF-8: each of its characters takes the glyph of its 8-bit code,
// so a German letter is one character with its own glyph.
TEST_F(FontTest, AGermanLetterOfTheTextTakesItsOwnGlyph) {
  TD3DRovuFont font;
  Handschrift(font);
  font.Glyphen.resize(224);
  font.Glyphen[0xC4 - 32] = font.Glyphen['A' - 32];
  EXPECT_EQ(font.TextSetzen(10, 5, "\xC3\x84" "B", 0), 0u);
  EXPECT_EQ(font.Zeichenanzahl, 2);
  const auto v = Vertices(font);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_FLOAT_EQ(v[1].x, 8);
  EXPECT_FLOAT_EQ(v[2].x, 23);
  EXPECT_FLOAT_EQ(v[6 + 1].x, 19);  // B after it
}

TEST_F(FontTest, BlanksAndUnknownCharactersLeaveZeroVertices) {
  TD3DRovuFont font;
  Handschrift(font);
  font.TextSetzen(10, 5, " \x01 ", 0);
  for (const TSchriftVertex& v : Vertices(font)) {
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.rhw, 0.0f);
  }
}

TEST_F(FontTest, TextInAFrameIsMappedIntoTheParallelogram) {
  TD3DRovuFont font;
  Handschrift(font);
  // "A" is 15 x 20 at (0, 0); the frame doubles it and shears it by 10 to the right at the bottom.
  font.TextSetzenImRahmen(0, 0, 10, 40, 999, 999, 30, 0, "A", 0);
  const auto v = Vertices(font);
  EXPECT_FLOAT_EQ(v[1].x, -0.5f);  // top-left
  EXPECT_FLOAT_EQ(v[1].y, -0.5f);
  EXPECT_FLOAT_EQ(v[2].x, 39.5f);  // bottom-right: 30 + 10 - 0.5
  EXPECT_FLOAT_EQ(v[2].y, 39.5f);
  EXPECT_FLOAT_EQ(v[0].x, 9.5f);  // bottom-left
  EXPECT_FLOAT_EQ(v[0].y, 39.5f);
  const std::array<int32_t, 8> ecken{0, 0, 10, 40, 40, 40, 30, 0};  // the given x2, y2 are replaced
  EXPECT_EQ(font.Ecken, ecken);
}

TEST_F(FontTest, UnchangedTextIsNotPreparedAgainAndFixedAdvanceKeepsTheBuffer) {
  TD3DRovuFont font;
  Handschrift(font);
  font.TextSetzen(10, 5, "AB", 0);
  const auto puffer = font.Textpuffer;
  font.TextSetzen(10, 5, "AB", SchriftFlag::Waagerecht);  // other flags alone change nothing
  EXPECT_EQ(font.Textpuffer, puffer);
  EXPECT_FLOAT_EQ(Vertices(font)[1].x, 8.0f);
  font.TextSetzen(10, 5, "BA", 0);  // same length, proportional font: a new buffer
  EXPECT_NE(font.Textpuffer, puffer);

  font.FontFlags = SchriftFlag::FesterVorschub;
  const auto fest = font.Textpuffer;
  font.TextSetzen(10, 5, "AA", 0);
  EXPECT_EQ(font.Textpuffer, fest);
  EXPECT_FLOAT_EQ(Vertices(font)[6 + 1].x, 19.0f);  // the new text: 8 + 15 - 4
  font.TextSetzen(10, 5, "AAA", 0);
  EXPECT_NE(font.Textpuffer, fest);
  EXPECT_EQ(font.Textpuffer->length(), 3u * 6 * 24);

  // A release keeps text and corners, but the same text at the same place is
  // prepared again: it must not stay invisible until it changes.
  font.TexturFreigeben();
  EXPECT_TRUE(font.Glyphen.empty());
  EXPECT_EQ(font.TextZeichnen(0xFFFFFFFF), platform::kFail);
  Handschrift(font);
  font.TextSetzen(10, 5, "AAA", 0);
  ASSERT_TRUE(font.Textpuffer);
  EXPECT_FLOAT_EQ(Vertices(font)[6 + 1].x, 19.0f);
}

TEST_F(FontTest, DrawingBeforePreparingFails) {
  TD3DRovuFont font;
  EXPECT_EQ(font.TextZeichnen(0xFFFFFFFF), platform::kFail);
  font.TextSetzen(0, 0, "", 0);
  EXPECT_EQ(font.TextZeichnen(0xFFFFFFFF), platform::kFail);
}

// Red pixels where the text is, black elsewhere.
void ErwarteTextBei(const std::vector<gfx::Color>& pixel, uint32_t bild, uint32_t x0, uint32_t y0, uint32_t x1,
                    uint32_t y1) {
  int innen = 0, aussen = 0;
  for (uint32_t y = 0; y < bild; ++y)
    for (uint32_t x = 0; x < bild; ++x) {
      const gfx::Color c = pixel[y * bild + x];
      const bool rot = ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 40 && (c & 0xFF) < 40;
      const bool schwarz = (c & 0xFFFFFF) == 0;
      EXPECT_TRUE(rot || schwarz || (((c >> 8) & 0xFF) < 40 && (c & 0xFF) < 40)) << x << "," << y;
      if (rot && x >= x0 && x < x1 && y >= y0 && y < y1) ++innen;
      if (!schwarz && (x < x0 || x >= x1 || y < y0 || y >= y1)) ++aussen;
    }
  EXPECT_GT(innen, 20);
  EXPECT_EQ(aussen, 0);
}

TEST_F(FontTest, DrawnTextShowsTheColourWhereItWasPlaced) {
  einstellungen_.BildgroesseSetzen(kBild, kBild);
  TD3DRovuFont font;
  ASSERT_EQ(font.SchriftErzeugen("Arial", 12, SchriftFlag::Fett), 0u);
  font.TextSetzen(30, 30, "HI", 0);
  const auto pixel = Zeichnen(font, 0xFFFF0000);
  ErwarteTextBei(pixel, kBild, 26, 28, 60, 56);
  // Centred both ways, the text moves into the middle.
  font.TextSetzen(0, 0, "HI", SchriftFlag::Waagerecht | SchriftFlag::Senkrecht);
  const auto mitte = Zeichnen(font, 0xFFFF0000);
  ErwarteTextBei(mitte, kBild, 16, 16, 48, 48);
  // Drawing leaves its states behind: the colour as texture factor, no depth
  // test, and point filtering unless the font asks for linear.
  uint32_t wert = 0;
  device_->getRenderState(gfx::RenderState::TextureFactor, wert);
  EXPECT_EQ(wert, 0xFFFF0000u);
  device_->getRenderState(gfx::RenderState::ZEnable, wert);
  EXPECT_EQ(wert, 0u);
  device_->getSamplerState(0, gfx::SamplerState::MagFilter, wert);
  EXPECT_EQ(wert, gfx::TextureFilter::Point);
  font.FontFlags |= SchriftFlag::Linear;
  Zeichnen(font, 0xFFFF0000);
  device_->getSamplerState(0, gfx::SamplerState::MinFilter, wert);
  EXPECT_EQ(wert, gfx::TextureFilter::Linear);
  device_->getSamplerState(0, gfx::SamplerState::MagFilter, wert);
  EXPECT_EQ(wert, gfx::TextureFilter::Linear);
}

TEST_F(FontTest, ExportedFontLoadsBackAndDrawsTheSame) {
  einstellungen_.BildgroesseSetzen(kBild, kBild);
  TD3DRovuFont erzeugt;
  const std::string dds = Datenverzeichnis + "schrift/test.dds";
  const std::string datei = Datenverzeichnis + "schrift/test.font.xml";
  std::filesystem::create_directories(daten_ / "schrift");
  ASSERT_EQ(erzeugt.ExportierenNach("Arial", 12, SchriftFlag::Fett, dds, datei), 0u);
  std::ifstream in(datei);
  std::stringstream inhalt;
  inhalt << in.rdbuf();
  EXPECT_NE(inhalt.str().find("Dateiname=\"schrift\\test.dds\""), std::string::npos) << inhalt.str();
  EXPECT_NE(inhalt.str().find("<Font FontHoehe=\"12\" FontFlags=\"1\""), std::string::npos) << inhalt.str();

  TD3DRovuFont geladen;
  ASSERT_EQ(geladen.Laden("schrift\\test.font.xml"), 0u);
  EXPECT_EQ(geladen.FontHoehe, 12u);
  EXPECT_EQ(geladen.FontFlags, SchriftFlag::Fett);
  EXPECT_EQ(geladen.FontZeichenAbstand, erzeugt.FontZeichenAbstand);
  EXPECT_FLOAT_EQ(geladen.FontSkalierungsfaktor, 1.0f);
  EXPECT_EQ(geladen.TexturBreite, erzeugt.TexturBreite);
  EXPECT_EQ(geladen.TexturHoehe, erzeugt.TexturHoehe);
  ASSERT_EQ(geladen.Glyphen.size(), 224u);
  for (size_t i = 0; i < 224; ++i)
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(geladen.Glyphen[i][k], erzeugt.Glyphen[i][k], 6e-5f) << i;

  erzeugt.TextSetzen(10, 20, "Hg", 0);
  geladen.TextSetzen(10, 20, "Hg", 0);
  const auto a = Zeichnen(erzeugt, 0xFF00FF00);
  const auto b = Zeichnen(geladen, 0xFF00FF00);
  // The file keeps 4 decimals of the texture coordinates, and quads sample
  // texels at their edges, so the loaded font may pick a neighbouring texel
  // row here and there: the same ink in the same place, not the same pixels.
  int gruen = 0;
  int64_t summeA = 0, summeB = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (((a[i] >> 8) & 0xFF) > 200) ++gruen;
    summeA += (a[i] >> 8) & 0xFF;
    summeB += (b[i] >> 8) & 0xFF;
  }
  EXPECT_GT(gruen, 20);
  EXPECT_NEAR(double(summeB), double(summeA), 0.15 * double(summeA));
}

TEST_F(FontTest, FontFileValuesAndMissingEntriesAreHandled) {
  gfx::Image bild;
  bild.width = bild.height = 4;
  bild.format = gfx::Format::A8R8G8B8;
  bild.levels.assign(1, std::vector<uint8_t>(64, 0xFF));
  ASSERT_EQ(gfx::saveTextureFile(daten_ / "t.png", gfx::ImageFileFormat::Png, bild), gfx::kOk);
  const std::string kopf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Font\" Version=\"A.1\" MinVersion=\"A.1\"/>\n";
  daten_.write("a.font.xml", kopf +
                                 "<Font FontHoehe=\"-3\" FontSkalierungsfaktor=\"0.6561\">\n<Datei Dateiname=\"t.png\"/>\n"
                                 "<FontUV fontx2=\"0.5\" fonty2=\"0.25\"/>\n<FontUV fontx1=\"0.5\" fontx2=\"1\" fonty2=\"0.5\"/>\n"
                                 "</Font>\n</Rovu>\n");
  daten_.write("b.font.xml", kopf + "<Font FontHoehe=\"7\">\n<Datei Dateiname=\"t.png\"/>\n</Font>\n</Rovu>\n");
  TD3DRovuFont a;
  ASSERT_EQ(a.Laden("a.font.xml"), 0u);
  EXPECT_EQ(a.FontHoehe, 0u);  // negative is taken as 0
  EXPECT_FLOAT_EQ(a.FontSkalierungsfaktor, 0.6561f);
  EXPECT_EQ(a.TexturBreite, 4u);
  ASSERT_EQ(a.Glyphen.size(), 2u);
  EXPECT_EQ(a.Glyphen[1], (TD3DRovuFont::TGlyphe{0.5f, 0.0f, 1.0f, 0.5f}));
  // Only the blank and "!" have glyphs; other characters are skipped.
  a.TextSetzen(0, 0, "A!", 0);
  const auto v = Vertices(a);
  EXPECT_EQ(v[1].rhw, 0.0f);
  EXPECT_FLOAT_EQ(v[6 + 2].x, 2.0f / 0.6561f);
  TD3DRovuFont b;
  ASSERT_EQ(b.Laden("b.font.xml"), 0u);
  EXPECT_FLOAT_EQ(b.FontSkalierungsfaktor, 1.0f);  // absent: 1.0
  EXPECT_EQ(b.FontHoehe, 7u);
}

TEST_F(FontTest, BadOrMissingFontFilesAreReportedAndLeaveNoFont) {
  daten_.write("falsch.font.xml", "<?xml version=\"1.0\"?>\n<rovu>\n<Font><Datei Dateiname=\"t.png\"/></Font>\n</rovu>\n");
  daten_.write("ohnetextur.font.xml",
               "<?xml version=\"1.0\"?>\n<Rovu>\n<Font><Datei Dateiname=\"fehlt.dds\"/><FontUV fontx2=\"1\"/></Font>\n</Rovu>\n");
  daten_.write("leer.font.xml", "<?xml version=\"1.0\"?>\n<Rovu>\n<Font><FontUV fontx2=\"1\"/></Font>\n</Rovu>\n");
  for (const char* name : {"fehlt.font.xml", "falsch.font.xml", "ohnetextur.font.xml", "leer.font.xml"}) {
    SCOPED_TRACE(name);
    testsupport::MeldungsMitschnitt mitschnitt;
    TD3DRovuFont f;
    EXPECT_NE(f.Laden(name), 0u);
    EXPECT_FALSE(f.Glyphentextur);
    EXPECT_TRUE(f.Glyphen.empty());
    bool gemeldet = false;
    for (const auto& e : mitschnitt.Eintraege()) gemeldet |= e.schwere >= 1 && e.schwere <= 2;
    EXPECT_TRUE(gemeldet);
  }
}

}  // namespace

// A font too big for the device's largest texture is rendered smaller and
// drawn enlarged by the same factor.
TEST(FontGrenzenTest, FontBeyondTheLargestTextureIsScaledDown) {
  std::unique_ptr<gfx::Device> device;
  ASSERT_EQ(gfx::Device::createNull({}, device), gfx::kOk);
  ASSERT_EQ(device->caps().maxTextureWidth, 4096u);
  TZentralObjekt zentral;
  zentral.D3Device = device.get();
  const testsupport::GlobalSetzen zentrale(ZentralObjekt, &zentral);
  TD3DRovuFont f;
  EXPECT_EQ(f.SchriftErzeugen("DejaVu Sans", 400, 0), 0u);  // its alphabet needs 8192 x 8192
  EXPECT_EQ(f.TexturBreite, 4096u);
  EXPECT_EQ(f.Glyphentextur->width(), 4096u);
  EXPECT_FLOAT_EQ(f.FontSkalierungsfaktor, 0.5f);
  f.TextSetzen(0, 0, "H", 0);
  std::vector<TSchriftVertex> v(6);
  void* p = nullptr;
  ASSERT_EQ(f.Textpuffer->lock(0, 0, &p, gfx::LockFlag::ReadOnly), gfx::kOk);
  std::memcpy(v.data(), p, sizeof(TSchriftVertex) * 6);
  f.Textpuffer->unlock();
  const auto& g = f.Glyphen['H' - 32];
  EXPECT_FLOAT_EQ(v[2].y - v[1].y, (g[3] - g[1]) * 4096 / 0.5f);
}
