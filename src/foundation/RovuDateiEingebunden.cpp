// Data-file contents held in memory under their stored names.
#include <atomic>

#include "foundation/RovuXML.h"
#include "foundation/RovuXMLIntern.h"
#include "platform/fs/DataPath.h"

namespace {

std::atomic<TDateiEingebunden*> g_dateiEingebunden{nullptr};

std::string Grossbuchstaben(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

void DateiEingebundenSetzen(TDateiEingebunden* registry) { g_dateiEingebunden = registry; }
TDateiEingebunden* DateiEingebunden() { return g_dateiEingebunden; }

std::string TDateiEingebunden::Inhalt(const std::string& dateiname) const {
  for (size_t i = 0; i < FDateinamen.size() && i < FDateiInhalte.size(); ++i) {
    if (platform::sameNameIgnoringCase(FDateinamen[i], dateiname)) return FDateiInhalte[i];
  }
  return {};
}

void TDateiEingebunden::DateinamenSetzen(const std::vector<std::string>& namen) {
  FDateinamen.clear();
  for (const std::string& name : namen) FDateinamen.push_back(Grossbuchstaben(name));
  InhalteLaden();
}

void TDateiEingebunden::InhalteLaden() {
  FDateiInhalte.clear();
  for (const std::string& name : FDateinamen) {
    std::string datei, fehler, inhalt;
    RovuXMLIntern::DateiLesen(platform::resolveDataPath(name, ArbeitsverzeichnisDaten).string(), datei, fehler);
    // Lines joined without separator, as the reader joins them; an 8-bit line
    // is converted rather than lost.
    std::string_view rest = datei;
    while (!rest.empty()) {
      const size_t lf = rest.find('\n');
      std::string_view zeile = rest.substr(0, lf);
      rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
      if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
      inhalt += RovuXMLIntern::ZeileAlsUtf8(zeile);
    }
    FDateiInhalte.push_back(std::move(inhalt));
  }
}
