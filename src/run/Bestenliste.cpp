#include "run/Bestenliste.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <new>
#include <sstream>
#include <system_error>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"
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

void BestenlisteLaden(TBestenliste& liste, const std::string& dateiname) {
  liste.Dateiname = dateiname;
  liste.Eintraege.clear();
  std::error_code fehler;
  if (!std::filesystem::exists(dateiname, fehler)) return;
  std::ifstream datei(dateiname, std::ios::binary);
  if (!datei) {
    liste.Schreibgeschuetzt = true;
    MeldungAusgeben(dateiname, "Bestenliste kann nicht gelesen werden", 2);
    return;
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
        MeldungAusgeben(dateiname + ", Zeile " + std::to_string(nummer), "Ungültiger Eintrag der Bestenliste", 2);
        continue;
      }
      e.Verbrauch = static_cast<float>(verbrauch);
      e.Name = felder[1];
      liste.Eintraege.push_back(std::move(e));
    }
  } catch (const std::bad_alloc&) {
    // What was read stays; the file, not read whole, is not written over.
    liste.Schreibgeschuetzt = true;
    SpeichermangelMelden(dateiname);
  }
  Sortieren(liste);
}

bool BestenlisteSpeichern(TBestenliste& liste) {
  if (liste.Schreibgeschuetzt) {
    // The file could not be read whole: written now, it would lose the rest.
    Warnen(liste, "Datei " + liste.Dateiname + " konnte nicht gelesen werden und wird daher nicht überschrieben.");
    return false;
  }
  std::string inhalt;
  for (const TBesteneintrag& e : liste.Eintraege) {
    inhalt += ZahlText(e.Verbrauch) + '\t' + e.Name + '\t' + ZahlText(e.Fahrzeit) + '\t' + ZahlText(e.Datum) + "\r\n";
  }
  // A list of the data folder goes where the user's files are kept, which
  // is made when it is missing.
  const std::string datei = liste.Speicherort.empty()
                                ? liste.Dateiname
                                : platform::resolveDataPath(liste.Speicherort, SpeicherVerzeichnis()).string();
  VerzeichnisseAnlegen(datei);
  std::string fehler;
  if (platform::atomicSave(datei, inhalt, &fehler)) {
    liste.Dateiname = datei;
    return true;
  }
  Warnen(liste, "Datei " + datei + " konnte nicht geschrieben werden." + (fehler.empty() ? "" : "\n\n" + fehler));
  return false;
}

bool BesteneintragHinzufuegen(TBestenliste& liste, const TBesteneintrag& eintrag) {
  liste.Eintraege.push_back(eintrag);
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
