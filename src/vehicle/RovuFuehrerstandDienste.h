#pragma once
// What a vehicle uses of its cab, which the cab subsystem above it builds: a
// cab is made through the factory the cab subsystem installs when it starts;
// until then a vehicle has no cab.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/RovuAufzaehlungen.h"
#include "platform/gfx/Types.h"

class TFuehrerstandBasis {
 public:
  virtual ~TFuehrerstandBasis() = default;
  // Sets the cab file's name (relative to the data folder) and loads its functions.
  virtual void DateiLaden(const std::string& dateiname) = 0;
  // The kind of cruise control the cab offers: 0 none, 1 or 2.
  virtual uint8_t TempomatTyp() = 0;
  // The current view: eye, look-at point and up point, in the vehicle's model.
  virtual std::array<platform::gfx::Vector3, 3> Blickpunkt() = 0;
  // Adds the train kinds of its train-protection functions.
  virtual void ZugartenAuflisten(TTextListe& liste) = 0;
  // Leaves the cab view (the scene is torn down).
  virtual void Deaktivieren() = 0;
};

// Installs the factory (an empty one removes it).
void FuehrerstandFabrikSetzen(std::function<std::unique_ptr<TFuehrerstandBasis>()> fabrik);
// A new cab; none while no cab subsystem is installed.
std::unique_ptr<TFuehrerstandBasis> FuehrerstandErzeugen();
