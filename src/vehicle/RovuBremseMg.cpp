/*
 * Decides in one call whether the magnetic brake grips and works out its force in the next.
 * BediendatenSetzen sets Aktiv from brake position, pipe pressure, stored speed and driver's
 * command; BremseBerechnen then stores the new speed and turns Aktiv into Bremskraft.
 * Geschwindigkeit therefore carries over from one step's calculation to the next step's decision.
 */
#include "vehicle/RovuBremseMg.h"

#include <cstdio>

#include "foundation/RovuBediendaten.h"
#include "foundation/RovuParsen.h"

namespace {
constexpr uint8_t kStellungPMgBremseMg = 2;
constexpr uint8_t kStellungRMgBremseMg = 4;
// Below this brake-pipe pressure the application counts as an emergency, bar.
constexpr float kNotbremsdruckBremseMg = 3.0f;
// Force per kg of brake weight at a characteristic of 1.0, N.
constexpr float kKraftProKg = 0.1037f;
}  // namespace

TBremseMg::TBremseMg() {
  Bildindex = 3;
  TBremseMg::StandardwerteSetzen();
}

void TBremseMg::StandardwerteSetzen() {
  TBremseBasis::StandardwerteSetzen();
  Aktiv = false;
}

std::string TBremseMg::BaumBeschriftung() {
  char text[64];
  std::snprintf(text, sizeof text, "Mg-Bremse (%.1ft)", BremsGewicht / 1000.0);
  return text;
}

bool TBremseMg::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "BremsGewicht") BremsGewicht = ReadSingle(item.Wert);
    else if (item.Name == "spUmschalt") spUmschalt = ReadSingle(item.Wert);
    else return TBremseBasis::Lesen(item, daten);
    return true;
  }
  return TBremseBasis::Lesen(item, daten);
}

bool TBremseMg::Schreiben(void* daten) {
  SchreibeSingleImmer("BremsGewicht", BremsGewicht);
  SchreibeSingleImmer("spUmschalt", spUmschalt);
  return TBremseBasis::Schreiben(daten);
}

void TBremseMg::BremsstellungenAuflisten(TTextListe& liste) {
  liste.emplace_back("P+Mg");
  liste.emplace_back("R+Mg");
}

void TBremseMg::BediendatenSetzen(const TBediendaten& bd, float DruckHll) {
  // This gates the driver's command as well: bd.MgBremse overrides the pressure and speed
  // conditions, but not the position.
  const bool mitMg = Bremsstellung == kStellungPMgBremseMg || Bremsstellung == kStellungRMgBremseMg;
  // The switch-on test uses the speed of the previous step.
  Aktiv = mitMg && ((DruckHll < kNotbremsdruckBremseMg && Geschwindigkeit > spUmschalt) || bd.MgBremse != 0);
}

void TBremseMg::BremseBerechnen(float&, float&, float, float, float, float, float, float, float geschwindigkeit) {
  // Stored before the look-up so that the force belongs to the current speed. With 36000 kg and a
  // characteristic of 1.0 it comes to about 3733 N.
  Geschwindigkeit = geschwindigkeit;
  Bremskraft = Aktiv ? Bremsenkennung->Wert(Geschwindigkeit, true, 1.0f) * BremsGewicht * kKraftProKg : 0.0f;
}
