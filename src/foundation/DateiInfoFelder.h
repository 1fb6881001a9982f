#pragma once
// What the file-information dialog shows of a data file's Info, and the way
// back: the dialog fills its controls from these fields and hands them back
// on "OK".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"

// The four licence labels; the Info value "Lizenz" is the index.
extern const std::array<const char*, 4> LizenzTexte;

struct TDateiInfoFelder {
  std::string Version;     // shown only
  std::string Dateiname;   // shown only
  int32_t ObjektID = 0;
  int32_t Lizenz = 0;      // may lie outside the four labels; then kept as it is
  std::vector<std::string> Beschreibung;  // one line per ";"-separated part
  double EinsatzAb = 0;    // 0 = "Keine Angabe"
  double EinsatzBis = 0;
  std::string Kategorie;
  TAutoren Autoren;        // the working copy the dialog edits
};

TDateiInfoFelder DateiInfoFelderAusInfo(const TInfo& info);
// Takes authors, description, object id, licence, both dates and category
// into `info`; kind, file name and versions stay.
void DateiInfoFelderInInfo(const TDateiInfoFelder& felder, TInfo& info);

// The line of an author in the dialog's list: "ID: 7; Aufwand: 1.50; Name
// (mail) remark", the effort with two decimals and `dezimaltrenner`.
std::string AutorZeile(const TAutor& autor, char dezimaltrenner);

// The date a date control hands back: `tag` (days since 1899-12-30, whole)
// when it differs from the day of `bisher`; otherwise `bisher` itself, so a
// time of day the file carries is not lost by opening and confirming.
double DatumUebernehmen(double bisher, int64_t tag);
