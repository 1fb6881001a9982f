/*
 * Models the compressor, the main reservoir and the driver's brake valve. BediendatenSetzen turns
 * the control record into a target pressure and an overcharge; BremseBerechnen then moves the
 * delivered pressure towards that target, takes the used air from the reservoir and switches the
 * compressor. The target persists until the next control record. Leitungsdruck and Luftstrom are
 * static and work on their arguments alone.
 */
#include "vehicle/RovuLuftpresserFbV.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/RovuBediendaten.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuZahlen.h"
#include "sound/RovuAllgSound.h"
#include "vehicle/RovuBremsenHilfen.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace bf = Bedienfunktion;

namespace {
constexpr float kRegeldruck = 5.0f;       // bar, the pipe's running pressure
constexpr float kEinschaltdruck = 8.0f;   // bar, the compressor starts below it
constexpr float kAusschaltdruck = 9.7f;   // bar, and stops above it
constexpr float kVentilRate = 0.35f;      // bar/s
constexpr float kSchnellRate = 2.0f;      // bar/s
constexpr float kGrenzeLuftpresserFbV = 2.0f;
constexpr float kUeberladungAuf = 10.0f;  // s, overcharge builds up
constexpr float kUeberladungWeg = 1.0f;   // s, cleared by a brake step or rapid braking
constexpr float kUeberladungAbbau = 60.0f;  // s, fades by itself
// Brake pipe filled or vented by the valve: litres of train per second, and
// the share of it outside rapid braking.
constexpr float kFuellfaktor = 1800.0f;
constexpr float kLangsamAnteil = 0.2f;
constexpr float kLuftstromFaktorLuftpresserFbV = 0.5f;
}  // namespace

TLuftpresserFbV::TLuftpresserFbV() {
  Bildindex = 9;
  TLuftpresserFbV::StandardwerteSetzen();
}

TLuftpresserFbV::~TLuftpresserFbV() = default;

// The running flag and the sound index are not reset here; switching is left to BremseBerechnen.
void TLuftpresserFbV::StandardwerteSetzen() {
  TBremseBasis::StandardwerteSetzen();
  DruckHB = 9.0f;
  FbvSolldruck = FbvDruck = kRegeldruck;
  FbvStellung = bf::HllMittel;
  FbvWert = 0;
  Ueberladung = 0;
  Angleicher = Ausgeschaltet = NotbremsAnforderung = false;
}

std::string TLuftpresserFbV::BaumBeschriftung() {
  char text[64];
  std::snprintf(text, sizeof text, "Luftpresser (%.2f l/min)", LeistungPresser);
  return text;
}

bool TLuftpresserFbV::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "SoundLuftpresser") return SoundLesen(SoundLuftpresser, daten);
    return TFahrzeugBasisKomponente::Lesen(item, daten);
  }
  if (item.Name == "LeistungPresser") LeistungPresser = ReadSingle(item.Wert);
  else if (item.Name == "VolumenHB") BremsvolumenLesen(item, VolumenHB);
  else return TFahrzeugBasisKomponente::Lesen(item, daten);
  return true;
}

bool TLuftpresserFbV::Schreiben(void* daten) {
  SchreibeSingleImmer("LeistungPresser", LeistungPresser);
  SchreibeSingle("VolumenHB", VolumenHB);
  bool kinder = TFahrzeugBasisKomponente::Schreiben(daten);
  kinder |= SoundSchreiben("SoundLuftpresser", SoundLuftpresser.get(), daten);
  return kinder;
}

void TLuftpresserFbV::SoundsStarten(bool nurAussen) {
  // Taken before registering, which hands the index on to be filled. A repeated call thus does not
  // start the sound again.
  const bool neu = SoundLuftpresserIndex == -1;
  SoundAnmelden(SoundLuftpresser.get(), SoundLuftpresserIndex, nurAussen);
  // A compressor already running is heard from now on.
  if (neu && FLaeuft) SoundAbspielen(SoundLuftpresserIndex);
}

void TLuftpresserFbV::SoundsStoppen(bool nurInnen) {
  // When only the inside sounds are to stop, a 3D sound stays registered.
  if (!nurInnen || !SoundDreiD(SoundLuftpresser.get())) SoundAbmelden(SoundLuftpresserIndex);
}

uint8_t TLuftpresserFbV::Laeuft() { return FLaeuft ? 1 : 0; }
float TLuftpresserFbV::VolumenHauptluftbehaelter() { return VolumenHB; }
// Litres times bar, the unit in which Luftentnahme is subtracted too: 800 l at 9 bar are 7200.
float TLuftpresserFbV::LuftmengeHBL() { return VolumenHB * DruckHB; }

bool TLuftpresserFbV::Schnellbremsung() const { return FbvStellung == bf::HllBremsen || NotbremsAnforderung; }

// An emergency demand goes before the valve position, and a code outside the valve's range counts
// as running pressure. In the HllDruck position the target uses the overcharge from before this
// call, since that is updated afterwards.
void TLuftpresserFbV::BediendatenSetzen(const TBediendaten& bd, float DruckHll) {
  const float dt = TFahrzeugUmgebung::Framezeit();
  Angleicher = bd.Angleicher != 0;
  NotbremsAnforderung = bd.Bremsanforderung != 0 || bd.Zwangsbremsung != 0;
  Ausgeschaltet = bd.LuftpresserAus != 0;
  const uint8_t code = bd.Fbv.Funktion;
  const float wert = bd.Fbv.Wert;
  if (NotbremsAnforderung) {
    FbvSolldruck = 0;
    Ueberladung = PT1Glied(Ueberladung, 0.0f, dt, kUeberladungWeg, kGrenzeLuftpresserFbV);
  } else if (code < bf::HllFuellen || code > bf::HllBremsen) {
    FbvSolldruck = kRegeldruck;
  } else {
    switch (code) {
      case bf::HllFuellen: FbvSolldruck = DruckHB; break;
      case bf::HllDruck: FbvSolldruck = wert + Ueberladung; break;
      // Target equals delivered pressure, so the valve stays where it is.
      case bf::HllAbschluss: FbvSolldruck = FbvDruck; break;
      // Follows the actual pipe, so leaving this position starts from the pressure found there.
      case bf::HllMittel: FbvSolldruck = DruckHll; break;
      default: FbvSolldruck = 0;
    }
    // Filling builds overcharge from the pipe pressure, the equaliser from the main reservoir.
    if (code == bf::HllFuellen) {
      Ueberladung = PT1Glied(Ueberladung, DruckHll - kRegeldruck, dt, kUeberladungAuf, kGrenzeLuftpresserFbV);
    } else if (Angleicher) {
      Ueberladung = PT1Glied(Ueberladung, DruckHB - kRegeldruck, dt, kUeberladungAuf, kGrenzeLuftpresserFbV);
    }
    // A brake step must not keep the overcharge, or the pipe would stay above the pressure asked
    // for; hence the time constant of 1 s instead of the slow fading.
    if ((code == bf::HllDruck && wert < kRegeldruck) || code == bf::HllBremsen) {
      Ueberladung = PT1Glied(Ueberladung, 0.0f, dt, kUeberladungWeg, kGrenzeLuftpresserFbV);
    }
  }
  // The code is stored as received, also during an emergency demand; Schnellbremsung reads both.
  FbvStellung = code;
  FbvWert = wert;
}

void TLuftpresserFbV::BremseBerechnen(float&, float&, float, float, float, float, float Luftentnahme, float,
                                      float) {
  const float dt = TFahrzeugUmgebung::Framezeit();
  // The valve moves towards what its position asks for, never beyond.
  const float r = dt * (Schnellbremsung() ? kSchnellRate : kVentilRate);
  const float d = FbvSolldruck - FbvDruck;
  // A step of 0.1 s moves at most 0.035 bar, or 0.2 bar in rapid braking. From 5.0 towards 4.5
  // that gives 4.965; copysign supplies the direction.
  FbvDruck += std::copysign(std::min(r, std::fabs(d)), d);

  // Taking 80 litre-bar from 800 l at 9 bar leaves 8.9 bar.
  DruckHB = std::max((DruckHB * VolumenHB - Luftentnahme) / VolumenHB, 0.0f);

  // Between 8.0 and 9.7 bar neither branch applies and the compressor keeps its state, which
  // prevents constant switching. The old state is kept so that sound starts or stops only on a
  // change.
  const bool an = FLaeuft;
  if (LeistungPresser != 0 && DruckHB < kEinschaltdruck && !Ausgeschaltet && InBetrieb) FLaeuft = true;
  else if (DruckHB > kAusschaltdruck || Ausgeschaltet || !InBetrieb) FLaeuft = false;
  if (FLaeuft != an) {
    if (FLaeuft) SoundAbspielen(SoundLuftpresserIndex);
    else if (SoundLuftpresserIndex != -1) {
      if (TSoundVerwaltungDienste* v = SoundVerwaltungDienste()) v->Stoppen(SoundLuftpresserIndex);
    }
  }
  // 1000 l/min into 800 l raises the pressure by about 0.021 bar/s, so going from 8.0 to 9.7 bar
  // takes some 80 s without consumption.
  if (FLaeuft) DruckHB += dt * LeistungPresser / 60.0f / VolumenHB;

  // This component supplies air but does not brake by itself.
  Bremskraft = 0;
  Ueberladung = PT1Glied(Ueberladung, 0.0f, dt, kUeberladungAbbau, kGrenzeLuftpresserFbV);
}

float TLuftpresserFbV::Leitungsdruck(float p0, float t, float dt, float laenge, bool schnell, float druckHBL) {
  const float f = schnell ? 1.0f : kLangsamAnteil;
  // A step of 0.1 s on 400 m of train gives 180 / 400 = 0.45 in rapid braking, so 5 bar vented
  // towards 0 become 2.75; otherwise the share is 0.09. Without a length the pressure is reached
  // at once.
  const float verstaerkung = laenge > 0 ? std::min(dt * kFuellfaktor / laenge * f, 1.0f) : 1.0f;
  const float p = p0 + (t - p0) * std::max(verstaerkung, 0.0f);
  return std::min(p, druckHBL);
}

// A difference of 2 bar or more shows full flow; filling and venting look alike.
float TLuftpresserFbV::Luftstrom(float p0, float t) { return std::min(std::fabs(t - p0) * kLuftstromFaktorLuftpresserFbV, 1.0f); }
