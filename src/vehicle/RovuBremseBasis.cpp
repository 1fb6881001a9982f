/*
 * Supplies what brakes have in common: a speed-dependent characteristic map that is loaded and
 * saved with the brake, neutral answers of 0 for air, weight and force that a concrete brake can
 * override, and the pressure balance between two connected volumes.
 */
#include "vehicle/RovuBremseBasis.h"

#include <algorithm>

namespace {
// Air quantities are formed in single precision with this factor, so the
// balance matches what the pipes add up.
constexpr float kLuftfaktor = 0.00417f;
}  // namespace

TBremseBasis::TBremseBasis() : Bremsenkennung(std::make_unique<TKennfeld2D>("km/h", "1", 3.6f, 1.0f)) {
  Bremsenkennung->Leerwert = 1.0f;
  TBremseBasis::StandardwerteSetzen();
}

TBremseBasis::~TBremseBasis() = default;

void TBremseBasis::StandardwerteSetzen() {
  TFahrzeugBasisKomponente::StandardwerteSetzen();
  Bremskraft = 0;
}

bool TBremseBasis::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) && item.Name == "BremsenKennungV") {
    Bremsenkennung->LadenEingebettet(this, daten);
    return true;
  }
  return TFahrzeugBasisKomponente::Lesen(item, daten);
}

bool TBremseBasis::Schreiben(void* daten) {
  TFahrzeugBasisKomponente::Schreiben(daten);
  Bremsenkennung->SpeichernEingebettet("BremsenKennungV", this, daten);
  return true;
}

float TBremseBasis::LuftmengeHll() { return 0.0f; }
float TBremseBasis::LuftmengeHBL() { return 0.0f; }
float TBremseBasis::VolumenHll() { return 0.0f; }
float TBremseBasis::VolumenHBL() { return 0.0f; }
void TBremseBasis::BremsstellungSetzen(uint8_t stellung) { Bremsstellung = stellung; }
float TBremseBasis::Bremsgewicht() { return 0.0f; }
void TBremseBasis::ZylinderdruckSetzen(float) {}
void TBremseBasis::BremsstellungenAuflisten(TTextListe&) {}
float TBremseBasis::MaxBremskraft() { return 0.0f; }

// Adding 1 turns each pressure into an absolute one before the air quantities are summed. Example:
// volume 100 at 5 and volume 50 at 0 give (600 + 50) / 150 - 1, about 3.33. Without any volume p1
// is returned, and the result is never below 0.
float TBremseBasis::Ausgleichsdruck(float V1, float V2, float p1, float p2) {
  const float V = V1 + V2;
  if (!(V > 0.0f)) return std::max(p1, 0.0f);
  const float q1 = (p1 + 1.0f) * V1 * kLuftfaktor;
  const float q2 = (p2 + 1.0f) * V2 * kLuftfaktor;
  return std::max((q1 + q2) / V / kLuftfaktor - 1.0f, 0.0f);
}
