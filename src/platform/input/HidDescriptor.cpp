/*
 * Walks a HID report descriptor item by item to find how long the device's reports are and what
 * the device is for. Global items change a running state, and main items use that state to add
 * bits to the report currently selected. After the walk, the longest report in each direction
 * gives the length in bytes.
 */
#include <algorithm>
#include <map>
#include <vector>

#include "platform/input/Hid.h"

namespace platform::input {

namespace {

// The state that Push and Pop save and restore as a whole, the report id included.
struct Globals {
  uint32_t usagePage = 0;
  uint32_t reportSize = 0;
  uint32_t reportCount = 0;
  uint32_t reportId = 0;
};

// A descriptor may claim absurd sizes; lengths beyond this are not reports
// anybody sends and are cut here so the sums cannot overflow.
constexpr uint64_t kMaxBits = uint64_t{1} << 24;

int32_t longest(const std::map<uint32_t, uint64_t>& bits) {
  uint64_t most = 0;
  for (const auto& [id, n] : bits) most = std::max(most, n);
  // Rounds up to whole bytes and adds the number byte: 64 bits give 9, and 1 bit gives 2. No bits
  // at all give 0, not 1, so a direction without reports can be told apart.
  return most == 0 ? 0 : static_cast<int32_t>((most + 7) / 8 + 1);
}

}  // namespace

HidReportLayout parseReportDescriptor(std::span<const uint8_t> d) {
  HidReportLayout layout;
  Globals g;
  std::vector<Globals> stack;
  std::map<uint32_t, uint64_t> inputBits, outputBits;
  bool pageTaken = false;
  int depth = 0;
  size_t i = 0;
  while (i < d.size()) {
    const uint8_t prefix = d[i];
    if (prefix == 0xFE) {  // long item: size byte, tag byte, data
      // The two bytes after the prefix and the data are skipped unread. A size that points past
      // the end simply ends the loop.
      if (i + 1 >= d.size()) break;
      i += 3 + size_t{d[i + 1]};
      continue;
    }
    size_t n = prefix & 3u;
    // The two size bits encode 0, 1, 2 or 4 data bytes. For example, 0x75 0x08 has one data byte,
    // type 1 and tag 7, and sets the report size to 8.
    if (n == 3) n = 4;
    if (i + 1 + n > d.size()) break;
    uint32_t v = 0;
    for (size_t k = 0; k < n; ++k) v |= uint32_t{d[i + 1 + k]} << (8 * k);
    const unsigned type = (prefix >> 2) & 3u, tag = prefix >> 4;
    if (type == 1) {
      switch (tag) {
        case 0: g.usagePage = v; break;
        case 7: g.reportSize = v; break;
        case 8:
          g.reportId = v;
          layout.numberedReports = true;
          break;
        case 9: g.reportCount = v; break;
        case 10: stack.push_back(g); break;
        case 11:
          if (!stack.empty()) {
            g = stack.back();
            stack.pop_back();
          }
          break;
        default: break;
      }
    } else if (type == 0) {
      // Multiplied in 64 bits, since two 32-bit factors can exceed 32 bits.
      const uint64_t bits = std::min<uint64_t>(uint64_t{g.reportSize} * g.reportCount, kMaxBits);
      switch (tag) {
        // Several input items may belong to one report, so their bits add up under its id. Without
        // report ids everything gathers under 0.
        case 8: inputBits[g.reportId] = std::min(inputBits[g.reportId] + bits, kMaxBits); break;
        case 9: outputBits[g.reportId] = std::min(outputBits[g.reportId] + bits, kMaxBits); break;
        case 10:
          // Only the first collection at the outermost level counts, with the usage page in force
          // at that point.
          if (depth == 0 && !pageTaken) {
            layout.usagePage = static_cast<uint16_t>(g.usagePage);
            pageTaken = true;
          }
          ++depth;
          break;
        case 12:
          if (depth > 0) --depth;
          break;
        default: break;
      }
    }
    i += 1 + n;
  }
  layout.inputLength = longest(inputBits);
  layout.outputLength = longest(outputBits);
  return layout;
}

}  // namespace platform::input
