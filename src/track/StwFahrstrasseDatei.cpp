// The "Fahrstrasse" element of route files, with the older "A.0" names.
#include <limits>

#include "foundation/RovuParsen.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

namespace {

// Child names: current form, "A.0" form.
struct TListenName {
  const char* Name;
  // Null where the older form has no such child.
  const char* NameA0;
};
constexpr TListenName NameStart{"FahrstrStart", "Start"};
constexpr TListenName NameZiel{"FahrstrZiel", "Ziel"};
constexpr TListenName NameRegister{"FahrstrRegister", "Register"};
constexpr TListenName NameAufloesung{"FahrstrAufloesung", "Aufloesung"};
constexpr TListenName NameTeilaufloesung{"FahrstrTeilaufloesung", nullptr};
constexpr TListenName NameSigHaltfall{"FahrstrSigHaltfall", "Signalhaltfall"};
constexpr TListenName NameWeiche{"FahrstrWeiche", "Weiche"};
constexpr TListenName NameSignal{"FahrstrSignal", "Signal"};
constexpr TListenName NameVSignal{"FahrstrVSignal", "VSignal"};

// The two forms are never mixed: with "A.0" only the old names match, otherwise only the current
// ones. A null name matches nothing, so partial release points are not recognised in an "A.0"
// file.
bool Ist(const std::string& n, const TListenName& name, bool a0) {
  const char* erwartet = a0 ? name.NameA0 : name.Name;
  return erwartet && n == erwartet;
}

}  // namespace

// Handles what all reference entries share, the number and the module file, and passes other
// attributes to `weiter`, whose false marks them as unknown. `ref` is filled even when the result
// is false; the caller decides whether to keep it.
bool TStwFahrstrasse::ReferenzLesen(TVektorElementReferenzExtern& ref, void* daten,
                                    const std::function<bool(const TParse&)>& weiter) {
  const bool a0 = Info.Version == "A.0";
  bool gueltig = true;
  KnotenLesen(daten, [&](const TParse& p, void* d) {
    if (IstKnoten(p)) {
      // The current form names the module in a child node, the old one in the attribute
      // "ModulDatei" handled below.
      if (a0 || p.Name != "Datei") return false;
      TDatei datei;
      KnotenLesen(d, [this, &datei](const TParse& q, void*) { return DateiLesen(q, datei); });
      ref.Modul = datei.Dateiname;
      return true;
    }
    if (p.Name == "Ref") {
      const int64_t v = ReadInt64(p.Wert);
      // The upper bound is that of a signed 32-bit number although the field is unsigned:
      // 3000000000 is rejected, 2147483647 accepted. Reading goes on after a bad number so that
      // the rest of the node is still consumed, and the message follows once at the end. A missing
      // "Ref" is not an error and leaves the number as it was.
      gueltig = v >= 0 && v <= std::numeric_limits<int32_t>::max();
      ref.Nr = gueltig ? static_cast<uint32_t>(v) : 0;
      return true;
    }
    if (a0 && p.Name == "ModulDatei") {
      ref.Modul = p.Wert;
      return true;
    }
    return weiter(p);
  });
  if (!gueltig) XMLWertAblehnen("Fahrstraße \"" + FahrstrName + "\": Referenz-Nr. außerhalb des Wertebereichs");
  return gueltig;
}

// Called for each attribute and child node of the route. Info.Version must be known by then,
// because it selects the names compared here. What is not recognised goes to the base class.
bool TStwFahrstrasse::Lesen(const TParse& item, void* daten) {
  const TXMLText n = item.Name;
  const bool a0 = Info.Version == "A.0";
  if (!IstKnoten(item)) {
    const TXMLText w = item.Wert;
    if (n == "FahrstrName") FahrstrName = w;
    else if (n == "FahrstrStrecke") FahrstrStrecke = w;
    else if (n == "RglGgl") {
      int64_t v = 0;
      // Without this check the cast to one byte would wrap: 300 would silently become 44.
      if (Int64Gelesen(w, v) && (v < 0 || v > 255)) {
        XMLWertAblehnen("Fahrstraße \"" + FahrstrName + "\": RglGgl = " + w + " liegt außerhalb 0..255 und wird als 0 gelesen");
        v = 0;
      }
      RglGgl = static_cast<uint8_t>(v);
    } else if (n == (a0 ? "Typ" : "FahrstrTyp")) {
      const int32_t typ = FahrstrTypWert(w);
      // An unknown word keeps the type of a new route (shunting).
      if (typ < 0) XMLWertAblehnen("Fahrstraße \"" + FahrstrName + "\": unbekannter Fahrstraßentyp " + w);
      else FahrstrTyp = static_cast<uint8_t>(typ);
    } else {
      return TRovuXMLObjekt::Lesen(item, daten);
    }
    return true;
  }
  const auto nichts = [](const TParse&) { return false; };
  // An entry with an invalid number is dropped, but the child still counts as handled, so the
  // result is true either way.
  const auto liste = [&](std::vector<TVektorElementReferenzExtern>& l) {
    TVektorElementReferenzExtern ref;
    if (ReferenzLesen(ref, daten, nichts)) l.push_back(std::move(ref));
    return true;
  };
  // Start and target are single fields, so the result of reading is discarded: with an invalid
  // number they remain, with number 0.
  if (Ist(n, NameStart, a0)) return ReferenzLesen(FahrstrStart, daten, nichts), true;
  if (Ist(n, NameZiel, a0)) return ReferenzLesen(FahrstrZiel, daten, nichts), true;
  if (Ist(n, NameRegister, a0)) return liste(FahrstrRegister);
  if (Ist(n, NameAufloesung, a0)) return liste(FahrstrAufloesung);
  if (Ist(n, NameTeilaufloesung, a0)) return liste(FahrstrTeilaufloesung);
  if (Ist(n, NameSigHaltfall, a0)) return liste(FahrstrSigHaltfall);
  if (Ist(n, NameWeiche, a0)) {
    TStwWeichenAbzweig w;
    // The lambda writes into the local entry while ReferenzLesen fills its base part, so both
    // halves are complete before the entry is moved into the list.
    if (ReferenzLesen(w, daten, [&](const TParse& p) {
          if (p.Name != (a0 ? "Pos" : "FahrstrWeichenlage")) return false;
          w.FahrstrWeichenlage = ReadInteger(p.Wert);
          return true;
        })) {
      FahrstrWeiche.push_back(std::move(w));
    }
    return true;
  }
  if (Ist(n, NameSignal, a0)) {
    TStwHsigSignalSchaltung s;
    if (ReferenzLesen(s, daten, [&](const TParse& p) {
          // The old form has no attribute for the substitute signal; there the flag keeps its
          // default, false.
          if (p.Name == (a0 ? "Zeile" : "FahrstrSignalZeile")) s.FahrstrSignalZeile = ReadInteger(p.Wert);
          else if (!a0 && p.Name == "FahrstrSignalErsatzsignal") s.FahrstrSignalErsatzsignal = ReadBoolean(p.Wert, s.FahrstrSignalErsatzsignal);
          else return false;
          return true;
        })) {
      // File order is kept and matters: FahrstrasseStellen with `behalten` leaves out the last
      // main signal of this list.
      FahrstrSignal.push_back(std::move(s));
    }
    return true;
  }
  if (Ist(n, NameVSignal, a0)) {
    TStwVsigSignalSchaltung v;
    if (ReferenzLesen(v, daten, [&](const TParse& p) {
          if (p.Name != (a0 ? "Spalte" : "FahrstrSignalSpalte")) return false;
          v.FahrstrSignalSpalte = ReadInteger(p.Wert);
          return true;
        })) {
      FahrstrVSignal.push_back(std::move(v));
    }
    return true;
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

// The number and the entry's own attributes are written before the "Datei" node, since XML
// attributes belong to the opening tag and cannot follow a child.
void TStwFahrstrasse::ReferenzSchreiben(const char* name, const TVektorElementReferenzExtern& ref,
                                        const std::function<void()>& weiter) {
  KnotenSchreiben(name, nullptr, [&](void*) {
    SchreibeInt64("Ref", ref.Nr);
    weiter();
    const TDatei datei{ref.Modul, true};
    KnotenSchreiben("Datei", nullptr, [this, &datei](void*) { return DateiSchreiben(datei); });
    return true;
  });
}

// Writes the current names only, so a route read in the "A.0" form is saved in the newer one. The
// route's own attributes come first and the child nodes last, with the base class in between.
bool TStwFahrstrasse::Schreiben(void* daten) {
  SchreibeString("FahrstrName", FahrstrName);
  SchreibeString("FahrstrStrecke", FahrstrStrecke);
  SchreibeInteger("RglGgl", RglGgl);
  std::string typ;
  FahrstrTypName(FahrstrTyp, typ);
  SchreibeString("FahrstrTyp", typ);
  TRovuXMLObjekt::Schreiben(daten);
  const auto nichts = [] {};
  // Start and target are written even when they were never filled, unlike the lists, which leave
  // no trace when empty.
  ReferenzSchreiben(NameStart.Name, FahrstrStart, nichts);
  ReferenzSchreiben(NameZiel.Name, FahrstrZiel, nichts);
  for (const auto& r : FahrstrRegister) ReferenzSchreiben(NameRegister.Name, r, nichts);
  for (const auto& r : FahrstrAufloesung) ReferenzSchreiben(NameAufloesung.Name, r, nichts);
  for (const auto& r : FahrstrTeilaufloesung) ReferenzSchreiben(NameTeilaufloesung.Name, r, nichts);
  for (const auto& r : FahrstrSigHaltfall) ReferenzSchreiben(NameSigHaltfall.Name, r, nichts);
  for (const auto& w : FahrstrWeiche) {
    // The attribute names here must match those Lesen compares for the current form, or the value
    // is lost on the next reading.
    ReferenzSchreiben(NameWeiche.Name, w, [&] { SchreibeInteger("FahrstrWeichenlage", w.FahrstrWeichenlage); });
  }
  for (const auto& s : FahrstrSignal) {
    ReferenzSchreiben(NameSignal.Name, s, [&] {
      SchreibeInteger("FahrstrSignalZeile", s.FahrstrSignalZeile);
      SchreibeBoolean("FahrstrSignalErsatzsignal", s.FahrstrSignalErsatzsignal);
    });
  }
  for (const auto& v : FahrstrVSignal) {
    ReferenzSchreiben(NameVSignal.Name, v, [&] { SchreibeInteger("FahrstrSignalSpalte", v.FahrstrSignalSpalte); });
  }
  return true;
}
