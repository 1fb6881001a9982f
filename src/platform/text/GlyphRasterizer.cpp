/*
 * Opens a font through FreeType and uses it to measure and draw single-line text. The opening step
 * finds the file, sets the size and decides which styles must be synthesised. Measuring and
 * drawing then load one character after another through the same function, and each load
 * overwrites the face's single glyph slot. Both round every advance alike, so a drawn text moves
 * the pen exactly by its measured width.
 */
#include "platform/text/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>

#include "platform/text/FontFace.h"

namespace platform::text {

namespace {

std::string errorText(FT_Error e) {
  // FT_Error_String gives null when FreeType was built without its message table.
  const char* s = FT_Error_String(e);
  return s ? std::string(s) : "FreeType error " + std::to_string(int(e));
}

// Rounds 26.6 fixed point (64ths of a pixel) up to whole pixels: 64 gives 1, 65 gives 2.
int32_t ceil26(FT_Pos v) { return int32_t((v + 63) >> 6); }

}  // namespace

struct GlyphRasterizer::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bool embolden = false;
  bool oblique = false;
  int32_t ascent = 0;
  int32_t descent = 0;

  // The face goes before its library, since FT_Done_FreeType would destroy it too. The null checks
  // serve an open that failed halfway.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // Loads the glyph of one 8-bit character (read as Latin-1) with the
  // synthesised styles applied; `render` also turns it into coverage.
  FT_Error load(unsigned char c, bool render) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // Embedded bitmaps are left out because slanting works on outlines only. A character the face
    // lacks has index 0 and shows the face's missing-glyph shape.
    FT_Error e = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
    if (e) return e;
    // Styles change the outline, so they must come before rendering.
    if (embolden) FT_GlyphSlot_Embolden(face->glyph);
    if (oblique) FT_GlyphSlot_Oblique(face->glyph);
    if (render) e = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    return e;
  }
};

GlyphRasterizer::GlyphRasterizer(std::unique_ptr<Impl> impl, std::string file)
    : impl_(std::move(impl)), file_(std::move(file)) {}

// Defaulted here, where Impl is a complete type that unique_ptr can delete.
GlyphRasterizer::~GlyphRasterizer() = default;

std::unique_ptr<GlyphRasterizer> GlyphRasterizer::open(const FontRequest& request, std::string& error) {
  const FontFile file = findFontFile(request.family, request.bold, request.italic);
  if (file.path.empty()) {
    error = "no font installed for \"" + request.family + "\"";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  FT_Error e = FT_Init_FreeType(&impl->library);
  if (!e) e = FT_New_Face(impl->library, file.path.c_str(), file.index, &impl->face);
  if (!e) e = FT_Set_Pixel_Sizes(impl->face, 0, std::max<uint32_t>(request.pixelHeight, 1));
  if (e) {
    error = file.path + ": " + errorText(e);
    return nullptr;
  }
  impl->embolden = request.bold && !file.bold;
  impl->oblique = request.italic && !file.italic;
  const FT_Size_Metrics& m = impl->face->size->metrics;
  impl->ascent = ceil26(m.ascender);
  // FreeType's descender is negative below the baseline: -200 becomes 200, which rounds up to 4
  // pixels.
  impl->descent = ceil26(-m.descender);
  return std::unique_ptr<GlyphRasterizer>(new GlyphRasterizer(std::move(impl), file.path));
}

bool GlyphRasterizer::measure(std::string_view text, TextExtent& out, std::string& error) {
  int64_t width = 0;
  for (const char ch : text) {
    const FT_Error e = impl_->load(static_cast<unsigned char>(ch), false);
    if (e) {
      error = errorText(e);
      return false;
    }
    width += ceil26(impl_->face->glyph->advance.x);
  }
  out.width = int32_t(std::min<int64_t>(width, INT32_MAX));
  out.height = impl_->ascent + impl_->descent;
  return true;
}

bool GlyphRasterizer::draw(std::string_view text, int32_t x, int32_t y, uint32_t* pixels, uint32_t width,
                           uint32_t height, std::string& error) {
  int64_t penX = x;
  // y names the top of the cell, while glyphs are placed from the baseline.
  const int64_t baseline = int64_t(y) + impl_->ascent;
  for (const char ch : text) {
    const FT_Error e = impl_->load(static_cast<unsigned char>(ch), true);
    // Characters before the failing one are already in the bitmap and stay there.
    if (e) {
      error = errorText(e);
      return false;
    }
    const FT_GlyphSlot g = impl_->face->glyph;
    const FT_Bitmap& b = g->bitmap;
    const int64_t left = penX + g->bitmap_left;
    const int64_t top = baseline - g->bitmap_top;
    for (uint32_t row = 0; row < b.rows; ++row) {
      const int64_t py = top + row;
      if (py < 0 || py >= int64_t(height)) continue;
      // Rows lie pitch bytes apart, which may differ from the glyph's width.
      const unsigned char* src = b.buffer + int64_t(row) * b.pitch;
      for (uint32_t col = 0; col < b.width; ++col) {
        const int64_t px = left + col;
        if (px < 0 || px >= int64_t(width)) continue;
        uint32_t& dst = pixels[size_t(py) * width + size_t(px)];
        // Taking the maximum keeps overlapping glyphs from darkening each other: 0x40 under
        // coverage 0x80 becomes 0x808080.
        const uint32_t v = std::max<uint32_t>(dst & 0xFF, src[col]);
        dst = (v << 16) | (v << 8) | v;
      }
    }
    penX += ceil26(g->advance.x);
  }
  return true;
}

}  // namespace platform::text
