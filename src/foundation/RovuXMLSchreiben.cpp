// The writing half of TRovuXML: one element per line, CR LF line ends, no
// indentation. The '>' that ends an element is written by the next write, so
// an element without children can still end in "/>".
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuSpeicherVorgang.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXML.h"
#include "foundation/RovuXMLIntern.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"

using namespace RovuXMLIntern;

bool TRovuXML::Speichern(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten,
                         const TXMLSchreibHandler& wurzelHandler) {
  const std::string pfad = platform::resolveDataPath(DateinameBereinigen(dateiname), basisVerzeichnis).string();
  const std::string text = Erzeugen(daten, wurzelHandler);
  std::string fehler;
  // Saved together with others: only staged, put in place with them. Once
  // the save of them failed (said by the first failure), the rest are not
  // written.
  TSpeicherVorgang* vorgang = TSpeicherVorgang::Aktuell();
  if (vorgang && !vorgang->Fehler().empty()) {
    FFehler = vorgang->Fehler();
    return false;
  }
  const bool ok = vorgang ? vorgang->Bereitstellen(pfad, text, fehler) : platform::atomicSave(pfad, text, &fehler);
  FFehler.clear();
  if (!ok) {
    const std::string meldung = TextFormatieren("Datei %s konnte nicht gespeichert werden", {pfad});
    FFehler = meldung + " (" + fehler + ")";
    MeldungAusgeben(fehler, meldung, 2);
  }
  return ok;
}

std::string TRovuXML::Erzeugen(void* daten, const TXMLSchreibHandler& wurzelHandler) {
  FAusgabe.clear();
  FAusgabe += "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?";
  ElementSchreiben("Rovu", daten, wurzelHandler);
  FAusgabe += ">\r\n";
  std::string text;
  text.swap(FAusgabe);
  return text;
}

void TRovuXML::ElementSchreiben(const std::string& name, void* daten, const TXMLSchreibHandler& handler) {
  FAusgabe += ">\r\n<";
  FAusgabe += name;
  if (handler && handler(daten)) {
    FAusgabe += ">\r\n</";
    FAusgabe += name;
  } else {
    FAusgabe += '/';
  }
}

void TRovuXML::AttributSchreiben(const std::string& name, const std::string& wert) {
  if (wert.empty()) return;
  FAusgabe += ' ';
  FAusgabe += name;
  FAusgabe += "=\"";
  FAusgabe += WertMaskieren(wert);
  FAusgabe += '"';
}

void TRovuXML::SchreibeInteger(const std::string& name, int32_t wert) {
  if (wert != 0) AttributSchreiben(name, IntegerText(wert));
}

void TRovuXML::SchreibeInt64(const std::string& name, int64_t wert) {
  if (wert != 0) AttributSchreiben(name, Int64Text(wert));
}

void TRovuXML::SchreibeFarbe(const std::string& name, uint32_t wert) {
  if (wert != 0) AttributSchreiben(name, FarbeText(wert));
}

void TRovuXML::SchreibeSingle(const std::string& name, float wert) {
  if (wert != 0.0f) AttributSchreiben(name, SingleText(wert));
}

void TRovuXML::SchreibeSingleGenau(const std::string& name, float wert) {
  if (wert != 0.0f) AttributSchreiben(name, SingleGenauText(wert));
}

void TRovuXML::SchreibeBoolean(const std::string& name, bool wert) {
  if (wert) AttributSchreiben(name, BooleanText(wert));
}

void TRovuXML::SchreibeDatumZeit(const std::string& name, double wert) {
  if (wert != 0.0) AttributSchreiben(name, DatumZeitText(wert));
}
