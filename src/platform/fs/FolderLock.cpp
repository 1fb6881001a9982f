#include "platform/fs/FolderLock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

#include "platform/Diagnostics.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

std::atomic<long long> g_waitMs{10000};
std::mutex g_hookMutex;
std::function<void(const fs::path&)> g_waitHook;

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

// The load or save running on this thread: whether one of its locks went
// without its folder after the wait, and whether that has been said.
struct WaitScope {
  int depth = 0;
  bool waitedInVain = false;
  bool said = false;
};
thread_local WaitScope t_scope;

// The file systems whose folders the system refused to lock, each said
// once: a data folder on a network share would say it for every folder.
std::mutex g_refusedMutex;
std::set<unsigned long long> g_refused;

void sayRefused(const HoldKey& key, const fs::path& folder, int error) {
  {
    std::lock_guard lock(g_refusedMutex);
    if (!g_refused.insert(key.device).second) return;
  }
  report(Severity::Warning, std::strerror(error),
         "Der Ordner \"" + folder.string() +
             "\" lässt sich nicht sperren (etwa auf einem Netzlaufwerk oder einem FUSE-Laufwerk): zwei Programme, die "
             "dort zugleich speichern oder laden, werden nicht auseinandergehalten, und was das eine speichert, kann "
             "das andere halb lesen oder überschreiben. Gesagt wird das einmal für alle Ordner dieses Laufwerks");
}

enum class Taken { Yes, No, Refused };

// Takes the lock on `fd` by the deadline, or at once when the load or save
// running waited in vain before. Refused: the system takes no such lock
// there (errno says why).
Taken take(int fd, FolderLock::Mode mode, const fs::path& folder) {
  const int how = (mode == FolderLock::Mode::Write ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_waitMs.load());
  auto pause = std::chrono::microseconds(500);
  bool waiting = false;
  while (true) {
    if (::flock(fd, how) == 0) return Taken::Yes;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Taken::Refused;
    if (!waiting) {
      waiting = true;
      if (t_scope.depth > 0 && t_scope.waitedInVain) return Taken::No;
      std::function<void(const fs::path&)> hook;
      {
        std::lock_guard lock(g_hookMutex);
        hook = g_waitHook;
      }
      if (hook) hook(folder);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      if (t_scope.depth > 0) t_scope.waitedInVain = true;
      return Taken::No;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
}

bool statFolder(const fs::path& folder, struct stat& st) {
  return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string readFirstLine(const fs::path& p) {
  std::ifstream in(p);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

void setFolderLockWait(std::chrono::milliseconds wait) { g_waitMs = wait.count(); }

void setFolderLockWaitHook(std::function<void(const fs::path&)> hook) {
  std::lock_guard lock(g_hookMutex);
  g_waitHook = std::move(hook);
}

FolderWaitScope::FolderWaitScope() { ++t_scope.depth; }

FolderWaitScope::~FolderWaitScope() {
  if (--t_scope.depth == 0) t_scope = WaitScope{};
}

bool FolderWaitScope::firstBusyReport() {
  if (t_scope.depth == 0) return true;
  if (t_scope.said) return false;
  t_scope.said = true;
  return true;
}

namespace {

// Takes one line of a list of locks ("1: FLOCK  ADVISORY  WRITE 4711
// 08:02:131 0 EOF"; a waiting one has "->") into what holds the folder;
// true once a writer is known, which says most of what holds it.
bool noteLock(const std::string& line, const struct stat& st, FolderHolder& holder, bool& exact) {
  std::istringstream in(line);
  std::string id, kind, advisory, access, device;
  long pid = 0;
  if (!(in >> id >> kind) || kind == "->" || kind != "FLOCK") return false;
  if (!(in >> advisory >> access >> pid >> device)) return false;
  unsigned major = 0, minor = 0;
  unsigned long long inode = 0;
  if (std::sscanf(device.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3 || inode != st.st_ino) return false;
  // The device the list names is the file system's; where a file system
  // shows others to stat (subvolumes), the inode alone has to do.
  const bool sameDevice = major == ::major(st.st_dev) && minor == ::minor(st.st_dev);
  if (exact && !sameDevice) return false;
  exact = exact || sameDevice;
  holder.who = pid == ::getpid() ? FolderHolder::Who::ThisProgram : FolderHolder::Who::OtherProgram;
  holder.writing = access == "WRITE";
  holder.pid = pid;
  holder.program = pid > 0 ? readFirstLine("/proc/" + std::to_string(pid) + "/comm") : std::string();
  return holder.writing && sameDevice;
}

}  // namespace

FolderHolder folderHolder(const fs::path& folder) {
  FolderHolder holder;
  struct stat st {};
  if (!statFolder(folder, st)) return holder;
  bool exact = false;
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    if (noteLock(line, st, holder, exact)) return holder;
  }
  if (holder.who != FolderHolder::Who::Unknown) return holder;
  // The system's list is read a page at a time, and other programs' locks
  // that come and go meanwhile shift it, so a line can be passed over. Each
  // descriptor's own list is read whole: the processes' descriptors are
  // looked through for the holder before nothing is said of one.
  std::error_code ec;
  for (fs::directory_iterator p("/proc", ec), end; !ec && p != end; p.increment(ec)) {
    const std::string name = p->path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::error_code e;
    for (fs::directory_iterator d(p->path() / "fdinfo", e), dend; !e && d != dend; d.increment(e)) {
      std::ifstream info(d->path());
      for (std::string line; std::getline(info, line);) {
        if (line.rfind("lock:", 0) == 0 && noteLock(line.substr(5), st, holder, exact)) return holder;
      }
    }
  }
  return holder;
}

std::string folderBusyText(const fs::path& folder) {
  const FolderHolder h = folderHolder(folder);
  const std::string name = "\"" + folder.string() + "\"";
  switch (h.who) {
    case FolderHolder::Who::ThisProgram:
      return std::string("this program itself is ") + (h.writing ? "saving in " : "loading from ") + name +
             " (another of its threads)";
    case FolderHolder::Who::OtherProgram:
      return std::string("another program is ") + (h.writing ? "saving in " : "loading from ") + name + " (process " +
             std::to_string(h.pid) + (h.program.empty() ? "" : ", \"" + h.program + "\"") + ")";
    case FolderHolder::Who::Unknown:
      break;
  }
  return "another program held " + name;
}

bool folderHoldsGroupLists(const fs::path& folder) {
  struct Known {
    struct timespec mtime {};
    bool lists = false;
  };
  static std::mutex mutex;
  static std::map<HoldKey, Known> known;
  struct stat st {};
  if (!statFolder(folder, st)) return false;
  const HoldKey key{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
  // A folder's time of change is kept coarsely: one changed within the last
  // seconds may change again under the same time, so it is looked at anew.
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = now.tv_sec - st.st_mtim.tv_sec > 2;
  {
    std::lock_guard lock(mutex);
    const auto it = known.find(key);
    if (settled && it != known.end() && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
        it->second.mtime.tv_nsec == st.st_mtim.tv_nsec) {
      return it->second.lists;
    }
  }
  bool lists = false;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(".rovu-gruppe") || name.ends_with(".gruppe~") || name.ends_with(".gruppe~~")) {
      lists = true;
      break;
    }
  }
  if (settled) {
    std::lock_guard lock(mutex);
    known[key] = Known{st.st_mtim, lists};
  }
  return lists;
}

FolderLock::FolderLock(const fs::path& folder, Mode mode) {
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
    switch (take(fd, mode, folder)) {
      case Taken::No:
        ::close(fd);
        held_ = false;
        return;
      case Taken::Refused:
        refused_ = true;
        sayRefused(key, folder, errno);
        break;
      case Taken::Yes:
        break;
    }
    t_holds[key] = Hold{fd, mode, 1};
    counted_ = true;
    return;
  }
  ::close(fd);
  Hold& hold = it->second;
  if (hold.mode == Mode::Read && mode == Mode::Write) {
    // The system changes a lock by giving it up first. Where no other holds
    // the folder the change is whole; else it fails at once and the read is
    // taken back before going on, never given up for a wait.
    if (::flock(hold.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      if (::flock(hold.fd, LOCK_SH | LOCK_NB) != 0) take(hold.fd, Mode::Read, folder);
      held_ = false;
      return;
    }
    hold.mode = Mode::Write;
    upgraded_ = true;
  }
  ++hold.count;
  counted_ = true;
}

FolderLock FolderLock::forLoad(const fs::path& folder) {
  struct stat st {};
  const bool heldHere =
      statFolder(folder, st) && t_holds.count(HoldKey{static_cast<unsigned long long>(st.st_dev),
                                                      static_cast<unsigned long long>(st.st_ino)}) > 0;
  FolderLock lock(folder, Mode::Read);
  // Under the lock no save adds or removes a list: where one waits, the load
  // takes the folder for writing before it reads anything, so that settling
  // it, also from a load nested in this one, needs no change of the lock.
  if (!heldHere && lock.held() && !lock.refused() && folderHoldsGroupLists(folder)) {
    lock = FolderLock();
    lock = FolderLock(folder, Mode::Write);
  }
  return lock;
}

FolderLock::~FolderLock() { release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept
    : device_(other.device_),
      inode_(other.inode_),
      counted_(other.counted_),
      upgraded_(other.upgraded_),
      held_(other.held_),
      refused_(other.refused_) {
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
    refused_ = other.refused_;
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
