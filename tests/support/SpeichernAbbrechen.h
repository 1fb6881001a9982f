#pragma once
// A save cut off as by a killed program: run in a child process that ends at
// once, without any clean-up, when a group commit reaches a given step.
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace testsupport
