#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <sstream>
#include <unordered_map>

#include "platform/Diagnostics.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"
#include "platform/fs/PrivateTemp.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view kHeader = "; rovu registry file, version 1";
// What every header line starts with, whatever its version.
constexpr std::string_view kHeaderStart = "; rovu registry file";
// Where the reports say they come from: to the user this is the settings file.
constexpr const char* kWhere = "Einstellungen";
// The registry's own limits on key paths. A damaged file must not make a key
// of tens of thousands of levels, each level holding its own copy of the path.
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxKeyComponent = 255;
// Damaged lines reported one by one; the rest are counted.
constexpr int kReportedLines = 10;

struct Section {
  std::string path;  // as created, components joined by '\'
  std::vector<std::pair<std::string, RegistryValue>> values;
  std::unordered_map<std::string, size_t> valueIndex;  // folded name -> position in values

  const RegistryValue* find(std::string_view name) const {
    const auto it = valueIndex.find(foldedName(name));
    return it == valueIndex.end() ? nullptr : &values[it->second].second;
  }
  // A value of the same name (ignoring case) is replaced and keeps its place.
  void set(std::string_view name, RegistryValue value) {
    const auto [it, fresh] = valueIndex.try_emplace(foldedName(name), values.size());
    if (fresh) {
      values.emplace_back(std::string(name), std::move(value));
    } else {
      values[it->second].second = std::move(value);
    }
  }
  bool erase(std::string_view name) {
    const auto it = valueIndex.find(foldedName(name));
    if (it == valueIndex.end()) return false;
    const size_t at = it->second;
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
    valueIndex.erase(it);
    for (auto& entry : valueIndex) entry.second -= entry.second > at;
    return true;
  }
};

struct Store {
  std::vector<Section> sections;
  std::unordered_map<std::string, size_t> index;  // folded path -> position in sections
};

struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  off_t size = 0;
  int64_t mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

struct CachedStore {
  bool loaded = false;
  FileStamp stamp;
  Store store;
  // The file could not be read whole and no copy of it could be kept:
  // replacing it would lose what it holds.
  bool mustNotReplace = false;
};

// Guards everything below and every registry access; recursive because a
// report made while reading may reach code that reads the registry again.
std::recursive_mutex g_mutex;
std::optional<fs::path> g_folder;
std::map<std::string, CachedStore> g_cache;

fs::path defaultFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / "rovu";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "rovu";
  // Never a fixed name in the shared temporary folder, where another user
  // could plant the settings: the home folder the user database names.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
    return fs::path(pw->pw_dir) / ".config" / "rovu";
  return privateTempFolder() / "config";
}

fs::path currentFolder() { return g_folder ? *g_folder : defaultFolder(); }

fs::path rootFile(RegistryRoot root) {
  return currentFolder() / (root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER.reg" : "HKEY_LOCAL_MACHINE.reg");
}

// "A\\B\" and "\A\B" name the same key as "A\B".
std::string normalizeKey(std::string_view key) {
  std::string out;
  std::string part;
  auto flush = [&] {
    if (part.empty()) return;
    if (!out.empty()) out.push_back('\\');
    out += part;
    part.clear();
  };
  for (char c : key) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      part.push_back(c);
    }
  }
  flush();
  return out;
}

// A normalised key within the limits on depth and component length.
bool keyWithinLimits(std::string_view key) {
  size_t depth = 0;
  while (!key.empty()) {
    const size_t end = std::min(key.find('\\'), key.size());
    if (end > kMaxKeyComponent || ++depth > kMaxKeyDepth) return false;
    key.remove_prefix(std::min(end + 1, key.size()));
  }
  return true;
}

std::string parentOf(const std::string& key) {
  const auto pos = key.rfind('\\');
  return pos == std::string::npos ? std::string() : key.substr(0, pos);
}

std::string lastComponent(const std::string& key) {
  const auto pos = key.rfind('\\');
  return pos == std::string::npos ? key : key.substr(pos + 1);
}

Section* findSection(Store& s, std::string_view key) {
  const auto it = s.index.find(foldedName(key));
  return it == s.index.end() ? nullptr : &s.sections[it->second];
}

void reindex(Store& s) {
  s.index.clear();
  for (size_t i = 0; i < s.sections.size(); ++i) s.index.emplace(foldedName(s.sections[i].path), i);
}

// The key's section, created with any missing parents. Each new level keeps
// its parent's stored spelling so the key reads back consistently.
Section& ensureSection(Store& s, const std::string& key) {
  const std::string folded = foldedName(key);
  if (const auto it = s.index.find(folded); it != s.index.end()) return s.sections[it->second];
  std::vector<size_t> ends;
  for (size_t i = 0; i < key.size(); ++i)
    if (key[i] == '\\') ends.push_back(i);
  ends.push_back(key.size());
  // The deepest level that exists, then every level below it in turn.
  size_t level = 0;
  size_t parent = std::string::npos;
  for (size_t l = ends.size() - 1; l-- > 0;) {
    if (const auto it = s.index.find(folded.substr(0, ends[l])); it != s.index.end()) {
      parent = it->second;
      level = l + 1;
      break;
    }
  }
  for (; level < ends.size(); ++level) {
    const size_t from = level == 0 ? 0 : ends[level - 1] + 1;
    std::string path = parent == std::string::npos
                           ? key.substr(0, ends[level])
                           : s.sections[parent].path + "\\" + key.substr(from, ends[level] - from);
    s.index.emplace(folded.substr(0, ends[level]), s.sections.size());
    s.sections.push_back(Section{std::move(path), {}, {}});
    parent = s.sections.size() - 1;
  }
  return s.sections[parent];
}

// ---- text form -------------------------------------------------------------

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

// Reads a quoted text starting at s[pos] == '"'; advances pos past it.
bool unquote(std::string_view s, size_t& pos, std::string& out) {
  if (pos >= s.size() || s[pos] != '"') return false;
  ++pos;
  out.clear();
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == '"') return true;
    if (c == '\\') {
      if (pos >= s.size()) return false;
      char e = s[pos++];
      switch (e) {
        case '\\': out.push_back('\\'); break;
        case '"': out.push_back('"'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        default: return false;
      }
    } else {
      out.push_back(c);
    }
  }
  return false;
}

std::string formatValue(const RegistryValue& v) {
  char buf[64];
  switch (v.type()) {
    case RegistryValueType::Integer: {
      std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<uint32_t>(std::get<int32_t>(v.data)));
      return buf;
    }
    case RegistryValueType::Text:
      return quote(std::get<std::string>(v.data));
    case RegistryValueType::Binary: {
      std::string out = "hex:";
      const auto& bytes = std::get<std::vector<uint8_t>>(v.data);
      for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", bytes[i]);
        out += buf;
      }
      return out;
    }
    case RegistryValueType::Double: {
      auto res = std::to_chars(buf, buf + sizeof buf, std::get<double>(v.data));
      return "double:" + std::string(buf, res.ptr);
    }
  }
  return {};
}

bool parseHexByte(std::string_view s, uint8_t& out) {
  unsigned v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size() || s.size() != 2) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

bool parseValue(std::string_view s, RegistryValue& out) {
  if (!s.empty() && s[0] == '"') {
    size_t pos = 0;
    std::string text;
    if (!unquote(s, pos, text) || pos != s.size()) return false;
    out.data = std::move(text);
    return true;
  }
  if (s.starts_with("dword:")) {
    s.remove_prefix(6);
    uint32_t v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    out.data = static_cast<int32_t>(v);
    return true;
  }
  if (s.starts_with("hex:")) {
    s.remove_prefix(4);
    std::vector<uint8_t> bytes;
    while (!s.empty()) {
      const auto comma = s.find(',');
      uint8_t b = 0;
      if (!parseHexByte(s.substr(0, comma), b)) return false;
      bytes.push_back(b);
      if (comma == std::string_view::npos) break;
      s.remove_prefix(comma + 1);
      if (s.empty()) return false;
    }
    out.data = std::move(bytes);
    return true;
  }
  if (s.starts_with("double:")) {
    s.remove_prefix(7);
    double d = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), d);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    out.data = d;
    return true;
  }
  return false;
}

std::string serialize(const Store& s) {
  std::string out(kHeader);
  out += "\n";
  for (const auto& sec : s.sections) {
    out += "\n[" + sec.path + "]\n";
    for (const auto& [name, value] : sec.values) {
      out += name.empty() ? std::string("@") : quote(name);
      out += "=" + formatValue(value) + "\n";
    }
  }
  return out;
}

// Parses the file; lines that cannot be read are reported and skipped, so what
// surrounds a damaged line is kept. The header line may be missing (a file
// written by hand starts with its first key), but a damaged one is reported,
// and so is a first line that is neither header nor readable. Returns the
// number of lines that could not be read.
size_t parse(const std::string& text, const fs::path& file, Store& s) {
  std::istringstream in(text);
  std::string line;
  size_t lineNo = 0;
  Section* current = nullptr;
  bool headerSeen = false;
  bool firstLine = false;
  size_t damaged = 0;
  const auto damagedLine = [&](const std::string& why) {
    if (++damaged <= kReportedLines)
      report(Severity::Warning, kWhere, "\"" + file.string() + "\" Zeile " + std::to_string(lineNo) + " " + why);
  };
  constexpr const char* kNotTheHeader = "ist nicht die Kopfzeile einer Einstellungsdatei; was lesbar ist, bleibt erhalten";
  while (std::getline(in, line)) {
    ++lineNo;
    // An editor may put a byte-order mark before a hand-written first line.
    if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    // Blanks around a line, as a hand-written file may have them, mean nothing.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    line.erase(0, std::min(line.find_first_not_of(" \t"), line.size()));
    firstLine = false;
    if (!headerSeen) {
      if (line.empty()) continue;
      headerSeen = true;
      if (line == kHeader) continue;
      if (line.starts_with(kHeaderStart)) {
        damagedLine(kNotTheHeader);
        continue;
      }
      firstLine = true;
    }
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      const std::string key = normalizeKey(std::string_view(line).substr(1, line.size() - 2));
      current = key.empty() || !keyWithinLimits(key) ? nullptr : &ensureSection(s, key);
      if (current) continue;
    } else if (current) {
      std::string name;
      size_t pos = 0;
      bool ok = true;
      if (line[0] == '@') {
        pos = 1;
      } else {
        ok = unquote(line, pos, name);
      }
      // Blanks may stand on either side of the equals sign.
      const auto skipBlanks = [&] {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
      };
      skipBlanks();
      const bool equals = ok && pos < line.size() && line[pos] == '=';
      ++pos;
      skipBlanks();
      RegistryValue value;
      if (equals && parseValue(std::string_view(line).substr(std::min(pos, line.size())), value)) {
        current->set(name, std::move(value));
        continue;
      }
    }
    damagedLine(firstLine ? kNotTheHeader : "ist nicht lesbar und wird übergangen");
  }
  if (damaged > kReportedLines)
    report(Severity::Warning, kWhere,
           "\"" + file.string() + "\": insgesamt " + std::to_string(damaged) + " Zeilen nicht lesbar");
  return damaged;
}

// Keeps the file as it is beside it before it is rewritten from what could be
// read: under the first of "name.damaged", "name.damaged.2", ... that is free,
// unless one of them already holds the same bytes.
bool keepDamagedCopy(const fs::path& file, const std::string& contents) {
  for (int n = 1; n <= 100; ++n) {
    fs::path copy = file;
    copy += n == 1 ? std::string(".damaged") : ".damaged." + std::to_string(n);
    std::error_code ec;
    if (fs::exists(copy, ec)) {
      std::ifstream in(copy, std::ios::binary);
      std::ostringstream held;
      held << in.rdbuf();
      if (in && held.str() == contents) return true;
      continue;
    }
    if (ec) return false;
    if (!fs::copy_file(file, copy, ec) || ec) return false;
    report(Severity::Warning, kWhere, "\"" + file.string() + "\" wird als \"" + copy.string() + "\" aufbewahrt");
    return true;
  }
  return false;
}

FileStamp stampOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {};
  return FileStamp{true, st.st_ino, st.st_size,
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The current contents of a root's file; re-read only when the file changed.
// Caller holds g_mutex.
Store& load(const fs::path& file) {
  CachedStore& cached = g_cache[file.string()];
  const FileStamp stamp = stampOf(file);
  if (cached.loaded && stamp == cached.stamp) return cached.store;
  cached.loaded = true;
  cached.stamp = stamp;
  cached.store = {};
  cached.mustNotReplace = false;
  if (stamp.exists) {
    bool whole = false;
    std::string text;
    try {
      std::error_code ec;
      std::ifstream in(file, std::ios::binary);
      if (in && fs::is_regular_file(file, ec)) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        whole = !in.bad();
      }
      if (whole && parse(text, file, cached.store) == 0) text.clear();
    } catch (const std::bad_alloc&) {
      whole = false;
      cached.store = {};
    }
    if (!whole) report(Severity::Warning, kWhere, "\"" + file.string() + "\" kann nicht gelesen werden");
    // The next save rewrites the file from what was understood: the file as
    // it is must be kept first, or it must not be replaced at all.
    if (!whole || !text.empty()) cached.mustNotReplace = !whole || !keepDamagedCopy(file, text);
  }
  // Both roots always have "Software", as every installed system does: the
  // program opens it without creating it and would otherwise store nothing.
  ensureSection(cached.store, "Software");
  return cached.store;
}

// Holds an advisory lock on the root's lock file so that two processes do not
// interleave their read-modify-write of the same file.
class FileLock {
 public:
  explicit FileLock(const fs::path& file) {
    fs::path lockName = file;
    lockName += ".lock";
    fd_ = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// Runs a change on the root's store and saves it; the in-memory copy is only
// kept when the save succeeded.
template <typename Change>
bool modify(const fs::path& file, Change change) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    report(Severity::Error, kWhere, "\"" + file.parent_path().string() + "\" kann nicht angelegt werden: " + ec.message());
    return false;
  }
  FileLock lock(file);
  Store store = load(file);
  if (g_cache[file.string()].mustNotReplace) {
    report(Severity::Error, kWhere,
           "\"" + file.string() + "\" bleibt unverändert: die Datei war nicht ganz lesbar und konnte nicht gesichert "
                                   "werden");
    return false;
  }
  if (!change(store)) return false;
  std::string error;
  if (!atomicSave(file, serialize(store), &error)) {
    report(Severity::Error, kWhere, "Einstellungen nicht gespeichert: " + error);
    return false;
  }
  CachedStore& cached = g_cache[file.string()];
  cached.store = std::move(store);
  cached.loaded = true;
  cached.stamp = stampOf(file);
  return true;
}

bool keyTooLong() {
  report(Severity::Error, kWhere,
         "ein Schlüssel hat höchstens " + std::to_string(kMaxKeyDepth) + " Ebenen zu je höchstens " +
             std::to_string(kMaxKeyComponent) + " Zeichen");
  return false;
}

}  // namespace

fs::path registryFolder() {
  std::lock_guard lock(g_mutex);
  return currentFolder();
}

void setRegistryFolder(const fs::path& folder) {
  std::lock_guard lock(g_mutex);
  g_folder = folder;
}

void resetRegistryFolder() {
  std::lock_guard lock(g_mutex);
  g_folder.reset();
}

Registry::Registry(RegistryRoot root) : root_(root) {}

fs::path Registry::file() const {
  std::lock_guard lock(g_mutex);
  return rootFile(root_);
}

bool Registry::keyExists(std::string_view key) const {
  std::lock_guard lock(g_mutex);
  const std::string k = normalizeKey(key);
  if (k.empty()) return true;
  return findSection(load(rootFile(root_)), k) != nullptr;
}

bool Registry::createKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  const std::string k = normalizeKey(key);
  if (k.empty()) return true;
  if (!keyWithinLimits(k)) return keyTooLong();
  if (findSection(load(rootFile(root_)), k)) return true;
  return modify(rootFile(root_), [&](Store& s) {
    ensureSection(s, k);
    return true;
  });
}

bool Registry::deleteKey(std::string_view key) {
  std::lock_guard lock(g_mutex);
  const std::string k = normalizeKey(key);
  if (k.empty()) return false;
  return modify(rootFile(root_), [&](Store& s) {
    const size_t before = s.sections.size();
    std::erase_if(s.sections, [&](const Section& sec) {
      return sameNameIgnoringCase(sec.path, k) ||
             (sec.path.size() > k.size() && sec.path[k.size()] == '\\' &&
              sameNameIgnoringCase(std::string_view(sec.path).substr(0, k.size()), k));
    });
    reindex(s);
    return s.sections.size() != before;
  });
}

std::vector<std::string> Registry::subKeys(std::string_view key) const {
  std::lock_guard lock(g_mutex);
  const std::string k = normalizeKey(key);
  std::vector<std::string> out;
  for (const auto& sec : load(rootFile(root_)).sections) {
    if (sameNameIgnoringCase(parentOf(sec.path), k)) out.push_back(lastComponent(sec.path));
  }
  return out;
}

std::vector<std::string> Registry::valueNames(std::string_view key) const {
  std::lock_guard lock(g_mutex);
  std::vector<std::string> out;
  if (const Section* sec = findSection(load(rootFile(root_)), normalizeKey(key))) {
    for (const auto& [name, value] : sec->values) out.push_back(name);
  }
  return out;
}

std::optional<RegistryValue> Registry::value(std::string_view key, std::string_view name) const {
  std::lock_guard lock(g_mutex);
  if (const Section* sec = findSection(load(rootFile(root_)), normalizeKey(key))) {
    if (const RegistryValue* v = sec->find(name)) return *v;
  }
  return std::nullopt;
}

bool Registry::valueExists(std::string_view key, std::string_view name) const {
  return value(key, name).has_value();
}

bool Registry::setValue(std::string_view key, std::string_view name, RegistryValue value) {
  std::lock_guard lock(g_mutex);
  const std::string k = normalizeKey(key);
  if (k.empty()) {
    report(Severity::Error, kWhere, "ein Wert braucht einen Schlüssel unterhalb der Wurzel");
    return false;
  }
  if (!keyWithinLimits(k)) return keyTooLong();
  return modify(rootFile(root_), [&](Store& s) {
    ensureSection(s, k).set(name, value);
    return true;
  });
}

bool Registry::deleteValue(std::string_view key, std::string_view name) {
  std::lock_guard lock(g_mutex);
  const std::string k = normalizeKey(key);
  return modify(rootFile(root_), [&](Store& s) {
    Section* sec = findSection(s, k);
    return sec != nullptr && sec->erase(name);
  });
}

}  // namespace platform
