#include "run/Bestenliste.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>
#include <system_error>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"
#include "platform/fs/FolderLock.h"
#include "run/Fahrtenschreiber.h"

namespace {

// Energy content of a litre of diesel fuel, Wh: the consumption shown is the
// run's energy demand expressed in litres.
constexpr double kWhProLiterDiesel = 9800.0;

template <class T>
std::string ZahlText(T wert) {
  char puffer[64];
  const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert);
  return std::string(puffer, r.ptr);
}

// A number in either decimal separator; false when the text is none.
bool ZahlLesen(std::string text, double& wert) {
  std::replace(text.begin(), text.end(), ',', '.');
  const char* ende = text.data() + text.size();
  const auto r = std::from_chars(text.data(), ende, wert);
  return r.ec == std::errc() && r.ptr == ende;
}

void Warnen(const TBestenliste& liste, const std::string& text) {
  if (liste.Warnung) {
    liste.Warnung(text);
  } else {
    MeldungAusgeben("", text, 2);
  }
}

// Lowest consumption first; equal ones keep their order.
void Sortieren(TBestenliste& liste);

}  // namespace

int32_t BesteneintragVergleichen(const TBesteneintrag& a, const TBesteneintrag& b) {
  if (a.Verbrauch == b.Verbrauch) return 0;
  return a.Verbrauch > b.Verbrauch ? 1 : -1;
}

namespace {

void Sortieren(TBestenliste& liste) {
  std::stable_sort(liste.Eintraege.begin(), liste.Eintraege.end(),
                   [](const TBesteneintrag& a, const TBesteneintrag& b) { return BesteneintragVergleichen(a, b) < 0; });
}

}  // namespace

namespace {

std::string BestenlisteName(const std::string& name) { return "Energiebestenliste\\" + name; }

}  // namespace

std::string BestenlisteDatei(const std::string& name) {
  const std::string gespeichert = BestenlisteName(name);
  return platform::resolveDataPath(gespeichert, LeseVerzeichnis(gespeichert)).string();
}

void BestenlisteLaden(TBestenliste& liste) {
  BestenlisteLaden(liste, BestenlisteDatei("Bestenliste.txt"));
  liste.Speicherort = BestenlisteName("Bestenliste.txt");
}

namespace {

// What a best-list file holds.
struct TDateiStand {
  bool lesbar = true;  // false: it exists but could not be read whole
  std::vector<TBesteneintrag> eintraege;
  std::vector<int32_t> ungueltig;  // numbers of the lines that are no entry
};

// Reads the file; a missing one holds nothing. Lines that are no entry are
// reported when `melden`.
TDateiStand DateiLesen(const std::string& dateiname, bool melden) {
  TDateiStand stand;
  std::error_code fehler;
  if (!std::filesystem::exists(dateiname, fehler)) return stand;
  std::ifstream datei(dateiname, std::ios::binary);
  if (!datei) {
    stand.lesbar = false;
    MeldungAusgeben(dateiname, "Bestenliste kann nicht gelesen werden", 2);
    return stand;
  }
  try {
    std::string zeile;
    int32_t nummer = 0;
    while (std::getline(datei, zeile)) {
      ++nummer;
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      if (zeile.empty()) continue;
      std::vector<std::string> felder;
      std::stringstream teile(zeile);
      for (std::string feld; std::getline(teile, feld, '\t');) felder.push_back(feld);
      if (zeile.back() == '\t') felder.emplace_back();
      TBesteneintrag e;
      double verbrauch = 0;
      if (felder.size() != 4 || !ZahlLesen(felder[0], verbrauch) || !ZahlLesen(felder[2], e.Fahrzeit) ||
          !ZahlLesen(felder[3], e.Datum)) {
        stand.ungueltig.push_back(nummer);
        if (melden) {
          MeldungAusgeben(dateiname + ", Zeile " + std::to_string(nummer), "Ungültiger Eintrag der Bestenliste", 2);
        }
        continue;
      }
      e.Verbrauch = static_cast<float>(verbrauch);
      e.Name = felder[1];
      stand.eintraege.push_back(std::move(e));
    }
  } catch (const std::bad_alloc&) {
    // What was read stays; the file, not read whole, is not written over.
    stand.lesbar = false;
    SpeichermangelMelden(dateiname);
  }
  return stand;
}

// "Zeile 2", "Zeilen 2, 5 und 7".
std::string ZeilenNennen(const std::vector<int32_t>& zeilen) {
  std::string text = zeilen.size() == 1 ? "Zeile " : "Zeilen ";
  for (size_t i = 0; i < zeilen.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == zeilen.size() ? " und " : ", ") + std::to_string(zeilen[i]);
  }
  return text;
}

// The file the list is read from as it stands now: the user's own once
// one of the data folder's lists has been saved there.
std::string Lesedatei(const TBestenliste& liste) {
  if (liste.Speicherort.empty()) return liste.Dateiname;
  return platform::resolveDataPath(liste.Speicherort, LeseVerzeichnis(liste.Speicherort)).string();
}

}  // namespace

void BestenlisteLaden(TBestenliste& liste, const std::string& dateiname) {
  liste.Dateiname = dateiname;
  liste.Neue.clear();
  TDateiStand stand = DateiLesen(dateiname, true);
  liste.Eintraege = std::move(stand.eintraege);
  if (!stand.lesbar) liste.Schreibgeschuetzt = true;
  Sortieren(liste);
}

bool BestenlisteSpeichern(TBestenliste& liste) {
  if (liste.Schreibgeschuetzt) {
    // The file could not be read whole: written now, it would lose the rest.
    Warnen(liste, "Datei " + liste.Dateiname + " konnte nicht gelesen werden und wird daher nicht überschrieben.");
    return false;
  }
  // A list of the data folder goes where the user's files are kept, which
  // is made when it is missing.
  const std::string datei = liste.Speicherort.empty()
                                ? liste.Dateiname
                                : platform::resolveDataPath(liste.Speicherort, SpeicherVerzeichnis()).string();
  VerzeichnisseAnlegen(datei);
  // Another program of the user may have added its own entries since this
  // list was read: the file is read again and written with the new entries
  // while no other save can come between.
  const std::filesystem::path ordner = std::filesystem::path(datei).parent_path();
  std::optional<platform::FolderLock> sperre;
  TDateiStand stand;
  // The lines the user agreed to lose; asked without the folder held, so
  // that no other program's save waits for the answer, and asked again when
  // the file has other such lines by the time it is held again.
  std::string zugestimmt;
  for (;;) {
    sperre.emplace(ordner, platform::FolderLock::Mode::Write);
    if (!sperre->held()) {
      Warnen(liste, "Datei " + datei + " konnte nicht geschrieben werden.\n\n" + platform::folderBusyText(ordner));
      return false;
    }
    const std::string quelle = Lesedatei(liste);
    stand = DateiLesen(quelle, false);
    if (!stand.lesbar) {
      liste.Schreibgeschuetzt = true;
      Warnen(liste, "Datei " + quelle + " konnte nicht gelesen werden und wird daher nicht überschrieben.");
      return false;
    }
    if (stand.ungueltig.empty()) break;
    const bool eine = stand.ungueltig.size() == 1;
    const std::string zeilen =
        ZeilenNennen(stand.ungueltig) + (eine ? " ist kein Eintrag" : " sind keine Einträge") + " der Bestenliste";
    if (zeilen == zugestimmt) break;
    sperre.reset();
    if (!liste.UeberschreibenErlaubt) {
      Warnen(liste, "Datei " + quelle + " wird nicht überschrieben: " + zeilen + (eine ? " und ginge" : " und gingen") +
                        " verloren.");
      return false;
    }
    if (!liste.UeberschreibenErlaubt(quelle, zeilen)) return false;
    zugestimmt = zeilen;
  }
  TBestenliste neu;
  neu.Eintraege = std::move(stand.eintraege);
  neu.Eintraege.insert(neu.Eintraege.end(), liste.Neue.begin(), liste.Neue.end());
  Sortieren(neu);
  std::string inhalt;
  for (const TBesteneintrag& e : neu.Eintraege) {
    inhalt += ZahlText(e.Verbrauch) + '\t' + e.Name + '\t' + ZahlText(e.Fahrzeit) + '\t' + ZahlText(e.Datum) + "\r\n";
  }
  std::string fehler;
  const bool geschrieben = platform::atomicSave(datei, inhalt, &fehler);
  // The new list stands where it took the old one's place (a failure after
  // the rename): it is what the file holds, and is not to be added again.
  std::ifstream pruefen(datei, std::ios::binary);
  const bool steht = geschrieben || (platform::folderUnconfirmed(ordner) &&
                                     std::string(std::istreambuf_iterator<char>(pruefen), {}) == inhalt);
  if (steht) {
    liste.Eintraege = std::move(neu.Eintraege);
    liste.Neue.clear();
    liste.Dateiname = datei;
  }
  if (geschrieben) return true;
  if (steht) {
    Warnen(liste, "Datei " + datei + " ist geschrieben, doch die Platte hat ihren Ordner nicht bestätigt: nach einem "
                  "Stromausfall kann dort die vorige Bestenliste stehen. Bitte noch einmal speichern." +
                      (fehler.empty() ? "" : "\n\n" + fehler));
  } else {
    Warnen(liste, "Datei " + datei + " konnte nicht geschrieben werden." + (fehler.empty() ? "" : "\n\n" + fehler));
  }
  return false;
}

bool BesteneintragHinzufuegen(TBestenliste& liste, const TBesteneintrag& eintrag) {
  liste.Eintraege.push_back(eintrag);
  liste.Neue.push_back(eintrag);
  Sortieren(liste);
  return BestenlisteSpeichern(liste);
}

double VerbrauchKWh(const TBesteneintrag& e) { return double(e.Verbrauch) * kWhProLiterDiesel / 1000.0; }

TBesteneintrag BesteneintragAusFahrt(const TFahrtenschreiber& schreiber) {
  TBesteneintrag e;
  e.Verbrauch = static_cast<float>(schreiber.Grunddaten.Energiebedarf / kWhProLiterDiesel);
  e.Elektrisch = schreiber.Grunddaten.Elektrisch;
  e.Computeranteil = schreiber.Computeranteil();
  if (!schreiber.Eintraege.empty()) {
    e.Fahrzeit = schreiber.Eintraege.back()->FahrtZeit - schreiber.Eintraege.front()->FahrtZeit;
  }
  e.Datum = schreiber.Grunddaten.Datum;
  return e;
}
