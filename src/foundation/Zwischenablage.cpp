/*
 * Turns vectors, positions and vertices into "name=value" lines for the clipboard and reads them
 * back. Writing and reading share the field names and the user's decimal separator, so text
 * written under one separator may be refused under another. The public functions only list the
 * fields; TextZwischenablage and LesenZwischenablage do the work. Reading writes straight into the
 * target, field by field.
 */
#include "foundation/Zwischenablage.h"

#include <charconv>
#include <clocale>
#include <initializer_list>
#include <utility>

namespace {

using TFeld = std::pair<std::string_view, float*>;
using TFeldKonstant = std::pair<std::string_view, float>;

// The user's decimal separator, as the C library's locale gives it.
char Dezimaltrenner() {
  const std::lconv* l = std::localeconv();
  return l && l->decimal_point && l->decimal_point[0] ? l->decimal_point[0] : '.';
}

// General format, 15 significant digits, from the single widened to double.
std::string Zahl(float wert) {
  char puffer[64];
  // to_chars ignores the locale and writes a point, which is exchanged below. Widening shows the
  // single's true value: 0.1f becomes 0.100000001490116.
  const auto [ende, fehler] =
      std::to_chars(puffer, puffer + sizeof puffer, static_cast<double>(wert), std::chars_format::general, 15);
  std::string text(puffer, fehler == std::errc() ? ende : puffer);
  const char trenner = Dezimaltrenner();
  for (char& c : text) {
    if (c == '.') c = trenner;
  }
  return text;
}

// A number in the user's format, blanks around it allowed; false when the
// text is no number or out of the range of a double.
bool ZahlLesen(std::string_view text, float& wert) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars accepts no leading plus, so one is removed: "+5" reads as 5. "+-5" keeps its plus
  // and is refused.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  std::string normal(text);
  const char trenner = Dezimaltrenner();
  if (trenner != '.') {
    for (char& c : normal) {
      // With a comma as separator a point is an error, so "1.234,5" is refused instead of being
      // read as some other number.
      if (c == '.') return false;
      if (c == trenner) c = '.';
    }
  }
  double d = 0;
  const auto [ende, fehler] = std::from_chars(normal.data(), normal.data() + normal.size(), d);
  // The number must fill the whole text; "12abc" fails although 12 could be read.
  if (normal.empty() || fehler != std::errc() || ende != normal.data() + normal.size()) return false;
  wert = static_cast<float>(d);
  return true;
}

std::string TextZwischenablage(std::initializer_list<TFeldKonstant> felder, bool letzteZeileBeenden) {
  std::string text;
  size_t i = 0;
  for (const auto& [name, wert] : felder) {
    text.append(name).append("=").append(Zahl(wert));
    // The break stands between lines; after the last one it comes only on request.
    if (++i < felder.size() || letzteZeileBeenden) text += "\r\n";
  }
  return text;
}

bool LesenZwischenablage(std::string_view text, std::initializer_list<TFeld> felder) {
  // Takes one line: the name before the first "=", the value after it.
  auto zeileNehmen = [&](std::string_view zeile) {
    const size_t gleich = zeile.find('=');
    // Lines without "=" and unknown names are skipped, so foreign text counts as success and
    // changes nothing.
    if (gleich == std::string_view::npos) return true;
    const std::string_view name = zeile.substr(0, gleich);
    for (const auto& [feldname, ziel] : felder) {
      // Names must match exactly, including case and blanks. A name that occurs twice takes the
      // later value.
      if (feldname == name) return ZahlLesen(zeile.substr(gleich + 1), *ziel);
    }
    return true;
  };
  size_t anfang = 0;
  // Runs one past the end so that a last line without a break is taken too.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    // "\r\n" leaves an empty line between its two characters, which is skipped. After a bad
    // number, fields from earlier lines keep their new values.
    if (i > anfang && !zeileNehmen(text.substr(anfang, i - anfang))) return false;
    anfang = i + 1;
  }
  return true;
}

}  // namespace

std::string VektorText(const platform::gfx::Vector3& v) { return TextZwischenablage({{"x", v.x}, {"y", v.y}, {"z", v.z}}, false); }

std::string PositionText(const TPositionWinkel& p) {
  return TextZwischenablage({{"x", p.x}, {"y", p.y}, {"z", p.z}, {"phix", p.phix}, {"phiy", p.phiy}, {"phiz", p.phiz}}, true);
}

std::string VertexText(const TVertexWerte& v) {
  return TextZwischenablage({{"x", v.x},
               {"y", v.y},
               {"z", v.z},
               {"xn", v.xn},
               {"yn", v.yn},
               {"zn", v.zn},
               {"TexU", v.TexU},
               {"TexV", v.TexV},
               {"TexU2", v.TexU2},
               {"TexV2", v.TexV2}},
              false);
}

bool VektorAusText(std::string_view text, platform::gfx::Vector3& v) {
  // Fields absent from the text keep their values: "y=2" alone changes only y and returns true.
  return LesenZwischenablage(text, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
}

bool PositionAusText(std::string_view text, TPositionWinkel& p) {
  return LesenZwischenablage(text,
               {{"x", &p.x}, {"y", &p.y}, {"z", &p.z}, {"phix", &p.phix}, {"phiy", &p.phiy}, {"phiz", &p.phiz}});
}

bool VertexAusText(std::string_view text, TVertexWerte& v) {
  return LesenZwischenablage(text, {{"x", &v.x},
                      {"y", &v.y},
                      {"z", &v.z},
                      {"xn", &v.xn},
                      {"yn", &v.yn},
                      {"zn", &v.zn},
                      {"TexU", &v.TexU},
                      {"TexV", &v.TexV},
                      {"TexU2", &v.TexU2},
                      {"TexV2", &v.TexV2}});
}
