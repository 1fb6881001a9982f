#pragma once
// A save cut off as by a killed program: run in a child process that ends at
// once, without any clean-up, when a group commit reaches a given step.
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fs/AtomicSave.h"

namespace testsupport {

// Runs `speichern` in a child process that ends when a group commit reaches
// `schritt` (0: its list of files written; n: n files put in place). True
// when the child ended there.
inline bool SpeichernAbbrechenNach(size_t schritt, const std::function<void()>& speichern) {
  constexpr int kAbgebrochen = 75;
  const pid_t kind = ::fork();
  if (kind < 0) return false;
  if (kind == 0) {
    platform::setGroupCommitStepHook([schritt](size_t s) {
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

}  // namespace testsupport
