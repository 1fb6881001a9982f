// libFuzzer driver for the picture loader (BMP, PNG, TGA, JPEG and DDS, told
// apart by their first bytes as the texture loader does): any bytes give a
// picture of the size its header reports, with one whole level, or a failure
// with a reason; never a crash, a read outside the input or a picture larger
// than the file can back.
// Build and run: scripts/fuzz.sh bild <seconds>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/Diagnostics.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Reports are expected by the thousand; only crashes matter here.
  platform::setDiagnosticSink([](platform::Severity, const std::string&, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::gfx;
  const std::span<const uint8_t> bytes(data, size);
  ImageInfo info;
  const Result header = readImageInfoMemory(bytes, info);
  TextureLoadOptions options;
  options.mipLevels = 1;
  Image image;
  ImageInfo loaded;
  if (failed(loadTextureMemory(bytes, options, image, &loaded))) return 0;
  if (failed(header) || loaded.width != info.width || loaded.height != info.height) std::abort();
  if (image.width != info.width || image.height != info.height || image.levels.size() != 1) std::abort();
  if (image.levels[0].size() != levelByteSize(image.format, image.width, image.height)) std::abort();
  return 0;
}
