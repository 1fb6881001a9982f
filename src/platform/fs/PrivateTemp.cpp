#include "platform/fs/PrivateTemp.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// The file whose lock marks a process's folder as in use. The lock is not
// taken on the folder itself: saves into the folder lock that one.
constexpr const char* kInUse = ".in-use";

// A lock on the file `path` (made when `create`), held until the returned
// descriptor is closed; -1 when it cannot be taken at once (another process
// holds it with LOCK_NB) or the file cannot be opened (errno tells).
int lockFile(const fs::path& path, int how, bool create) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
  if (fd < 0) return -1;
  int result;
  do result = ::flock(fd, how);
  while (result != 0 && errno == EINTR);
  if (result != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether a folder without a mark was left long ago: one of a program of
// an earlier version, which marked none, may be in use still.
bool leftLongAgo(const fs::path& folder) {
  std::error_code ec;
  const auto changed = fs::last_write_time(folder, ec);
  return !ec && fs::file_time_type::clock::now() - changed > std::chrono::hours(24);
}

// Removes the folders of processes that ended without removing their own
// (killed, or crashed): each process holds a lock on its folder's mark for
// as long as it lives, and the system lets it go however the process ends,
// so a folder whose mark can be locked is no one's any more.
void removeAbandoned(const fs::path& own) {
  std::error_code ec;
  for (fs::directory_iterator it(own, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (it->is_symlink(e) || !it->is_directory(e)) continue;
    const int fd = lockFile(it->path() / kInUse, LOCK_EX | LOCK_NB, false);
    if (fd < 0 && !(errno == ENOENT && leftLongAgo(it->path()))) continue;
    fs::remove_all(it->path(), e);
    if (fd >= 0) ::close(fd);
  }
}

// A new folder in `own`, marked as in use for the life of this process,
// after the abandoned ones are gone. A lock on `own`'s mark keeps another
// process's cleaning from taking the new folder before its mark is locked.
fs::path newLockedFolder(const fs::path& own, std::string& why) {
  const int parent = lockFile(own / kInUse, LOCK_EX, true);
  if (parent < 0) {
    why = errnoTextPrivateTemp("cannot lock", own / kInUse);
    return {};
  }
  removeAbandoned(own);
  fs::path folder = uniqueFolder(own, "", why);
  // Never closed: the lock marks the folder as in use until the process ends.
  if (!folder.empty() && lockFile(folder / kInUse, LOCK_SH, true) < 0) {
    why = errnoTextPrivateTemp("cannot mark as in use", folder);
    std::error_code ec;
    fs::remove_all(folder, ec);
    folder.clear();
  }
  ::close(parent);
  return folder;
}

}  // namespace

fs::path makePrivateTempFolder(const fs::path& runtimeDir, const fs::path& cacheDir, std::string* error) {
  std::string why;
  for (const fs::path& base : {runtimeDir, cacheDir}) {
    if (base.empty() || !base.is_absolute()) continue;
    const fs::path own = base / "rovu";
    if (!ownFolder(own, why)) continue;
    fs::path folder = newLockedFolder(own, why);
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
