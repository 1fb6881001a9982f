#pragma once
// The processor time a thread of this process has used, found by its name:
// a measure of what a thread costs, not of how long anything took, so it
// holds on a loaded machine as on an idle one.
#include <dirent.h>
#include <sys/types.h>
#include <time.h>

#include <fstream>
#include <string>

namespace testsupport {

// Seconds of processor time the threads named `name` have used so far, and
// how many there are in `anzahl`.
inline double Rechenzeit(const std::string& name, int& anzahl) {
  anzahl = 0;
  double sekunden = 0;
  DIR* d = ::opendir("/proc/self/task");
  if (!d) return 0;
  while (const dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string n;
    if (!std::getline(comm, n) || n != name) continue;
    // The system's clock of one thread: its id, inverted, in the upper bits;
    // 6 marks a thread's scheduler time.
    const auto tid = static_cast<clockid_t>(std::stol(e->d_name));
    timespec t{};
    if (::clock_gettime((~tid << 3) | 6, &t) != 0) continue;
    ++anzahl;
    sekunden += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  }
  ::closedir(d);
  return sekunden;
}

}  // namespace testsupport
