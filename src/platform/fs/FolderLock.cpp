#include "platform/fs/FolderLock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<long long> g_waitMs{10000};

// What a thread holds: one descriptor a folder, its mode, and how many locks
// of the thread count on it.
struct Hold {
  int fd = -1;
  FolderLock::Mode mode = FolderLock::Mode::Read;
  int count = 0;
};

struct HoldKey {
  unsigned long long device = 0, inode = 0;
  auto operator<=>(const HoldKey&) const = default;
};

thread_local std::map<HoldKey, Hold> t_holds;

// Takes the lock on `fd` by the deadline. A file system that takes no locks
// counts as taken.
bool take(int fd, FolderLock::Mode mode) {
  const int how = (mode == FolderLock::Mode::Write ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_waitMs.load());
  auto pause = std::chrono::microseconds(500);
  while (true) {
    if (::flock(fd, how) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
}

}  // namespace

void setFolderLockWait(std::chrono::milliseconds wait) { g_waitMs = wait.count(); }

std::string folderBusyText(const std::filesystem::path& folder) {
  return "another program is saving in \"" + folder.string() + "\"";
}

FolderLock::FolderLock(const std::filesystem::path& folder, Mode mode) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    return;
  }
  device_ = static_cast<unsigned long long>(st.st_dev);
  inode_ = static_cast<unsigned long long>(st.st_ino);
  const HoldKey key{device_, inode_};
  const auto it = t_holds.find(key);
  if (it == t_holds.end()) {
    if (!take(fd, mode)) {
      ::close(fd);
      held_ = false;
      return;
    }
    t_holds[key] = Hold{fd, mode, 1};
    counted_ = true;
    return;
  }
  ::close(fd);
  Hold& hold = it->second;
  if (hold.mode == Mode::Read && mode == Mode::Write) {
    // Changing a shared lock into an exclusive one gives it up first: when
    // that fails, the shared one is taken again.
    if (!take(hold.fd, Mode::Write)) {
      take(hold.fd, Mode::Read);
      held_ = false;
      return;
    }
    hold.mode = Mode::Write;
    upgraded_ = true;
  }
  ++hold.count;
  counted_ = true;
}

FolderLock::~FolderLock() { release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept
    : device_(other.device_),
      inode_(other.inode_),
      counted_(other.counted_),
      upgraded_(other.upgraded_),
      held_(other.held_) {
  other.counted_ = false;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    device_ = other.device_;
    inode_ = other.inode_;
    counted_ = other.counted_;
    upgraded_ = other.upgraded_;
    held_ = other.held_;
    other.counted_ = false;
  }
  return *this;
}

void FolderLock::release() {
  if (!counted_) return;
  counted_ = false;
  const auto it = t_holds.find(HoldKey{device_, inode_});
  if (it == t_holds.end()) return;
  Hold& hold = it->second;
  if (upgraded_) {
    ::flock(hold.fd, LOCK_SH);
    hold.mode = Mode::Read;
  }
  if (--hold.count > 0) return;
  ::close(hold.fd);
  t_holds.erase(it);
}

}  // namespace platform
