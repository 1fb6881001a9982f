// Finding and listing reference points, and the envelope curve's element.
#include "track/Rovu3Referenzpunkte.h"

#include <algorithm>
#include <array>
#include <strings.h>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuParsen.h"
#include "track/Rovu3Strecke.h"
#include "track/StreckenMeldungen.h"

namespace {

bool GleichOhneFall(const std::string& a, const std::string& b) {
  // Equal sizes are checked first, so a name that is only the beginning of the other does not
  // match.
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

std::string ReferenzTypText(uint8_t typ) {
  // Indexed by the reference kind, so the order must stay that of the Ref constants.
  static constexpr std::array<const char*, 7> schluessel{
      "Rovu3Strecke.Ref_AufgleisPkt", "Rovu3Strecke.Ref_ModulGrenze", "Rovu3Strecke.Ref_Register",
      "Rovu3Strecke.Ref_Weiche",      "Rovu3Strecke.Ref_Signal",      "Rovu3Strecke.Ref_AufloesePkt",
      "Rovu3Strecke.Ref_SigHaltfall"};
  return typ < schluessel.size() ? Mehrsprachig.Text(schluessel[typ]) : std::string();
}

const TReferenzPkt* TStrecke::ReferenzPunkt(int32_t nummer, const std::string& modul) const {
  if (nummer < 0) return nullptr;
  for (const auto& r : Referenzpunkte) {
    if (r->ReferenzNr != nummer) continue;
    // The module name is compared exactly here, unlike in TReferenzPunktVerwaltung. A point
    // without a module name belongs to the route's own file.
    if (r->Modul == modul || (r->Modul.empty() && modul == EigeneDatei())) return r.get();
  }
  return nullptr;
}

// Fills `liste` and FAnzeige in step, so a row number in the window is also the index for
// ListenEintrag. For switches and signals `typen` is 8 + 16 = 24. FAnzeige points to the points
// without owning them: list again after any are removed.
void TReferenzPunktVerwaltung::Auflisten(const std::string& modul, uint8_t typen, std::vector<std::string>& liste) {
  liste.clear();
  FAnzeige.clear();
  for (const auto& r : FPunkte) {
    // The mask has eight bits, so a kind above 7 can't be asked for and is skipped before the
    // shift.
    if (r->RefTyp > 7 || !(typen & (1u << r->RefTyp)) || !GleichOhneFall(r->Modul, modul)) continue;
    liste.push_back(StreckenText("", "%s (Ref. %d, %s)", {r->Info, std::to_string(r->ReferenzNr), r->Modul}));
    FAnzeige.push_back(r.get());
  }
}

const TReferenzPkt* TReferenzPunktVerwaltung::Suchen(const std::string& modul, int32_t nummer) const {
  // Searches all points, not only those last listed; the first match wins.
  for (const auto& r : FPunkte) {
    if (r->ReferenzNr == nummer && GleichOhneFall(r->Modul, modul)) return r.get();
  }
  return nullptr;
}

// Searches the last listing only, which holds one module, so the number is enough. -1 when it is
// not listed.
int32_t TReferenzPunktVerwaltung::ListenIndex(int32_t nummer) const {
  for (size_t i = 0; i < FAnzeige.size(); ++i) {
    if (FAnzeige[i]->ReferenzNr == nummer) return static_cast<int32_t>(i);
  }
  return -1;
}

const TReferenzPkt* TReferenzPunktVerwaltung::ListenEintrag(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= FAnzeige.size()) return nullptr;
  return FAnzeige[static_cast<size_t>(index)];
}

void TReferenzPunktVerwaltung::ModuleAuflisten(std::vector<std::string>& liste) const {
  liste.clear();
  for (const auto& r : FPunkte) {
    // Compared exactly: spellings that differ in letter case are listed separately, although
    // Auflisten treats them as one module.
    if (std::find(liste.begin(), liste.end(), r->Modul) == liste.end()) liste.push_back(r->Modul);
  }
}

bool THuellkurve::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) || item.Name != "PunktXYZ") return TRovuXMLObjekt::Lesen(item, daten);
  platform::gfx::Vector3 p;
  // Each node adds one point, in file order; Schreiben keeps that order.
  KnotenLesen(daten, [this, &p](const TParse& q, void*) { return VektorLesen(q, p); });
  Punkte.push_back(p);
  return true;
}

bool THuellkurve::Schreiben(void*) {
  for (const platform::gfx::Vector3& p : Punkte) {
    KnotenSchreiben("PunktXYZ", nullptr, [this, &p](void*) { return VektorSchreiben(p); });
  }
  return !Punkte.empty();
}
