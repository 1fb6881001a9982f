/*
 * Gives the vehicle physics its step time, run state and settings from the scene and from an
 * installable settings source.
 */
#include "vehicle/RovuFahrzeugUmgebung.h"

#include <utility>

#include "engine3d/SzenenZugriff.h"

namespace {

// Creating the source on first use lets it be installed even during static initialisation.
TFahrzeugUmgebung::TEinstellungsGeber& Geber() {
  static TFahrzeugUmgebung::TEinstellungsGeber geber;
  return geber;
}

}  // namespace

bool TFahrzeugUmgebung::SimulationLaeuft() { return SzenenZentraleVorhanden(); }

float TFahrzeugUmgebung::Framezeit() {
  return static_cast<float>(SzenenFramezeit());
}

TFahrzeugUmgebung::TEinstellungsGeber TFahrzeugUmgebung::EinstellungenGeben(TEinstellungsGeber geber) {
  // Handing back the previous source lets a caller restore it later.
  return std::exchange(Geber(), std::move(geber));
}

TFahrzeugEinstellungen TFahrzeugUmgebung::Einstellungen() {
  // An empty source must not be called, so default settings stand in.
  return Geber() ? Geber()() : TFahrzeugEinstellungen{};
}

float TFahrzeugUmgebung::HaftreibungSchiene() { return Einstellungen().mueHaftreibungSchiene; }

bool TFahrzeugUmgebung::SchwierigkeitsgradAktiv(int bit) { return Einstellungen().SchwierigkeitsgradAktiv(bit); }
