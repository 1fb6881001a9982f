/*
 * Moves a diesel engine through its states and works out speed, torque and efficiency for each
 * step. In a running simulation, Berechnen takes the targets from the controller's position, ramps
 * Drehzahl towards Solldrehzahl and counts down the start or stop phase. Outside it, the values
 * follow the drive load at once, without ramp or timer. MotorSchalten only opens a phase; later
 * Berechnen calls complete it.
 */
#include "vehicle/RovuDieselmotor.h"

#include <algorithm>
#include <numbers>

#include "foundation/RovuParsen.h"
#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuFahrzeugUmgebung.h"
#include "vehicle/RovuNachlaufSteuerung.h"

namespace {
// Below this brake-pipe pressure a running engine's traction is switched off.
constexpr float kMindestdruckHll = 3.0f;
}  // namespace

// The two callbacks set below capture this, so the engine must stay at its address while the map
// exists. The unique_ptr member prevents copying it.
TDieselmotor::TDieselmotor() : eta(std::make_unique<TKennfeld2D>("1", "1")) {
  eta->Vorauswahl = [this](float& a, float& e, int32_t& p, int32_t& k) { return KennfeldVorauswahl(a, e, p, k); };
  eta->Vorschlagsfunktion = [this](float x) { return KennfeldFunktion(x); };
  TDieselmotor::StandardwerteSetzen();
}

TDieselmotor::~TDieselmotor() = default;

void TDieselmotor::StandardwerteSetzen() {
  Zustand = Laufend;
  Drehzahl = Solldrehzahl = static_cast<float>(nMin);
  Drehmoment = Sollmoment = 0;
  FWirkungsgrad = 1.0f;
}

bool TDieselmotor::KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte, int32_t& stufen) {
  xVon = 0;
  xBis = 1;
  punkte = 5;
  stufen = 1;
  return true;
}

// A parabola with its peak at load 0.8; beyond that it falls again, to about 0.394 at full load.
float TDieselmotor::KennfeldFunktion(float x) { return 0.4f - (x - 0.8f) * (x - 0.8f) / 6.4f; }

void TDieselmotor::KennfeldVorschlagen() { eta->DefaultVorschlagen(); }

double TDieselmotor::MaxLeistung() const {
  // The first factor is converted to double so that the product cannot overflow as an integer.
  // 5000 Nm at 1500 1/min give about 785 kW.
  return static_cast<double>(MMax) * nMax * 2.0 * std::numbers::pi / 60.0;
}

// ---- file ----

uint32_t TDieselmotor::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  // Lesen only appends, so without this a second load would add to the old steps, and the initial
  // 1.0 would stay in front of those from the file.
  GetrStufen.clear();
  const uint32_t e = TRovuXMLObjekt::LadenEingebettet(eltern, daten);
  if (GetrStufen.empty()) GetrStufen.push_back(1.0f);
  return e;
}

bool TDieselmotor::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    if (n == "eta") {
      eta->LadenEingebettet(this, daten);
      return true;
    }
    if (n == "GetrStufen") {
      KnotenLesen(daten, [this](const TParse& stufe, void* d) {
        // Files of version "A.0" name the step "Stufe" with "Wert".
        if (!IstKnoten(stufe) || (stufe.Name != "GetrStufe" && stufe.Name != "Stufe")) return false;
        KnotenLesen(d, [this](const TParse& a, void*) {
          if (a.Name != "GetrStufenWert" && a.Name != "Wert") return false;
          GetrStufen.push_back(ReadSingle(a.Wert));
          return true;
        });
        return true;
      });
      return true;
    }
    return TAntriebskomponente::Lesen(item, daten);
  }
  if (n == "nMin") nMin = ReadInteger(item.Wert);
  else if (n == "nMax") nMax = ReadInteger(item.Wert);
  else if (n == "MMax") MMax = ReadInteger(item.Wert);
  else if (n == "Startzeit") Startzeit = ReadSingle(item.Wert);
  else if (n == "Stopzeit") Stopzeit = ReadSingle(item.Wert);
  else if (n == "nTraegheit") nTraegheit = ReadSingle(item.Wert);
  else if (n == "FuellungsGeregelt") FuellungsGeregelt = ReadBoolean(item.Wert, FuellungsGeregelt);
  else return TAntriebskomponente::Lesen(item, daten);
  return true;
}

bool TDieselmotor::Schreiben(void* daten) {
  SchreibeIntegerImmer("nMin", nMin);
  SchreibeIntegerImmer("nMax", nMax);
  SchreibeIntegerImmer("MMax", MMax);
  SchreibeSingleImmer("Startzeit", Startzeit);
  SchreibeSingleImmer("Stopzeit", Stopzeit);
  SchreibeSingleImmer("nTraegheit", nTraegheit);
  SchreibeBoolean("FuellungsGeregelt", FuellungsGeregelt);
  TAntriebskomponente::Schreiben(daten);
  eta->SpeichernEingebettet("eta", this, daten);
  KnotenSchreiben("GetrStufen", daten, [this](void* d) {
    for (float w : GetrStufen) {
      KnotenSchreiben("GetrStufe", d, [this, w](void*) {
        SchreibeSingleImmer("GetrStufenWert", w);
        return false;
      });
    }
    return !GetrStufen.empty();
  });
  return true;
}

// ---- step ----

float TDieselmotor::EtaBei(float last) const { return eta->Wert(last, true, 1.0f); }

float TDieselmotor::LastNormiert() const {
  // An engine without torque has no load (and the look-up no divisor).
  return MMax != 0 ? Drehmoment / static_cast<float>(MMax) : 0.0f;
}

void TDieselmotor::Berechnen(uint8_t, const TAntriebsschrittDaten& daten, TNachlaufSteuerung& steuerung,
                             float faktor) {
  const bool simulation = TFahrzeugUmgebung::SimulationLaeuft();
  const float P = steuerung.Positionsanteil();
  const float L = daten.Antriebslast;
  const float spanne = static_cast<float>(nMax) - static_cast<float>(nMin);
  // Outside the simulation the state is ignored, so a stopped engine still yields diagram values.
  if (Zustand == Laufend || !simulation) {
    if (FuellungsGeregelt) {
      if (simulation) {
        Sollmoment = P * static_cast<float>(MMax) * faktor;
      } else {
        Sollmoment = static_cast<float>(MMax) * L;
        Drehmoment = Sollmoment;
        Drehzahl = Solldrehzahl;
      }
    } else if (simulation) {
      // With 500 to 1500 1/min, a position share of 0.5 gives a target of 1000 1/min.
      Solldrehzahl = static_cast<float>(nMin) + P * spanne;
    } else {
      Solldrehzahl = static_cast<float>(nMin) + L * spanne;
      Drehzahl = Solldrehzahl;
      Drehmoment = Sollmoment;
    }
    // Only the controller is reset; Zustand stays, so the engine keeps running. P was read
    // earlier, so this step's target still comes from the old position.
    if (daten.DruckHll < kMindestdruckHll) {
      steuerung.Abschalten();
      steuerung.ZielstufeSetzen(0);
    }
  } else if (Zustand == Gestoppt || Zustand == Stoppend) {
    Sollmoment = 0;
    Solldrehzahl = 0;
  }
  // Leaves before ramp and timer, so diagrams do not advance a phase. The efficiency is taken at L
  // itself because a speed-controlled engine's torque does not follow L here.
  if (!simulation) {
    FWirkungsgrad = EtaBei(L);
    return;
  }
  const float dt = TFahrzeugUmgebung::Framezeit();
  const float d = Solldrehzahl - Drehzahl;
  const bool phase = Zustand == Stoppend || Zustand == Startend;
  // In the start and stop phases the speed moves by the idle speed over the
  // phase's duration; a phase of no duration jumps.
  const float auf = phase ? (Startzeit > 0 ? dt * static_cast<float>(nMin) / Startzeit : d) : dt * nTraegheit;
  // At an idle speed of 500, a stop time of 1 s and a step of 0.05 s this is 25 1/min per step, so
  // the engine comes to rest from idle in 1 s. While running, an nTraegheit of 100 gives 5 1/min.
  // When slowing down d is negative, so -d is the whole remaining distance.
  const float ab = phase ? (Stopzeit > 0 ? dt * static_cast<float>(nMin) / Stopzeit : -d) : dt * nTraegheit;
  // The limit to the target keeps a large step from overshooting and then swinging around it.
  if (d > 0) Drehzahl = std::min(Drehzahl + auf, Solldrehzahl);
  else if (d < 0) Drehzahl = std::max(Drehzahl - ab, Solldrehzahl);
  Drehmoment = Sollmoment;
  // Testing the phase as well lets one of zero duration end: its Timer starts at 0, and the first
  // test alone would leave the engine in it for good.
  if (Timer > 0 || phase) {
    Timer -= dt;
    if (Timer <= 0) {
      if (Zustand == Stoppend) Zustand = Gestoppt;
      else if (Zustand == Startend) Zustand = Laufend;
    }
  }
  FWirkungsgrad = EtaBei(LastNormiert());
}

// Unlike Berechnen it leaves Solldrehzahl, Zustand and Timer as they are, and sets the current
// values without asking whether the simulation runs.
void TDieselmotor::ZustandSetzen(const TAntriebsschrittDaten& daten) {
  const float L = daten.Antriebslast;
  if (FuellungsGeregelt) {
    Drehmoment = static_cast<float>(MMax) * L;
    Drehzahl = Solldrehzahl;
  } else {
    Drehzahl = static_cast<float>(nMin) + L * (static_cast<float>(nMax) - static_cast<float>(nMin));
    Drehmoment = Sollmoment;
  }
  FWirkungsgrad = EtaBei(LastNormiert());
}

void TDieselmotor::SolldrehzahlSetzen(float n) {
  // std::clamp requires its lower bound not to exceed the upper one; the inner maximum ensures
  // that even when nMax is below nMin, and the result is then nMin.
  Solldrehzahl = std::clamp(n, static_cast<float>(nMin), static_cast<float>(std::max(nMin, nMax)));
}

void TDieselmotor::MotorSchalten(bool starten) {
  // An order given during a start or stop phase is dropped, not queued, so the caller has to
  // repeat it once the phase is over.
  if (starten && Zustand == Gestoppt) {
    Zustand = Startend;
    Timer = Startzeit;
  } else if (!starten && Zustand == Laufend) {
    Zustand = Stoppend;
    Timer = Stopzeit;
  }
}
