/*
 * Turns a face name and two style flags into a font file on disk, in up to three steps. The
 * requested family goes through fontconfig first, then the fallback family, and a fixed path is
 * tried last. A match counts only if its file exists. The style flags returned describe the file
 * found and not the request, so the caller can tell what it has to synthesise.
 */
#include "platform/text/FontFace.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace platform::text {

namespace {

FontFile match(const std::string& family, bool bold, bool italic) {
  // Fontconfig's configuration lives for the process; it is handed back at
  // exit so that leak checkers see nothing left over.
  struct Config {
    bool ok = FcInit() == FcTrue;
    ~Config() {
      if (ok) FcFini();
    }
  };
  static const Config config;
  const bool ok = config.ok;
  FontFile result;
  if (!ok) return result;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return result;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must run before FcFontMatch: the first applies the configuration's aliases,
  // the second fills in what the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult status = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &status);
  FcPatternDestroy(pattern);
  if (!found) return result;
  FcChar8* file = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
    // The string belongs to the found pattern, so it is copied before that pattern is destroyed.
    result.path = reinterpret_cast<const char*>(file);
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
    // Demibold already counts as bold. If bold was asked for and only a regular face exists, this
    // stays false.
    if (FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) == FcResultMatch) result.bold = weight >= FC_WEIGHT_DEMIBOLD;
    if (FcPatternGetInteger(found, FC_SLANT, 0, &slant) == FcResultMatch) result.italic = slant != FC_SLANT_ROMAN;
  }
  FcPatternDestroy(found);
  return result;
}

bool usable(const FontFile& f) {
  // The error_code overload reports a failed lookup as false instead of throwing.
  std::error_code error;
  return !f.path.empty() && std::filesystem::is_regular_file(f.path, error);
}

}  // namespace

FontFile findFontFile(const std::string& family, bool bold, bool italic) {
  FontFile f = match(family.empty() ? std::string(kFallbackFamily) : family, bold, italic);
  if (usable(f)) return f;
  f = match(kFallbackFamily, bold, italic);
  if (usable(f)) return f;
  // Drops the unusable match together with its index and style flags, which belong to another
  // file.
  f = FontFile{};
  std::error_code error;
  if (std::filesystem::is_regular_file(kFallbackFile, error)) f.path = kFallbackFile;
  return f;
}

}  // namespace platform::text
