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
#include <set>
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
// "Element", "Element.Attribut", "*.Attribut" or, for one place only,
// "Eltern/Element.Attribut" (the last enclosing elements) not to touch
// (values the writer derives from others, say); the file frame is never
// touched. With
// `jedeStelleEinmal` an attribute is tried once per place, at the first
// element of each chain of enclosing elements where it is not 0 (for big
// files of many like elements).
inline NullWerteErgebnis NullWertePruefen(const std::string& datei,
                                          const std::function<std::string(const std::string&)>& ladenSpeichern,
                                          std::vector<std::string> ausgenommen = {}, bool jedeStelleEinmal = false) {
  using namespace nullwerte;
  for (const char* rahmen : {"Rovu", "Info", "AutorEintrag"}) ausgenommen.push_back(rahmen);
  const auto ist = [&ausgenommen](const std::string& name) {
    return std::find(ausgenommen.begin(), ausgenommen.end(), name) != ausgenommen.end();
  };
  NullWerteErgebnis ergebnis;
  const std::vector<std::string> basis = Zeilen(ladenSpeichern(datei));
  std::map<std::string, int> vorkommen;
  std::vector<std::string> stelle;  // the enclosing elements, outermost first
  std::set<std::string> versucht;   // "place/attribute" already tried
  for (size_t i = 0; i < basis.size(); ++i) {
    const std::string& z = basis[i];
    if (z.find("</") != std::string::npos && z.find('<') == z.find("</")) {
      if (!stelle.empty()) stelle.pop_back();
      continue;
    }
    const std::string element = Element(z);
    if (element.empty()) continue;
    std::string pfad;
    for (const std::string& s : stelle) pfad += s + "/";
    pfad += element;
    const bool leer = z.find("/>") != std::string::npos;
    if (!leer) stelle.push_back(element);
    const int n = vorkommen[element]++;
    if (ist(element)) continue;
    for (std::sregex_iterator it(z.begin(), z.end(), AttributMuster()), e; it != e; ++it) {
      const std::string attribut = (*it)[1];
      if ((*it)[2] == "0" || ist(element + "." + attribut) || ist("*." + attribut)) continue;
      const std::string hier = "/" + pfad + "." + attribut;
      if (std::any_of(ausgenommen.begin(), ausgenommen.end(), [&hier](const std::string& a) {
            return a.find('/') != std::string::npos && hier.size() > a.size() &&
                   hier.compare(hier.size() - a.size() - 1, std::string::npos, "/" + a) == 0;
          })) {
        continue;
      }
      if (jedeStelleEinmal && !versucht.insert(pfad + "." + attribut).second) continue;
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
