#include "Speichergrenze.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <new>

namespace testsupport {

namespace {

// The process's address space now, in bytes.
size_t Adressraum() {
  unsigned long seiten = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu", &seiten) != 1) seiten = 0;
    std::fclose(f);
  }
  return seiten * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

bool SpeichergrenzeMoeglich() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#else
  return true;
#endif
}

std::string MitSpeichergrenze(size_t zusaetzlich, const std::function<bool()>& schritt) {
  std::fflush(nullptr);
  const pid_t kind = fork();
  if (kind == 0) {
    const size_t grenze = Adressraum() + zusaetzlich;
    const rlimit r{grenze, grenze};
    int code = 4;
    if (setrlimit(RLIMIT_AS, &r) == 0) {
      try {
        code = schritt() ? 0 : 1;
      } catch (const std::bad_alloc&) {
        code = 2;
      } catch (...) {
        code = 3;
      }
    }
    _exit(code);
  }
  if (kind < 0) return "no child process";
  int status = 0;
  if (waitpid(kind, &status, 0) != kind) return "no status";
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  switch (WEXITSTATUS(status)) {
    case 0: return "ok";
    case 1: return "false";
    case 2: return "bad_alloc";
    case 3: return "exception";
    default: return "exit " + std::to_string(WEXITSTATUS(status));
  }
}

}  // namespace testsupport
