/*
 * Looks up how a surface format is laid out in memory and derives the row size and row count of a
 * level from it. A format not in the table gives the default FormatInfo, so its pitch comes out as
 * 0.
 */
#include "platform/gfx/FormatInfo.h"

namespace platform::gfx {

FormatInfo formatInfo(Format format) {
  switch (format) {
    case Format::A8R8G8B8:
      return {true, false, 4, true};
    case Format::X8R8G8B8:
      return {true, false, 4, false};
    case Format::R8G8B8:
      return {true, false, 3, false};
    case Format::A4R4G4B4:
    case Format::A1R5G5B5:
      return {true, false, 2, true};
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::X4R4G4B4:
      return {true, false, 2, false};
    case Format::A8:
      return {true, false, 1, true};
    case Format::DXT1:
      return {true, true, 8, true};
    case Format::DXT2:
    case Format::DXT3:
    case Format::DXT4:
    case Format::DXT5:
      return {true, true, 16, true};
    default:
      return {};
  }
}

uint32_t levelPitch(Format format, uint32_t width) {
  const FormatInfo info = formatInfo(format);
  // Widths round up to whole blocks: DXT1 at width 5 gives (5 + 3) / 4 = 2 blocks, 16 bytes. Width
  // 0 still counts as one block.
  if (info.compressed) return ((width + 3) / 4 > 0 ? (width + 3) / 4 : 1) * info.bytes;
  return width * info.bytes;
}

uint32_t levelRows(Format format, uint32_t height) {
  if (formatInfo(format).compressed) return (height + 3) / 4 > 0 ? (height + 3) / 4 : 1;
  return height;
}

}  // namespace platform::gfx
