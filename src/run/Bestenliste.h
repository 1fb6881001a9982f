#pragma once
// The energy best list: the player's consumption beside the lowest ones of
// earlier runs, kept in "Energiebestenliste\Bestenliste.txt" below the data
// folder (beside the program's demo data, below the user's own folder), one
// tab-separated line per entry, lowest consumption first.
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
  // The share of the run the computer drove (0..1); not saved. A run the
  // computer drove in part does not go into the list.
  float Computeranteil = 0;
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
  std::string Dateiname;                  // full path of the file it was read from and is written to
  // A list of the data folder: its name there (relative), written below the
  // folder the program keeps the user's files in; empty for a list of its own file.
  std::string Speicherort;
  // Without one, failures go to the message output as warnings.
  TBestenlisteWarnung Warnung;
  // The entries added here that the file does not hold yet. A save writes
  // them beside what the file holds at that moment, so that what another
  // program added since the list was read stays.
  std::vector<TBesteneintrag> Neue;
  // Asked before a file holding lines that are no entry is written over
  // (they would be lost), with the file and which lines; without it such a
  // file is not written over.
  std::function<bool(const std::string& datei, const std::string& zeilen)> UeberschreibenErlaubt;
};

// A file of the best-list folder "Energiebestenliste" ("Bestenliste.txt",
// "Urkunde.bmp") as it is read, as a path of this machine: from the user's
// own folder when it holds it, else from the data folder.
std::string BestenlisteDatei(const std::string& name);

// Reads the list from its file (a missing file gives an empty list). Lines
// that are no entry are reported and skipped; a file that exists but cannot
// be read makes the list read-only, so it is never overwritten by less.
void BestenlisteLaden(TBestenliste& liste, const std::string& dateiname);
// The best list of the data folder: read as BestenlisteDatei finds it, and
// written to the folder the program keeps the user's files in.
void BestenlisteLaden(TBestenliste& liste);
// Writes the list: what its file holds now with the new entries, holding
// the file's folder meanwhile against other programs; the list is then what
// was written. False when it was not written: a read-only list is not, a
// file with lines that are no entry only when agreed, and a failure to
// write is shown as a warning; the list stays in memory.
bool BestenlisteSpeichern(TBestenliste& liste);
// Adds a copy, sorts the list and writes it. False when it could not be
// written; the entry stays in the list in memory all the same.
bool BesteneintragHinzufuegen(TBestenliste& liste, const TBesteneintrag& eintrag);

// The player's entry from a finished run: the energy demand as litres of
// diesel, the time from the first to the last recorder entry and the date.
TBesteneintrag BesteneintragAusFahrt(const TFahrtenschreiber& schreiber);
