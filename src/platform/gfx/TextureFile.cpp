/*
 * Turns picture files into Images and Images back into files. Loading runs in one line: the bytes
 * are read, their kind is found from the content, the pixels are decoded, and shape fits them to
 * the caller's options. The inner functions pass a result code and an error text upwards, and the
 * public functions report that text once, with the file's path or a fixed name for memory. Saving
 * builds the whole file in memory before anything is written.
 */
#include "platform/gfx/TextureFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>

#include "platform/Diagnostics.h"
#include "platform/fs/AtomicSave.h"
#include "platform/gfx/Dds.h"
#include "platform/gfx/TextureFileCodecs.h"

namespace platform::gfx {

namespace {

constexpr const char* kWhere = "TextureFile";

bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open file";
    return false;
  }
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::bad_alloc&) {
    error = "not enough memory to read the file";
    return false;
  }
  if (in.bad()) {
    error = "read error";
    return false;
  }
  return true;
}

// Hands the result code back, so a caller can report and return in one statement.
Result reportFailure(const std::string& name, const std::string& why, Result r = kInvalidData) {
  report(Severity::Warning, kWhere, name + ": " + why);
  return r;
}

// Goes by content and ignores the file name. TGA has to come last because it is what remains when
// no signature matches; bytes that are no picture at all also end up there and are left to the
// codec to refuse.
ImageFileFormat fileFormatOf(std::span<const uint8_t> bytes) {
  if (looksLikeDds(bytes)) return ImageFileFormat::Dds;
  if (codecs::looksLikePng(bytes)) return ImageFileFormat::Png;
  if (codecs::looksLikeJpeg(bytes)) return ImageFileFormat::Jpg;
  if (codecs::looksLikeBmp(bytes)) return ImageFileFormat::Bmp;
  return ImageFileFormat::Tga;  // the one kind without a signature
}

// The file kind is written before the header is checked, so info may be partly filled when this
// fails.
Result infoOf(std::span<const uint8_t> bytes, ImageInfo& info, std::string& error) {
  info.fileFormat = fileFormatOf(bytes);
  if (info.fileFormat == ImageFileFormat::Dds) {
    DdsInfo dds;
    if (Result r = readDdsInfo(bytes, dds, &error); failed(r)) return r;
    info.width = dds.width;
    info.height = dds.height;
    info.mipLevels = dds.mipLevels;
    info.format = dds.format;
    return kOk;
  }
  bool alpha = false;
  if (!codecs::pictureInfo(bytes, info.width, info.height, alpha, error)) return kInvalidData;
  info.mipLevels = 1;
  // The codecs deliver 8 bits per channel whatever the file stored, so alpha alone decides the
  // format.
  info.format = alpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
  return kOk;
}

// Gives the alpha format with the same pixel size where there is one; R8G8B8 grows from 24 to 32
// bits, and R5G6B5 gives up one bit of green. Other formats come back unchanged.
Format withAlpha(Format f) {
  switch (f) {
    case Format::X8R8G8B8:
    case Format::R8G8B8:
      return Format::A8R8G8B8;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
      return Format::A1R5G5B5;
    case Format::X4R4G4B4:
      return Format::A4R4G4B4;
    default:
      return f;
  }
}

// Brings the decoded picture to the size, format and levels asked for.
Result shape(Image source, const TextureLoadOptions& o, Image& out, std::string& error) {
  Format target = o.format;
  // A format the caller names wins over the colour key: with X8R8G8B8 requested, the result gets
  // no alpha channel even if a key is set.
  if (target == Format::Unknown) target = o.colorKey != 0 ? withAlpha(source.format) : source.format;
  if (!isImageFormat(target)) {
    error = "format " + std::to_string(static_cast<uint32_t>(target)) + " is no texture format";
    return kInvalidCall;
  }
  // Each side is chosen on its own, so giving only a width keeps the file's height and changes the
  // proportions.
  uint32_t w = o.width ? o.width : source.width, h = o.height ? o.height : source.height;
  if (o.powerOfTwo) {
    // Rounded before the size check, so the limit applies to the final size: 100 x 64 is checked
    // as 128 x 64.
    w = nextPowerOfTwo(w);
    h = nextPowerOfTwo(h);
  }
  if (!pictureSizeAllowed(w, h, error)) {
    error = "requested " + error;
    return kInvalidCall;
  }
  const uint32_t full = mipChainLength(w, h);
  const uint32_t levels = o.mipLevels == 0 ? full : std::min(o.mipLevels, full);
  // When nothing has to change, the stored levels are passed on as they are, which avoids a lossy
  // decode and encode of compressed data. A file with 9 levels asked for 4 just drops the last 5;
  // one with too few levels takes the long way below.
  if (target == source.format && w == source.width && h == source.height && o.colorKey == 0 &&
      source.levels.size() >= levels) {
    source.levels.resize(levels);
    out = std::move(source);
    return kOk;
  }
  ArgbPixels px;
  // Only the largest level is used from here on; smaller levels stored in the file are dropped and
  // made anew from the result.
  if (!decodeLevel(source.format, source.width, source.height, source.levels[0], px)) {
    error = "pixel data does not match its format";
    return kInvalidData;
  }
  // Must come before the resize: the key matches exact colours, and a filter that blends
  // neighbours would change the key colour along edges.
  if (o.colorKey != 0) applyColorKey(px, o.colorKey);
  px = resizePixels(px, w, h, o.filter);
  Image r;
  r.width = w;
  r.height = h;
  r.format = target;
  r.levels.push_back(encodeLevel(target, px));
  // out is assigned only after this succeeds, so a failed load leaves the caller's image as it
  // was.
  if (Result res = generateMips(r, levels); failed(res)) return res;
  out = std::move(r);
  return kOk;
}

Result load(std::span<const uint8_t> bytes, const TextureLoadOptions& o, Image& out, ImageInfo* infoOut,
            std::string& error) {
  ImageInfo info;
  if (Result r = infoOf(bytes, info, error); failed(r)) return r;
  Image source;
  if (info.fileFormat == ImageFileFormat::Dds) {
    if (Result r = readDds(bytes, source, &error); failed(r)) return r;
  } else {
    ArgbPixels px;
    bool alpha = false;
    if (!codecs::decodePicture(bytes, px, alpha, error)) return kInvalidData;
    source.width = px.width;
    source.height = px.height;
    source.format = alpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    // Wrapped as an Image with one level, so that decoded pictures and DDS files go through the
    // same shape step.
    source.levels.push_back(encodeLevel(source.format, px));
  }
  if (Result r = shape(std::move(source), o, out, error); failed(r)) return r;
  // Describes the file itself, not the shaped result, and is written only on success.
  if (infoOut != nullptr) *infoOut = info;
  return kOk;
}

// Sizes, levels and conversions can ask for more memory than there is; that
// is a failure of this one picture, not of the program.
Result guardedLoad(std::span<const uint8_t> bytes, const TextureLoadOptions& o, Image& out, ImageInfo* infoOut,
                   std::string& error) {
  try {
    return load(bytes, o, out, infoOut, error);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to stand first to give
    // kOutOfMemory instead of kFail.
    error = "not enough memory for the picture";
    return kOutOfMemory;
  } catch (const std::exception& e) {
    error = e.what();
    return kFail;
  }
}

}  // namespace

Result loadTextureMemory(std::span<const uint8_t> bytes, const TextureLoadOptions& options, Image& out,
                         ImageInfo* info) {
  std::string error;
  const Result r = guardedLoad(bytes, options, out, info, error);
  return failed(r) ? reportFailure("picture in memory", error, r) : kOk;
}

Result loadTextureFile(const std::filesystem::path& path, const TextureLoadOptions& options, Image& out,
                       ImageInfo* info) {
  std::vector<uint8_t> bytes;
  std::string error;
  // A file that cannot be read gives kNotAvailable, which lets callers tell it from one whose
  // contents are bad.
  if (!readWholeFile(path, bytes, error)) return reportFailure(path.string(), error, kNotAvailable);
  const Result r = guardedLoad(bytes, options, out, info, error);
  return failed(r) ? reportFailure(path.string(), error, r) : kOk;
}

Result readImageInfoMemory(std::span<const uint8_t> bytes, ImageInfo& info) {
  std::string error;
  const Result r = infoOf(bytes, info, error);
  return failed(r) ? reportFailure("picture in memory", error, r) : kOk;
}

Result readImageInfo(const std::filesystem::path& path, ImageInfo& info) {
  std::vector<uint8_t> bytes;
  std::string error;
  // Reads the whole file although only the header is wanted, because the codecs compare the file's
  // length with the size its header promises.
  if (!readWholeFile(path, bytes, error)) return reportFailure(path.string(), error, kNotAvailable);
  const Result r = infoOf(bytes, info, error);
  return failed(r) ? reportFailure(path.string(), error, r) : kOk;
}

Result saveTextureFile(const std::filesystem::path& path, ImageFileFormat fileFormat, const Image& image) {
  std::string contents;
  if (fileFormat == ImageFileFormat::Dds) {
    contents = writeDds(image);
    // An empty string is how writeDds signals an image it cannot write.
    if (contents.empty()) return reportFailure(path.string(), "texture has no valid levels to save", kInvalidCall);
  } else {
    codecs::Encoding encoding;
    switch (fileFormat) {
      case ImageFileFormat::Png:
        encoding = codecs::Encoding::Png;
        break;
      case ImageFileFormat::Bmp:
        encoding = codecs::Encoding::Bmp;
        break;
      case ImageFileFormat::Tga:
        encoding = codecs::Encoding::Tga;
        break;
      default:
        // Jpg and Dib end here, before any pixels are decoded.
        return reportFailure(path.string(), "saving in this file kind is not supported", kInvalidCall);
    }
    ArgbPixels px;
    // Decoding to ARGB first lets every format decodeLevel knows be saved, compressed ones
    // included.
    if (image.levels.empty() || !decodeLevel(image.format, image.width, image.height, image.levels[0], px))
      return reportFailure(path.string(), "texture has no valid level to save", kInvalidCall);
    if (!codecs::encodePicture(encoding, px, hasAlphaChannel(image.format), contents))
      return reportFailure(path.string(), "encoding failed", kFail);
  }
  std::string error;
  // Reached only with complete contents, so a failed encoding never touches a file already at this
  // path.
  if (!atomicSave(path, contents, &error)) return reportFailure(path.string(), error, kFail);
  return kOk;
}

}  // namespace platform::gfx
