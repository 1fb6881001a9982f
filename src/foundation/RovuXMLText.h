#pragma once
// The name or value of one item the XML reader hands to a handler: a view
// into the line being read (or into the reader's own buffer where the text
// had to be unescaped or joined over lines), so reading a file copies no
// text the reading object does not keep. It reads like a string: it compares
// with strings and C strings and converts to std::string_view and, where a
// string is needed, to a std::string copy.
//
// A view: valid while the handler that received it runs. What outlives the
// handler is kept as a std::string (assigning to one copies the text).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

class TXMLText {
 public:
  using size_type = std::string_view::size_type;
  using const_iterator = std::string_view::const_iterator;
  static constexpr size_type npos = std::string_view::npos;

  constexpr TXMLText() = default;
  constexpr TXMLText(const char* text) : FText(text) {}
  // Explicit, so a text of string and view kinds never meets an ambiguity
  // (in a conditional expression, say); the item's fields are set by the
  // reader and the document tree, not by handlers.
  constexpr explicit TXMLText(std::string_view text) : FText(text) {}

  constexpr operator std::string_view() const { return FText; }
  operator std::string() const { return std::string(FText); }
  std::string str() const { return std::string(FText); }

  constexpr const char* data() const { return FText.data(); }
  constexpr size_type size() const { return FText.size(); }
  constexpr size_type length() const { return FText.size(); }
  constexpr bool empty() const { return FText.empty(); }
  constexpr const_iterator begin() const { return FText.begin(); }
  constexpr const_iterator end() const { return FText.end(); }
  constexpr char operator[](size_type i) const { return FText[i]; }
  constexpr char front() const { return FText.front(); }
  constexpr char back() const { return FText.back(); }
  constexpr TXMLText substr(size_type pos, size_type n = npos) const { return TXMLText(FText.substr(pos, n)); }
  constexpr size_type find(std::string_view t, size_type pos = 0) const { return FText.find(t, pos); }
  constexpr size_type find(char c, size_type pos = 0) const { return FText.find(c, pos); }
  constexpr size_type rfind(std::string_view t, size_type pos = npos) const { return FText.rfind(t, pos); }
  constexpr size_type rfind(char c, size_type pos = npos) const { return FText.rfind(c, pos); }
  constexpr size_type find_first_of(std::string_view t, size_type pos = 0) const { return FText.find_first_of(t, pos); }
  constexpr size_type find_last_of(std::string_view t, size_type pos = npos) const {
    return FText.find_last_of(t, pos);
  }
  constexpr size_type find_first_not_of(std::string_view t, size_type pos = 0) const {
    return FText.find_first_not_of(t, pos);
  }
  constexpr bool starts_with(std::string_view t) const { return FText.starts_with(t); }
  constexpr bool ends_with(std::string_view t) const { return FText.ends_with(t); }
  constexpr int compare(std::string_view t) const { return FText.compare(t); }
  constexpr int compare(size_type pos, size_type n, std::string_view t) const { return FText.compare(pos, n, t); }
  constexpr int compare(size_type pos, size_type n, std::string_view t, size_type pos2, size_type n2) const {
    return FText.compare(pos, n, t, pos2, n2);
  }

  friend constexpr bool operator==(TXMLText a, TXMLText b) { return a.FText == b.FText; }
  friend constexpr bool operator==(TXMLText a, std::string_view b) { return a.FText == b; }
  // Readers compare every item's name with a chain of literals: taken into
  // the caller, the literal's length is known there, and the bytes are
  // compared as two words against constants instead of in a library call
  // (which the compiler makes of a comparison of bytes below -O2).
  [[gnu::always_inline]] friend constexpr bool operator==(TXMLText a, const char* b) {
    const size_t n = std::char_traits<char>::length(b);
    if (a.FText.size() != n) return false;
    if (std::is_constant_evaluated()) return std::char_traits<char>::compare(a.FText.data(), b, n) == 0;
    return BytesGleich(a.FText.data(), b, n);
  }
  friend bool operator==(TXMLText a, const std::string& b) { return a.FText == b; }
  friend constexpr std::strong_ordering operator<=>(TXMLText a, TXMLText b) { return a.FText <=> b.FText; }
  friend constexpr std::strong_ordering operator<=>(TXMLText a, std::string_view b) { return a.FText <=> b; }
  friend constexpr std::strong_ordering operator<=>(TXMLText a, const char* b) {
    return a.FText <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(TXMLText a, const std::string& b) {
    return a.FText <=> std::string_view(b);
  }

  // Joined with other texts, as strings join.
  friend std::string operator+(TXMLText a, TXMLText b) { return Verbinden(a.FText, b.FText); }
  friend std::string operator+(TXMLText a, std::string_view b) { return Verbinden(a.FText, b); }
  friend std::string operator+(std::string_view a, TXMLText b) { return Verbinden(a, b.FText); }
  friend std::string operator+(TXMLText a, const std::string& b) { return Verbinden(a.FText, b); }
  friend std::string operator+(const std::string& a, TXMLText b) { return Verbinden(a, b.FText); }
  friend std::string operator+(TXMLText a, const char* b) { return Verbinden(a.FText, b); }
  friend std::string operator+(const char* a, TXMLText b) { return Verbinden(a, b.FText); }
  friend std::string operator+(TXMLText a, char b) { return Verbinden(a.FText, std::string_view(&b, 1)); }
  friend std::string operator+(char a, TXMLText b) { return Verbinden(std::string_view(&a, 1), b.FText); }

  friend std::ostream& operator<<(std::ostream& aus, TXMLText t);

 private:
  template <class W>
  [[gnu::always_inline]] static W Wort(const char* p) {
    W w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  // The `n` bytes at `a` and `b` equal: up to sixteen as the first and the
  // last word of the size below `n` (overlapping where `n` is no power of two).
  [[gnu::always_inline]] static bool BytesGleich(const char* a, const char* b, size_t n) {
    if (n > 16) return std::memcmp(a, b, n) == 0;
    if (n >= 8) {
      return ((Wort<uint64_t>(a) ^ Wort<uint64_t>(b)) | (Wort<uint64_t>(a + n - 8) ^ Wort<uint64_t>(b + n - 8))) == 0;
    }
    if (n >= 4) {
      return ((Wort<uint32_t>(a) ^ Wort<uint32_t>(b)) | (Wort<uint32_t>(a + n - 4) ^ Wort<uint32_t>(b + n - 4))) == 0;
    }
    if (n >= 2) {
      return ((Wort<uint16_t>(a) ^ Wort<uint16_t>(b)) | (Wort<uint16_t>(a + n - 2) ^ Wort<uint16_t>(b + n - 2))) == 0;
    }
    return n == 0 || *a == *b;
  }

  static std::string Verbinden(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a);
    s.append(b);
    return s;
  }

  std::string_view FText;
};
