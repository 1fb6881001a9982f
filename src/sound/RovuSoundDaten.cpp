/*
 * Moves a sound's record between its data file and memory. Reading gets one item at a time and
 * fills the field whose name matches; writing puts the fields out under the same names. Items with
 * other names go on to the base class. The wave file is the exception with two forms:
 * `Info.Version` decides which one is read, and writing uses the child element.
 */
#include "sound/RovuSoundDaten.h"

#include "foundation/RovuParsen.h"

bool TSoundDatenKlasse::Lesen(const TParse& item, void* daten) {
  TSounddaten& s = Sounddaten;
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    // Since the second version the file is a child element; the first held
    // the name in an attribute of the same name.
    if (n == "Datei" && Info.Version != "A.0") {
      // The reader gets the target back as an untyped pointer, so the cast must name the type of
      // the first argument.
      KnotenLesen(&s.Datei, [this](const TParse& p, void* d) { return DateiLesen(p, *static_cast<TDatei*>(d)); });
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  // StreamenErlaubt, FreigabeNachStopp and PufferFlags have no name in this chain, so a file
  // cannot set them here.
  if (n == "Datei" && Info.Version == "A.0") s.Datei.Dateiname = item.Wert;
  else if (n == "dreiD") s.dreiD = ReadBoolean(item.Wert, s.dreiD);
  else if (n == "Loop") s.Loop = ReadBoolean(item.Wert, s.Loop);
  else if (n == "GeschwAendern") s.GeschwAendern = ReadBoolean(item.Wert, s.GeschwAendern);
  else if (n == "PosAnlauf") s.PosAnlauf = ReadInteger(item.Wert);
  else if (n == "PosAuslauf") s.PosAuslauf = ReadInteger(item.Wert);
  else if (n == "Lautstaerke") s.Lautstaerke = ReadSingle(item.Wert);
  else if (n == "MinRadius") s.MinRadius = ReadSingle(item.Wert);
  else if (n == "MaxRadius") s.MaxRadius = ReadSingle(item.Wert);
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TSoundDatenKlasse::Schreiben(void* daten) {
  const TSounddaten& s = Sounddaten;
  SchreibeBoolean("dreiD", s.dreiD);
  SchreibeBoolean("Loop", s.Loop);
  SchreibeInteger("PosAnlauf", s.PosAnlauf);
  SchreibeInteger("PosAuslauf", s.PosAuslauf);
  // Read as full volume when missing: a muted sound says 0.
  SchreibeSingleImmer("Lautstaerke", s.Lautstaerke);
  SchreibeBoolean("GeschwAendern", s.GeschwAendern);
  SchreibeSingle("MinRadius", s.MinRadius);
  SchreibeSingle("MaxRadius", s.MaxRadius);
  TRovuXMLObjekt::Schreiben(daten);
  KnotenSchreiben("Datei", daten, [this, &s](void*) { return DateiSchreiben(s.Datei); });
  return true;
}
