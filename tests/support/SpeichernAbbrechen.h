#pragma once
// A save cut off as by a killed program: run in a child process that ends at
// once, without any clean-up, when a group commit reaches a given step; and
// what such a save may leave behind.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/fs/FolderLock.h"
#include "platform/fs/SaveGroup.h"

namespace testsupport {

// Runs `speichern` in a child process that ends when `haken` (one of the
// group save's test hooks) is called with `schritt`. True when the child
// ended there.
inline bool SpeichernAbbrechenBei(void (*haken)(std::function<void(size_t)>), size_t schritt,
                                  const std::function<void()>& speichern) {
  constexpr int kAbgebrochen = 75;
  const pid_t kind = ::fork();
  if (kind < 0) return false;
  if (kind == 0) {
    haken([schritt](size_t s) {
      if (s == schritt) ::_exit(kAbgebrochen);
    });
    speichern();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(kind, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == kAbgebrochen;
}

// A save cut off when its group commit reaches `schritt` (0: its list of
// files written; n: n files put in place).
inline bool SpeichernAbbrechenNach(size_t schritt, const std::function<void()>& speichern) {
  return SpeichernAbbrechenBei(platform::setGroupCommitStepHook, schritt, speichern);
}

// A save cut off while it writes its "~" files: as the `n`-th is begun.
inline bool SpeichernAbbrechenBeimBereitstellen(size_t n, const std::function<void()>& speichern) {
  return SpeichernAbbrechenBei(platform::setGroupStageHook, n, speichern);
}

// Another program that holds a folder, for writing or for reading, from its
// making until it is killed (at the latest when the object goes). It takes
// the system's lock on the folder as the program does, on a descriptor of
// its own, waiting for it up to `warten`.
class OrdnerHaltendesProgramm {
 public:
  OrdnerHaltendesProgramm(const std::filesystem::path& ordner, platform::FolderLock::Mode wie,
                          std::chrono::milliseconds warten = std::chrono::milliseconds(300)) {
    int bereit[2];
    if (::pipe(bereit) != 0) return;
    const pid_t kind = ::fork();
    if (kind == 0) {
      const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const int art = (wie == platform::FolderLock::Mode::Write ? LOCK_EX : LOCK_SH) | LOCK_NB;
      const auto ende = std::chrono::steady_clock::now() + warten;
      bool gehalten = fd >= 0 && ::flock(fd, art) == 0;
      while (fd >= 0 && !gehalten && std::chrono::steady_clock::now() < ende) {
        ::usleep(2000);
        gehalten = ::flock(fd, art) == 0;
      }
      const char c = gehalten ? '1' : '0';
      [[maybe_unused]] const auto n = ::write(bereit[1], &c, 1);
      while (true) ::pause();
    }
    char c = 0;
    const bool gehalten = kind > 0 && ::read(bereit[0], &c, 1) == 1 && c == '1';
    ::close(bereit[0]);
    ::close(bereit[1]);
    pid_ = kind;
    if (!gehalten) Beenden();
  }
  ~OrdnerHaltendesProgramm() { Beenden(); }
  OrdnerHaltendesProgramm(const OrdnerHaltendesProgramm&) = delete;
  OrdnerHaltendesProgramm& operator=(const OrdnerHaltendesProgramm&) = delete;

  bool Haelt() const { return pid_ > 0; }
  // Killed as a program is: what it held is free once it is gone.
  void Beenden() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// How long a lock waits for another holder, for as long as the object lives.
class OrdnerWarten {
 public:
  explicit OrdnerWarten(std::chrono::milliseconds wie) { platform::setFolderLockWait(wie); }
  ~OrdnerWarten() { platform::setFolderLockWait(std::chrono::seconds(10)); }
};

// The files below `ordner` that a save leaves beside the saved ones while it
// runs: "~" files, files kept aside (".rovu-alt") and its list
// (".rovu-gruppe"), relative to `ordner`.
inline std::vector<std::string> SpeicherReste(const std::filesystem::path& ordner) {
  std::vector<std::string> reste;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ordner)) {
    const std::string n = e.path().filename().string();
    if (n.back() == '~' || n.find(".rovu-") != std::string::npos) {
      reste.push_back(e.path().lexically_relative(ordner).string());
    }
  }
  return reste;
}

// "size:sum" of contents as a save's list names them: for lists made by hand.
inline std::string ListenZahlen(std::string_view inhalt) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : inhalt) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return std::to_string(inhalt.size()) + ":" + std::to_string(h);
}

}  // namespace testsupport
