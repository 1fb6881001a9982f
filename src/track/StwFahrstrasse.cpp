// Setting, releasing and dissolving an interlocking route.
#include "track/StwFahrstrasse.h"

#include "foundation/RovuMeldungen.h"
#include "track/Register.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"

// The pointer is borrowed from the element's direction record and does not keep the signal alive.
TSignal* TStwFahrstrasse::SignalVon(const TVektorElementReferenzExtern& ref) {
  if (!ref.Element) return nullptr;
  TInfoEineRichtung* info = ref.Element->InfoRichtung(ref.Richtung, false);
  return info ? info->Signal.get() : nullptr;
}

// Row -1 without substitute signal is the basic position. Null is accepted, as it is for the
// distant signal below.
void TStwFahrstrasse::HsigGrundstellung(TSignal* signal) {
  if (signal) signal->ZeileStellen(-1, false);
}

void TStwFahrstrasse::VsigGrundstellung(TSignal* signal) {
  if (signal) signal->SpalteStellen(-1);
}

uint32_t TStwFahrstrasse::BelegtPruefen() const {
  for (const TRegister* r : Register) {
    // A partly released register counts as available, so a route can be set again behind a train
    // before the earlier one is fully dissolved.
    if (!r || r->Zustand == RegisterFrei || r->Zustand == RegisterTeilaufgeloest) continue;
    // Checked every frame while a train waits for the route: its text only
    // when it will be shown.
    if (MeldungWirdAusgegeben(5)) {
      StreckenMeldung("", "Fahrstrasse.Belegt", "Fahrstrasse \"%s\" wird nicht gestellt, da Register %d belegt ist",
                      {FahrstrName, std::to_string(RegisterNummer(r))}, 5);
    }
    return platform::kFail;
  }
  return XMLErgebnisOK;
}

// `v.Element` must be set; callers ensure this by testing SignalVon first. The search returns the
// direction at the main signal in `r`, which the comparison with the list needs; the test against
// the start looks at the element alone.
bool TStwFahrstrasse::VsigGehoertZuRoute(const TStwVsigSignalSchaltung& v, bool nurStart) const {
  bool r = v.Richtung, durchgehend = false;
  const TStreckenelement* hsig = v.Element->FolgendesSignal(v.Richtung, 2, r, durchgehend);
  if (!hsig) return false;
  if (nurStart) return hsig == FahrstrStart.Element;
  for (const TStwHsigSignalSchaltung& h : FahrstrSignal) {
    if (h.Element == hsig && h.Richtung == r) return true;
  }
  return false;
}

// Runs from checks to effects: registers and written orders are tested before anything moves, then
// the switches are set, and only when all resolved ones have accepted do signals and registers
// change. A refusal therefore never leaves a main signal set by this call.
uint32_t TStwFahrstrasse::FahrstrasseStellen(bool behalten, float abstand, float geschw) {
  if (BelegtPruefen() != XMLErgebnisOK) return platform::kFail;
  // A written order shown with a main signal's aspect needs the train to
  // stand within the order's distance (value 0: at any distance).
  for (const TStwHsigSignalSchaltung& h : FahrstrSignal) {
    TSignal* s = SignalVon(h);
    if (!s) {
      StreckenMeldung("", "", "Fahrstraße %s: Hauptsignal konnte nicht angesteuert werden (Nr %d, Zeile %d, %s)",
                      {FahrstrName, std::to_string(h.Nr), std::to_string(h.FahrstrSignalZeile), h.Modul}, 2);
      // An unresolved signal or switch is reported and skipped; it does not prevent the route from
      // being set.
      continue;
    }
    float w = 0;
    if (!s->BefehlEreignis(h.FahrstrSignalZeile, h.FahrstrSignalErsatzsignal, w)) continue;
    // With an order distance of 50 m, a train standing 80 m away is refused and one at 40 m is
    // accepted; a moving train is refused at any distance.
    if (geschw != 0 || (w != 0 && abstand > w)) return platform::kFail;
  }
  for (const TStwWeichenAbzweig& w : FahrstrWeiche) {
    if (!w.Element) {
      StreckenMeldung("", "", "Fahrstraße %s: Weiche konnte nicht angesteuert werden (Nr %d, Lage %d, %s)",
                      {FahrstrName, std::to_string(w.Nr), std::to_string(w.FahrstrWeichenlage), w.Modul}, 2);
      continue;
    }
    if (w.Element->WeicheStellen(w.FahrstrWeichenlage, 0, w.Richtung, true, false) != XMLErgebnisOK) {
      return platform::kFail;
    }
  }
  std::string typ;
  FahrstrTypName(FahrstrTyp, typ);
  MeldungAusgeben("", "Fahrstraße stellen: (" + typ + ")  " + FahrstrName, 3);
  Gestellt = true;
  ++Stellungen;
  bool ergebnis = false;
  // The test for an empty list keeps the unsigned size from wrapping below zero. With three
  // signals and `behalten`, entries 0 and 1 are set.
  const size_t anzahl = FahrstrSignal.size() - (behalten && !FahrstrSignal.empty() ? 1 : 0);
  for (size_t i = 0; i < anzahl; ++i) {
    TSignal* s = SignalVon(FahrstrSignal[i]);
    // The result of the last signal that could be resolved is the one kept, and it decides below
    // whether the distant signals are set.
    if (s) ergebnis = s->ZeileStellen(FahrstrSignal[i].FahrstrSignalZeile, FahrstrSignal[i].FahrstrSignalErsatzsignal);
  }
  for (TRegister* r : Register) {
    if (!r) continue;
    r->Zustand = RegisterReserviert;
    r->Zug = nullptr;
  }
  // Both release pointers return to the start, so a later release walks the whole route again.
  ZeigerA = ZeigerB = FahrstrStart.Element;
  ZeigerARichtung = ZeigerBRichtung = FahrstrStart.Richtung;
  if (ergebnis && !behalten) {
    for (const TStwVsigSignalSchaltung& v : FahrstrVSignal) {
      TSignal* s = SignalVon(v);
      // A listed distant signal is left alone if the next main signal found from it does not
      // belong to this route.
      if (!s || !VsigGehoertZuRoute(v, false)) continue;
      s->SpalteStellen(v.FahrstrSignalSpalte);
      MeldungAusgeben("", StreckenText("", "Vorsignal %s stellen", {s->Bezeichnung()}), 3);
    }
    // Allows the next FreigebenBis to reset the distant signals leading to the start once more.
    AufloesungBegonnen = false;
  }
  return XMLErgebnisOK;
}

// Releases one element of the walk. The signal is handled first, so the start signal is reset
// although the start's register is not touched. A full release sets the register whatever its
// state and drops its train; a partial one changes only registers a train has occupied or left, so
// sections still reserved ahead stay reserved.
void TStwFahrstrasse::ElementFreigeben(TStreckenelement* e, bool richtung, const TStreckenelement* vorher,
                                       bool vorherRichtung, bool komplett, uint8_t zustand) {
  TInfoEineRichtung* info = e ? e->InfoRichtung(richtung, false) : nullptr;
  if (!info) return;
  // The signal at the target is not reset here.
  if (e != FahrstrZiel.Element && info->Signal && !info->Signal->KoppelungZaehlen()) {
    HsigGrundstellung(info->Signal.get());
    VsigGrundstellung(info->Signal.get());
  }
  if (e == FahrstrStart.Element) return;
  TRegister* r = info->Register;
  if (komplett) {
    if (r) {
      r->Zustand = zustand;
      r->Zug = nullptr;
    }
    if (vorher) {
      auto* v = const_cast<TStreckenelement*>(vorher);
      // Both directions go back to the first successor. After the first step `vorher` is the
      // element the walk has already left; moving the current one instead would change the way
      // before its successor is looked up.
      v->WeicheStellen(1, 0, vorherRichtung, true, true);
      v->WeicheStellen(1, 0, !vorherRichtung, true, true);
    }
  } else if (r && (r->Zustand == RegisterBefahren || r->Zustand == RegisterVerlassen)) {
    r->Zustand = zustand;
  }
}

// Pointer B marks how far partial release has come and pointer A how far full release has. A
// partial release moves B alone; a full one starts at A, goes over the partly released stretch
// again and leaves both at the same place.
void TStwFahrstrasse::FreigebenBis(const TStreckenelement* bis, bool komplett, uint8_t zustand) {
  if (komplett) {
    ZeigerB = ZeigerA;
    ZeigerBRichtung = ZeigerARichtung;
  }
  TStreckenelement* aktuell = ZeigerB;
  bool richtung = ZeigerBRichtung;
  if (aktuell == bis) return;
  // Done once per setting, at the first release that has any way to cover: distant signals leading
  // to the start are reset and the route no longer counts as set.
  if (!AufloesungBegonnen) {
    for (const TStwVsigSignalSchaltung& v : FahrstrVSignal) {
      TSignal* s = SignalVon(v);
      if (s && VsigGehoertZuRoute(v, true)) VsigGrundstellung(s);
    }
    AufloesungBegonnen = true;
    Gestellt = false;
  }
  const TStreckenelement* vorher = aktuell;
  bool vorherRichtung = richtung;
  // After switches were moved the way may run in a circle that meets
  // neither `bis` nor the target: the walk ends after as many element ends
  // as any walk on the network may cross.
  for (int32_t schritte = 0;; ++schritte) {
    // The element is released before the end is tested, so `bis` itself is included, and a later
    // call begins by visiting it again. A missing successor also ends the walk, since a null
    // element is ignored here.
    ElementFreigeben(aktuell, richtung, vorher, vorherRichtung, komplett, zustand);
    if (!aktuell || aktuell == bis || aktuell == FahrstrZiel.Element) break;
    if (schritte >= MaxSchritteAufStrecke) {
      StreckenMeldung("", "Rovu3Strecke.Zirkel", "Zirkelbezug - Abbruch an StreckenElement %d",
                      {std::to_string(aktuell->Nr)}, 2);
      break;
    }
    vorher = aktuell;
    vorherRichtung = richtung;
    bool nr = richtung;
    aktuell = NachfolgerElement(aktuell, richtung, nr);
    richtung = nr;
  }
  ZeigerB = aktuell;
  ZeigerBRichtung = richtung;
  if (komplett) {
    ZeigerA = aktuell;
    ZeigerARichtung = richtung;
  }
}

// Dissolves the whole route from its lists, independent of how far the release pointers have come.
// Bad references are skipped and do not change the result.
uint32_t TStwFahrstrasse::Aufloesen() {
  for (const TStwHsigSignalSchaltung& h : FahrstrSignal) {
    TSignal* s = SignalVon(h);
    if (!s) continue;
    HsigGrundstellung(s);
    // One signal object can hold both a row and a column, so both are reset.
    VsigGrundstellung(s);
  }
  for (const TStwVsigSignalSchaltung& v : FahrstrVSignal) {
    TSignal* s = SignalVon(v);
    // Tested before the switches are moved back, so the search for the next main signal meets the
    // way as it still lies.
    if (s && VsigGehoertZuRoute(v, false)) VsigGrundstellung(s);
  }
  for (const TStwWeichenAbzweig& w : FahrstrWeiche) {
    if (w.Element) {
      w.Element->WeicheStellen(1, 0, w.Richtung, true, false);
    } else {
      StreckenMeldung("", "", "Fahrstraße %s hat ungültige Referenz auf Weiche (Ref.-Nr. %d)",
                      {FahrstrName, std::to_string(w.Nr)}, 5);
    }
  }
  for (TRegister* r : Register) {
    if (r) r->Zustand = RegisterFrei;
  }
  return XMLErgebnisOK;
}

std::string TStwFahrstrasse::Bezeichnung() const {
  std::string typ;
  FahrstrTypText(FahrstrTyp, typ);
  return typ + " " + FahrstrName;
}

bool TStwFahrstrasse::HatErsatzsignal() const {
  for (const TStwHsigSignalSchaltung& h : FahrstrSignal) {
    if (h.FahrstrSignalErsatzsignal) return true;
  }
  return false;
}

// An estimate from fixed amounts per list entry; of the texts only the route name is counted.
float TStwFahrstrasse::Speicherbedarf() const {
  return static_cast<float>(FahrstrName.size() + 49 + 8 * Register.size() + 16 * FahrstrRegister.size() +
                            20 * FahrstrWeiche.size() + 24 * FahrstrSignal.size() + 20 * FahrstrVSignal.size() +
                            16 * (FahrstrAufloesung.size() + FahrstrTeilaufloesung.size() + FahrstrSigHaltfall.size()));
}
