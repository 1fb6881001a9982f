#pragma once
// A list of plain values that keeps its first N entries inside the object
// and takes memory of its own only beyond them. A track element has one or
// two successors per direction nearly everywhere: a vector each would be a
// heap block per element and direction, allocated while a route is linked
// and freed when its file numbers are dropped, and a route of tens of
// thousands of elements would wait for the allocator and its cache misses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <typename T, size_t N>
class TKleineListe {
  static_assert(std::is_trivially_copyable_v<T> && N > 0, "only plain values are kept inline");

 public:
  using value_type = T;
  using size_type = size_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = T*;
  using const_iterator = const T*;

  TKleineListe() = default;
  TKleineListe(std::initializer_list<T> werte) {
    for (const T& w : werte) push_back(w);
  }
  TKleineListe(const TKleineListe& andere) { Kopieren(andere); }
  TKleineListe(TKleineListe&& andere) noexcept { Uebernehmen(andere); }
  TKleineListe& operator=(const TKleineListe& andere) {
    if (this != &andere) {
      clear();
      Kopieren(andere);
    }
    return *this;
  }
  TKleineListe& operator=(TKleineListe&& andere) noexcept {
    if (this != &andere) {
      Freigeben();
      Uebernehmen(andere);
    }
    return *this;
  }
  ~TKleineListe() { Freigeben(); }

  size_t size() const { return FAnzahl; }
  bool empty() const { return FAnzahl == 0; }
  T* data() { return Extern() ? FSpeicher.Heap : FSpeicher.Intern; }
  const T* data() const { return Extern() ? FSpeicher.Heap : FSpeicher.Intern; }
  T* begin() { return data(); }
  T* end() { return data() + FAnzahl; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + FAnzahl; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }

  void push_back(const T& wert) {
    if (FAnzahl == FKapazitaet) {
      const T kopie = wert;  // `wert` may lie in the memory given up
      Reservieren(2 * static_cast<size_t>(FKapazitaet));
      data()[FAnzahl++] = kopie;
      return;
    }
    data()[FAnzahl++] = wert;
  }
  void resize(size_t n, const T& wert = T{}) {
    const T kopie = wert;
    Reservieren(n);
    std::fill(data() + FAnzahl, data() + std::max<size_t>(n, FAnzahl), kopie);
    FAnzahl = static_cast<uint32_t>(n);
  }
  void assign(size_t n, const T& wert) {
    const T kopie = wert;
    clear();
    resize(n, kopie);
  }
  void clear() { FAnzahl = 0; }
  void reserve(size_t n) { Reservieren(n); }

  friend bool operator==(const TKleineListe& a, const TKleineListe& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  bool Extern() const { return FKapazitaet > N; }
  void Reservieren(size_t n) {
    if (n <= FKapazitaet) return;
    T* neu = new T[n];
    std::copy(begin(), end(), neu);
    Freigeben();
    FSpeicher.Heap = neu;
    FKapazitaet = static_cast<uint32_t>(n);
  }
  void Freigeben() {
    if (Extern()) delete[] FSpeicher.Heap;
    FKapazitaet = N;
  }
  void Kopieren(const TKleineListe& andere) {
    Reservieren(andere.FAnzahl);
    std::copy(andere.begin(), andere.end(), data());
    FAnzahl = andere.FAnzahl;
  }
  // Takes over the other list's memory; the other list is left empty.
  void Uebernehmen(TKleineListe& andere) {
    FSpeicher = andere.FSpeicher;
    FAnzahl = andere.FAnzahl;
    FKapazitaet = andere.FKapazitaet;
    andere.FKapazitaet = N;
    andere.FAnzahl = 0;
  }

  union TSpeicher {
    T Intern[N];
    T* Heap;
  } FSpeicher{};
  uint32_t FAnzahl = 0;
  uint32_t FKapazitaet = N;
};
