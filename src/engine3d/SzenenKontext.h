#pragma once
// The shared state of a 3D run that the scene graph, its objects and the
// object list read and write: the central lock, the loader-thread flag, the
// render sort tree, the camera-facing rotation, the device, the display
// options the scene consults (editor mode, groups, scene light, colours), the
// graphics settings of the walk, the clock's pause and end flags and the
// light indices. The 3D run fills one; tests make their own.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine3d/BaumSortiertVk.h"
#include "platform/gfx/Types.h"

class TRovu3DLichtquelle;
class TGlobaleListen;
class TGrafikEinstellungen;
namespace platform::gfx {
class Device;
}

struct TSzenenKontext {
  // Every frame-state write happens inside it.
  std::recursive_mutex KritischerAbschnitt;
  std::atomic<bool> LadeThreadAktiv{false};
  TBaumSortiertVk SortierBaum;
  platform::gfx::Matrix DrehungZ;
  platform::gfx::Matrix DrehungYZ;
  platform::gfx::Device* D3Device = nullptr;
  TGlobaleListen* GlobaleListen = nullptr;

  // Display options.
  bool Editormodus = false;
  TRovu3DLichtquelle* Szenenlicht = nullptr;
  platform::gfx::Color Umgebungsfarbe = 0;
  platform::gfx::Color Nebelfarbe = 0;
  std::map<std::string, bool> Gruppen;
  // A group it does not hold counts as switched on.
  bool GruppeSichtbar(const std::string& name) const;

  // Graphics settings.
  int32_t LOD = 7;
  float LODSichtweitenFaktor = 1.0f;
  int32_t Horizont = 1700;
  int32_t VorladeSichtweite = 4700;
  bool LadeThread = true;
  // Takes the five values above from the program's graphics settings.
  void GrafikUebernehmen(const TGrafikEinstellungen& grafik);

  // Clock: `Ende` is read by the loader thread without a lock.
  std::atomic<bool> Ende{false};
  bool Pausiert = false;
  int32_t Mittelungsanzahl = 0;
  void Pausieren(bool an) { Pausiert = an; }
  void MittelungSetzen(int32_t anzahl) { Mittelungsanzahl = anzahl; }

  // The lowest free light index, or a new one; indices are never given back.
  int32_t LichtIndexBelegen();

 private:
  std::vector<bool> lichter_;
};

// The context of the running scene; a default one until another is set.
TSzenenKontext& SzenenKontext();
// nullptr returns to the default context.
void SzenenKontextSetzen(TSzenenKontext* kontext);
