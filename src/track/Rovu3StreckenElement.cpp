// The track element's data and its "StrElement" element in route files,
// including the older "A.0" attribute forms.
#include "track/Rovu3StreckenElement.h"

#include <cmath>

#include "engine3d/Rovu3DGeometrie.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuParsen.h"
#include "platform/gfx/Math.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"

// Holds a track element's data and moves it between its XML form and memory. Lesen takes the
// attributes and passes child nodes on to InfoLesen, ReferenzLesen and SignalLaden, with
// Info.Version choosing between current and "A.0" names. Successor numbers and module references
// wait in LadeInfo until linking; Schreiben takes them from there or, once it is dropped,
// successor numbers from the linked elements. The length is cached, so LaengeBerechnen must run
// after the end points change, as LadenEingebettet does after reading.
TInfoEineRichtung::TInfoEineRichtung() = default;
TInfoEineRichtung::~TInfoEineRichtung() = default;

// LadeInfo exists from the start because Lesen dereferences it without a check; successor nodes
// may therefore be read only while it is still there.
TStreckenelement::TStreckenelement() : LadeInfo(std::in_place) {}
TStreckenelement::~TStreckenelement() { MarkerEntfernen(); }

namespace {

// A number that must fit an unsigned field: refused and taken as 0 when it
// does not.
uint32_t Vorzeichenlos(const TParse& item, uint32_t max) {
  // Read as 64 bits so that negative numbers and the full 32-bit range can be told apart before
  // narrowing: 70000 for a 16-bit field becomes 0, not its low bits 4464.
  int64_t v = 0;
  if (!Int64Gelesen(item.Wert, v)) return 0;
  if (v < 0 || static_cast<uint64_t>(v) > max) {
    XMLWertAblehnen("Attribut \"" + item.Name + "\" = " + item.Wert + " liegt außerhalb 0.." + std::to_string(max) +
                    " und wird als 0 gelesen");
    return 0;
  }
  return static_cast<uint32_t>(v);
}

}  // namespace

// Returns whether the item was taken; names not known here go to the base class.
bool TStreckenelement::Lesen(const TParse& item, void* daten) {
  const TXMLText n = item.Name;
  const bool a0 = Info.Version == "A.0";
  if (IstKnoten(item)) {
    // In "A.0" the end points are plain attributes, so nodes of these names are handled only in
    // the newer form.
    if ((n == "g" || n == "b") && !a0) {
      platform::gfx::Vector3& v = n == "g" ? g : b;
      KnotenLesen(daten, [this, &v](const TParse& p, void*) { return VektorLesen(p, v); });
    } else if (n == "InfoNormRichtung" || n == "InfoGegenRichtung") {
      const bool richtung = n == "InfoNormRichtung";
      // The node creates the direction's info even when it holds nothing.
      TInfoEineRichtung& info = *InfoRichtung(richtung, true);
      KnotenLesen(daten, [this, &info, richtung](const TParse& p, void* d) { return InfoLesen(info, richtung, p, d); });
    } else if (n == "NachNorm" || n == "NachGegen") {
      TNachfolgerLadeArray& liste = n == "NachNorm" ? LadeInfo->NachNorm : LadeInfo->NachGegen;
      KnotenLesen(daten, [&liste](const TParse& p, void*) {
        if (IstKnoten(p) || p.Name != "Nr") return false;
        // Appending keeps the file's order, and an element may name several successors in one
        // direction, each in a node of its own.
        liste.push_back(ReadInteger(p.Wert));
        return true;
      });
    } else if (n == "NachNormModul" || n == "NachGegenModul") {
      ReferenzLesen(n == "NachNormModul" ? LadeInfo->NachNormModul : LadeInfo->NachGegenModul, daten);
    } else {
      return TRovuXMLObjekt::Lesen(item, daten);
    }
    return true;
  }
  const TXMLText w = item.Wert;
  if (n == "Nr") Nr = ReadInteger(w);
  else if (a0 && n == "xa") g.y = -ReadSingle(w);
  else if (a0 && n == "ya") g.z = ReadSingle(w);
  else if (a0 && n == "za") g.x = ReadSingle(w);
  else if (a0 && n == "xe") b.y = -ReadSingle(w);
  else if (a0 && n == "ye") b.z = ReadSingle(w);
  else if (a0 && n == "ze") b.x = ReadSingle(w);
  else if (!a0 && n == "Fkt") Fkt = Vorzeichenlos(item, 0xFFFFFFFFu);
  else if (a0 && n == "Funktion") FunktionUmsetzen(ReadInteger(w));
  else if (n == "Ueberh") Ueberh = ReadSingle(w);
  else if (n == "kr") kr = ReadSingle(w);
  else if (n == "spTrass") spTrass = ReadSingle(w);
  else if (n == "Oberbau") Oberbau = w;
  // Any integer gives its low byte, the field's width.
  else if (n == "Volt") ByteNehmen(item, Volt, 255, false);
  else if (n == "Drahthoehe") Drahthoehe = ReadSingle(w);
  else if (n == "Zwangshelligkeit") FZwangshelligkeit = ReadSingle(w);
  else if (n == "Anschluss") Anschluss = static_cast<uint16_t>(Vorzeichenlos(item, 0xFFFFu));
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

// Translates the "A.0" function bits: bits 1 to 3 become event 31 on both directions, with the
// bit's number as value, and the bits above move down by three. 37 = 1 + 4 + 32 gives Fkt = 1 + 4
// = 5 and event 31 with value 2.
void TStreckenelement::FunktionUmsetzen(int32_t v) {
  Fkt = 0;
  if (v & 1) Fkt |= 1;
  for (int bit = 1; bit <= 3; ++bit) {
    if (!(v & (1 << bit))) continue;
    for (bool richtung : {true, false}) {
      InfoRichtung(richtung, true)->Ereignisse.push_back({31, static_cast<float>(bit), ""});
    }
  }
  if (v & 16) Fkt |= 2;
  if (v & 32) Fkt |= 4;
  if (v & 64) Fkt |= 8;
  if (v & 128) Fkt |= 16;
}

// `richtung` is needed only for the signal, which SignalLaden attaches by direction; the other
// values go straight into `info`.
bool TStreckenelement::InfoLesen(TInfoEineRichtung& info, bool richtung, const TParse& item, void* daten) {
  const TXMLText n = item.Name;
  const bool a0 = Info.Version == "A.0";
  if (IstKnoten(item)) {
    if (n == "Ereignis") return EreignisLesen(info.Ereignisse);
    if (n == "Signal") {
      SignalLaden(richtung, daten);
      return true;
    }
    return false;
  }
  const TXMLText w = item.Wert;
  // "A.0" calls the speed "v" and the voltage "U". The voltage is accepted under either name but
  // not stored, as the direction has no field for it.
  if (n == (a0 ? "v" : "vMax")) info.vMax = ReadSingle(w);
  else if (n == (a0 ? "U" : "Volt")) {
  } else if (n == "km") info.km = ReadSingle(w);
  else if (n == "pos") info.pos = ReadBoolean(w, info.pos);
  else if (n == "Reg") info.Reg = ReadInteger(w);
  else if (n == "KoppelWeicheNr") info.KoppelWeicheNr = ReadInteger(w);
  else if (n == "KoppelWeicheNorm") info.KoppelWeicheNorm = ReadBoolean(w, info.KoppelWeicheNorm);
  else return false;
  return true;
}

// The entry is appended first, filled by the callbacks and taken off again if its number proves
// negative. A reference without a number keeps 0 and stays.
void TStreckenelement::ReferenzLesen(TVektorElementReferenzExternArray& liste, void* daten) {
  liste.emplace_back();
  const bool a0 = Info.Version == "A.0";
  bool gueltig = true;
  KnotenLesen(daten, [this, &liste, a0, &gueltig](const TParse& p, void* d) {
    TVektorElementReferenzExtern& ref = liste.back();
    if (IstKnoten(p)) {
      if (a0 || p.Name != "Datei") return false;
      TDatei datei;
      KnotenLesen(d, [this, &datei](const TParse& q, void*) { return DateiLesen(q, datei); });
      ref.Modul = datei.Dateiname;
      return true;
    }
    if (p.Name == "Nr") {
      const int32_t nr = ReadInteger(p.Wert);
      // Tested before the cast, because -1 would otherwise turn into the valid-looking number
      // 4294967295.
      gueltig = nr >= 0;
      ref.Nr = static_cast<uint32_t>(nr);
      return true;
    }
    if (a0 && p.Name == "ModulDatei") {
      ref.Modul = p.Wert;
      return true;
    }
    return false;
  });
  // A reference point number is never negative: such a link cannot resolve.
  if (!gueltig) {
    XMLWertAblehnen("Element " + std::to_string(Nr) + ": Modulverknüpfung mit negativer Referenz-Nr. übergangen");
    liste.pop_back();
  }
}

void TStreckenelement::SignalLaden(bool richtung, void*) {
  TInfoEineRichtung& info = *InfoRichtung(richtung, true);
  // A second "Signal" of the same direction is built into the signal there.
  platform::gfx::Matrix platzierung;
  // The signal already there supplies its own position and angle as the placement of the part that
  // is added.
  if (info.Signal) platzierung = MatrixAusStandort(info.Signal->Position, info.Signal->Winkel);
  else info.Signal = std::make_unique<TSignal>();
  info.Signal->Strecke = Strecke;
  // A failure removes the direction's whole signal, including what an earlier "Signal" node had
  // built.
  if (info.Signal->AusElementLaden(this, platform::gfx::Matrix{}, platzierung, false) != XMLErgebnisOK) {
    StreckenMeldung("", "", "Signal an Streckenelement %d war fehlerhaft und wird entfernt.", {std::to_string(Nr)},
                    2);
    info.Signal.reset();
  }
}

uint32_t TStreckenelement::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  uint32_t ergebnis = TRovuXMLObjekt::LadenEingebettet(eltern, daten);
  LaengeBerechnen();
  // Exactly 0 means that both end points coincide, so the element has no direction. The failure
  // code then replaces the result of reading, even if that succeeded.
  if (FLaenge == 0) {
    StreckenMeldung("", "Rovu3StreckenElement.LaengeNull", "Streckenelement Nr. %d hat die Länge 0",
                    {std::to_string(Nr)}, 2);
    ergebnis = platform::kFail;
  }
  return ergebnis;
}

// Writes the current form whatever version was read: end points as nodes and Fkt as it stands,
// with converted "A.0" function bits saved as events.
bool TStreckenelement::Schreiben(void* daten) {
  SchreibeInteger("Nr", Nr);
  SchreibeSingle("Ueberh", Ueberh);
  SchreibeSingleGenau("kr", kr);
  // Missing, the design speed reads as 100 km/h: a 0 is written too.
  SchreibeSingleImmer("spTrass", spTrass);
  SchreibeInteger("Anschluss", Anschluss);
  SchreibeInt64("Fkt", Fkt);
  SchreibeString("Oberbau", Oberbau);
  SchreibeInteger("Volt", Volt);
  SchreibeSingle("Drahthoehe", Drahthoehe);
  SchreibeSingle("Zwangshelligkeit", FZwangshelligkeit);
  KnotenSchreiben("g", daten, [this](void*) { return VektorSchreiben(g); });
  KnotenSchreiben("b", daten, [this](void*) { return VektorSchreiben(b); });
  if (InfoNorm) KnotenSchreiben("InfoNormRichtung", daten, [this](void* d) { return InfoSchreiben(*InfoNorm, d); });
  if (InfoGegen) KnotenSchreiben("InfoGegenRichtung", daten, [this](void* d) { return InfoSchreiben(*InfoGegen, d); });
  // Before linking the numbers as read; a linked element writes its
  // successors' numbers, so saving a linked route keeps its connections.
  for (bool richtung : {true, false}) {
    TNachfolgerLadeArray nummern;
    if (LadeInfo) {
      nummern = richtung ? LadeInfo->NachNorm : LadeInfo->NachGegen;
    } else {
      for (const TStreckenelement* e : Nachfolger(richtung)) {
        // Empty slots have no number to name and are left out.
        if (e) nummern.push_back(e->Nr);
      }
    }
    for (int32_t nr : nummern) {
      // One node per successor in slot order, matching the reader, which appends each number it
      // meets.
      KnotenSchreiben(richtung ? "NachNorm" : "NachGegen", daten, [this, nr](void*) {
        SchreibeInteger("Nr", nr);
        return false;
      });
    }
  }
  // Module references are kept only in LadeInfo, so they are written only while it exists.
  if (LadeInfo) {
    for (bool richtung : {true, false}) {
      for (const TVektorElementReferenzExtern& ref : richtung ? LadeInfo->NachNormModul : LadeInfo->NachGegenModul) {
        KnotenSchreiben(richtung ? "NachNormModul" : "NachGegenModul", daten, [this, &ref](void* d) {
          SchreibeInt64("Nr", ref.Nr);
          const TDatei datei{ref.Modul, true};
          KnotenSchreiben("Datei", d, [this, &datei](void*) { return DateiSchreiben(datei); });
          return true;
        });
      }
    }
  }
  return true;
}

bool TStreckenelement::InfoSchreiben(const TInfoEineRichtung& info, void* daten) {
  // 0 is a real limit (stop) that differs from the reader's start value -1,
  // so it is written although zeros are otherwise left out.
  if (info.vMax == 0) SchreibeString("vMax", "0");
  else SchreibeSingle("vMax", info.vMax);
  SchreibeSingle("km", info.km);
  SchreibeBoolean("pos", info.pos);
  SchreibeInteger("Reg", info.Reg);
  SchreibeInteger("KoppelWeicheNr", info.KoppelWeicheNr);
  SchreibeBoolean("KoppelWeicheNorm", info.KoppelWeicheNorm);
  // The result tells whether the node has child nodes: events or a signal, while the values above
  // are attributes.
  bool kinder = EreignisseSchreiben(info.Ereignisse);
  if (info.Signal) {
    info.Signal->SpeichernEingebettet("Signal", this, daten);
    kinder = true;
  }
  return kinder;
}

void TStreckenelement::LaengeBerechnen() { FLaenge = platform::gfx::length(b - g); }

// Radians counter-clockwise from the x axis, seen from g to b: a chord due north gives Pi / 2.
// Travel in the opposite direction needs Pi added.
float TStreckenelement::Richtungswinkel() const { return std::atan2(b.y - g.y, b.x - g.x); }

float TStreckenelement::Neigungswinkel() const {
  // Measured against the horizontal length, so the heading has no influence and the result lies
  // within -Pi/2 to Pi/2; a rise of 5 m over 30 m by 40 m is atan2(5, 50), about 0.1. Positive
  // means that b is higher.
  return std::atan2(b.z - g.z, std::hypot(b.x - g.x, b.y - g.y));
}

// The element keeps ownership of the info. Unless `erzeugen` is set, the result is null for a
// direction without data, so callers must check it.
TInfoEineRichtung* TStreckenelement::InfoRichtung(bool richtung, bool erzeugen) {
  std::unique_ptr<TInfoEineRichtung>& info = richtung ? InfoNorm : InfoGegen;
  if (!info && erzeugen) info = std::make_unique<TInfoEineRichtung>();
  return info.get();
}

const TInfoEineRichtung* TStreckenelement::InfoRichtung(bool richtung) const {
  return (richtung ? InfoNorm : InfoGegen).get();
}

float TStreckenelement::VMax(bool richtung) const {
  const TInfoEineRichtung* info = InfoRichtung(richtung);
  // A missing info gives the same -1 as a fresh one, so callers see "no limit" either way.
  return info ? info->vMax : -1.0f;
}
