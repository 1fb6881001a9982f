// The booklet's data file: header attributes, rows "FplZeile" and their
// entries, one element name per kind.
#include "run/Buchfahrplan.h"

#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"

// The base version does nothing, so a caller can pass the shift to each entry of a row without
// asking its kind; TFplEintrag_km overrides it.
void TFplEintrag::KmVerschieben(bool, float) {}


// Takes the attribute only when the item is no node, so a child element that happens to be called
// vMax is not read as a number. What is not recognised goes on to the base class.
// TFplEintrag_spGNT inherits this pair of methods and differs in its element name alone.
bool TFplEintrag_sp::Lesen(const TParse& item, void* daten) {
  if (item.Name == "vMax" && !IstKnoten(item)) {
    vMax = ReadSingle(item.Wert);
    return true;
  }
  return TFplEintrag::Lesen(item, daten);
}
// The result tells whether child elements were written, as the rows and the booklet count them in
// `kinder`; an entry has attributes only and returns false.
bool TFplEintrag_sp::Schreiben(void*) {
  SchreibeSingle("vMax", vMax);
  return false;
}

bool TFplEintrag_km::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    // The comma runs the assignment first and then returns true, which marks the item as consumed.
    if (item.Name == "km") return km = ReadSingle(item.Wert), true;
    if (item.Name == "FplSprung") return FplSprung = ReadBoolean(item.Wert, FplSprung), true;
    if (item.Name == "FplkmNeu") return FplkmNeu = ReadSingle(item.Wert), true;
  }
  return TFplEintrag::Lesen(item, daten);
}
bool TFplEintrag_km::Schreiben(void*) {
  SchreibeSingle("km", km);
  SchreibeBoolean("FplSprung", FplSprung);
  SchreibeSingle("FplkmNeu", FplkmNeu);
  return false;
}
// With km = 12.5 and wert = 100, `umkehren` gives 87.5, a kilometre counted from the other end;
// without it the result is 112.5. FplSprung and FplkmNeu stay as they are.
void TFplEintrag_km::KmVerschieben(bool umkehren, float wert) { km = umkehren ? wert - km : km + wert; }

bool TFplEintrag_Name::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "FplNameText") return FplNameText = item.Wert, true;
    if (item.Name == "FplWichtigkeit") return ByteLesen(item, FplWichtigkeit), true;
  }
  return TFplEintrag::Lesen(item, daten);
}
bool TFplEintrag_Name::Schreiben(void*) {
  SchreibeString("FplNameText", FplNameText);
  SchreibeInteger("FplWichtigkeit", FplWichtigkeit);
  return false;
}

bool TFplEintrag_Signaltyp::Lesen(const TParse& item, void* daten) {
  if (item.Name == "FplSignaltypNr" && !IstKnoten(item)) {
    // Any number: its low 8 bits, as the finishing step does.
    ByteNehmen(item, FplSignaltypNr, 255, false);
    return true;
  }
  return TFplEintrag::Lesen(item, daten);
}
bool TFplEintrag_Signaltyp::Schreiben(void*) {
  SchreibeInteger("FplSignaltypNr", FplSignaltypNr);
  return false;
}

bool TFplEintrag_Icon::Lesen(const TParse& item, void* daten) {
  if (item.Name == "FplIconNr" && !IstKnoten(item)) return ByteLesen(item, FplIconNr), true;
  return TFplEintrag::Lesen(item, daten);
}
bool TFplEintrag_Icon::Schreiben(void*) {
  SchreibeInteger("FplIconNr", FplIconNr);
  return false;
}

bool TFplEintrag_Tunnel::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "FplNameText") return FplNameText = item.Wert, true;
    if (item.Name == "FplTunnelAnfang") return FplTunnelAnfang = ReadBoolean(item.Wert, FplTunnelAnfang), true;
  }
  return TFplEintrag::Lesen(item, daten);
}
bool TFplEintrag_Tunnel::Schreiben(void*) {
  SchreibeString("FplNameText", FplNameText);
  SchreibeBoolean("FplTunnelAnfang", FplTunnelAnfang);
  return false;
}

bool TFplEintrag_NameRechtsbuendig::Lesen(const TParse& item, void* daten) {
  if (item.Name == "FplNameText" && !IstKnoten(item)) return FplNameText = item.Wert, true;
  return TFplEintrag::Lesen(item, daten);
}
bool TFplEintrag_NameRechtsbuendig::Schreiben(void*) {
  SchreibeString("FplNameText", FplNameText);
  return false;
}

bool TFplEintrag_Saegelinie::Lesen(const TParse& item, void* daten) {
  if (item.Name == "FplAnzahl" && !IstKnoten(item)) return ByteLesen(item, FplAnzahl), true;
  return TFplEintrag::Lesen(item, daten);
}
bool TFplEintrag_Saegelinie::Schreiben(void*) {
  SchreibeInteger("FplAnzahl", FplAnzahl);
  return false;
}

// One reader serves arrival and departure: the attribute name comes from the constructor, "Ank" or
// "Abf". FAttribut is a bare pointer that is not copied, so it must outlive the entry, as the
// string literals passed by the subclasses do.
bool TFplEintrag_Zeit::Lesen(const TParse& item, void* daten) {
  if (item.Name == FAttribut && !IstKnoten(item)) return Zeit = ReadDateTime(item.Wert), true;
  return TFplEintrag::Lesen(item, daten);
}
bool TFplEintrag_Zeit::Schreiben(void*) {
  SchreibeDatumZeit(FAttribut, Zeit);
  return false;
}

// The names must equal those the constructors store in Elementname, since a row saves its entries
// under Elementname and finds the class again here. A new kind needs both, else its saved entries
// are not recognised on reading. The comparison is exact, including case.
std::unique_ptr<TFplEintrag> FplEintragErzeugen(const std::string& n) {
  if (n == "FplvMax") return std::make_unique<TFplEintrag_sp>();
  if (n == "FplvMaxGNT") return std::make_unique<TFplEintrag_spGNT>();
  if (n == "Fplkm") return std::make_unique<TFplEintrag_km>();
  if (n == "FplName") return std::make_unique<TFplEintrag_Name>();
  if (n == "FplSignaltyp") return std::make_unique<TFplEintrag_Signaltyp>();
  if (n == "FplIcon") return std::make_unique<TFplEintrag_Icon>();
  if (n == "FplTunnel") return std::make_unique<TFplEintrag_Tunnel>();
  if (n == "FplNameRechts") return std::make_unique<TFplEintrag_NameRechtsbuendig>();
  if (n == "FplSaegelinien") return std::make_unique<TFplEintrag_Saegelinie>();
  if (n == "FplAnk") return std::make_unique<TFplEintrag_Ank>();
  if (n == "FplAbf") return std::make_unique<TFplEintrag_Abf>();
  return nullptr;
}

// ---- rows -------------------------------------------------------------------

bool TBuchfahrplanZeile::Lesen(const TParse& item, void* daten) {
  // The element name decides the class of the entry. Entries are appended as they are met, so the
  // row keeps the file's order; a null result means another kind of node, which the base class
  // gets.
  if (IstKnoten(item)) {
    if (auto e = FplEintragErzeugen(item.Name)) {
      e->LadenEingebettet(this, daten);
      Eintraege.push_back(std::move(e));
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  if (item.Name == "FplRglGgl") return ByteLesen(item, FplRglGgl), true;
  if (item.Name == "FplLaufweg") return FplLaufweg = ReadSingle(item.Wert), true;
  if (item.Name == "FahrstrStrecke") return FahrstrStrecke = item.Wert, true;
  return TRovuXMLObjekt::Lesen(item, daten);
}

// Attributes are written before the entries because in XML they belong to the start tag of the
// row.
bool TBuchfahrplanZeile::Schreiben(void* daten) {
  SchreibeInteger("FplRglGgl", FplRglGgl);
  SchreibeSingle("FplLaufweg", FplLaufweg);
  SchreibeString("FahrstrStrecke", FahrstrStrecke);
  bool kinder = TRovuXMLObjekt::Schreiben(daten);
  // Each entry goes out under its own element name, and a single one is enough to report children.
  for (const auto& e : Eintraege) {
    e->SpeichernEingebettet(e->Elementname, this, daten);
    kinder = true;
  }
  return kinder;
}

// Searches from the back, so with the names "A" and "B" in this order the result is "B". The cast
// goes by class: tunnel entries and right-aligned names also have an FplNameText but do not count.
std::string TBuchfahrplanZeile::NameText() const {
  for (auto it = Eintraege.rbegin(); it != Eintraege.rend(); ++it) {
    if (const auto* n = dynamic_cast<const TFplEintrag_Name*>(it->get())) return n->FplNameText;
  }
  return {};
}

// ---- the booklet ------------------------------------------------------------

TBuchfahrplan::TBuchfahrplan() = default;
// The rows are freed through Zeilen; AusstehendeZeile and KmStartZeile are plain pointers that own
// nothing.
TBuchfahrplan::~TBuchfahrplan() = default;

// Each FplZeile node becomes a row, loaded completely before it is appended. Existing rows are not
// cleared here, so reading adds to them. Plain attributes fill the header.
bool TBuchfahrplan::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "FplZeile") {
      auto z = std::make_unique<TBuchfahrplanZeile>();
      z->LadenEingebettet(this, daten);
      Zeilen.push_back(std::move(z));
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  const std::string& n = item.Name;
  if (n == "Gattung") return Kopf.Gattung = item.Wert, true;
  if (n == "Nummer") return Kopf.Nummer = item.Wert, true;
  if (n == "Zuglauf") return Kopf.Zuglauf = item.Wert, true;
  if (n == "BR") return Kopf.BR = item.Wert, true;
  if (n == "Masse") return Kopf.Masse = ReadSingle(item.Wert), true;
  if (n == "spMax") return Kopf.spMax = ReadSingle(item.Wert), true;
  return TRovuXMLObjekt::Lesen(item, daten);
}

// Saves the header and the rows; the walking state, such as Km, KmRichtung and LetzteVMax, is not
// written and so does not survive a save and reload.
bool TBuchfahrplan::Schreiben(void* daten) {
  SchreibeString("Gattung", Kopf.Gattung);
  SchreibeString("Nummer", Kopf.Nummer);
  SchreibeString("Zuglauf", Kopf.Zuglauf);
  SchreibeString("BR", Kopf.BR);
  SchreibeSingle("Masse", Kopf.Masse);
  SchreibeSingle("spMax", Kopf.spMax);
  bool kinder = TRovuXMLObjekt::Schreiben(daten);
  for (const auto& z : Zeilen) {
    z->SpeichernEingebettet("FplZeile", this, daten);
    kinder = true;
  }
  return kinder;
}

// Resets the kilometre state only: Zeilen, Kopf and LetzteVMax keep their values.
void TBuchfahrplan::ZaehlerZuruecksetzen() {
  Km = 0;
  KmRichtung = 0;
  AusstehenderKm = 0;
  KmStartWert = 0;
  // Setting the pointers to null deletes no row. They must not be used once the row they point to
  // has been removed from Zeilen.
  AusstehendeZeile = nullptr;
  KmStartZeile = nullptr;
}
