/*
 * Simulates the converters and couplings of a hydrodynamic transmission, step by step. Both kinds
 * first run the shared Schritt, which moves the fill, derives the turbine speed from the vehicle
 * speed and decides on a shift request; then they work out torques and pump speed with their own
 * characteristic. Pump and turbine values stay in the object between steps, and Schritt needs the
 * old ones for the efficiency, so it has to run before they are overwritten.
 */
#include "vehicle/RovuFoettinger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/DebugZeile.h"
#include "foundation/RovuParsen.h"
#include "vehicle/RovuAntriebKonstanten.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

// Below this fill an element asks to shift back; above the second it may shift on.
constexpr float kFuellungRunter = 0.9f;
constexpr float kFuellungRauf = 0.95f;

}  // namespace

TFoettinger::TFoettinger(float ueberhoehung)
    : SchaltenRauf(std::make_unique<TKennfeld2D>("km/h", "1", 3.6f, 1.0f)),
      SchaltenRunter(std::make_unique<TKennfeld2D>("km/h", "1", 3.6f, 1.0f)),
      Ueberhoehung(ueberhoehung) {
  // The callbacks hold a bare this pointer; the maps are owned by the element and go with it.
  for (TKennfeld2D* k : {SchaltenRauf.get(), SchaltenRunter.get()}) {
    k->Vorauswahl = [this](float& a, float& e, int32_t& p, int32_t& s) { return KennfeldVorauswahl(a, e, p, s); };
    k->Vorschlagsfunktion = [this](float x) { return KennfeldFunktion(x); };
  }
  if (!TFahrzeugUmgebung::SimulationLaeuft()) Sollfuellung = Fuellung = 1.0f;
}

TFoettinger::~TFoettinger() = default;

// Two points span the preset. For a reference of 10 m/s they lie at 4 and 9 m/s, and since
// KennfeldFunktion jumps at 7 m/s they get the values 0 and 1.
bool TFoettinger::KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) {
  xVon = 0.4f * Referenzgeschwindigkeit;
  xBis = 0.9f * Referenzgeschwindigkeit;
  stufen = 1;
  punkte = 2;
  return true;
}

float TFoettinger::KennfeldFunktion(float x) { return 0.7f * Referenzgeschwindigkeit > x ? 0.0f : 1.0f; }

// The reference speed is set ahead of each proposal because both map callbacks work from it. The
// two maps share that one field, so with both speeds given it ends at the down-shift value.
// Dividing by 1.1 puts the down map lower: for d = u = 11 m/s the up map spans 4.4 to 9.9 m/s and
// the down map 4 to 9, which keeps the element from shifting to and fro.
void TFoettinger::Vorauswahl(float d, float u, float, int32_t, float) {
  if (u > 0) {
    Referenzgeschwindigkeit = u;
    SchaltenRauf->DefaultVorschlagen();
  }
  if (d > 0) {
    Referenzgeschwindigkeit = d / 1.1f;
    SchaltenRunter->DefaultVorschlagen();
  }
}

float TFoettinger::Zugkraftfaktor() const {
  return Turbinenmoment * Uebersetzung * 2.0f * std::numbers::pi_v<float> / 60.0f;
}

bool TFoettinger::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    if (n == "SchaltenRauf") {
      SchaltenRauf->LadenEingebettet(this, daten);
      return true;
    }
    if (n == "SchaltenRunter") {
      SchaltenRunter->LadenEingebettet(this, daten);
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  // The ratio of torques is accepted under two names, but Schreiben puts out only "Ueberhoehung".
  if (n == "Uebersetzung") Uebersetzung = ReadSingle(item.Wert);
  else if (n == "Fuelldauer") Fuelldauer = ReadSingle(item.Wert);
  else if (n == "Ueberhoehung" || n == "Wandlerueberhoehung") Ueberhoehung = ReadSingle(item.Wert);
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TFoettinger::Schreiben(void* daten) {
  SchreibeSingleImmer("Uebersetzung", Uebersetzung);
  SchreibeSingleImmer("Fuelldauer", Fuelldauer);
  SchreibeSingleImmer("Ueberhoehung", Ueberhoehung);
  TRovuXMLObjekt::Schreiben(daten);
  SchaltenRauf->SpeichernEingebettet("SchaltenRauf", this, daten);
  SchaltenRunter->SpeichernEingebettet("SchaltenRunter", this, daten);
  return true;
}

int8_t TFoettinger::Schritt(bool runter, bool rauf, float v, float b, int32_t nMax) {
  const float dt = TFahrzeugUmgebung::Framezeit();
  if (Fuellung != Sollfuellung) {
    // An element without a fill time fills at once.
    const float d = Fuelldauer > 0 ? dt / Fuelldauer : 1.0f;
    // The fill moves linearly and is clamped to the target: with 2 s fill time a step of 0.1 s
    // changes it by 0.05. The clamp makes it hit the target exactly, on which the comparisons with
    // != here and in the coupling rely.
    Fuellung = Fuellung < Sollfuellung ? std::min(Fuellung + d, Sollfuellung) : std::max(Fuellung - d, Sollfuellung);
  }
  const float betrag = std::fabs(v);
  // Example: 20 m/s at ratio 30 and nMax 2000 gives 600 / 2000 = 0.3.
  Turbinendrehzahl = nMax > 0 ? betrag * Uebersetzung / static_cast<float>(nMax) : 0.0f;
  int8_t r = 0;
  if (runter) {
    // An element not yet 90 % full asks to go back whatever its map says.
    if (Fuellung < kFuellungRunter) {
      r = -1;
    } else {
      const float y = SchaltenRunter->Wert(betrag, true, 1.0f);
      // With the controller at full (b = 1) a map value of 0.8 shifts back; a value of 1 bars it
      // at any b.
      if (y <= b && y < 1.0f) r = -1;
    }
  }
  // Checked last, so a request to shift up replaces one to shift down.
  if (rauf && Fuellung > kFuellungRauf) {
    const float y = SchaltenRauf->Wert(betrag, true, 1.0f);
    // At b = 1 the map must have reached 1, at b = 0.5 half is enough; a value of 0 bars the shift
    // even at b = 0.
    if (y >= b && y > 0) r = 1;
  }
  if (TDebugFenster* f = DebugFenster()) {
    DebugZeileAnhaengen(f, ZahlText("Getriebedrehzahl %f", Turbinendrehzahl));
    DebugZeileAnhaengen(f, ZahlText("Getr-Wirkungsgrad %f %%", FWirkungsgrad * 100.0));
  }
  // The debug lines above still show the efficiency from before this update.
  const float nenner = Pumpenmoment * Pumpendrehzahl;
  FWirkungsgrad = nenner != 0 ? Turbinenmoment * Turbinendrehzahl / nenner : 0.0f;
  return r;
}

bool TFoettinger::Stillstand() {
  // The coupling depends on this result to avoid dividing by a pump speed of 0.
  if (Pumpendrehzahl != 0) return false;
  Pumpenmoment = Turbinenmoment = 0;
  FWirkungsgrad = 0;
  return true;
}

// ---- converter ----

TFoettingerWandler::TFoettingerWandler() : TFoettinger(5.5f) {}

std::string TFoettingerWandler::Bezeichnung() { return ZahlText("Wandler (\xC3\xBC=%.4f)", Uebersetzung); }

bool TFoettingerWandler::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "etaMax") {
    etaMax = ReadSingle(item.Wert);
    return true;
  }
  return TFoettinger::Lesen(item, daten);
}

bool TFoettingerWandler::Schreiben(void* daten) {
  SchreibeSingleImmer("etaMax", etaMax);
  return TFoettinger::Schreiben(daten);
}

// Torque falls from stall to zero at equal speeds, shaped by a parabola in the speed ratio nu. The
// bracket is m0 at nu = 0 and exactly 1 at nu = 0.5. With the defaults, nE = 1 and full fill,
// stall gives 0.95 * 5.5 = 5.225; at half speed it is 1.9, and 1.9 * 0.5 = 0.95 is just etaMax.
float TFoettingerWandler::Turbinenmomentkennlinie(float nE, float nT, float f) const {
  const float t0 = (nE * nE - nE * nT) * f * etaMax * K;
  // Guards the two divisions below; t0 is already 0 in both cases.
  if (nE == 0 || K == 0) return t0;
  const float m0 = Ueberhoehung / K;
  const float nu = nT / nE;
  return t0 * (m0 + 4.0f * (m0 - 1.0f) * (nu * nu - nu));
}

int8_t TFoettingerWandler::DrehzahlVorgeben(bool runter, bool rauf, float v, float, float b, float p,
                                            int32_t nMax) {
  const int8_t r = Schritt(runter, rauf, v, b, nMax);
  Pumpendrehzahl = p;
  // A turbine as fast as the pump or faster gets no torque: the converter does not drive the
  // engine.
  if (Pumpendrehzahl > Turbinendrehzahl) {
    Pumpenmoment = p * p * Fuellung;
    Turbinenmoment = Turbinenmomentkennlinie(Pumpendrehzahl, Turbinendrehzahl, Fuellung);
  } else {
    Pumpenmoment = Turbinenmoment = 0;
  }
  Stillstand();
  return r;
}

int8_t TFoettingerWandler::MomentVorgeben(bool runter, bool rauf, float v, float, float b, float p, int32_t nMax) {
  const int8_t r = Schritt(runter, rauf, v, b, nMax);
  Pumpenmoment = p;
  // Still uses the pump speed of the previous step. Starting from a standing pump, the first step
  // therefore yields no turbine torque.
  Turbinenmoment = Pumpendrehzahl >= Turbinendrehzahl
                       ? Turbinenmomentkennlinie(Pumpendrehzahl, Turbinendrehzahl, Fuellung)
                       : 0.0f;
  // A negative torque has no pump speed.
  Pumpendrehzahl = p > 0 ? std::sqrt(p) : 0.0f;
  Stillstand();
  return r;
}

void TFoettingerWandler::Vorauswahl(float d, float u, float m, int32_t nMax, float leistung) {
  TFoettinger::Vorauswahl(d, u, m, nMax, leistung);
  // Puts the turbine at half the engine's maximum speed when driving at m, the point where the
  // characteristic gives etaMax. For nMax 2000 and m = 20 the ratio is 50, and 20 * 50 / 2000 =
  // 0.5.
  if (m > 0) Uebersetzung = static_cast<float>(nMax) / (2.0f * m);
  Ueberhoehung = 5.5f;
}

// ---- coupling ----

TFoettingerKupplung::TFoettingerKupplung() : TFoettinger(6.0f) {}

std::string TFoettingerKupplung::Bezeichnung() { return ZahlText("Kupplung (\xC3\xBC=%.4f)", Uebersetzung); }

// Solves the torque formula in MomentVorgeben, x = n² * Ueberhoehung * sqrt(1 - (nT/n)²), for n.
// With the turbine standing and factor 6, x = 0.96 gives sqrt(0.16) = 0.4. The result is not below
// nT, except that a turbine above 1 gets 1, which leads to the overrun branch there.
float TFoettingerKupplung::Pumpendrehzahlkennlinie(float x) const {
  const float nT = Turbinendrehzahl;
  if (nT > 1.0f) return 1.0f;
  const float m = Ueberhoehung != 0 ? x / Ueberhoehung : 0.0f;
  return std::sqrt(nT * nT / 2.0f + std::sqrt(m * m + nT * nT * nT * nT / 4.0f));
}

int8_t TFoettingerKupplung::DrehzahlVorgeben(bool runter, bool rauf, float v, float, float b, float p,
                                             int32_t nMax) {
  const int8_t r = Schritt(runter, rauf, v, b, nMax);
  Pumpendrehzahl = p;
  Turbinenmoment = Pumpenmoment;
  return r;
}

int8_t TFoettingerKupplung::MomentVorgeben(bool runter, bool rauf, float v, float, float b, float p,
                                           int32_t nMax) {
  const int8_t r = Schritt(runter, rauf, v, b, nMax);
  Pumpenmoment = p;
  if (Fuellung != 1.0f) {
    Pumpenmoment = Fuellung * Pumpenmoment;
    Turbinenmoment = Pumpenmoment;
    Pumpendrehzahl = Pumpendrehzahlkennlinie(p);
    // A partly filled coupling slips, so the engine revs higher: at fill 0.5 a speed of 0.4
    // becomes 0.4 / 0.55 = 0.73. Below 0.1 the speed goes down with the fill, and an empty
    // coupling ends at 0, which Stillstand catches.
    Pumpendrehzahl = Fuellung < 0.1f ? Pumpendrehzahl * Fuellung
                                     : std::min(Pumpendrehzahl / (0.9f * Fuellung + 0.1f), 1.0f);
  } else {
    Turbinenmoment = Pumpenmoment;
    Pumpendrehzahl = Pumpendrehzahlkennlinie(p);
  }
  if (Stillstand()) return r;
  const float nu = Turbinendrehzahl / Pumpendrehzahl;
  if (nu > 1.0f) {
    // The vehicle drives the engine.
    Turbinenmoment = -Pumpenmoment;
    Pumpenmoment = Turbinenmoment;
    FWirkungsgrad = 1.0f;
  } else {
    Turbinenmoment = Pumpendrehzahl * Pumpendrehzahl * Ueberhoehung * std::sqrt(1.0f - nu * nu);
    // More than the engine's maximum is replaced by the pump torque. With p = 0.96, fill 0.5 and a
    // standing turbine the formula gives about 3.17, so the 0.48 set above counts.
    if (Turbinenmoment > 1.0f) Turbinenmoment = Pumpenmoment;
    Pumpenmoment = Turbinenmoment;
    FWirkungsgrad = nu;
  }
  return r;
}

void TFoettingerKupplung::Vorauswahl(float d, float u, float m, int32_t nMax, float leistung) {
  TFoettinger::Vorauswahl(d, u, m, nMax, leistung);
  // Leaves the turbine at 1 / 1.2, about 83 % of nMax, at the design speed, so that some slip
  // remains.
  if (m > 0) Uebersetzung = static_cast<float>(nMax) / m / 1.2f;
}
