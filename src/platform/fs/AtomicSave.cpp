/*
 * Replaces files by writing a "~" companion and renaming it over the target. atomicSave takes the
 * folder lock, stages, commits and flushes the folder, in that order; saveTemporaryFile shares the
 * writing and the rename but skips the lock and the flushes. Each step resolves symbolic links
 * through saveTarget, so that all of them agree on the same "~" file. Folders whose flush failed
 * after a rename are remembered in a process-wide set until a later flush succeeds.
 */
#include "platform/fs/AtomicSave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/FolderLock.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Reads errno, so it must be called right after the failing step, before another call can change
// it.
std::string errnoText(const char* step, const fs::path& p) {
  return std::string(step) + " \"" + p.string() + "\": " + std::strerror(errno);
}

std::function<void(const fs::path&)> g_flushHook;
std::function<int(const fs::path&)> g_flushFailure;

bool flushed(int fd, const fs::path& p) {
  if (g_flushHook) g_flushHook(p);
  if (g_flushFailure) {
    if (const int e = g_flushFailure(p)) {
      // Set as a real fsync would set it, so the callers' messages need no special case.
      errno = e;
      return false;
    }
  }
  return ::fsync(fd) == 0;
}

std::mutex g_unconfirmedMutex;
std::set<fs::path> g_unconfirmed;

// Gives different spellings of a folder one key: "a/../b" and "b" both become the absolute path of
// "b". An empty path, the parent of a bare file name, stands for the current folder.
fs::path folderKey(const fs::path& folder) {
  std::error_code ec;
  return fs::absolute(folder.empty() ? fs::path(".") : folder, ec).lexically_normal();
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // A write may take only part of the data, so the loop goes on with the rest; an interrupted
    // call is simply repeated.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Writes "target~" of the file `link` saves to; with `flush` to the disk.
// False, with the partial file removed, when that fails.
bool writeTilde(const fs::path& link, std::string_view contents, bool flush, std::string* error);

}  // namespace

fs::path saveTarget(const fs::path& target) {
  // A chain of links ends somewhere within a few steps; a loop is left as it
  // is and fails when it is opened.
  fs::path p = target;
  std::error_code ec;
  for (int i = 0; i < 40 && fs::is_symlink(p, ec); ++i) {
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) break;
    // A relative link counts from the folder holding it: "/a/x" leading to "b/y" gives "/a/b/y". A
    // link to a missing file resolves to that name, and the save then creates the file there.
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

fs::path tildeName(const fs::path& target) {
  fs::path p = target;
  p += "~";
  return p;
}

bool stageSave(const fs::path& link, std::string_view contents, std::string* error) {
  return writeTilde(link, contents, true, error);
}

bool saveTemporaryFile(const fs::path& target, std::string_view contents, std::string* error) {
  return writeTilde(target, contents, false, error) && commitStaged(target, error);
}

namespace {

bool writeTilde(const fs::path& link, std::string_view contents, bool flush, std::string* error) {
  const fs::path target = saveTarget(link);
  const fs::path temp = tildeName(target);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    setError(error, errnoText("cannot create", temp));
    return false;
  }
  std::string failure;
  bool ok = true;
  // The new file takes the old one's permissions: a file the user closed to
  // others stays closed.
  struct stat old {};
  // The mask drops the file-type bits and keeps the permissions. When there is no old file, the
  // step is skipped and the mode given to open stands, less the umask.
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
    failure = errnoText("cannot set the permissions of", temp);
    ok = false;
  }
  if (ok && !writeAll(fd, contents)) {
    failure = errnoText("cannot write", temp);
    ok = false;
  }
  // Flushed before any rename; otherwise a power loss could leave the final name on a file whose
  // contents never reached the disk.
  if (ok && flush && !flushed(fd, temp)) {
    failure = errnoText("cannot flush", temp);
    ok = false;
  }
  // The descriptor is closed after an earlier failure too, but then the first reason is the one
  // kept.
  if (::close(fd) != 0 && ok) {
    failure = errnoText("cannot close", temp);
    ok = false;
  }
  if (!ok) {
    discardStaged(target);
    setError(error, failure);
  }
  return ok;
}

}  // namespace

bool commitStaged(const fs::path& link, std::string* error) {
  const fs::path target = saveTarget(link);
  if (std::rename(tildeName(target).c_str(), target.c_str()) == 0) return true;
  // The message is made before the clean-up, which may overwrite errno.
  setError(error, errnoText("cannot rename over", target));
  discardStaged(target);
  return false;
}

void discardStaged(const fs::path& target) {
  std::error_code ec;
  fs::remove(tildeName(saveTarget(target)), ec);
}

bool atomicSave(const fs::path& target, std::string_view contents, std::string* error) {
  // The folder of the file behind a link, not of the link itself, since the "~" file and the
  // rename happen there.
  const fs::path folder = saveTarget(target).parent_path();
  const FolderLock lock(folder, FolderLock::Mode::Write);
  if (!lock.held()) {
    setError(error, folderBusyText(folder));
    return false;
  }
  if (!stageSave(target, contents, error) || !commitStaged(target, error)) return false;
  // The rename is on disk only once its folder is.
  const bool kept = flushFolder(folder);
  noteFolderFlush(folder, kept);
  if (!kept) {
    setError(error, errnoText("cannot flush", folder) + "; the new file stands, but may not outlast a power loss");
  }
  return kept;
}

bool folderUnconfirmed(const fs::path& folder) {
  std::lock_guard lock(g_unconfirmedMutex);
  return !g_unconfirmed.empty() && g_unconfirmed.count(folderKey(folder)) > 0;
}

void noteFolderFlush(const fs::path& folder, bool kept) {
  std::lock_guard lock(g_unconfirmedMutex);
  if (kept) {
    // The emptiness test spares the usual case, with no failed folder, the work of building a key.
    if (!g_unconfirmed.empty()) g_unconfirmed.erase(folderKey(folder));
  } else {
    g_unconfirmed.insert(folderKey(folder));
  }
}

bool flushFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  fs::path shown = folder;
  // The trailing slash is only for the test hooks, which tell folders from files by it.
  shown += "/";
  const bool ok = flushed(fd, shown);
  ::close(fd);
  return ok;
}

bool flushFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = flushed(fd, file);
  ::close(fd);
  return ok;
}

void setFlushHook(std::function<void(const fs::path&)> hook) { g_flushHook = std::move(hook); }

void setFlushFailure(std::function<int(const fs::path&)> failure) { g_flushFailure = std::move(failure); }

bool keepSecondName(const fs::path& file, const fs::path& second) {
  std::error_code ec;
  // A hard link cannot be made over an existing name, so the old second name goes first; it is
  // gone even when the steps below fail.
  fs::remove(second, ec);
  // errno tells the caller's message why: a folder in the file's place is
  // the likeliest, and fs::status leaves errno as it found it.
  const fs::file_status status = fs::status(file, ec);
  if (!fs::is_regular_file(status)) {
    errno = ec ? ec.value() : fs::is_directory(status) ? EISDIR : EINVAL;
    return false;
  }
  // Saves replace a file by rename instead of rewriting it, so after the next save of `file` the
  // link still leads to the old contents.
  fs::create_hard_link(file, second, ec);
  if (!ec) return true;
  if (fs::copy_file(file, second, ec) && !ec) return true;
  errno = ec.value();
  return false;
}

bool atomicSave(const fs::path& target, const std::function<bool(std::ostream&)>& writer, std::string* error) {
  std::ostringstream out;
  // The contents are collected in memory first, so a writer that fails has touched neither the
  // target nor its "~" file.
  if (!writer(out) || !out) {
    setError(error, "writing the contents of \"" + target.string() + "\" failed");
    return false;
  }
  return atomicSave(target, out.view(), error);
}

}  // namespace platform
