/*
 * Gathers a vehicle's drives and brakes and answers for them as one unit. KomponentenZuordnen
 * sorts the components by role into drives, dynamic brakes, other brakes and one compressor, and
 * the later queries run over these lists. The lists keep the raw pointers handed in, so the
 * components must outlive their use here. GrunddatenSetzen has to come before the sorting, which
 * passes the stored brake position on to the components.
 */
#include "vehicle/RovuAntriebBremse.h"

#include <algorithm>

#include "foundation/RovuMeldungen.h"
#include "vehicle/RovuBremseLuftBasis.h"
#include "vehicle/RovuKomponentenRollen.h"

namespace {
// Brake-pipe volume per metre of vehicle, l.
constexpr float kLeitungsvolumenProMeter = 0.1267f;
constexpr double kJouleProWh = 3600.0;
}  // namespace

TAntriebBremse::TAntriebBremse() { Zuruecksetzen(); }

// Resets the running values only; the component lists, the brake position and the pipe volumes
// stay.
void TAntriebBremse::Zuruecksetzen() {
  Schlupffaktor = 1.0f;
  FOberstrom = FMotorstrom = FMotorspannung = 0;
  FDynBremskraftSumme = FMotordrehzahl = FMotordrehmoment = FMotorlast = 0;
  FZugkraftSoll = FDynBremskraftSoll = 0;
  DruckaenderungHll = 0;
  DruckHBLLeitung = 9.0f;
  Schritt.DruckHll = 5.0f;
  Schritt.Zugkraftsumme = 0;
  Schritt.Antriebslast = 0;
  Schritt.Bremslast = 0;
  Schritt.Ergaenzungsdruck = 0;
  Schritt.HauptschalterAus = 0;
  Schritt.Sanden = 0;
  Schritt.Stromabnehmerfaktor = 1.0f;
  Schritt.Richtung = Bedienfunktion::RischaV;
}

void TAntriebBremse::GrunddatenSetzen(uint8_t stellung, float laenge) {
  // Only stored here: components already assigned do not learn of a change until
  // KomponentenZuordnen runs again.
  Bremsstellung = stellung;
  // A negative length from a damaged file would give a negative pipe volume.
  VolumenHllEigen = VolumenHBLEigen = kLeitungsvolumenProMeter * std::max(laenge, 0.0f);
}

// Can be called again, as the old assignment is dropped first.
void TAntriebBremse::KomponentenZuordnen(const std::vector<TBremseBasis*>& bremsen,
                                         const std::vector<TAntriebsmodellBasis*>& antriebe) {
  Antriebe.clear();
  DynBremsen.clear();
  Bremsen.clear();
  Luftpresser = nullptr;
  LuftpresserBedienung = nullptr;
  for (TBremseBasis* b : bremsen) {
    b->BremsstellungSetzen(Bremsstellung);
    if (auto* lp = dynamic_cast<TLuftpresserRolle*>(b)) {
      // The first compressor is used. Further ones are skipped by the continue as well, so none of
      // them is counted as a brake.
      if (!Luftpresser) {
        Luftpresser = b;
        LuftpresserBedienung = lp;
      }
      continue;
    }
    Bremsen.push_back(b);
  }
  for (TAntriebsmodellBasis* a : antriebe) {
    // A dynamic brake is a drive model by type but is kept out of Antriebe, so its power and axles
    // do not enter the drive sums.
    if (auto* dyn = dynamic_cast<TDynBremseRolle*>(a)) {
      dyn->DynBremsstellungSetzen(Bremsstellung);
      DynBremsen.push_back(a);
    } else {
      Antriebe.push_back(a);
    }
  }
}

void TAntriebBremse::MehrfachtraktionsdatenSetzen(uint8_t eins, const TMehrfachtraktionsdaten& daten) {
  if (eins != 1) {
    SystemFehlerMeldung(0, "TAntriebBremse.MehrfachtraktionsdatenSetzen unnötig aufgerufen", 0);
    return;
  }
  // The sign of Griffanteil chooses the side: 0.6 gives the drives 0.6 and the dynamic brakes 0,
  // while -0.4 gives the drives 0 and the dynamic brakes 0.4.
  const float v = Schritt.Geschwindigkeit;
  for (TAntriebsmodellBasis* a : Antriebe) a->MehrfachtraktionSetzen(v, std::max(daten.Griffanteil, 0.0f));
  for (TAntriebsmodellBasis* d : DynBremsen) d->MehrfachtraktionSetzen(v, daten.Griffanteil < 0 ? -daten.Griffanteil : 0.0f);
  // The value -1 means that no supplementary pressure is given; the cylinders are then left alone,
  // as they are in a vehicle without dynamic brakes.
  if (!DynBremsen.empty() && daten.Ergaenzungsdruck != -1.0f) {
    for (TBremseBasis* b : Bremsen) b->ZylinderdruckSetzen(daten.Ergaenzungsdruck);
  }
}

void TAntriebBremse::LuftpresserSchalten(uint8_t befehl) {
  if (!Luftpresser) return;
  // Commands other than 1 and 2 leave the compressor as it is.
  if (befehl == 1) Luftpresser->InBetrieb = false;
  else if (befehl == 2) Luftpresser->InBetrieb = true;
}

// ---- sums ----

float TAntriebBremse::Leistung() const {
  float s = 0;
  for (TAntriebsmodellBasis* a : Antriebe) s += a->Leistung;
  return s;
}

float TAntriebBremse::MaxAnfahrkraft() const {
  float s = 0;
  for (TAntriebsmodellBasis* a : Antriebe) s += a->MaxZugkraft();
  return s;
}

float TAntriebBremse::MaxBremskraft() const {
  float s = 0;
  for (TAntriebsmodellBasis* d : DynBremsen) s += d->MaxZugkraft();
  for (TBremseBasis* b : Bremsen) s += b->MaxBremskraft();
  return s;
}

int32_t TAntriebBremse::Antriebsachsen() const {
  int32_t s = 0;
  for (TAntriebsmodellBasis* a : Antriebe) s += a->Antriebsachsen();
  return s;
}

double TAntriebBremse::Energiebedarf() const {
  double joule = 0;
  for (TAntriebsmodellBasis* a : Antriebe) joule += a->Energiesumme;
  // The drives count in joules, so 7,200,000 J come out as 2000 Wh.
  return joule / kJouleProWh;
}

// Splits the work by each drive's share of the positive power: with 300 and 100, work of 800 is
// split into 600 and 200. Negative power counts as 0. If no drive has positive power, all get
// equal parts, which also avoids dividing by zero.
void TAntriebBremse::ArbeitAnrechnen(double arbeit) {
  if (Antriebe.empty()) return;
  float leistung = 0;
  for (const TAntriebsmodellBasis* a : Antriebe) leistung += std::max(a->Leistung, 0.0f);
  for (TAntriebsmodellBasis* a : Antriebe) {
    const double anteil = leistung > 0 ? std::max(a->Leistung, 0.0f) / leistung : 1.0 / static_cast<double>(Antriebe.size());
    a->ArbeitAnrechnen(arbeit * anteil);
  }
}

float TAntriebBremse::Druckluftbremskraft() const {
  // Takes the strongest air brake rather than the sum, unlike the magnetic brakes below.
  float m = 0;
  for (TBremseBasis* b : Bremsen) {
    if (dynamic_cast<TBremseLuftBasis*>(b)) m = std::max(m, b->Bremskraft);
  }
  return m;
}

float TAntriebBremse::DynBremskraft() const {
  float s = 0;
  for (TAntriebsmodellBasis* d : DynBremsen) s += d->AktuelleZugkraft();
  return s;
}

float TAntriebBremse::MgBremskraft() const {
  float s = 0;
  for (TBremseBasis* b : Bremsen) {
    if (dynamic_cast<TBremseMgRolle*>(b)) s += b->Bremskraft;
  }
  return s;
}

float TAntriebBremse::Bremsgewicht() const {
  float s = 0;
  for (TBremseBasis* b : Bremsen) s += b->Bremsgewicht();
  return s;
}

// The first assigned drive speaks for the vehicle.
float TAntriebBremse::Fahrstufe() const { return Antriebe.empty() ? 0.0f : Antriebe.front()->Fahrstufe(); }

float TAntriebBremse::AFBSollGeschwindigkeit() const {
  // AFB takes precedence when both are active.
  if (AFB.Aktiv) return AFB.Sollgeschwindigkeit;
  if (Tempomat.Aktiv) return Tempomat.Sollgeschwindigkeit;
  return 0.0f;
}

bool TAntriebBremse::AFBAn() const { return AFB.Aktiv || Tempomat.Aktiv; }

float TAntriebBremse::DruckZylinder() const {
  float m = 0;
  // Lets the first air brake set the value even if it is below the starting 0.
  bool gefunden = false;
  for (TBremseBasis* b : Bremsen) {
    if (auto* l = dynamic_cast<TBremseLuftBasis*>(b)) {
      m = gefunden ? std::max(m, l->Zylinderdruck) : l->Zylinderdruck;
      gefunden = true;
    }
  }
  return m;
}

namespace {
// The n-th brake (from 0) that plays the role R, or none.
template <class R>
R* NteRolle(const std::vector<TBremseBasis*>& bremsen, int32_t n) {
  for (TBremseBasis* b : bremsen) {
    if (auto* r = dynamic_cast<R*>(b)) {
      // Only brakes with the role use up the count, so n = 1 skips the first match and returns the
      // second. A negative n finds none, and the callers then report 0.
      if (n-- == 0) return r;
    }
  }
  return nullptr;
}
}  // namespace

float TAntriebBremse::DruckHilfsluftbehaelter(int32_t n) const {
  auto* r = NteRolle<TBremseLuftIndirektRolle>(Bremsen, n);
  return r ? r->DruckHilfsluftbehaelter() : 0.0f;
}

float TAntriebBremse::DruckA(int32_t n) const {
  auto* r = NteRolle<TBremseLuftMehrlRolle>(Bremsen, n);
  return r ? r->DruckA() : 0.0f;
}

uint8_t TAntriebBremse::LuftpresserLaeuft() const {
  return LuftpresserBedienung ? LuftpresserBedienung->Laeuft() : 0;
}

float TAntriebBremse::GetriebeMelder() const {
  // One reporting drive is enough for 1.
  for (TAntriebsmodellBasis* a : Antriebe) {
    if (auto* g = dynamic_cast<TGetriebeMelderRolle*>(a); g && g->GetriebeMelder()) return 1.0f;
  }
  return 0.0f;
}
