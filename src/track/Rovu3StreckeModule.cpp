// Merging route modules into one network and linking it: renumbered
// elements and registers, links across module borders, the register list,
// the interlocking routes' references and the signals' reference points.
#include <algorithm>
#include <cmath>

#include "engine3d/Rovu3DGeometrie.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/gfx/Math.h"
#include "track/ReferenzPunktIndex.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"
#include "track/StwFahrstrasse.h"

// Modules are joined in two stages: ModulHinzufuegen runs once per module and takes over its
// contents with shifted numbers, then Init links whatever needs the whole network. In between,
// ModulVorverknuepfen finishes the elements that depend on their own module alone and marks them,
// so that Init only handles their signals. Both stages enter registers into this list, in which a
// register's index equals its number. It is shared by all routes of the program, and the elements
// keep plain pointers to its entries.
TRegisterliste Registerliste;

// The entry at the register's number must be this very object; a record with a plausible number
// that is not in the list gives -1. The number is read from `r` itself, so a pointer to a freed
// register must not be passed.
int32_t RegisterNummer(const TRegister* r) {
  if (!r || r->Nummer < 0 || static_cast<size_t>(r->Nummer) >= Registerliste.size()) return -1;
  return Registerliste[static_cast<size_t>(r->Nummer)].get() == r ? r->Nummer : -1;
}

namespace {

bool Vorhanden(const std::string& datenordner, const std::string& name) {
  return !name.empty() && DateiVorhanden(datenordner, name);
}

}  // namespace

void TStrecke::RegisterMaximaErweitern(const TStreckenelement& e, TRegisterMaxima& m) {
  for (bool richtung : {true, false}) {
    const TInfoEineRichtung* info = e.InfoRichtung(richtung);
    if (!info) continue;
    if (info->Reg >= 1 && info->Reg <= RegisterLokalMax) m.Lokal = std::max(m.Lokal, info->Reg);
    if (info->Reg >= RegisterGlobalMin) m.Global = std::max(m.Global, info->Reg);
  }
}

int32_t TStrecke::MaxRegister(bool lokal) const {
  // The start values are the answers for a route without registers: 0 for local and
  // RegisterGlobalMin for global. The element count is not used here.
  TRegisterMaxima m{0, 0, RegisterGlobalMin};
  for (const auto& e : FElemente) {
    if (e) RegisterMaximaErweitern(*e, m);
  }
  return lokal ? m.Lokal : m.Global;
}

// Expects numbers as the module's file gave them and must run once per element, since a second run
// would shift them again. The caller has already limited the coupled-switch numbers to the
// module's size.
void TStrecke::RegisterUmnummerieren(TStreckenelement& e, int32_t versatz, int32_t lokal, int32_t global) {
  for (bool richtung : {true, false}) {
    TInfoEineRichtung* info = e.InfoRichtung(richtung, false);
    if (!info) continue;
    // Checked before shifting, so that a bad number is neither moved into the valid range nor
    // overflows. A global number pushed beyond the maximum by the shift is caught later by
    // RegisterEintragen.
    if (info->Reg < 0 || info->Reg > RegisterNummerMax) {
      StreckenMeldung(e.Dateiname(), "", "Element %d: Register %d liegt außerhalb 0..%d und wird übergangen",
                      {std::to_string(e.Nr), std::to_string(info->Reg), std::to_string(RegisterNummerMax)}, 2);
      info->Reg = 0;
    } else if (info->Reg >= RegisterGlobalMin) {
      info->Reg += global;
    } else if (info->Reg != 0) {
      info->Reg += lokal;
      // Shifted into the global range a later merge would count it as global.
      if (info->Reg > RegisterLokalMax) {
        StreckenMeldung(e.Dateiname(), "", "Element %d: lokales Register %d liegt nach dem Zusammenfügen über %d",
                        {std::to_string(e.Nr), std::to_string(info->Reg), std::to_string(RegisterLokalMax)}, 2);
      }
    }
    // 0 stands for no coupled switch and has to stay 0; shifted, it would name the module's first
    // slot.
    if (info->KoppelWeicheNr != 0) info->KoppelWeicheNr += versatz;
  }
}

// The module is loaded into a temporary route whose contents are then moved over. A failed load
// adds nothing, but `radius` is already -1, the signal list is invalid and this route's own
// Landschaft name is cleared.
uint32_t TStrecke::ModulHinzufuegen(const std::string& datei, bool mitUTM, const platform::gfx::Vector3& position,
                                    const platform::gfx::Vector3& winkel, platform::gfx::Vector3& versatz,
                                    std::string& landschaft, float& radius, const TStandortBaum& baum) {
  radius = -1;
  FSignalElementeGueltig = false;
  TStrecke modul(FFrame);
  // The module's names are read against the folder this route was given.
  modul.DatenordnerSetzen(Datenordner());
  const uint32_t ergebnis = modul.Laden(datei, FUTM, mitUTM, versatz);
  Landschaft.Dateiname.clear();
  if (ergebnis != XMLErgebnisOK) return ergebnis;
  const platform::gfx::Matrix c = MatrixAusStandort(position, winkel);
  Geaendert = true;
  landschaft = modul.Landschaft.Dateiname;

  TModulInfo mi;
  mi.Modul = datei;
  // The offset is the table size including gaps: with 300 slots present, a module of 120 gets 300
  // to 419. A module without slots ends one before its start.
  mi.Versatz = ElementAnzahl();
  mi.Letztes = mi.Versatz + modul.ElementAnzahl() - 1;
  if (FRegisterMaxima.Elemente != FElemente.size()) {
    FRegisterMaxima = {FElemente.size(), MaxRegister(true), MaxRegister(false)};
  }
  // Global numbers start at 5000 itself, hence the extra 1: with 5011 the largest so far the shift
  // is 12, and a module's 5000 becomes 5012. Local numbers start at 1, so with 40 the largest a
  // shift of 40 turns 1 into 41.
  mi.RegisterVersatzGlobal = std::max(FRegisterMaxima.Global - RegisterGlobalMin, 0) + 1;
  mi.RegisterVersatzLokal = FRegisterMaxima.Lokal;
  Module.push_back(mi);
  const int32_t versatzNr = mi.Versatz;
  const int32_t modulGroesse = modul.ElementAnzahl();

  for (auto& r : modul.Referenzpunkte) {
    // A number outside the module would name an element of another module
    // once shifted, or overflow.
    if (r->StrElement < 0 || r->StrElement >= modulGroesse) {
      StreckenMeldung(datei, "", "Referenzpunkt %d verweist auf Element %d außerhalb des Moduls und wird übergangen",
                      {std::to_string(r->ReferenzNr), std::to_string(r->StrElement)}, 2);
      continue;
    }
    r->StrElement += versatzNr;
    r->Modul = datei;
    Referenzpunkte.push_back(std::move(r));
  }
  bool skybox = true;
  // Five of the six pictures must exist; the last is not checked. A later module with a complete
  // set replaces the pictures of an earlier one, but its sky box does not displace a sky dome
  // already chosen.
  for (int i = 0; i < 5; ++i) skybox = skybox && Vorhanden(modul.Datenordner(), modul.Skybox[static_cast<size_t>(i)]);
  if (skybox) {
    Skybox = modul.Skybox;
    if (modul.Himmelsmodell == 1 && Himmelsmodell < 2) Himmelsmodell = 1;
  }
  bool dome = true;
  // The file at index 3 is left out of the check, so a dome without it is still taken over.
  for (size_t i : {0u, 1u, 2u, 4u, 5u}) dome = dome && Vorhanden(modul.Datenordner(), modul.SkyDome.Dateien[i]);
  if (dome) {
    SkyDome = modul.SkyDome;
    if (modul.Himmelsmodell == 2) Himmelsmodell = 2;
  }
  // The first module that names a command configuration decides; later ones do not override it.
  if (BefehlsKonfiguration.Dateiname.empty()) BefehlsKonfiguration = modul.BefehlsKonfiguration;
  // Called before the viewpoints are moved, so the receiver sees them in the module's own
  // coordinates. The pointers remain good afterwards, because only the ownership passes to this
  // route and the objects stay where they are.
  if (baum) {
    std::vector<const TStandort*> liste;
    for (const auto& s : modul.Standorte) liste.push_back(s.get());
    baum(DateinameOhnePfad(datei), liste);
  }
  for (auto& s : modul.Standorte) {
    s->p = platform::gfx::transformCoord(s->p, c);
    s->lookat = platform::gfx::transformCoord(s->lookat, c);
    // `up` is a point, so it takes the displacement as well; the difference up - p is then purely
    // rotated.
    s->up = platform::gfx::transformCoord(s->up, c);
    Standorte.push_back(std::move(s));
  }
  for (auto& f : modul.Fahrstrassen) {
    // An empty module name means the module that holds the route; merged,
    // reference points carry their module's name.
    const auto eins = [&datei](TVektorElementReferenzExtern& r) {
      if (r.Modul.empty()) r.Modul = datei;
    };
    const auto fuellen = [&eins](auto& liste) {
      for (auto& r : liste) eins(r);
    };
    eins(f->FahrstrStart);
    eins(f->FahrstrZiel);
    fuellen(f->FahrstrRegister);
    fuellen(f->FahrstrWeiche);
    fuellen(f->FahrstrSignal);
    fuellen(f->FahrstrVSignal);
    fuellen(f->FahrstrAufloesung);
    fuellen(f->FahrstrTeilaufloesung);
    fuellen(f->FahrstrSigHaltfall);
    Fahrstrassen.push_back(std::move(f));
  }

  // Empty slots are appended too. Skipping one would break the rule that an element's number is
  // its table index, on which every shifted reference relies.
  for (int32_t v = 0; v < modulGroesse; ++v) {
    std::unique_ptr<TStreckenelement> e = std::move(modul.FElemente[static_cast<size_t>(v)]);
    if (e) {
      e->Strecke = this;
      e->Transformieren(position, winkel);
      // Measured after the transformation, so the distance refers to the merged network's origin
      // and not to the module's.
      radius = std::max({radius, platform::gfx::length(e->g), platform::gfx::length(e->b)});
      e->Nr = versatzNr + v;
      for (bool richtung : {true, false}) {
        TInfoEineRichtung* info = e->InfoRichtung(richtung, false);
        if (info && (info->KoppelWeicheNr < 0 || info->KoppelWeicheNr >= modulGroesse)) {
          StreckenMeldung(datei, "", "Element %d: Koppelweiche %d liegt außerhalb des Moduls und wird übergangen",
                          {std::to_string(v), std::to_string(info->KoppelWeicheNr)}, 2);
          info->KoppelWeicheNr = 0;
        }
      }
      RegisterUmnummerieren(*e, versatzNr, mi.RegisterVersatzLokal, mi.RegisterVersatzGlobal);
      // Has to follow the renumbering: the maxima must hold the shifted numbers, or the next
      // module would be given registers already in use.
      RegisterMaximaErweitern(*e, FRegisterMaxima);
      for (bool richtung : {true, false}) {
        TInfoEineRichtung* info = e->InfoRichtung(richtung, false);
        // The temporary route is destroyed when this method returns, so a signal still pointing to
        // it would be left dangling.
        if (info && info->Signal) info->Signal->Strecke = this;
        if (!e->LadeInfo) continue;
        TNachfolgerLadeArray& nummern = richtung ? e->LadeInfo->NachNorm : e->LadeInfo->NachGegen;
        // Rebuilt in the same order, since the order of successors carries over into the links:
        // with offset 300, {4, 7} becomes {304, 307}. A dropped number lets the following ones
        // move up.
        TNachfolgerLadeArray neu;
        for (int32_t n : nummern) {
          // A number outside the module would name an element of another
          // module once shifted.
          if (n < 0 || n >= modulGroesse) {
            StreckenMeldung("", "", "Verknüpfung von Element %d auf Element %d konnte nicht hergestellt werden (Modul %s)",
                            {std::to_string(v), std::to_string(n), datei}, 2);
            continue;
          }
          neu.push_back(n + versatzNr);
        }
        nummern = std::move(neu);
      }
    }
    FElemente.push_back(std::move(e));
  }
  // Only after the loop, because an element may name successors that come later in the module and
  // must already be in the table.
  ModulVorverknuepfen(static_cast<size_t>(versatzNr));
  // Matching the table size marks the maxima as current and spares the next merge the walk over
  // all elements.
  FRegisterMaxima.Elemente = FElemente.size();
  modul.FElemente.clear();
  return XMLErgebnisOK;
}

// Elements with the same register number share one record. Growing the list moves only the owning
// pointers, so addresses already stored in elements stay valid. A record that exists is set back
// to free as well.
void TStrecke::RegisterEintragen(TStreckenelement& e) {
  for (bool richtung : {true, false}) {
    TInfoEineRichtung* info = e.InfoRichtung(richtung, false);
    if (!info) continue;
    if (info->Reg < 0 || info->Reg > RegisterNummerMax) {
      StreckenMeldung("", "", "Element %d: Register %d liegt außerhalb 0..%d und wird übergangen",
                      {std::to_string(e.Nr), std::to_string(info->Reg), std::to_string(RegisterNummerMax)}, 2);
      info->Reg = 0;
    }
    if (info->Reg != 0) {
      const auto index = static_cast<size_t>(info->Reg);
      if (Registerliste.size() <= index) Registerliste.resize(index + 1);
      if (!Registerliste[index]) {
        Registerliste[index] = std::make_unique<TRegister>();
        Registerliste[index]->Nummer = info->Reg;
      }
      Registerliste[index]->Zustand = RegisterFrei;
      Registerliste[index]->Zug = nullptr;
      info->Register = Registerliste[index].get();
    }
  }
}

void TStrecke::ModulVorverknuepfen(size_t anfang) {
  for (size_t i = anfang; i < FElemente.size(); ++i) {
    TStreckenelement* e = FElemente[i].get();
    if (!e || !e->LadeInfo) continue;
    const TEditorUndLadeInfo& lade = *e->LadeInfo;
    // Links into other modules need the reference points of the whole network, which are complete
    // only in Init.
    if (!lade.NachNormModul.empty() || !lade.NachGegenModul.empty()) continue;
    bool einfach = true;
    bool signal = false;
    for (bool richtung : {true, false}) {
      for (int32_t n : richtung ? lade.NachNorm : lade.NachGegen) einfach = einfach && Element(n) != nullptr;
      const TInfoEineRichtung* info = e->InfoRichtung(richtung);
      if (!info) continue;
      // A shifted global register can exceed the maximum; such an element is left unmarked, so
      // that Init reports it.
      einfach = einfach && info->Reg >= 0 && info->Reg <= RegisterNummerMax;
      signal = signal || info->Signal;
    }
    if (!einfach) continue;
    ElementVerknuepfen(*e);
    RegisterEintragen(*e);
    e->LadeInfo.reset();
    // Sized to the whole table at the first element linked in this merge. If a later merge links
    // none, the list stays shorter than the table, which is why Init checks its length.
    if (FVorverknuepft.size() <= i) FVorverknuepft.resize(FElemente.size());
    FVorverknuepft[i] = true;
    // Indexes arrive in rising order, because merges only append; Init depends on that when it
    // steps through this list beside the table.
    if (signal) FVorverknuepfteSignale.push_back(i);
  }
}

void TStrecke::Init() {
  // The index is built from the reference points of every module, so all merges have to be done by
  // now.
  const TReferenzPunktIndex punkte(*this);
  // Right after the index has walked the points, while they are still in
  // the cache; nothing below looks at a signal's point.
  for (const auto& r : Referenzpunkte) {
    if (r->RefTyp != RefSignal) continue;
    TStreckenelement* e = Element(r->StrElement);
    TInfoEineRichtung* info = e ? e->InfoRichtung(r->StrNorm, false) : nullptr;
    if (info && info->Signal) info->Signal->SignalReferenzPunkt = r.get();
  }
  FSignalElemente.clear();
  // Records the element's number even without a scene frame, and once only when both directions
  // carry a signal.
  const auto signaleErzeugen = [this](TStreckenelement& e, size_t nr) {
    bool signal = false;
    for (bool richtung : {true, false}) {
      TInfoEineRichtung* info = e.InfoRichtung(richtung, false);
      if (!info || !info->Signal) continue;
      signal = true;
      if (FFrame) info->Signal->FrameErzeugen(FFrame);
    }
    if (signal) FSignalElemente.push_back(static_cast<int32_t>(nr));
  };
  auto naechstesSignal = FVorverknuepfteSignale.begin();
  for (size_t i = 0; i < FElemente.size(); ++i) {
    // The marks and the signal list both rise by index, so one iterator moving forward finds the
    // signals without searching. Registers and successors of these elements are already done.
    if (i < FVorverknuepft.size() && FVorverknuepft[i]) {
      if (naechstesSignal != FVorverknuepfteSignale.end() && *naechstesSignal == i) {
        ++naechstesSignal;
        if (FElemente[i]) signaleErzeugen(*FElemente[i], i);
      }
      continue;
    }
    ElementeVorladen(i);
    const auto& ep = FElemente[i];
    if (!ep) continue;
    TStreckenelement& e = *ep;
    if (e.LadeInfo) {
      for (bool richtung : {true, false}) {
        const TVektorElementReferenzExternArray& refs = richtung ? e.LadeInfo->NachNormModul : e.LadeInfo->NachGegenModul;
        for (const TVektorElementReferenzExtern& ref : refs) {
          const TReferenzPkt* p = punkte.Suchen(static_cast<int32_t>(ref.Nr), ref.Modul);
          if (p) {
            // The target's number joins the element's own successors before ElementVerknuepfen
            // runs, so links across modules are turned into references together with the local
            // ones. Done afterwards, they would remain mere numbers.
            e.NachfolgerNrHinzufuegen(richtung, p->StrElement, p->StrNorm);
          } else {
            StreckenMeldung("", "Rovu3Strecke.ModulExtern", "Externe Referenz auf Modul %s, Nr. %d existiert nicht in der Strecke",
                            {ref.Modul, std::to_string(ref.Nr)}, 5);
          }
        }
      }
      ElementVerknuepfen(e);
    }
    RegisterEintragen(e);
    signaleErzeugen(e, i);
    // Freed only now, as the linking above still reads the numbers from it.
    e.LadeInfo.reset();
  }
  FVorverknuepft.clear();
  FVorverknuepfteSignale.clear();
  FSignalElementeGueltig = true;
  // Comes last because it copies register pointers from the elements, and those of the unmarked
  // ones are set only in the loop above.
  FahrstrassenVerknuepfen(punkte);
}
