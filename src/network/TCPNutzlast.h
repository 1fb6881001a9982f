#pragma once
// The payload bytes of a packet attribute. Large payloads get memory of their
// own, mapped from the system and handed back to it when freed: the memory a
// peer's big message took is returned, not kept by the allocator for
// whatever comes next. Blocks of the size the reader reads large payloads in
// keep their mapping for the next block after their pages went back, so
// peers that send big messages again and again do not make every thread of
// the program wait while mappings are made and undone.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace tcpnutzlast {

// From this size on a payload is mapped on its own.
inline constexpr size_t Schwelle = 64 * 1024;
// The reader's blocks of a large payload.
inline constexpr size_t Block = 1024 * 1024;

// Memory for `bytes` (at least Schwelle), zero-filled; throws std::bad_alloc.
void* Abbilden(size_t bytes);
// Gives memory of Abbilden back; its pages go back to the system at once.
void Freigeben(void* p, size_t bytes) noexcept;

}  // namespace tcpnutzlast

template <class T>
struct TNutzlastAllokator {
  using value_type = T;

  TNutzlastAllokator() = default;
  template <class U>
  TNutzlastAllokator(const TNutzlastAllokator<U>&) noexcept {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < tcpnutzlast::Schwelle) return static_cast<T*>(::operator new(bytes));
    return static_cast<T*>(tcpnutzlast::Abbilden(bytes));
  }
  void deallocate(T* p, size_t n) noexcept {
    const size_t bytes = n * sizeof(T);
    if (bytes < tcpnutzlast::Schwelle) ::operator delete(p);
    else tcpnutzlast::Freigeben(p, bytes);
  }
  template <class U>
  bool operator==(const TNutzlastAllokator<U>&) const noexcept { return true; }
};

using TTCPNutzlast = std::vector<uint8_t, TNutzlastAllokator<uint8_t>>;
