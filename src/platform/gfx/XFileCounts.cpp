#include "platform/gfx/XFileCounts.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace platform::gfx::xfile {

namespace {

constexpr size_t kHeaderBytes = 16;  // "xof ", version, format, float size

enum class Kind { End, Name, Number, Open, Close, Template };

struct Token {
  Kind kind = Kind::End;
  std::string_view name;
  uint64_t value = 0;     // of a whole number, saturated
  bool whole = false;     // a whole number (a count can only be one)
  bool negative = false;  // a whole number below zero
};

bool nameChar(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c >= 0x80;
}
bool digit(uint8_t c) { return c >= '0' && c <= '9'; }

// The text form: names, numbers and braces; separators, strings, GUIDs and
// comments carry nothing a count depends on.
class TextTokens {
 public:
  explicit TextTokens(std::span<const uint8_t> b) : b_(b) {}
  static constexpr uint64_t kBytesPerNumber = 2;  // a digit and a separator

  bool next(Token& t, std::string&) {
    t = Token{};
    while (at_ < b_.size()) {
      const uint8_t c = b_[at_];
      if (c == '{' || c == '}') {
        ++at_;
        t.kind = c == '{' ? Kind::Open : Kind::Close;
        return true;
      }
      if (c == '#' || (c == '/' && at_ + 1 < b_.size() && b_[at_ + 1] == '/')) {
        skipPast('\n');
        continue;
      }
      if (c == '"' || c == '<') {
        ++at_;
        skipPast(c == '"' ? '"' : '>');
        continue;
      }
      if (digit(c) || c == '-' || c == '+' || c == '.') return number(t);
      if (nameChar(c)) return name(t, at_);
      ++at_;  // blanks, separators, brackets
    }
    return true;
  }

 private:
  void skipPast(uint8_t end) {
    while (at_ < b_.size() && b_[at_] != end) ++at_;
    if (at_ < b_.size()) ++at_;
  }

  bool name(Token& t, size_t start) {
    while (at_ < b_.size() && nameChar(b_[at_])) ++at_;
    t.kind = Kind::Name;
    t.name = {reinterpret_cast<const char*>(b_.data()) + start, at_ - start};
    return true;
  }

  bool number(Token& t) {
    const size_t start = at_;
    t.negative = b_[at_] == '-';
    if (b_[at_] == '-' || b_[at_] == '+') ++at_;
    bool digits = false, whole = true;
    uint64_t v = 0;
    for (; at_ < b_.size(); ++at_) {
      const uint8_t c = b_[at_];
      if (digit(c)) {
        digits = true;
        v = v > (UINT64_MAX - 9) / 10 ? UINT64_MAX : v * 10 + (c - '0');
      } else if (c == '.' || c == 'e' || c == 'E' || ((c == '-' || c == '+') && (b_[at_ - 1] | 0x20) == 'e')) {
        whole = false;
      } else {
        break;
      }
    }
    // Some writers put "-1.#IND00" for a number; a name may start with digits.
    if (at_ < b_.size() && (b_[at_] == '#' || nameChar(b_[at_]))) {
      if (b_[at_] != '#' && !t.negative && b_[start] != '+') return name(t, start);
      while (at_ < b_.size() && (b_[at_] == '#' || nameChar(b_[at_]))) ++at_;
      whole = false;
    }
    t.kind = Kind::Number;
    t.whole = digits && whole;
    t.value = v;
    return true;
  }

  std::span<const uint8_t> b_;
  size_t at_ = kHeaderBytes;
};

// The binary form: tokens of a 16-bit kind, numbers in lists of a given
// length.
class BinaryTokens {
 public:
  BinaryTokens(std::span<const uint8_t> b, size_t floatBytes) : b_(b), floatBytes_(floatBytes) {}
  static constexpr uint64_t kBytesPerNumber = 4;

  bool next(Token& t, std::string& error) {
    t = Token{};
    for (;;) {
      if (listLeft_ > 0) {
        --listLeft_;
        t.kind = Kind::Number;
        if (listOfFloats_) {
          at_ += floatBytes_;
        } else {
          t.whole = true;
          t.value = u32(at_);
          at_ += 4;
        }
        return true;
      }
      if (b_.size() - at_ < 2) return true;
      const uint32_t id = b_[at_] | uint32_t{b_[at_ + 1]} << 8;
      at_ += 2;
      switch (id) {
        case 1:  // name
        case 2: {  // string; its terminator is a token of its own
          uint32_t n = 0;
          if (!length(n, 1, "a name", error)) return false;
          if (id == 1) {
            t.kind = Kind::Name;
            t.name = {reinterpret_cast<const char*>(b_.data()) + at_, n};
            at_ += n;
            return true;
          }
          at_ += n;
          break;
        }
        case 3:  // whole number
          if (b_.size() - at_ < 4) return cutShort("a number", error);
          t.kind = Kind::Number;
          t.whole = true;
          t.value = u32(at_);
          at_ += 4;
          return true;
        case 5:  // GUID
          if (b_.size() - at_ < 16) return cutShort("a GUID", error);
          at_ += 16;
          break;
        case 6:
        case 7:
          if (!length(listLeft_, id == 6 ? 4 : floatBytes_, "a list of numbers", error)) return false;
          listOfFloats_ = id == 7;
          break;
        case 10:
          t.kind = Kind::Open;
          return true;
        case 11:
          t.kind = Kind::Close;
          return true;
        case 31:
          t.kind = Kind::Template;
          return true;
        default:  // punctuation and type words
          break;
      }
    }
  }

 private:
  uint32_t u32(size_t at) const {
    uint32_t v = 0;
    std::memcpy(&v, b_.data() + at, 4);
    return v;
  }
  static bool cutShort(const char* what, std::string& error) {
    error = std::string("damaged file: ") + what + " runs past the end of the file";
    return false;
  }
  // A length and the bytes it counts, which must be in the file.
  bool length(uint32_t& n, size_t unit, const char* what, std::string& error) {
    if (b_.size() - at_ < 4) return cutShort(what, error);
    n = u32(at_);
    at_ += 4;
    if (uint64_t{n} * unit > b_.size() - at_) return cutShort(what, error);
    return true;
  }

  std::span<const uint8_t> b_;
  size_t floatBytes_;
  size_t at_ = kHeaderBytes;
  uint32_t listLeft_ = 0;
  bool listOfFloats_ = false;
};

// A count in a data object: the `index`-th number of the object (or, when
// `after` is set, the number that follows `after` times the first count's
// elements), counting elements of `numbers` numbers each.
struct Count {
  std::string_view object;
  uint64_t index;
  uint64_t after;
  uint64_t numbers;
  const char* what;
};

constexpr Count kCounts[] = {
    {"Mesh", 0, 0, 3, "vertices"},
    {"Mesh", 1, 3, 1, "faces"},
    {"MeshNormals", 0, 0, 3, "normals"},
    {"MeshNormals", 1, 3, 1, "face normals"},
    {"MeshTextureCoords", 0, 0, 2, "texture coordinates"},
    {"MeshVertexColors", 0, 0, 5, "vertex colours"},
    {"MeshMaterialList", 0, 0, 1, "materials"},
    {"MeshMaterialList", 1, 0, 1, "face material indices"},
    {"MeshFaceWraps", 0, 0, 2, "face wraps"},
    {"SkinWeights", 0, 0, 2, "skin weights"},
    {"AnimationKey", 1, 0, 2, "animation keys"},
    {"DeclData", 0, 0, 4, "vertex elements"},
    {"DeclData", 1, 4, 1, "vertex data words"},
    {"FVFData", 1, 0, 1, "vertex data words"},
};

bool counted(std::string_view object) {
  for (const Count& c : kCounts)
    if (c.object == object) return true;
  return false;
}

struct LevelXFileCounts {
  std::string_view object;  // empty for objects without counts, references and template declarations
  uint64_t numbers = 0;     // numbers of the object read so far
  uint64_t first = 0;       // its first number
};

template <class Tokens>
bool check(Tokens tokens, uint64_t fileBytes, std::string& error) {
  std::vector<LevelXFileCounts> levels;
  std::string_view type;  // the first name since the last other token
  bool names = false, declaration = false;
  for (Token t;;) {
    if (!tokens.next(t, error)) return false;
    switch (t.kind) {
      case Kind::End:
        return true;
      case Kind::Name:
        if (!names) type = t.name;
        names = true;
        continue;
      case Kind::Template:
        declaration = true;
        continue;
      case Kind::Open:
        levels.push_back({names && !declaration && counted(type) ? type : std::string_view()});
        break;
      case Kind::Close:
        if (!levels.empty()) levels.pop_back();
        break;
      case Kind::Number: {
        if (levels.empty() || levels.back().object.empty()) break;
        LevelXFileCounts& l = levels.back();
        const uint64_t index = l.numbers++;
        if (index == 0) l.first = t.value;
        for (const Count& c : kCounts) {
          if (c.object != l.object) continue;
          // The first count is known to fit the file, so this cannot overflow.
          if (index != (c.after != 0 ? 1 + c.after * l.first : c.index)) continue;
          if (!t.whole) break;  // the reader fails on it as a count
          if (t.negative || t.value > fileBytes / (c.numbers * Tokens::kBytesPerNumber)) {
            error = "the file claims " + std::string(t.negative ? "-" : "") + std::to_string(t.value) + " " + c.what +
                    " (" + std::string(c.object) + "), more than its " + std::to_string(fileBytes) +
                    " bytes can hold";
            return false;
          }
        }
        break;
      }
    }
    names = declaration = false;
    type = {};
  }
}

}  // namespace

bool countsFitFile(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.size() < kHeaderBytes) return true;
  const std::string_view format(reinterpret_cast<const char*>(bytes.data()) + 8, 4);
  const std::string_view floatSize(reinterpret_cast<const char*>(bytes.data()) + 12, 4);
  if (format == "txt ") return check(TextTokens(bytes), bytes.size(), error);
  if (format == "bin ") return check(BinaryTokens(bytes, floatSize == "0064" ? 8 : 4), bytes.size(), error);
  return true;
}

}  // namespace platform::gfx::xfile
