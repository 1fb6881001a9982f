#include "platform/fs/DataPath.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Folds one character (or a two-byte UTF-8 Latin-1 letter) to lower case and
// appends it; returns the number of bytes consumed.
size_t foldInto(std::string_view s, size_t i, std::string& out) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c >= 'A' && c <= 'Z') {
    out.push_back(static_cast<char>(c + ('a' - 'A')));
    return 1;
  }
  // U+00C0..U+00DE (except U+00D7, the multiplication sign) are the upper-case
  // Latin-1 letters; in UTF-8 they are 0xC3 0x80..0x9E, lower case is +0x20.
  if (c == 0xC3 && i + 1 < s.size()) {
    const auto d = static_cast<unsigned char>(s[i + 1]);
    out.push_back(static_cast<char>(c));
    if (d >= 0x80 && d <= 0x9E && d != 0x97) {
      out.push_back(static_cast<char>(d + 0x20));
    } else {
      out.push_back(static_cast<char>(d));
    }
    return 2;
  }
  out.push_back(static_cast<char>(c));
  return 1;
}

std::string fold(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) i += foldInto(s, i, out);
  return out;
}

std::vector<std::string> splitComponents(std::string_view name) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : name) {
    if (isSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// The entry of `folder` that matches `component` ignoring case, or empty.
std::string findIgnoringCase(const fs::path& folder, const std::string& component) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return {};
  const std::string wanted = fold(component);
  std::string best;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    if (fold(entry) == wanted && (best.empty() || entry < best)) best = std::move(entry);
  }
  return best;
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) { return fold(a) == fold(b); }

std::string foldedName(std::string_view name) { return fold(name); }

bool isAbsoluteStoredName(std::string_view storedName) {
  if (!storedName.empty() && isSeparator(storedName[0])) return true;
  return storedName.size() >= 2 && storedName[1] == ':' &&
         ((storedName[0] >= 'A' && storedName[0] <= 'Z') || (storedName[0] >= 'a' && storedName[0] <= 'z'));
}

fs::path resolveDataPath(std::string_view storedName, const fs::path& base) {
  fs::path result;
  std::string_view rest = storedName;
  if (isAbsoluteStoredName(storedName)) {
    result = "/";
    if (!isSeparator(storedName[0])) rest.remove_prefix(2);  // drive letter
  } else {
    result = base;
  }

  bool matching = true;
  for (const std::string& component : splitComponents(rest)) {
    if (component == "." || component == "..") {
      result /= component;
      continue;
    }
    if (matching) {
      std::error_code ec;
      if (fs::exists(result / component, ec)) {
        result /= component;
        continue;
      }
      std::string found = findIgnoringCase(result, component);
      if (!found.empty()) {
        result /= found;
        continue;
      }
      matching = false;
    }
    result /= component;
  }
  return result;
}

}  // namespace platform
