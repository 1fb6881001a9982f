#pragma once
// Measures and draws short texts of 8-bit characters with an installed face,
// the way the window system's text drawing does for the program: a text's
// extent is the sum of its advances by the height of the font's cell
// (ascent + descent); drawing puts anti-aliased white on the black of a
// 32-bit top-down bitmap, the cell's top-left corner at the given point.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::text {

struct FontRequest {
  std::string family;
  // Em height in pixels (the window system's negative font height); 0 is
  // taken as 1.
  uint32_t pixelHeight = 0;
  bool bold = false;
  bool italic = false;
};

struct TextExtent {
  int32_t width = 0;
  int32_t height = 0;
};

class GlyphRasterizer {
 public:
  // The face that findFontFile gives for the request, at its size; bold and
  // italic are synthesised when the file lacks them. Null, with the reason
  // in `error`, when no face can be opened.
  static std::unique_ptr<GlyphRasterizer> open(const FontRequest& request, std::string& error);
  ~GlyphRasterizer();
  GlyphRasterizer(const GlyphRasterizer&) = delete;
  GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

  // The font file in use.
  const std::string& fileName() const { return file_; }

  // False, with the reason in `error`, when a glyph cannot be loaded.
  bool measure(std::string_view text, TextExtent& out, std::string& error);
  // Pixels become the brighter of what they held and the glyph's coverage
  // (grey: the same value in red, green and blue; alpha left 0). What falls
  // outside the bitmap is clipped.
  bool draw(std::string_view text, int32_t x, int32_t y, uint32_t* pixels, uint32_t width, uint32_t height,
            std::string& error);

 private:
  struct Impl;
  explicit GlyphRasterizer(std::unique_ptr<Impl> impl, std::string file);
  std::unique_ptr<Impl> impl_;
  std::string file_;
};

}  // namespace platform::text
