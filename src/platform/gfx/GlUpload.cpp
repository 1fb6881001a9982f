/*
 * Copies the memory contents of textures and buffers into GL objects and returns the GL names.
 * Each upload runs inside the resource's withContents callback, which supplies the GpuLink, the
 * content version and the bytes. A link valid for this core with a matching version is reused as
 * it is; a valid link with an older version is refilled under the same name; an invalid link is
 * dropped and gets a new object registered with the core. The calls need the GL context to be
 * current.
 */
#include "platform/gfx/GlUpload.h"

#include <epoxy/gl.h>
#include <squish.h>

#include <vector>

#include "platform/gfx/Buffer.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/Texture.h"

namespace platform::gfx {

namespace {

// How one pixel format is described to GL: storage format, layout of the source data, and the
// swizzle applied when a shader samples it. Compressed formats leave format and type at 0, as
// glCompressedTexImage2D takes neither.
struct GlFormat {
  GLint internal = 0;
  GLenum format = 0, type = 0;
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  bool compressed = false;
};

GlFormat glFormat(Format format) {
  GlFormat f;
  switch (format) {
    case Format::A8R8G8B8:
      f = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
      break;
    case Format::X8R8G8B8:
      f = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
      // The unused top byte still lands in the alpha channel, so sampling must replace it with one
      // or the texture could look transparent.
      f.swizzle[3] = GL_ONE;
      break;
    case Format::R8G8B8:
      f = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
      break;
    case Format::A4R4G4B4:
      f = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
      break;
    case Format::X4R4G4B4:
      f = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
      f.swizzle[3] = GL_ONE;
      break;
    case Format::R5G6B5:
      f = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
      break;
    case Format::A1R5G5B5:
      f = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
      break;
    case Format::X1R5G5B5:
      f = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
      f.swizzle[3] = GL_ONE;
      break;
    case Format::A8:
      f = {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
      // The single stored channel is alpha: a byte of 0x80 in red samples as (0, 0, 0, 0x80 /
      // 255).
      f.swizzle[0] = f.swizzle[1] = f.swizzle[2] = GL_ZERO;
      f.swizzle[3] = GL_RED;
      break;
    case Format::DXT1:
      f = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0};
      f.compressed = true;
      break;
    case Format::DXT2:
    case Format::DXT3:
      f = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0};
      f.compressed = true;
      break;
    case Format::DXT4:
    case Format::DXT5:
      f = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0};
      f.compressed = true;
      break;
    default:
      break;
  }
  return f;
}

// DXT2 shares its block layout with DXT3, and DXT4 with DXT5. The last return takes whatever is
// left, so only pass a DXT format.
int squishFlags(Format format) {
  if (format == Format::DXT1) return squish::kDxt1;
  if (format == Format::DXT2 || format == Format::DXT3) return squish::kDxt3;
  return squish::kDxt5;
}

// Fills the texture currently bound to GL_TEXTURE_2D, so the caller must bind it first. Each level
// is respecified in full, which lets a refill reuse the same name.
void fillTexture(Format format, uint32_t usage, const std::vector<Texture::LevelView>& levels,
                 const UploadOptions& options) {
  const GlFormat f = glFormat(format);
  // Rows may start at any byte; GL's default alignment of 4 would misread tightly packed rows
  // whose length is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
  const bool autoMips = (usage & Usage::AutoGenMipMap) != 0;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  std::vector<uint8_t> decoded;
  for (size_t i = 0; i < levels.size(); ++i) {
    const Texture::LevelView& l = levels[i];
    const auto level = static_cast<GLint>(i);
    const auto w = static_cast<GLsizei>(l.width), h = static_cast<GLsizei>(l.height);
    if (f.compressed && options.compressedTextures) {
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      glCompressedTexImage2D(GL_TEXTURE_2D, level, static_cast<GLenum>(f.internal), w, h, 0,
                             static_cast<GLsizei>(l.size), l.data);
    } else if (f.compressed) {
      // Without compressed uploads the blocks are expanded to 4 bytes per pixel, so a 5 x 3 level
      // needs 60 bytes. The output is in R, G, B, A order, hence GL_RGBA below.
      decoded.assign(size_t(l.width) * l.height * 4, 0);
      squish::DecompressImage(decoded.data(), w, h, l.data, squishFlags(format));
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, decoded.data());
    } else {
      // The row length is counted in pixels, not bytes: a pitch of 200 with 2 bytes per pixel
      // gives 100. This lets GL skip padding at the end of each row.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(l.pitch / formatInfo(format).bytes));
      glTexImage2D(GL_TEXTURE_2D, level, f.internal, w, h, 0, f.format, f.type, l.data);
    }
  }
  // Pixel store settings belong to the context, so a leftover row length would skew later uploads
  // of tightly packed data.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (autoMips) {
    glGenerateMipmap(GL_TEXTURE_2D);
    uint32_t chain = 1;
    // Halves both sides until neither exceeds 1: 256 x 64 takes 8 steps, so chain is 9 and the
    // highest level is 8.
    for (uint32_t w = levels[0].width, h = levels[0].height; w > 1 || h > 1; w /= 2, h /= 2) ++chain;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(chain - 1));
  } else {
    // GL's default maximum level is 1000; with a mipmapping filter, a texture lacking the levels
    // below its last one would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
  }
}

}  // namespace

uint32_t uploadTexture(Texture& texture, const std::shared_ptr<detail::DeviceCore>& core,
                       const UploadOptions& options) {
  GLuint result = 0;
  const Format format = texture.format();
  const uint32_t usage = texture.usage();
  const bool ready = texture.withContents(
      [&](detail::GpuLink& link, uint64_t version, const std::vector<Texture::LevelView>& levels) {
        const bool valid = link.validFor(core);
        // Nothing is bound on this path, so callers must bind the returned name themselves.
        if (valid && link.uploadedVersion == version) {
          result = link.name;
          return;
        }
        if (!valid) {
          // The old object may belong to another core, so drop hands it back to its own owner
          // before the link is overwritten.
          link.drop(detail::GpuKind::Texture);
          GLuint name = 0;
          glGenTextures(1, &name);
          link.owner = core;
          link.name = name;
          link.generation = core->adopt(detail::GpuKind::Texture, name);
        }
        glBindTexture(GL_TEXTURE_2D, link.name);
        fillTexture(format, usage, levels, options);
        link.uploadedVersion = version;
        result = link.name;
      });
  return ready ? result : 0;
}

uint32_t uploadBuffer(Buffer& buffer, const std::shared_ptr<detail::DeviceCore>& core, uint32_t target) {
  GLuint result = 0;
  buffer.withContents([&](detail::GpuLink& link, uint64_t version, const std::vector<uint8_t>& bytes) {
    const bool valid = link.validFor(core);
    // Unlike the texture path, an up-to-date buffer is still bound, so the target holds it
    // whenever a name is returned.
    if (valid && link.uploadedVersion == version) {
      result = link.name;
      glBindBuffer(target, result);
      buffer.noteUploaded(core->id(), link.generation, version, result);
      return;
    }
    if (!valid) {
      link.drop(detail::GpuKind::Buffer);
      GLuint name = 0;
      glGenBuffers(1, &name);
      link.owner = core;
      link.name = name;
      link.generation = core->adopt(detail::GpuKind::Buffer, name);
    }
    glBindBuffer(target, link.name);
    glBufferData(target, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    link.uploadedVersion = version;
    result = link.name;
    buffer.noteUploaded(core->id(), link.generation, version, result);
  });
  return result;
}

}  // namespace platform::gfx
