#pragma once
// The payload bytes of a packet attribute. Large payloads get memory of their
// own, mapped from the system and handed back to it whole when freed: the
// memory a peer's big message took is returned, not kept by the allocator
// for whatever comes next.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

template <class T>
struct TNutzlastAllokator {
  using value_type = T;
  // From this size on a payload is mapped on its own.
  static constexpr size_t Schwelle = 64 * 1024;

  TNutzlastAllokator() = default;
  template <class U>
  TNutzlastAllokator(const TNutzlastAllokator<U>&) noexcept {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < Schwelle) return static_cast<T*>(::operator new(bytes));
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept {
    const size_t bytes = n * sizeof(T);
    if (bytes < Schwelle) ::operator delete(p);
    else ::munmap(p, bytes);
  }
  template <class U>
  bool operator==(const TNutzlastAllokator<U>&) const noexcept { return true; }
};

using TTCPNutzlast = std::vector<uint8_t, TNutzlastAllokator<uint8_t>>;
