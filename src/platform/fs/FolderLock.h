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
// load reads what stands. A thread that holds a folder already takes it again
// at once (and for writing when it held it for reading). Where the file
// system takes no such locks, every lock is had at once, as without them.
#include <chrono>
#include <filesystem>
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

  // False when another program (or another thread) held the folder the whole
  // wait through; true too for a folder that does not exist.
  bool held() const { return held_; }

 private:
  void release();

  unsigned long long device_ = 0, inode_ = 0;  // the folder's
  bool counted_ = false;   // this object counts in its thread's hold of the folder
  bool upgraded_ = false;  // and made a hold for reading one for writing
  bool held_ = true;
};

// How long a lock waits for another holder: 10 s unless set (for tests).
void setFolderLockWait(std::chrono::milliseconds wait);

// A save's text for a folder another program held: "another program is
// saving in <folder>".
std::string folderBusyText(const std::filesystem::path& folder);

}  // namespace platform
