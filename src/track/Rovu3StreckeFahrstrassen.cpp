// The route's interlocking routes: resolving their references when the
// network is linked, and finding them by name or by start signal.
#include "track/ReferenzPunktIndex.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"
#include "track/StwFahrstrasse.h"

namespace {

// Linking happens once per interlocking route: each pair of reference number and module name is
// looked up in the reference point index, and the point found supplies the element and direction.
// Init runs this as its last step, because the register pointers copied into a route are set on
// the elements only while Init and the merges before it enter the registers. The two searches walk
// the same list in merge order; the one by start signal reads the element and direction that
// linking stored in the start reference.
struct TRefMeldung {
  const char* Schluessel;
  const char* Text;
};
// All seven texts take their placeholders in the order route name, reference number, module,
// matching the argument list built in FahrstrassenVerknuepfen; a text with another order would
// print the wrong values.
constexpr TRefMeldung MeldungRegister{"Rovu3Strecke.FahrstrRegister",
                                      "Fahrstraße \"%s\" enthält ungültige Register-Referenz-Nr. %d (Modul %s)"};
constexpr TRefMeldung MeldungWeiche{"Rovu3Strecke.FahrstrWeiche",
                                    "Fahrstraße \"%s\" enthält ungültige Weichenelement-Referenz-Nr. %d (Modul %s)"};
constexpr TRefMeldung MeldungSignal{"Rovu3Strecke.FahrstrSignale",
                                    "Fahrstraße \"%s\" enthält ungültige Signalelement-Nr. %d (Modul %s)"};
constexpr TRefMeldung MeldungAufloesung{"Rovu3Strecke.FahrstrAufloesung",
                                        "Fahrstraße \"%s\" enthält ungültige Auflöseelement-Nr. %d (Modul %s)"};
constexpr TRefMeldung MeldungHaltfall{"Rovu3Strecke.FahrstrSighaltfall",
                                      "Fahrstraße \"%s\" enthält ungültige Signalhaltfall-Nr. %d (Modul %s)"};
constexpr TRefMeldung MeldungStart{"Rovu3Strecke.FahrstrStart",
                                   "Fahrstraße \"%s\" enthält ungültige Startelement-Referenz-Nr. %d (Modul %s)"};
constexpr TRefMeldung MeldungZiel{"Rovu3Strecke.FahrstrZiel",
                                  "Fahrstraße \"%s\" enthält ungültige Zielelement-Referenz-Nr. %d (Modul %s)"};

// How a reference was resolved.
enum class TAufgeloest { Ja, ElementFehlt, PunktFehlt };

}  // namespace

void TStrecke::FahrstrassenVerknuepfen(const TReferenzPunktIndex& punkte) {
  for (const auto& fp : Fahrstrassen) {
    TStwFahrstrasse& f = *fp;
    // Resolves `ref` into its element and direction; reports a missing
    // element at `schwereElement`, a missing point at severity 5.
    const auto aufloesen = [this, &f, &punkte](TVektorElementReferenzExtern& ref, const TRefMeldung& m,
                                               uint8_t schwereElement) {
      // Cleared first, so that a reference that fails to resolve ends up without an element
      // instead of keeping an earlier one.
      ref.Element = nullptr;
      const TReferenzPkt* p = punkte.Suchen(static_cast<int32_t>(ref.Nr), ref.Modul);
      // The message's text only when there is one: a route has thousands of
      // references, nearly all of them sound.
      const auto melden = [&f, &ref, &m](uint8_t schwere) {
        StreckenMeldung("", m.Schluessel, m.Text, {f.FahrstrName, std::to_string(ref.Nr), ref.Modul}, schwere);
      };
      if (!p) {
        melden(5);
        return TAufgeloest::PunktFehlt;
      }
      ref.Richtung = p->StrNorm;
      ref.Element = Element(p->StrElement);
      if (!ref.Element) {
        melden(schwereElement);
        return TAufgeloest::ElementFehlt;
      }
      return TAufgeloest::Ja;
    };
    // Rebuilt from nothing, so that linking again does not enter the registers twice.
    f.Register.clear();
    for (TVektorElementReferenzExtern& r : f.FahrstrRegister) {
      if (aufloesen(r, MeldungRegister, 2) != TAufgeloest::Ja) continue;
      const TInfoEineRichtung* info = r.Element->InfoRichtung(r.Richtung);
      // Register 0 means the element has none in this direction. Such an entry stays in
      // FahrstrRegister but adds nothing to Register, so the two lists can differ in length and
      // must not be walked by a common index.
      if (!info || info->Reg == 0) {
        StreckenMeldung("", MeldungRegister.Schluessel, MeldungRegister.Text,
                        {f.FahrstrName, std::to_string(r.Nr), r.Modul}, 2);
        continue;
      }
      f.Register.push_back(info->Register);
    }
    // Unlike signals, switch entries that fail stay in the list with a null Element, which users
    // of the list have to check.
    for (TStwWeichenAbzweig& w : f.FahrstrWeiche) aufloesen(w, MeldungWeiche, 2);
    // Signal entries that cannot be resolved are dropped.
    const auto signale = [&aufloesen](auto& liste) {
      auto it = liste.begin();
      while (it != liste.end()) {
        // erase hands back the following entry, so the iterator advances only when the entry is
        // kept.
        if (aufloesen(*it, MeldungSignal, 5) == TAufgeloest::Ja) ++it;
        else it = liste.erase(it);
      }
    };
    signale(f.FahrstrSignal);
    signale(f.FahrstrVSignal);
    for (auto* liste : {&f.FahrstrTeilaufloesung, &f.FahrstrAufloesung}) {
      for (TVektorElementReferenzExtern& r : *liste) {
        // Only a missing point clears the module name; when the point exists but its element does
        // not, the name stays.
        if (aufloesen(r, MeldungAufloesung, 2) == TAufgeloest::PunktFehlt) r.Modul.clear();
      }
    }
    for (TVektorElementReferenzExtern& r : f.FahrstrSigHaltfall) aufloesen(r, MeldungHaltfall, 2);
    aufloesen(f.FahrstrStart, MeldungStart, 2);
    aufloesen(f.FahrstrZiel, MeldungZiel, 2);
  }
}

TStwFahrstrasse* TStrecke::Fahrstrasse(const std::string& name) const {
  for (const auto& f : Fahrstrassen) {
    if (f->FahrstrName == name) return f.get();
  }
  return nullptr;
}

TStwFahrstrasse* TStrecke::FahrstrasseSuchen(const std::string& signalname, const std::string& betriebsstelle,
                                             uint8_t typ, uint8_t rglGgl, const std::string& strecke) const {
  TStwFahrstrasse* gefunden = nullptr;
  bool nameGleich = false;
  for (const auto& f : Fahrstrassen) {
    if (f->FahrstrTyp != typ || f->RglGgl != rglGgl || f->FahrstrStrecke != strecke) continue;
    const TStreckenelement* e = f->FahrstrStart.Element;
    // A type of 32 or more would shift past the mask's width, so it is ruled out before the shift;
    // type 3 asks for mask 8. This test also has to precede the signal access below, which uses
    // the pointer without a null check.
    if (!e || typ >= 32 || !e->HatHsig(f->FahrstrStart.Richtung, 1u << typ)) continue;
    const TSignal* s = TStwFahrstrasse::SignalVon(f->FahrstrStart);
    if (s->NameBetriebsstelle != betriebsstelle) continue;
    // The first route matching in everything but the signal name is kept as a fallback. With start
    // signals A, B, B and a search for B, the first route is taken, then replaced by the second,
    // and nameGleich keeps the third from replacing that. A search for C returns the route from A.
    if (!gefunden) gefunden = f.get();
    if (!nameGleich && s->Signalname == signalname) {
      gefunden = f.get();
      nameGleich = true;
    }
  }
  return gefunden;
}
