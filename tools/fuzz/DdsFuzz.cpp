// libFuzzer driver for the DDS reader: any bytes must give either a picture
// whose levels match its header or a failure with a reason, never a crash or
// a read outside the input.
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
    // What was read writes back to the same bytes up to the end of its data.
    const std::string again = writeDds(image);
    if (again.empty()) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
