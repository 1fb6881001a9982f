#include "platform/fs/PrivateTemp.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string errnoTextPrivateTemp(const std::string& what, const fs::path& p) {
  return what + " \"" + p.string() + "\": " + std::strerror(errno);
}

// "<base>/rovu" made or found as a folder of ours that no one else may enter.
// lstat, not stat: a link planted in its place is refused, never followed.
bool ownFolder(const fs::path& folder, std::string& error) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = errnoTextPrivateTemp("cannot create", folder);
    return false;
  }
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    error = errnoTextPrivateTemp("cannot inspect", folder);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    error = "\"" + folder.string() + "\" is not a folder of this user";
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    error = errnoTextPrivateTemp("cannot close to others", folder);
    return false;
  }
  return true;
}

// A new folder of a unique name inside `parent` (mkdtemp makes it 0700).
fs::path uniqueFolder(const fs::path& parent, const std::string& prefix, std::string& error) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    error = errnoTextPrivateTemp("cannot create a folder in", parent);
    return {};
  }
  return fs::path(buffer.data());
}

fs::path cacheBase() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg);
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || *home != '/') return {};
  std::error_code ec;
  fs::create_directories(fs::path(home) / ".cache", ec);
  return fs::path(home) / ".cache";
}

// Removes the process's folder when the program ends, so that the folders of
// earlier runs do not pile up.
struct Session {
  fs::path folder;
  ~Session() {
    if (folder.empty()) return;
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

}  // namespace

fs::path makePrivateTempFolder(const fs::path& runtimeDir, const fs::path& cacheDir, std::string* error) {
  std::string why;
  for (const fs::path& base : {runtimeDir, cacheDir}) {
    if (base.empty() || !base.is_absolute()) continue;
    const fs::path own = base / "rovu";
    if (!ownFolder(own, why)) continue;
    fs::path folder = uniqueFolder(own, "", why);
    if (!folder.empty()) return folder;
  }
  if (error) *error = why.empty() ? "no user folder for temporary files" : why;
  return {};
}

const fs::path& privateTempFolder() {
  static const Session session = [] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::path folder = makePrivateTempFolder(runtime ? fs::path(runtime) : fs::path(), cacheBase());
    if (folder.empty()) {
      // A unique name of mode 0700 is safe in the shared folder too.
      std::error_code ec;
      const fs::path shared = fs::temp_directory_path(ec);
      std::string error;
      folder = uniqueFolder(ec ? fs::path("/tmp") : shared, "rovu-", error);
    }
    return Session{folder};
  }();
  return session.folder;
}

}  // namespace platform
