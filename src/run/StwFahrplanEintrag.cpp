// The "FahrplanEintrag" element, with the older "A.0" child names.
#include "run/StwFahrplanEintrag.h"

#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"

bool TStwFahrplanEintrag::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  // "A.0" uses one short name for both node and attribute, such as "Signal" in "Signal"; later
  // versions use "FahrplanSignalEintrag" with "FahrplanSignal".
  const bool a0 = Info.Version == "A.0";
  if (!IstKnoten(item)) {
    if (n == "Ank") Ank = ReadDateTime(item.Wert);
    else if (n == "Abf") Abf = ReadDateTime(item.Wert);
    else if (n == "Betrst") Betrst = item.Wert;
    else if (n == "ErsatzsignalzeilePlus1") FErsatzsignalzeilePlus1 = ReadInteger(item.Wert);
    else return TRovuXMLObjekt::Lesen(item, daten);
    return true;
  }
  // Called once for each node and appends to the list, so repeated nodes add up in file order.
  // Anything but the expected attribute is refused with false.
  const auto liste = [&](const char* attribut, std::vector<std::string>& ziel) {
    KnotenLesen(daten, [&](const TParse& p, void*) {
      if (IstKnoten(p) || p.Name != attribut) return false;
      ziel.push_back(p.Wert);
      return true;
    });
    return true;
  };
  if (n == (a0 ? "Signal" : "FahrplanSignalEintrag")) return liste(a0 ? "Signal" : "FahrplanSignal", Signale);
  if (n == (a0 ? "Fahrstrasse" : "FahrplanFahrstrasseEintrag")) {
    return liste(a0 ? "Fahrstrasse" : "FahrplanFahrstrasse", Fahrstrassen);
  }
  if (n == "Ereignis") return EreignisLesen(FEreignisse);
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TStwFahrplanEintrag::Schreiben(void* daten) {
  // The plain values are attributes and go ahead of the child nodes.
  SchreibeDatumZeit("Ank", Ank);
  SchreibeDatumZeit("Abf", Abf);
  SchreibeString("Betrst", Betrst);
  SchreibeInteger("ErsatzsignalzeilePlus1", FErsatzsignalzeilePlus1);
  TRovuXMLObjekt::Schreiben(daten);
  // The newer names are used whatever version was read, so an "A.0" entry is converted when saved.
  // Each signal gets a node of its own, as Lesen expects.
  for (const std::string& s : Signale) {
    KnotenSchreiben("FahrplanSignalEintrag", daten, [&](void*) { return SchreibeString("FahrplanSignal", s), false; });
  }
  for (const std::string& f : Fahrstrassen) {
    KnotenSchreiben("FahrplanFahrstrasseEintrag", daten,
                    [&](void*) { return SchreibeString("FahrplanFahrstrasse", f), false; });
  }
  EreignisseSchreiben(FEreignisse);
  return true;
}
