#include "network/TCPNutzlast.h"

#include <sys/mman.h>

#include <mutex>

namespace tcpnutzlast {

namespace {

// Block mappings whose pages went back, ready for the next block: address
// space only, at most this many.
constexpr size_t VorratGrenze = 64;
std::mutex g_mutex;
std::vector<void*> g_vorrat;

}  // namespace

void* Abbilden(size_t bytes) {
  if (bytes == Block) {
    std::lock_guard lock(g_mutex);
    if (!g_vorrat.empty()) {
      void* p = g_vorrat.back();
      g_vorrat.pop_back();
      return p;
    }
  }
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void Freigeben(void* p, size_t bytes) noexcept {
  if (bytes == Block && ::madvise(p, bytes, MADV_DONTNEED) == 0) {
    std::lock_guard lock(g_mutex);
    if (g_vorrat.size() < VorratGrenze) {
      g_vorrat.push_back(p);
      return;
    }
  }
  ::munmap(p, bytes);
}

}  // namespace tcpnutzlast
