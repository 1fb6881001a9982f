#pragma once
// A font for short texts over the 3D picture (status lines, digital cab
// displays): a glyph texture of the characters 32 to 127 and the texture
// rectangle of each. It is generated from an installed face or loaded from a
// ".font.xml" file that names its texture. A text is prepared into one vertex
// buffer of screen-space quads, at a position or mapped into a parallelogram,
// and drawn with one call in a colour.
//
// Call order: generate or load; then per frame prepare (returns at once when
// nothing changed) and draw; TexturFreigeben before a device reset.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"

namespace platform::gfx {
class Texture;
class VertexBuffer;
}  // namespace platform::gfx

// Flags of the style and of the text operations.
namespace SchriftFlag {
inline constexpr uint32_t Fett = 1;
inline constexpr uint32_t Kursiv = 2;
inline constexpr uint32_t FesterVorschub = 4;  // every glyph as wide as "0"
inline constexpr uint32_t Linear = 0x20;       // linear texture filtering when drawing
inline constexpr uint32_t Waagerecht = 8;      // text operations: centre the first line horizontally
inline constexpr uint32_t Senkrecht = 16;      // text operations: centre vertically
}  // namespace SchriftFlag

// One prepared vertex: pre-transformed position and one texture coordinate.
struct TSchriftVertex {
  float x, y, z, rhw;
  float u, v;
};
static_assert(sizeof(TSchriftVertex) == 24);

class TD3DRovuFont : public TRovuXMLObjekt {
 public:
  // Glyph rectangle in texture coordinates: left, top, right, bottom.
  using TGlyphe = std::array<float, 4>;

  TD3DRovuFont();
  ~TD3DRovuFont() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Font"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  bool GlypheLesen(const TParse& item, TGlyphe& glyphe);
  bool GlypheSchreiben(const TGlyphe& glyphe);

  // Renders the glyph texture and table from an installed face; size in
  // points, flags Fett, Kursiv, FesterVorschub, Linear.
  uint32_t SchriftErzeugen(const std::string& name, uint32_t groesse, uint32_t flags);
  // Loads a font file (relative to the data folder) and its texture. On
  // failure the font is left empty.
  uint32_t Laden(const std::string& dateiname);
  // Asks for the two files through the export dialog, then generates the
  // font and saves it; always 0.
  uint32_t Exportieren(const std::string& name, uint32_t groesse, uint32_t flags);
  // Generates the font and saves its texture as DDS and the font file under
  // the given paths of this machine; 0, or the first failing step's code.
  uint32_t ExportierenNach(const std::string& name, uint32_t groesse, uint32_t flags, const std::string& ddsDatei,
                           const std::string& fontDatei);
  // Releases vertex buffer and texture and empties the glyph table; the last
  // prepared text and corners are kept.
  void TexturFreigeben();

  // Prepare a text with its first line's top-left at (x, y), or mapped into
  // the parallelogram of top-left (x0, y0), bottom-left (x1, y1) and
  // top-right (x3, y3). Always 0; failures are reported.
  uint32_t TextSetzen(uint32_t x, uint32_t y, const std::string& text, uint32_t flags);
  uint32_t TextSetzenImRahmen(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                              int32_t y3, const std::string& text, uint32_t flags);
  // Draws the prepared text tinted with the ARGB colour.
  uint32_t TextZeichnen(uint32_t farbe);

  std::vector<TGlyphe> Glyphen;
  uint32_t FontHoehe = 0;
  uint32_t FontFlags = 0;
  uint32_t FontZeichenAbstand = 0;
  TDatei Datei;
  std::string Textinhalt;
  std::shared_ptr<platform::gfx::VertexBuffer> Textpuffer;
  std::shared_ptr<platform::gfx::Texture> Glyphentextur;
  std::array<int32_t, 8> Ecken{};
  // A generated font covers 32..255 (Latin-1, controls without a glyph); a
  // font file covers as many codes as it holds glyphs.
  int32_t ZeichenVon = 32;
  int32_t ZeichenBis = 256;
  uint32_t TexturBreite = 0;
  uint32_t TexturHoehe = 0;
  float FontSkalierungsfaktor = 0.0f;
  int32_t Zeichenanzahl = 0;
  // The face name of the last generation, at most 79 characters.
  std::string FontName;

  // The export dialog: asks for a file of the given row of the file-type
  // table ("dds-Textur", "Schriftsatz") and gives its full path; false when
  // the user cancelled. Set by the user interface; without it nothing is
  // exported.
  static std::function<bool(uint8_t dateiTypZeile, std::string& datei)> DateiDialog;

 private:
  void TextVorbereiten(const std::array<int32_t, 8>& ecken, const std::string& text, uint32_t flags, bool rahmen);
  // The glyph of a character, or null when it has none.
  const TGlyphe* GlypheVon(unsigned char c) const;
};
