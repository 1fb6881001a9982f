#pragma once
// Whether a data file keeps every value of 0. The writers leave out zeros,
// so a field whose reading default is not 0 (a volume of 1, a top speed) must
// be written even at 0, or its 0 comes back as the default. Every attribute
// of a saved file is set to "0" in turn; the file is read, saved, read and
// saved again, and the attribute must then be "0" or, where its default is 0,
// absent.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct NullWerteErgebnis {
  size_t geprueft = 0;                // attributes set to 0
  std::vector<std::string> verloren;  // "element.attribute = what came back"
};

namespace nullwerte {

inline std::vector<std::string> Zeilen(const std::string& text) {
  std::vector<std::string> z;
  std::istringstream s(text);
  for (std::string zeile; std::getline(s, zeile);) z.push_back(zeile);
  return z;
}

// The element name of a start tag line, empty for any other line.
inline std::string Element(const std::string& zeile) {
  size_t i = zeile.find('<');
  if (i == std::string::npos || i + 1 >= zeile.size() || !std::isalpha(static_cast<unsigned char>(zeile[i + 1]))) {
    return {};
  }
  size_t e = i + 1;
  while (e < zeile.size() && (std::isalnum(static_cast<unsigned char>(zeile[e])) || zeile[e] == '_')) ++e;
  return zeile.substr(i + 1, e - i - 1);
}

inline const std::regex& AttributMuster() {
  static const std::regex muster(R"re( ([A-Za-z_0-9]+)="([^"]*)")re");
  return muster;
}

// The value of `attribut` in the `n`-th start tag of `element`; "(fehlt)"
// when the tag has none, "(kein Element)" when there is no such tag.
inline std::string Wert(const std::vector<std::string>& zeilen, const std::string& element, int n,
                        const std::string& attribut) {
  for (const std::string& z : zeilen) {
    if (Element(z) != element || n-- > 0) continue;
    for (std::sregex_iterator i(z.begin(), z.end(), AttributMuster()), e; i != e; ++i) {
      if ((*i)[1] == attribut) return (*i)[2];
    }
    return "(fehlt)";
  }
  return "(kein Element)";
}

}  // namespace nullwerte

// `datei`: a whole file to start from; `ladenSpeichern(text)`: that text read
// into a fresh object and saved again, as text. `ausgenommen` names
// "Element", "Element.Attribut" or "*.Attribut" not to touch (values the
// writer derives from others, say); the file frame is never touched.
inline NullWerteErgebnis NullWertePruefen(const std::string& datei,
                                          const std::function<std::string(const std::string&)>& ladenSpeichern,
                                          std::vector<std::string> ausgenommen = {}) {
  using namespace nullwerte;
  for (const char* rahmen : {"Rovu", "Info", "AutorEintrag"}) ausgenommen.push_back(rahmen);
  const auto ist = [&ausgenommen](const std::string& name) {
    return std::find(ausgenommen.begin(), ausgenommen.end(), name) != ausgenommen.end();
  };
  NullWerteErgebnis ergebnis;
  const std::vector<std::string> basis = Zeilen(ladenSpeichern(datei));
  std::map<std::string, int> vorkommen;
  for (size_t i = 0; i < basis.size(); ++i) {
    const std::string element = Element(basis[i]);
    if (element.empty()) continue;
    const int n = vorkommen[element]++;
    if (ist(element)) continue;
    const std::string& z = basis[i];
    for (std::sregex_iterator it(z.begin(), z.end(), AttributMuster()), e; it != e; ++it) {
      const std::string attribut = (*it)[1];
      if ((*it)[2] == "0" || ist(element + "." + attribut) || ist("*." + attribut)) continue;
      ++ergebnis.geprueft;
      std::vector<std::string> geaendert = basis;
      geaendert[i] = z.substr(0, static_cast<size_t>(it->position())) + " " + attribut + "=\"0\"" +
                     z.substr(static_cast<size_t>(it->position() + it->length()));
      std::string text;
      for (const std::string& g : geaendert) text += g + "\n";
      const std::string zurueck = Wert(Zeilen(ladenSpeichern(ladenSpeichern(text))), element, n, attribut);
      // 0 in any spelling ("000000000" for a colour) is 0.
      const bool null = !zurueck.empty() && zurueck.find_first_not_of("0.-") == std::string::npos;
      if (!null && zurueck != "(fehlt)") ergebnis.verloren.push_back(element + "." + attribut + " = " + zurueck);
    }
  }
  return ergebnis;
}

}  // namespace testsupport
