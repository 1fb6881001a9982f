#pragma once
// One save at a time in a folder, across program instances too: a save of
// files (and the settlement of one cut off) holds the folders of its files
// for writing, a load holds the folder of its file for reading, so that no
// save writes into another's "~" files and no load reads half of one.
//
// The lock is the system's own, taken on the folder itself (flock): it goes
// with a program that dies, so a killed program never blocks the next, and
// it leaves no file beside the user's. Whoever finds the folder held waits a
// bounded time (setFolderLockWait) and then goes without it: a save fails, a
// load reads what stands. One load (or save) waits so once: while a
// FolderWaitScope lives on the thread, a lock that finds its folder held
// after another of the scope waited in vain tries once and does not wait.
// A thread that holds a folder already takes it again at once; for writing,
// when it held it for reading, only where no other holds it (the system
// cannot change a lock without giving it up first, so the read is never
// given up for a wait). Where the system refuses to lock the folder at all
// (some network shares and FUSE mounts), every lock is had at once, as
// without locks, and that is said once for the file system: two programs
// are not kept apart there.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class FolderLock {
 public:
  enum class Mode { Read, Write };

  FolderLock() = default;
  FolderLock(const std::filesystem::path& folder, Mode mode);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // The folder of a file about to be loaded, for a load that may settle a
  // save cut off there: held for writing where the folder holds the list of
  // such a save (decided under the lock, before anything is read), else for
  // reading. A nested load in the folder then never needs to take it anew.
  static FolderLock forLoad(const std::filesystem::path& folder);

  // False when another program (or another thread) held the folder the whole
  // wait through; true too for a folder that does not exist.
  bool held() const { return held_; }
  // True when the system refused to lock the folder: held() is true, but
  // nothing keeps another program out.
  bool refused() const { return refused_; }

 private:
  void release();

  unsigned long long device_ = 0, inode_ = 0;  // the folder's
  bool counted_ = false;   // this object counts in its thread's hold of the folder
  bool upgraded_ = false;  // and made a hold for reading one for writing
  bool held_ = true;
  bool refused_ = false;
};

// One load or save waits for held folders once (see above); scopes on one
// thread nest, the outermost counts.
class FolderWaitScope {
 public:
  FolderWaitScope();
  ~FolderWaitScope();
  FolderWaitScope(const FolderWaitScope&) = delete;
  FolderWaitScope& operator=(const FolderWaitScope&) = delete;

  // True the first time it is asked in a scope (always outside one): the
  // one time a load says that it went without a folder.
  static bool firstBusyReport();
};

// Who holds a folder, as far as the system tells (the system's list of
// locks): nothing known when the holder is gone meanwhile or cannot be seen.
struct FolderHolder {
  enum class Who { Unknown, OtherProgram, ThisProgram };
  Who who = Who::Unknown;
  bool writing = false;  // held for writing (a save, a settlement), else for reading (a load)
  long pid = 0;
  std::string program;   // its name, where known
};
FolderHolder folderHolder(const std::filesystem::path& folder);

// How long a lock waits for another holder: 10 s unless set (for tests).
void setFolderLockWait(std::chrono::milliseconds wait);
// For tests: called with the folder whenever a lock begins to wait for
// another holder. An empty function removes it.
void setFolderLockWaitHook(std::function<void(const std::filesystem::path&)> hook);

// A save's text for a folder another held: "another program is saving in
// <folder>", with who holds it as far as known.
std::string folderBusyText(const std::filesystem::path& folder);

// Whether the folder holds the list of a group save (one of this program,
// or an older program's): a cut save may wait there to be settled.
bool folderHoldsGroupLists(const std::filesystem::path& folder);

}  // namespace platform
