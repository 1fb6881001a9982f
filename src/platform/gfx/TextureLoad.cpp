/*
 * Moves pictures between Image buffers and device textures. The file and memory loaders decode
 * into an Image and pass it to createTextureFromImage, which converts the format if needed, checks
 * every level's size, creates the texture and fills it level by level. readTextureImage goes the
 * other way, packing each level without row padding. Callers get their result only after every
 * step has succeeded.
 */
#include "platform/gfx/TextureLoad.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/ImageConvert.h"

namespace platform::gfx {

namespace {

constexpr const char* kWhereTextureLoad = "gfx.TextureLoad";

// Reports the reason and hands the code back, so a caller can log and fail in one return
// statement.
Result refuse(const std::string& why, Result r = kInvalidCall) {
  report(Severity::Error, kWhereTextureLoad, why);
  return r;
}

// Copies `rows` rows of `rowBytes` between buffers of different pitches.
void copyRows(uint8_t* to, size_t toPitch, const uint8_t* from, size_t fromPitch, size_t rowBytes, uint32_t rows) {
  for (uint32_t y = 0; y < rows; ++y) std::memcpy(to + y * toPitch, from + y * fromPitch, rowBytes);
}

// Needs an image whose level sizes were already checked, because the copy trusts them and reads
// without bounds tests.
Result fillTextureLoad(Texture& texture, const Image& image) {
  for (uint32_t level = 0; level < texture.levelCount(); ++level) {
    LockedRect locked;
    if (Result r = texture.lockRect(level, locked); failed(r)) return r;
    // Image levels are tightly packed, so rowBytes is both the source pitch and the length copied;
    // the locked pitch belongs to the texture and can differ.
    const auto rowBytes = static_cast<size_t>(rowPitch(image.format, image.levelWidth(level)));
    copyRows(static_cast<uint8_t*>(locked.bits), static_cast<size_t>(locked.pitch), image.levels[level].data(),
             rowBytes, rowBytes, levelRows(image.format, image.levelHeight(level)));
    texture.unlockRect(level);
  }
  return kOk;
}

}  // namespace

Result createTextureFromImage(Device& device, const Image& image, std::shared_ptr<Texture>& out) {
  out.reset();
  // Converts and starts again with the result, so the converted levels pass the same checks below.
  // The recursion ends because A8R8G8B8 must itself count as supported.
  if (!formatInfo(image.format).supported && isImageFormat(image.format)) {
    Image converted;
    if (Result r = convertImage(image, Format::A8R8G8B8, converted); failed(r))
      return refuse("picture could not be converted for the device", r);
    return createTextureFromImage(device, converted, out);
  }
  if (image.levels.empty() || !isImageFormat(image.format) ||
      image.levels.size() > mipChainLength(image.width, image.height))
    return refuse("picture has no levels or a format textures cannot hold");
  // Exact sizes matter here: a short level would make the row copy read past the end of its
  // vector.
  for (uint32_t level = 0; level < image.levels.size(); ++level) {
    if (image.levels[level].size() != levelByteSize(image.format, image.levelWidth(level), image.levelHeight(level)))
      return refuse("picture level " + std::to_string(level) + " does not match its size");
  }
  std::shared_ptr<Texture> texture;
  if (Result r = device.createTexture(image.width, image.height, static_cast<uint32_t>(image.levels.size()), 0,
                                      image.format, Pool::Managed, texture);
      failed(r))
    return refuse("the device cannot make a texture of " + std::to_string(image.width) + " x " +
                      std::to_string(image.height),
                  r);
  // A failed fill drops the local texture and leaves `out` empty, so no half-filled texture gets
  // out.
  if (Result r = fillTextureLoad(*texture, image); failed(r)) return r;
  out = std::move(texture);
  return kOk;
}

Result readTextureImage(const Texture& texture, Image& out) {
  if (!isImageFormat(texture.format()))
    return refuse("texture format " + std::to_string(static_cast<uint32_t>(texture.format())) +
                  " cannot be read into a picture");
  Image image;
  image.width = texture.width();
  image.height = texture.height();
  image.format = texture.format();
  std::vector<uint8_t> bytes;
  for (uint32_t level = 0; level < texture.levelCount(); ++level) {
    uint32_t pitch = 0;
    if (Result r = texture.copyLevel(level, bytes, pitch); failed(r)) return r;
    const auto rowBytes = static_cast<size_t>(rowPitch(image.format, image.levelWidth(level)));
    const uint32_t rows = levelRows(image.format, image.levelHeight(level));
    // The new level holds rowBytes * rows bytes, dropping any padding in the source pitch; this is
    // the packed layout createTextureFromImage checks for.
    std::vector<uint8_t>& to = image.levels.emplace_back(rowBytes * rows);
    copyRows(to.data(), rowBytes, bytes.data(), pitch, rowBytes, rows);
  }
  // Assigned last, so a level that fails to copy leaves the caller's image as it was.
  out = std::move(image);
  return kOk;
}

Result loadTextureFromFile(Device& device, const std::filesystem::path& path, const TextureLoadOptions& options,
                           std::shared_ptr<Texture>& out, ImageInfo* info) {
  // Cleared before loading, since a decoding failure returns without reaching
  // createTextureFromImage.
  out.reset();
  Image image;
  if (Result r = loadTextureFile(path, options, image, info); failed(r)) return r;
  return createTextureFromImage(device, image, out);
}

Result loadTextureFromMemory(Device& device, std::span<const uint8_t> bytes, const TextureLoadOptions& options,
                             std::shared_ptr<Texture>& out, ImageInfo* info) {
  out.reset();
  Image image;
  if (Result r = loadTextureMemory(bytes, options, image, info); failed(r)) return r;
  return createTextureFromImage(device, image, out);
}

}  // namespace platform::gfx
