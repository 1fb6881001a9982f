/*
 * Measures the way a supervision process has run and, for cab signalling, checks the speed once
 * per step. ParameterSetzen puts the train's maximum into the info record. Schritt then compares
 * the speed with a warning and a braking threshold derived from it, and leaves lamp modes, demand
 * and reason in the record for the owner to read.
 */
#include "cab/protection/RovuZugsicherungProzess.h"

#include <cmath>

#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuRunden.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {
constexpr float kmhZugsicherungProzess = 1.0f / 3.6f;
}  // namespace

bool GeschwindigkeitUeber(float grenze, float v) { return GeschwindigkeitGroesser(grenze, std::fabs(v)); }

TZugsicherungProzess::~TZugsicherungProzess() = default;

void TZugsicherungProzess::Verbinden(TStreckenvorschau* vorschau, TZugsicherungProzessListe* liste) {
  Vorschau = vorschau;
  Liste = liste;
}

void TZugsicherungProzess::WegFortschreiben(float v) { Weg += v * TFahrzeugUmgebung::Framezeit(); }

TLZBProzessInfo::~TLZBProzessInfo() = default;

TLZBProzess::TLZBProzess() : TLZBProzess(std::make_unique<TLZBProzessInfo>()) {}
TLZBProzess::TLZBProzess(std::unique_ptr<TLZBProzessInfo> info) : Info(std::move(info)) {}
TLZBProzess::~TLZBProzess() = default;

void TLZBProzess::ParameterSetzen(const TZugsicherungsparameter& daten) {
  Daten.Zuweisen(daten);
  Info->vSoll = static_cast<float>(Daten.VMZ) * kmhZugsicherungProzess;
  Info->vZiel = Info->vSoll;
  Info->Zielentfernung = static_cast<float>(Daten.Vorausschauweite) + 100;
}

float TLZBProzess::Ueberwachungsgeschwindigkeit(float vSoll) {
  if (GeschwindigkeitOhneGrenze(vSoll)) return -1;
  // 20 km/h applies from 240 km/h up. The branches ascend, so the first that fits decides: 100
  // km/h gives 108.75, 150 gives 161.75 and 250 gives 270 km/h.
  float zuschlag = 20 * kmhZugsicherungProzess;
  if (GeschwindigkeitKleiner(120 * kmhZugsicherungProzess, vSoll)) {
    zuschlag = 8.75f * kmhZugsicherungProzess;
  } else if (GeschwindigkeitKleiner(160 * kmhZugsicherungProzess, vSoll)) {
    zuschlag = 11.75f * kmhZugsicherungProzess;
  } else if (GeschwindigkeitKleiner(200 * kmhZugsicherungProzess, vSoll)) {
    zuschlag = 15 * kmhZugsicherungProzess;
  } else if (GeschwindigkeitKleiner(240 * kmhZugsicherungProzess, vSoll)) {
    zuschlag = 18.75f * kmhZugsicherungProzess;
  }
  return vSoll + zuschlag;
}

void TLZBProzess::Schritt(bool, bool, float v, float, bool, uint8_t zustand, bool) {
  WegFortschreiben(v);
  // In the other states the way still counts, but the record keeps its last values.
  if (zustand != 1 && zustand != 3) return;
  TLZBProzessInfo& i = *Info;
  // This overwrites the permitted speed in the record; it is not put back here when reverse
  // running ends.
  if (zustand == 1) i.vSoll = 100 * kmhZugsicherungProzess;
  // Without a permitted speed (none, or the end of cab signalling) nothing
  // is supervised: its marker is no speed to add a margin to.
  i.vWarn = GeschwindigkeitOhneGrenze(i.vSoll) ? -1.0f : i.vSoll + 5 * kmhZugsicherungProzess;
  if (GeschwindigkeitUeber(i.vWarn, v)) {
    i.Ueberschreitung = true;
    i.LampenModus[LZBModusGUeberschreitung] = 2;
    // The smallest margin, 8.75 km/h, exceeds the warning's 5, so braking needs checking only
    // above the warning speed: at 100 km/h the lamp blinks above 105 and braking follows above
    // 108.75.
    i.Bremsanforderung = GeschwindigkeitUeber(Ueberwachungsgeschwindigkeit(i.vSoll), v);
    i.LampenModus[LZBModusS] = i.Bremsanforderung ? 1 : 0;
  } else {
    i.Ueberschreitung = false;
    i.LampenModus[LZBModusGUeberschreitung] = 0;
    i.Bremsanforderung = false;
    i.LampenModus[LZBModusS] = 0;
  }
  // Its braking names the permitted speed it exceeded, in the speed
  // recorder as the PZB's do.
  if (i.Zwangsbremscode == 0) {
    // The text lasts as long as the demand; under a forced-braking code the reason is left
    // untouched.
    if (i.Bremsanforderung) i.Grund = "LZB-Überwachung (max. " + std::to_string(RundenGanz(i.vSoll * 3.6)) + " km/h)";
    else i.Grund.clear();
  }
}

void TLZBProzess::Statustext(std::string& text) { text += "  " + Info->Grund + "\r\n"; }
