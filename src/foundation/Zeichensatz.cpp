#include "foundation/Zeichensatz.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Code points of the bytes 0x80..0x9F; the rest of Windows-1252 equals Latin-1.
constexpr std::array<char32_t, 32> kObereSteuerzeichen{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void Utf8Anhaengen(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// Decodes one character at `pos` and advances past it. Returns false (and
// advances by one byte) when the bytes there are not well-formed UTF-8.
bool Utf8Lesen(std::string_view text, size_t& pos, char32_t& c) {
  const auto b0 = static_cast<uint8_t>(text[pos]);
  size_t laenge;
  char32_t min;
  if (b0 < 0x80) {
    c = b0;
    ++pos;
    return true;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    laenge = 2, min = 0x80, c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    laenge = 3, min = 0x800, c = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    laenge = 4, min = 0x10000, c = b0 & 0x07;
  } else {
    ++pos;
    return false;
  }
  if (text.size() - pos < laenge) {
    ++pos;
    return false;
  }
  for (size_t i = 1; i < laenge; ++i) {
    const auto b = static_cast<uint8_t>(text[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return false;
  }
  pos += laenge;
  return true;
}

#if defined(__SSE2__)
// The set bits of a 16-bit mask; the processor's own count is not part of
// the baseline instruction set.
constexpr std::array<uint8_t, 256> kBitsGesetzt = [] {
  std::array<uint8_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(std::popcount(i));
  return t;
}();

inline int BitsGesetzt16(unsigned maske) { return kBitsGesetzt[maske & 0xFF] + kBitsGesetzt[(maske >> 8) & 0xFF]; }
#endif

char Windows1252Code(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (size_t i = 0; i < kObereSteuerzeichen.size(); ++i) {
    if (kObereSteuerzeichen[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Windows1252NachUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto b = static_cast<uint8_t>(ch);
    Utf8Anhaengen(out, b >= 0x80 && b < 0xA0 ? kObereSteuerzeichen[b - 0x80] : char32_t{b});
  }
  return out;
}

std::string Utf8NachWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c;
    out += Utf8Lesen(text, pos, c) ? Windows1252Code(c) : '?';
  }
  return out;
}

bool IstUtf8(std::string_view text) { return Utf8Zeichenzahl(text) >= 0; }

int64_t Utf8Zeichenzahl(std::string_view text) {
  const size_t n = text.size();
  const char* const d = text.data();
  size_t pos = 0;
  int64_t zeichen = 0;
  while (pos < n) {
    // Runs of ASCII are passed many bytes at a time: most text is ASCII. A
    // block with a byte beyond it goes straight to that byte.
#if defined(__SSE2__)
    for (; pos + 64 <= n; pos += 64, zeichen += 64) {
      const auto* b = reinterpret_cast<const __m128i*>(d + pos);
      const __m128i oder = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(b), _mm_loadu_si128(b + 1)),
                                        _mm_or_si128(_mm_loadu_si128(b + 2), _mm_loadu_si128(b + 3)));
      if (_mm_movemask_epi8(oder) != 0) break;
    }
    int gemischt = 0;
    for (; pos + 16 <= n; pos += 16, zeichen += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + pos));
      const auto hoch = static_cast<unsigned>(_mm_movemask_epi8(block));
      if (hoch == 0) continue;
      // German text: ASCII with two-byte characters (the umlauts), each
      // whole inside the block, is checked and counted at once. As signed
      // bytes, continuations 0x80..0xBF lie below -64, the starts
      // 0xC2..0xDF between -63 and -32. Every start must be followed by a
      // continuation and every continuation preceded by a start, so the
      // starts moved up by one must be the continuations exactly; a start in
      // the last byte moves out of the block and fails.
      const auto folge = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, _mm_set1_epi8(-64))));
      const auto start = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(-63)), _mm_cmplt_epi8(block, _mm_set1_epi8(-32)))));
      if ((start | folge) == hoch && start << 1 == folge) {
        // Then back to the long ASCII runs.
        gemischt = 16 - BitsGesetzt16(folge);
        break;
      }
      const int vorher = std::countr_zero(hoch);
      pos += static_cast<size_t>(vorher);
      zeichen += vorher;
      break;
    }
    if (gemischt != 0) {
      pos += 16;
      zeichen += gemischt;
      continue;
    }
#endif
    for (uint64_t block; pos + 8 <= n && static_cast<int8_t>(d[pos]) >= 0; pos += 8, zeichen += 8) {
      std::memcpy(&block, d + pos, 8);
      if (block & 0x8080808080808080ull) break;
    }
    if (pos == n) break;
    const auto b0 = static_cast<uint8_t>(d[pos]);
    if (b0 < 0x80) {
      ++pos;
      ++zeichen;
      continue;
    }
    // Two-byte sequences (the umlauts) are checked here at once.
    if (b0 >= 0xC2 && b0 <= 0xDF && pos + 1 < n && (static_cast<uint8_t>(d[pos + 1]) & 0xC0) == 0x80) {
      pos += 2;
      ++zeichen;
      continue;
    }
    char32_t c;
    if (!Utf8Lesen(text, pos, c)) return -1;
    ++zeichen;
  }
  return zeichen;
}
