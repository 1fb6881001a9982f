#include "platform/fs/DataPath.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <system_error>
#include <unordered_map>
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

// Each folder's entries by their folded names, the first in byte order among
// case twins.
using Listing = std::unordered_map<std::string, std::string>;

Listing listFolder(const fs::path& folder) {
  Listing entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    auto [slot, added] = entries.try_emplace(fold(entry), entry);
    if (!added && entry < slot->second) slot->second = std::move(entry);
  }
  return entries;
}

// Listings of the folders searched so far, so that a name whose case differs
// from the file on disk costs one look at its folder's status rather than a
// scan of the folder. A listing holds while the folder is the same one with
// the same modification time; as that time only ticks as finely as the file
// system keeps it, a folder changed in the last seconds before it was listed
// could change again unseen, so it is listed anew until it has stood still.
class FolderListings {
 public:
  // The entry of `folder` that matches `component` ignoring case, or empty.
  std::string find(const fs::path& folder, const std::string& component) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    const std::string wanted = fold(component);
    {
      std::lock_guard lock(mutex_);
      auto it = listings_.find(folder.native());
      if (it != listings_.end() && it->second.sameFolder(st)) return lookup(it->second.entries, wanted);
    }
    Cached cached{st.st_dev, st.st_ino, st.st_mtim, listFolder(folder)};
    std::string found = lookup(cached.entries, wanted);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - st.st_mtim.tv_sec > kSettleSeconds) {
      std::lock_guard lock(mutex_);
      if (names_ + cached.entries.size() > kMaxNames) {
        listings_.clear();
        names_ = 0;
      }
      auto [slot, added] = listings_.try_emplace(folder.native());
      if (!added) names_ -= slot->second.entries.size();
      names_ += cached.entries.size();
      slot->second = std::move(cached);
    }
    return found;
  }

 private:
  static constexpr time_t kSettleSeconds = 2;
  static constexpr size_t kMaxNames = size_t(1) << 20;

  struct Cached {
    dev_t device;
    ino_t inode;
    timespec modified;
    Listing entries;
    bool sameFolder(const struct stat& st) const {
      return st.st_dev == device && st.st_ino == inode && st.st_mtim.tv_sec == modified.tv_sec &&
             st.st_mtim.tv_nsec == modified.tv_nsec;
    }
  };

  static std::string lookup(const Listing& entries, const std::string& folded) {
    auto it = entries.find(folded);
    return it == entries.end() ? std::string() : it->second;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Cached> listings_;
  size_t names_ = 0;
};

std::string findIgnoringCase(const fs::path& folder, const std::string& component) {
  static FolderListings listings;
  return listings.find(folder, component);
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) { return fold(a) == fold(b); }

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
