// Data-file contents held in memory under their stored names.
#include <atomic>

#include "foundation/RovuMeldungen.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuXML.h"
#include "foundation/RovuXMLIntern.h"
#include "platform/fs/DataPath.h"

namespace {

// Null until DateiEingebundenSetzen is called. The atomic covers reading and swapping the pointer,
// not the object behind it, which is neither copied nor deleted here.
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
  // A name and its content share an index. Both sizes bound the loop because DateinamenSetzen
  // replaces the names before InhalteLaden refills the contents. With duplicate names the first
  // one wins.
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
    const std::string pfad = platform::resolveDataPath(name, ArbeitsverzeichnisDaten).string();
    std::string datei, fehler;
    // A failed read is reported but does not end the loop: an entry is still appended, since
    // leaving it out would shift all later contents to the wrong names.
    if (!RovuXMLIntern::DateiLesen(pfad, datei, fehler)) {
      MeldungAusgeben(fehler, TextFormatieren("Datei \"%s\" konnte nicht gelesen werden", {pfad}), 2);
    }
    // Lines joined without separator, as the reader joins them; an 8-bit line
    // is converted rather than lost.
    std::string inhalt = RovuXMLIntern::ZeilenVerbinden(datei);
    FDateiInhalte.push_back(std::move(inhalt));
  }
}
