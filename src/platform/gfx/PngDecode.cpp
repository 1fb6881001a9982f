/*
 * Reads PNG bytes from memory through libpng in two runs. The first stops after the header, which
 * gives the size and format; decode then checks the picture's size and whether the compressed data
 * could fill it, and only after that allocates the pixels and runs again from the first byte to
 * fill them. Errors inside libpng jump back into run, and their text travels in the Source both
 * sides share.
 */
#include "platform/gfx/PngDecode.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gfx/Image.h"

namespace platform::gfx::png {

namespace {

struct Source {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  char message[160] = "";
};

struct Header {
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  bool alpha = false;
};

void readFromMemory(png_structp reader, png_bytep to, size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(reader));
  // `at` never passes the end, so the subtraction cannot wrap. png_error does not return, so the
  // copy below runs only when enough bytes are left.
  if (n > s->bytes.size() - s->at) png_error(reader, "the file ends early");
  std::memcpy(to, s->bytes.data() + s->at, n);
  s->at += n;
}

// libpng requires that an error handler does not return. The text is copied into the Source first,
// where run's caller finds it after the jump.
[[noreturn]] void onError(png_structp reader, png_const_charp message) {
  auto* s = static_cast<Source*>(png_get_error_ptr(reader));
  std::snprintf(s->message, sizeof s->message, "%s", message);
  png_longjmp(reader, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Frees libpng's structures on every way out of run. It is created before setjmp, so the return
// after an error destroys it too.
struct Reader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Runs libpng over the bytes: the header, the transforms to 8-bit BGRA and,
// when `rows` is given, the pixels into them. libpng reports errors by
// longjmp back into this function, so nothing with a destructor may be
// created here after setjmp.
bool run(Source& s, Header& h, png_bytep* rows) {
  Reader r;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
  if (r.png != nullptr) r.info = png_create_info_struct(r.png);
  if (r.info == nullptr) {
    std::snprintf(s.message, sizeof s.message, "%s", "decoder not available");
    return false;
  }
  png_set_read_fn(r.png, &s, readFromMemory);
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_read_info(r.png, r.info);
  h.width = png_get_image_width(r.png, r.info);
  h.height = png_get_image_height(r.png, r.info);
  h.bitDepth = png_get_bit_depth(r.png, r.info);
  h.colourType = png_get_color_type(r.png, r.info);
  const bool transparentColour = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
  h.alpha = (h.colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour;
  // The header pass ends here, before any transform is set or pixel row read.
  if (rows == nullptr) return true;
  if (h.colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
  if (h.colourType == PNG_COLOR_TYPE_GRAY && h.bitDepth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
  if (transparentColour) png_set_tRNS_to_alpha(r.png);
  if (h.bitDepth == 16) png_set_strip_16(r.png);
  if ((h.colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(r.png);
  png_set_bgr(r.png);
  // Adds an opaque alpha byte to pixels that have none, which makes every format four bytes per
  // pixel.
  png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(r.png);
  // Applies the transforms to the info structure, so that the row size checked next is that of the
  // output. The rows have room for exactly width * 4 bytes.
  png_read_update_info(r.png, r.info);
  if (png_get_rowbytes(r.png, r.info) != size_t{h.width} * 4) {
    std::snprintf(s.message, sizeof s.message, "%s", "unexpected pixel layout");
    return false;
  }
  // An interlaced picture takes several passes over the same rows, each adding pixels to what
  // earlier ones left there.
  for (int pass = 0; pass < passes; ++pass)
    for (uint32_t y = 0; y < h.height; ++y) png_read_row(r.png, rows[y], nullptr);
  return true;
}

uint32_t be32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The bytes of compressed pixels the file holds (the lengths of its IDAT
// chunks, as far as the file goes).
uint64_t compressedBytes(std::span<const uint8_t> b) {
  uint64_t sum = 0;
  // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, the data and
  // a 4-byte checksum, hence the step of 12 plus the length.
  for (size_t at = 8; at + 8 <= b.size();) {
    const uint32_t length = be32(b, at);
    // A length that claims more than the file holds counts only the bytes really there.
    if (std::memcmp(b.data() + at + 4, "IDAT", 4) == 0) sum += std::min<uint64_t>(length, b.size() - at - 8);
    // In 64 bits, so a length near the 32-bit limit cannot wrap and send the walk backwards.
    const uint64_t step = 12 + uint64_t{length};
    if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0 || step > b.size() - at) break;
    at += static_cast<size_t>(step);
  }
  return sum;
}

bool readHeader(std::span<const uint8_t> bytes, Header& h, std::string& error) {
  Source s{bytes};
  if (!run(s, h, nullptr)) {
    error = std::string("PNG: ") + s.message;
    return false;
  }
  return true;
}

}  // namespace

bool info(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height, bool& alpha, std::string& error) {
  Header h;
  if (!readHeader(bytes, h, error)) return false;
  width = h.width;
  height = h.height;
  alpha = h.alpha;
  return true;
}

bool decode(std::span<const uint8_t> bytes, ArgbPixels& out, bool& alpha, std::string& error) {
  static_assert(std::endian::native == std::endian::little, "PNG pixels are decoded as BGRA bytes");
  Header h;
  if (!readHeader(bytes, h, error)) return false;
  if (!pictureSizeAllowed(h.width, h.height, error)) return false;
  // Deflate packs at most 1032 bytes into one: a file whose compressed pixels
  // cannot hold the rows it claims is refused before the picture's room is
  // taken.
  const int channels = h.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : h.colourType == PNG_COLOR_TYPE_RGB     ? 3
                       : h.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                   : 1;
  // Rounds up to whole bytes: 10 pixels of 1-bit grey take (10 + 7) / 8 = 2. Each row also has one
  // filter byte, so ten such rows make 30 bytes.
  const uint64_t rowBytes = (uint64_t{h.width} * channels * h.bitDepth + 7) / 8;
  const uint64_t raw = uint64_t{h.height} * (1 + rowBytes);
  const uint64_t packed = compressedBytes(bytes);
  if (raw > packed * 1032 + 64) {
    error = "picture data truncated (" + std::to_string(packed) + " bytes of pixel data cannot hold a picture of " +
            std::to_string(h.width) + " x " + std::to_string(h.height) + ")";
    return false;
  }
  ArgbPixels px;
  px.width = h.width;
  px.height = h.height;
  px.pixels.resize(size_t{h.width} * h.height);
  std::vector<png_bytep> rows(h.height);
  // Each row pointer leads straight into the pixel array, so libpng writes the final pixels
  // without another copy.
  for (uint32_t y = 0; y < h.height; ++y) rows[y] = reinterpret_cast<png_bytep>(px.pixels.data() + size_t{y} * h.width);
  Source s{bytes};
  Header again;
  if (!run(s, again, rows.data())) {
    error = std::string("PNG: ") + s.message;
    return false;
  }
  alpha = h.alpha;
  // Assigned only after a complete decode, so a failure leaves the caller's picture as it was.
  out = std::move(px);
  return true;
}

}  // namespace platform::gfx::png
