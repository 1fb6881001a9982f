#include "Speichergrenze.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

bool SpeichergrenzeMoeglich() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#else
  return true;
#endif
}

bool SpeicherBegrenzen(size_t zusaetzlich) {
  // Big blocks always come fresh from the system, so that the limit sees them.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  unsigned long seiten = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu", &seiten) != 1) seiten = 0;
    std::fclose(f);
  }
  if (seiten == 0) return false;
  const size_t grenze = seiten * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + zusaetzlich;
  const rlimit r{grenze, grenze};
  return setrlimit(RLIMIT_AS, &r) == 0;
}

}  // namespace testsupport
