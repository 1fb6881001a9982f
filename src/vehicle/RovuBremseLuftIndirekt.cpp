/*
 * Models brakes that act on the difference between the brake pipe and a stored pressure, together
 * with the brake weights and position rules they share. In the single-release brake the base's
 * BremseBerechnen first calls SteuerventilAuswerten, which compares pipe and auxiliary reservoir
 * and sets the flags for filling, braking and venting. After that TBremseLuftEinl::BremseBerechnen
 * moves the pressures of reservoir and cylinder according to those flags. The flags outlast the
 * step, so a pipe close to the reservoir pressure leaves the valve as it was.
 */
#include "vehicle/RovuBremseLuftIndirekt.h"

#include <cmath>
#include <cstdio>

#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuZahlen.h"
#include "vehicle/RovuBremsenHilfen.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {
constexpr uint8_t kStellungPMg = 2;
constexpr uint8_t kStellungR = 3;
constexpr uint8_t kStellungRMg = 4;
// The auxiliary reservoir's share: 3.5 parts reservoir to 1.5 parts cylinder.
constexpr float kVolumenverhaeltnisB = 3.5f / 1.5f;
// Filling of the auxiliary reservoir.
constexpr float kFuellFaktor = 0.01f;
constexpr float kFuellZeit = 7.0f;
constexpr float kFuellGrenze = 2.0f;
// Below this pipe rate the pipe counts as steady and the reservoir takes its pressure, bar/s.
constexpr float kRuhigeLeitung = 0.01f;
// Braking: the reservoir follows the pipe down.
constexpr float kBremsZeitG = 15.0f;
constexpr float kBremsZeitPR = 1.5f;
constexpr float kBremsGrenze = 1.0f;
}  // namespace

// ---- TBremseLuftIndirektBasis ----

TBremseLuftIndirektBasis::TBremseLuftIndirektBasis() { VolumenZylinder = 10.0f; }

bool TBremseLuftIndirektBasis::BremsgewichtLesen(const TParse& item, const char* name, const char* altname,
                                                  float& gewicht) {
  if (!IstKnoten(item) || (item.Name != name && item.Name != altname)) return false;
  // The bit comes from the seventh character of `name`, so 'P' (80) gives bit 16 and 'G' (71) bit
  // 7. `name` must therefore have the form "BremseX"; `altname` is too short for this, and both
  // spellings share one bit.
  EinmaligesElement(item, FGewichteGelesen, static_cast<unsigned>(name[6]) % 32);
  KnotenLesen(&gewicht, [](const TParse& p, void* d) {
    if (IstKnoten(p) || p.Name != "BremsGewicht") return false;
    *static_cast<float*>(d) = ReadSingle(p.Wert);
    return true;
  });
  return true;
}

bool TBremseLuftIndirektBasis::BremsgewichtSchreiben(const char* name, float gewicht, void* daten) {
  if (gewicht == 0) return false;
  KnotenSchreiben(name, daten, [this, gewicht](void*) {
    SchreibeSingle("BremsGewicht", gewicht);
    return false;
  });
  return true;
}

bool TBremseLuftIndirektBasis::Lesen(const TParse& item, void* daten) {
  // Files of version "A.0" name the weights "P" and "G"; they are read alike.
  if (BremsgewichtLesen(item, "BremseP", "P", BremseP)) return true;
  if (BremsgewichtLesen(item, "BremseG", "G", BremseG)) return true;
  return TBremseLuftBasis::Lesen(item, daten);
}

bool TBremseLuftIndirektBasis::Schreiben(void* daten) {
  bool kinder = TBremseLuftBasis::Schreiben(daten);
  // The |= evaluates its right side even when `kinder` is already true; a short-circuiting ||
  // would leave out the remaining weights.
  kinder |= BremsgewichtSchreiben("BremseP", BremseP, daten);
  kinder |= BremsgewichtSchreiben("BremseG", BremseG, daten);
  return kinder;
}

void TBremseLuftIndirektBasis::BremsstellungSetzen(uint8_t stellung) {
  // Mapped before storing, so 3 becomes 1 and 4 becomes 2. A brake that does have R must override
  // this method.
  if (stellung == kStellungR) stellung = BremsstellungP;
  else if (stellung == kStellungRMg) stellung = kStellungPMg;
  TBremseLuftBasis::BremsstellungSetzen(stellung);
}

float TBremseLuftIndirektBasis::Bremsgewicht() {
  if (Bremsstellung == BremsstellungG) return BremseG;
  if (Bremsstellung == BremsstellungP || Bremsstellung == kStellungPMg) return BremseP;
  return 0.0f;
}

void TBremseLuftIndirektBasis::BremsstellungenAuflisten(TTextListe& liste) {
  if (BremseG != 0) liste.emplace_back("G");
  if (BremseP != 0) liste.emplace_back("P");
}

float TBremseLuftIndirektBasis::DruckHilfsluftbehaelter() { return 0.0f; }

// ---- TBremseLuftMehrl ----

TBremseLuftMehrl::TBremseLuftMehrl() { TBremseLuftMehrl::StandardwerteSetzen(); }

void TBremseLuftMehrl::StandardwerteSetzen() {
  TBremseLuftIndirektBasis::StandardwerteSetzen();
  FDruckA = 5.0f;
}

bool TBremseLuftMehrl::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "VolumenA") {
    BremsvolumenLesen(item, VolumenA);
    return true;
  }
  return TBremseLuftIndirektBasis::Lesen(item, daten);
}

bool TBremseLuftMehrl::Schreiben(void* daten) {
  SchreibeSingle("VolumenA", VolumenA);
  return TBremseLuftIndirektBasis::Schreiben(daten);
}

float TBremseLuftMehrl::DruckA() { return FDruckA; }

// ---- TBremseLuftEinl ----

TBremseLuftEinl::TBremseLuftEinl() : VolumenB(VolumenZylinder * kVolumenverhaeltnisB) {
  // VolumenB is already set here from the 10 l of the base constructor: 10 * 3.5 / 1.5 = 23.3 l. A
  // cylinder volume read later does not rescale it.
  TBremseLuftEinl::StandardwerteSetzen();
}

void TBremseLuftEinl::StandardwerteSetzen() {
  TBremseLuftIndirektBasis::StandardwerteSetzen();
  DruckB = 5.0f;
  Fuellen = false;
  Bremsen = false;
  Gleichgewichtsdruck = 0;
}

bool TBremseLuftEinl::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && (item.Name == "VolumenB" || item.Name == "VolumenHiLu")) {
    BremsvolumenLesen(item, VolumenB);
    return true;
  }
  return TBremseLuftIndirektBasis::Lesen(item, daten);
}

bool TBremseLuftEinl::Schreiben(void* daten) {
  SchreibeSingle("VolumenB", VolumenB);
  return TBremseLuftIndirektBasis::Schreiben(daten);
}

// Must depend on the same flag as VolumenHll, so that air quantity and volume describe the same
// connected reservoir.
float TBremseLuftEinl::LuftmengeHll() { return Fuellen ? VolumenB * DruckB : 0.0f; }
float TBremseLuftEinl::VolumenHll() { return Fuellen ? VolumenB : 0.0f; }
float TBremseLuftEinl::DruckHilfsluftbehaelter() { return DruckB; }

void TBremseLuftEinl::SteuerventilAuswerten(float DruckHll) {
  TBremseLuftIndirektBasis::SteuerventilAuswerten(DruckHll);
  const float h = HystereseAktuell;
  const bool bremsteSchon = Bremsen;
  // With the reservoir at 5 bar and a hysteresis of 0.01, filling starts above 5.01 and braking
  // below 4.99. In between neither test holds and the flags keep their state, which prevents
  // chattering.
  const bool ueber = DruckHll > DruckB + h;
  const bool unter = DruckHll < DruckB - h;
  if (ueber) Fuellen = true;
  else if (unter) Fuellen = false;
  if (unter) Bremsen = true;
  else if (ueber) Bremsen = false;
  if (Bremsen && !bremsteSchon) {
    // Taken only on the change into braking, since the reservoir pressure falls afterwards. From 5
    // bar in 23.3 l and an empty 10 l cylinder it is 3.5 bar; pressure left in the cylinder raises
    // it.
    Gleichgewichtsdruck = Ausgleichsdruck(VolumenZylinder, VolumenB, Zylinderdruck, DruckB);
  }
  // Release is complete: once the pipe stands above the reservoir the
  // cylinder vents fully.
  if (ueber) Entlueften = true;
  else if (unter) Entlueften = false;
}

void TBremseLuftEinl::BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL,
                                      float ZugDruckHll, float ZugDruckHBL, float Luftentnahme,
                                      float DruckaenderungHll, float geschwindigkeit) {
  const float dt = TFahrzeugUmgebung::Framezeit();
  const float pB0 = DruckB;
  TBremseLuftIndirektBasis::BremseBerechnen(LuftHll, LuftHBL, DruckHll, DruckHBL, ZugDruckHll, ZugDruckHBL,
                                            Luftentnahme, DruckaenderungHll, geschwindigkeit);
  if (Fuellen) {
    if (DruckHll >= DruckB) {
      const float T = FuellZeitkonstante(kFuellFaktor, Luftentnahme, dt, kFuellZeit);
      DruckB = PT1Glied(DruckB, DruckHll, dt, T, kFuellGrenze);
      LuftHll += (DruckB - pB0) * VolumenB;
    } else if (std::fabs(DruckaenderungHll) < kRuhigeLeitung) {
      // Reached when the pipe has dropped slightly below the reservoir but is still inside the
      // hysteresis, so Fuellen is still set.
      DruckB = DruckHll;
    }
  }
  if (Bremsen) {
    const float T = Bremsstellung == BremsstellungG ? kBremsZeitG : kBremsZeitPR;
    // A pipe held at 4.5 bar stops the reservoir there, which gives partial braking. A pipe
    // emptied completely takes it no lower than the equalising pressure.
    DruckB = PT1Glied(DruckB, std::max(Gleichgewichtsdruck, DruckHll), dt, T, kBremsGrenze);
    // The cylinder moves towards the equalising pressure in the share the
    // reservoir moved towards it. A reservoir already at the equalising
    // pressure has no share to give: the cylinder then stays.
    const float spanne = pB0 - Gleichgewichtsdruck;
    if (spanne != 0) {
      // Reservoir from 5 to 4.5 bar with 3.5 equalising: 1 / 1.5 of the distance remains, so an
      // empty cylinder rises to 3.5 - 0.667 * 3.5 = 1.17 bar. In 10 l that is the 11.7 bar x litre
      // which the 23.3 l reservoir lost.
      const float p = Gleichgewichtsdruck + (DruckB - Gleichgewichtsdruck) / spanne * (Zylinderdruck - Gleichgewichtsdruck);
      if (std::isfinite(p)) Zylinderdruck = p;
    }
  }
}

// ---- TBremseLuftEinlWestinghouse ----

TBremseLuftEinlWestinghouse::TBremseLuftEinlWestinghouse() { Bildindex = 8; }

std::string TBremseLuftEinlWestinghouse::BaumBeschriftung() {
  char text[96];
  std::snprintf(text, sizeof text, "Westinghouse-Bremse (G %.1f t  P %.1f t)", BremseG / 1000.0, BremseP / 1000.0);
  return text;
}
