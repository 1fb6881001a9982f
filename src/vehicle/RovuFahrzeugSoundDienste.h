#pragma once
// The one call of the sound manager the vehicle needs beyond what the sound
// core offers: the 3D velocity of a sound, for the Doppler shift of a passing
// vehicle. The sound manager installs it when it starts; until then vehicle
// sounds carry no velocity.
#include <array>
#include <cstdint>
#include <functional>

struct TFahrzeugSoundDienste {
  // The 3D velocity of the sound of an index (no effect on 2D sounds); its
  // position goes through the central object's sound manager.
  std::function<bool(int32_t index, const std::array<float, 3>& geschwindigkeit)> GeschwindigkeitSetzen;
};

// Installs the services (an empty record removes them).
void FahrzeugSoundDiensteSetzen(TFahrzeugSoundDienste dienste);
const TFahrzeugSoundDienste& FahrzeugSoundDienste();
