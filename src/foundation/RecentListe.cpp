/*
 * Keeps a most-recently-used file list and mirrors it onto menu actions. ActionsZuordnen comes
 * first: it sizes Eintraege and Aktionen to MaxAnzahl and sets Aktionsname, from which the names
 * of the stored values are built too. Once Hinzufuegen or Laden has changed the entries,
 * Aktualisieren pushes them to the bound actions. The actions are held as plain pointers, so they
 * must stay alive while the list can still refresh them.
 */
#include "foundation/RecentListe.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/EinstellungsDurchgang.h"
#include "platform/fs/DataPath.h"

namespace {

const std::string kAktionsPraefix = "Action_Recent_";

// The file name without its folders (stored names use backslashes).
std::string OhneOrdner(const std::string& name) {
  const size_t trenner = name.find_last_of("\\/");
  return trenner == std::string::npos ? name : name.substr(trenner + 1);
}

}  // namespace

TRecentListe::TRecentListe(std::string listenname) : Listenname(std::move(listenname)) {}

void TRecentListe::ActionsZuordnen(const std::string& aktionsname, int32_t maxAnzahl,
                                   const std::vector<TRecentAktion*>& aktionen) {
  Aktionsname = aktionsname;
  MaxAnzahl = std::max(0, maxAnzahl);
  Eintraege.assign(static_cast<size_t>(MaxAnzahl), std::string());
  Aktionen.assign(static_cast<size_t>(MaxAnzahl), nullptr);
  const std::string praefix = kAktionsPraefix + Aktionsname;
  for (TRecentAktion* aktion : aktionen) {
    if (!aktion) continue;
    const std::string name = aktion->Name();
    // The + 2 demands a separator and at least one character of position; an action with a shorter
    // name or another prefix is left untouched.
    if (name.size() < praefix.size() + 2 || name.compare(0, praefix.size(), praefix) != 0) continue;
    // One separator, then the position.
    const char* anfang = name.data() + praefix.size() + 1;
    const char* ende = name.data() + name.size();
    int32_t n = -1;
    const auto [rest, fehler] = std::from_chars(anfang, ende, n);
    // The whole rest must be a number in range: with MaxAnzahl 5, "4" is bound, while "5", "-1"
    // and "4x" hide the action.
    if (fehler == std::errc() && rest == ende && n >= 0 && n < MaxAnzahl) {
      Aktionen[static_cast<size_t>(n)] = aktion;
    } else {
      aktion->Anzeigen(false, false, "", "");
    }
  }
  Aktualisieren();
}

void TRecentListe::Hinzufuegen(const std::string& dateiname) {
  const auto gleich = [&](const std::string& e) { return platform::sameNameIgnoringCase(e, dateiname); };
  // Only the first equal entry can exist: every add removes the earlier one.
  const auto alt = std::find_if(Eintraege.begin(), Eintraege.end(), gleich);
  if (alt != Eintraege.end()) Eintraege.erase(alt);
  Eintraege.insert(Eintraege.begin(), dateiname);
  // An add lengthens the list by at most one, so one erase restores the limit; with MaxAnzahl 0
  // the new entry itself goes.
  if (Eintraege.size() > static_cast<size_t>(MaxAnzahl)) Eintraege.erase(Eintraege.begin() + MaxAnzahl);
  Aktualisieren();
}

void TRecentListe::Aktualisieren() {
  const std::filesystem::path daten = Datenverzeichnis;
  for (size_t i = 0; i < Aktionen.size(); ++i) {
    TRecentAktion* aktion = Aktionen[i];
    if (!aktion) continue;
    const std::string nummer = std::to_string(i + 1);
    const std::string eintrag = i < Eintraege.size() ? Eintraege[i] : std::string();
    if (eintrag.empty()) {
      aktion->Anzeigen(false, false, nummer + " ", "");
    } else {
      // With an error code the file check does not throw; a path that cannot be examined counts as
      // missing.
      std::error_code ec;
      const bool vorhanden = std::filesystem::is_regular_file(platform::resolveDataPath(eintrag, daten), ec);
      aktion->Anzeigen(true, vorhanden, "&" + nummer + " " + OhneOrdner(eintrag), DateinameAnzeigen(eintrag));
    }
  }
}

void TRecentListe::Laden(bool ini) {
  TEinstellungsDurchgang d(ini, false, platform::RegistryRoot::CurrentUser);
  // If the key cannot be opened, the entries stay as they were.
  if (!d.PfadOeffnen({"Software", "Rovu3", Listenname, "Recent"}, 4)) return;
  for (int32_t i = 0; i < MaxAnzahl; ++i) Eintraege[static_cast<size_t>(i)] = d.ReadString(Aktionsname + std::to_string(i));
  Aktualisieren();
}

void TRecentListe::Speichern(bool ini) const {
  TEinstellungsDurchgang d(ini, true, platform::RegistryRoot::CurrentUser);
  if (!d.PfadOeffnen({"Software", "Rovu3", Listenname, "Recent"}, 1)) return;
  // Empty positions are written as well, so that a longer list saved earlier leaves no old names
  // behind.
  for (int32_t i = 0; i < MaxAnzahl; ++i) {
    d.WriteString(Aktionsname + std::to_string(i), i < static_cast<int32_t>(Eintraege.size()) ? Eintraege[static_cast<size_t>(i)] : "");
  }
}
