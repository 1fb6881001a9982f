#pragma once
// The energy best list: the player's consumption beside the lowest ones of
// earlier runs, kept in "Energiebestenliste\Bestenliste.txt" below the data
// folder, one tab-separated line per entry, lowest consumption first.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TFahrtenschreiber;

struct TBesteneintrag {
  float Verbrauch = 0;  // litres of diesel
  std::string Name;
  double Fahrzeit = 0;  // run time, days
  double Datum = 0;     // date of the run
  bool Elektrisch = false;  // the player's train drew electric power; not saved
};

// The consumption as the energy it stands for, kWh.
double VerbrauchKWh(const TBesteneintrag& e);

// 0 for equal consumptions, 1 when a's is greater, else -1.
int32_t BesteneintragVergleichen(const TBesteneintrag& a, const TBesteneintrag& b);

// Shows a warning the user must confirm; the window layer installs a box.
using TBestenlisteWarnung = std::function<void(const std::string& text)>;

struct TBestenliste {
  std::vector<TBesteneintrag> Eintraege;  // ascending Verbrauch
  bool Schreibgeschuetzt = false;         // the list is not written
  std::string Dateiname;                  // full path of the file
  // Without one, failures go to the message output as warnings.
  TBestenlisteWarnung Warnung;
};

// A file of the best-list folder "Energiebestenliste" below the data folder
// ("Bestenliste.txt", "Urkunde.bmp"), as a path of this machine.
std::string BestenlisteDatei(const std::string& name);

// Reads the list from its file (a missing file gives an empty list). Lines
// that are no entry are reported and skipped; a file that exists but cannot
// be read makes the list read-only, so it is never overwritten by less.
void BestenlisteLaden(TBestenliste& liste, const std::string& dateiname);
// Writes the whole list; nothing while it is read-only. False on failure,
// which is shown as a warning; the list stays in memory.
bool BestenlisteSpeichern(TBestenliste& liste);
// Adds a copy, sorts the list and writes it.
void BesteneintragHinzufuegen(TBestenliste& liste, const TBesteneintrag& eintrag);

// The player's entry from a finished run: the energy demand as litres of
// diesel, the time from the first to the last recorder entry and the date.
TBesteneintrag BesteneintragAusFahrt(const TFahrtenschreiber& schreiber);
