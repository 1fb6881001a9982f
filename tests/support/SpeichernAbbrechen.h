#pragma once
// A save cut off as by a killed program: run in a child process that ends at
// once, without any clean-up, when a group commit reaches a given step; and
// what such a save may leave behind.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
