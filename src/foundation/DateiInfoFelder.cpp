/*
 * Copies a data file's Info into the fields of the dialog and back, splitting the description into
 * lines on the way in and joining it on the way out. It also formats author lines and merges
 * edited dates.
 */
#include "foundation/DateiInfoFelder.h"

#include <charconv>
#include <cmath>

#include "foundation/RovuVerzeichnisse.h"

// The position is the value kept in Info, so reordering these labels would change the meaning of
// existing files.
const std::array<const char*, 4> LizenzTexte = {
    "Rovu Standard-Lizenz (Freeware für privaten Gebrauch)", "Public Domain", "Kommerziell", "Privat"};

TDateiInfoFelder DateiInfoFelderAusInfo(const TInfo& info) {
  TDateiInfoFelder f;
  f.Version = info.Version;
  f.Dateiname = info.Dateiname;
  f.ObjektID = info.ObjektID;
  f.Lizenz = info.Lizenz;
  TextZuListe(info.Beschreibung, f.Beschreibung);
  f.EinsatzAb = info.EinsatzAb;
  f.EinsatzBis = info.EinsatzBis;
  f.Kategorie = info.DateiKategorie;
  f.Autoren = info.Autoren;
  return f;
}

void DateiInfoFelderInInfo(const TDateiInfoFelder& felder, TInfo& info) {
  info.Autoren = felder.Autoren;
  info.Beschreibung = ListeZuText(felder.Beschreibung);
  info.ObjektID = felder.ObjektID;
  info.Lizenz = felder.Lizenz;
  info.EinsatzAb = felder.EinsatzAb;
  info.EinsatzBis = felder.EinsatzBis;
  info.DateiKategorie = felder.Kategorie;
}

std::string AutorZeile(const TAutor& autor, char dezimaltrenner) {
  char zahl[64];
  // The conversion ignores the locale and writes a point, which the loop below can then replace:
  // 1.5 with ',' gives "1,50". A number too long for the buffer shows as "0.00".
  const auto [ende, fehler] =
      std::to_chars(zahl, zahl + sizeof zahl, static_cast<double>(autor.AutorAufwand), std::chars_format::fixed, 2);
  std::string aufwand = fehler == std::errc() ? std::string(zahl, ende) : "0.00";
  for (char& c : aufwand) {
    if (c == '.') c = dezimaltrenner;
  }
  return "ID: " + std::to_string(autor.AutorID) + "; Aufwand: " + aufwand + "; " + autor.AutorName + " (" +
         autor.AutorEmail + ") " + autor.AutorBeschreibung;
}

double DatumUebernehmen(double bisher, int64_t tag) {
  // With 45000.75 as the old date, day 45000 returns 45000.75 and day 45001 returns 45001. An
  // infinite or NaN old date gives way to the day.
  if (std::isfinite(bisher) && std::floor(bisher) == static_cast<double>(tag)) return bisher;
  return static_cast<double>(tag);
}
