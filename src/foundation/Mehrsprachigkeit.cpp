/*
 * Answers key lookups from one shared text table and fills placeholders in texts. The table is
 * built by the first read that goes through Gebaut, and Aufbauen replaces it under the exclusive
 * lock. Readers receive copies, so nothing they hold points into a table that is later rebuilt.
 * Exporting rebuilds first, gathers the lines under the lock and writes the file after releasing
 * it.
 */
#include "foundation/Mehrsprachigkeit.h"

#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "foundation/RovuMeldungen.h"
#include "foundation/Zeichensatz.h"
#include "platform/fs/AtomicSave.h"
#include "platform/gfx/Types.h"

// Construction only allocates empty data; the texts are entered when the table is first needed.
TMehrsprachig Mehrsprachig;

namespace {

// Keys are plain ASCII; folding ASCII letters is the whole of the case rule.
std::string Klein(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

struct TMehrsprachig::Daten {
  // Lookups share the lock; a (re)build takes it alone, so no thread ever
  // sees a half-built table.
  std::shared_mutex sperre;
  bool gebaut = false;
  std::vector<TMehrsprachigEintrag> eintraege;
  // Lower-cased key -> index of its first entry: the first match of a linear
  // search in build order, without the search.
  std::unordered_map<std::string, size_t> index;

  // The caller must hold `sperre` exclusively. Both containers are filled aside and moved in at
  // the end, so an exception while filling leaves the old table in place.
  void Bauen() {
    std::vector<TMehrsprachigEintrag> neu;
    StandardTexteEintragen(neu);
    std::unordered_map<std::string, size_t> neuerIndex;
    neuerIndex.reserve(neu.size());
    // emplace ignores a key already present, so of duplicate keys the first entry wins.
    for (size_t i = 0; i < neu.size(); ++i) neuerIndex.emplace(Klein(neu[i].Schluessel), i);
    eintraege = std::move(neu);
    index = std::move(neuerIndex);
    gebaut = true;
  }

  // Runs `lesen` under the shared lock on a built table.
  template <typename F>
  auto Gebaut(F&& lesen) {
    {
      std::shared_lock lock(sperre);
      // `lesen` runs with the lock held and must not call back into a method that locks `sperre`,
      // as the mutex is not recursive.
      if (gebaut) return lesen();
    }
    std::unique_lock lock(sperre);
    // Tested again because another thread may have built the table between the two locks.
    if (!gebaut) Bauen();
    return lesen();
  }
};

TMehrsprachig::TMehrsprachig() : daten_(std::make_unique<Daten>()) {}
TMehrsprachig::~TMehrsprachig() = default;

std::string TMehrsprachig::Text(std::string_view key) {
  const std::string klein = Klein(key);
  return daten_->Gebaut([&]() -> std::string {
    const auto it = daten_->index.find(klein);
    return it == daten_->index.end() ? std::string() : daten_->eintraege[it->second].Text;
  });
}

std::string TMehrsprachig::Text(std::string_view praefix, int64_t nummer) {
  return Text(std::string(praefix) + std::to_string(nummer));
}

std::string TMehrsprachig::DirectXFehlerText(uint32_t code) {
  switch (code) {
    case platform::gfx::kOutOfVideoMemory:
      return Text("DirectXFehler.OUTOFVIDEOMEMORY");
    case platform::gfx::kDriverInternalError:
      return Text("DirectXFehler.DRIVERINTERNALERROR");
    default:
      return {};
  }
}

void TMehrsprachig::Aufbauen() {
  std::unique_lock lock(daten_->sperre);
  daten_->Bauen();
}

std::vector<TMehrsprachigEintrag> TMehrsprachig::Eintraege() {
  return daten_->Gebaut([&] { return daten_->eintraege; });
}

bool TMehrsprachig::Exportieren(const std::string& dateiname, const std::vector<std::string>& weitereZeilen) {
  // Must finish and release its lock before Gebaut below takes it again.
  Aufbauen();
  std::string inhalt;
  daten_->Gebaut([&] {
    for (const auto& e : daten_->eintraege) inhalt += e.Schluessel + " = " + e.Text + "\r\n";
    return 0;
  });
  for (const auto& zeile : weitereZeilen) inhalt += zeile + "\r\n";
  std::string fehler;
  if (!platform::atomicSave(dateiname, Utf8NachWindows1252(inhalt), &fehler)) {
    MeldungAusgeben(fehler, "Datei " + dateiname + " konnte nicht gespeichert werden", 2);
    return false;
  }
  return true;
}

std::string TextFormatieren(std::string_view muster, std::initializer_list<std::string_view> argumente) {
  std::string ergebnis;
  ergebnis.reserve(muster.size() + 64);
  auto arg = argumente.begin();
  for (size_t i = 0; i < muster.size(); ++i) {
    const char c = muster[i];
    // A "%" at the very end has no letter after it and is copied as it stands.
    if (c == '%' && i + 1 < muster.size()) {
      const char art = muster[i + 1];
      if (art == '%') {
        ergebnis += '%';
        ++i;
        continue;
      }
      if ((art == 's' || art == 'd' || art == 'f') && arg != argumente.end()) {
        // Inserted text is not scanned again, so a "%" inside an argument stays. "%s: %d %%" with
        // the single argument "A" gives "A: %d %".
        ergebnis += *arg++;
        ++i;
        continue;
      }
    }
    ergebnis += c;
  }
  return ergebnis;
}
