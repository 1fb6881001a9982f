// libFuzzer driver for the DDS reader: any bytes must give either a picture
// whose levels match its header and that survives writing and reading back,
// or a failure with a reason; never a crash or a read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/gfx/Dds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::gfx;
  const std::span<const uint8_t> bytes(data, size);
  Image image;
  std::string error;
  if (succeeded(readDds(bytes, image, &error))) {
    if (image.levels.empty()) std::abort();
    for (uint32_t level = 0; level < image.levels.size(); ++level) {
      if (image.levels[level].size() != levelByteSize(image.format, image.levelWidth(level), image.levelHeight(level)))
        std::abort();
    }
    // What was read writes back as a file that reads as the same picture (the
    // bytes may differ: the writer sets its own header flags and pitch).
    const std::string again = writeDds(image);
    if (again.empty()) std::abort();
    Image back;
    if (failed(readDds({reinterpret_cast<const uint8_t*>(again.data()), again.size()}, back))) std::abort();
    if (back.width != image.width || back.height != image.height || back.format != image.format ||
        back.levels != image.levels)
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
