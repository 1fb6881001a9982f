#pragma once
// What the vehicle components use of the sound subsystem, which sits above
// them: a factory for the sound data a component keeps as a child element of
// its own (a data-file object read and written embedded), and the few calls
// of the sound manager that register, play and free a sound made from such
// data. The sound subsystem installs them when it starts; until then a
// component cannot hold sound data, so a sound element in a vehicle file is
// reported as unknown and skipped, and no sound is registered or played.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TRovuXMLObjekt;

struct TFahrzeugSoundDienste {
  // A new sound-data object with its defaults.
  std::function<std::unique_ptr<TRovuXMLObjekt>()> SounddatenErzeugen;
  // True when the data describe a 3D sound ("dreiD"), the only kind heard outside.
  std::function<bool(const TRovuXMLObjekt& sounddaten)> DreiD;
  // Switches the data's streaming permission off and registers a new manager
  // sound made from them; its index, or -1 when none could be made.
  std::function<int32_t(TRovuXMLObjekt& sounddaten)> SoundErzeugen;
  // Frees the manager sound of an index.
  std::function<void(int32_t index)> SoundFreigeben;
  // Plays the sound of an index once from its start; false without such a sound.
  std::function<bool(int32_t index)> Abspielen;
  // The 3D velocity of the sound of an index (no effect on 2D sounds); its
  // position goes through the central object's sound manager.
  std::function<bool(int32_t index, const std::array<float, 3>& geschwindigkeit)> GeschwindigkeitSetzen;
};

// Installs the services (an empty record removes them).
void FahrzeugSoundDiensteSetzen(TFahrzeugSoundDienste dienste);
const TFahrzeugSoundDienste& FahrzeugSoundDienste();
