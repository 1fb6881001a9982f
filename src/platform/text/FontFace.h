#pragma once
// Finds the installed font file for a face name as the program's data and
// settings give it ("Arial", "Courier New" ...). Linux has other faces than
// the systems those names come from, so the name goes through fontconfig's
// matching (which knows metric-compatible substitutes); when that finds
// nothing usable, DejaVu Sans stands in.
#include <string>

namespace platform::text {

struct FontFile {
  std::string path;   // empty when not even the fallback face is installed
  int index = 0;      // face index inside the file
  bool bold = false;  // the file's face is bold or italic itself, so neither
  bool italic = false;  // needs to be synthesised
};

FontFile findFontFile(const std::string& family, bool bold, bool italic);

// The face used when a name matches nothing.
inline constexpr const char* kFallbackFamily = "DejaVu Sans";
inline constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace platform::text
