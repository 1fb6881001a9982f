#pragma once
// How the scene graph reaches the shared state of the 3D run: the central
// object (lock, loader-thread flag, sort tree, device, resource lists,
// clock), its display options and the program's graphics settings, which
// their owner hands in. Every accessor copes with a run that is not set up,
// so frames and objects also work on their own (editing hosts, tests).
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "engine3d/BaumSortiertVk.h"
#include "foundation/GrafikEinstellungen.h"
#include "platform/gfx/Types.h"

class TGlobaleListen;
class TRovuD3DEinstellungen;
class TRovuTimer;
namespace platform::gfx {
class Device;
}

// The graphics settings the walk reads; the defaults of the settings when
// the program has none.
struct TSzenenGrafik {
  uint8_t LOD = 7;
  float LODSichtweitenFaktor = 1.0f;
  int32_t Horizont = kStandardHorizont;
  int32_t VorladeSichtweite = kStandardHorizont + kVorladeZugabe;
  bool LadeThread = true;
  float zZoomFaktor = 1.0f;  // widening of distant subsets that ask for it
};
// The walk's values of a settings object.
TSzenenGrafik SzenenGrafikAus(const TGrafikEinstellungen& einstellungen);
// What gives the graphics settings, asked anew by every call of
// SzenenGrafik, so that a change in the settings dialog holds at once.
using TSzenenGrafikGeber = std::function<TSzenenGrafik()>;
// Installs it (an empty one: the defaults); returns the one installed before.
TSzenenGrafikGeber SzenenGrafikGeben(TSzenenGrafikGeber geber);
TSzenenGrafik SzenenGrafik();

// The central lock (a lock of its own while there is no central object).
std::recursive_mutex& SzenenSperre();
// A loader thread needs the central object to mark it running.
bool SzenenZentraleVorhanden();
bool SzenenLadeThreadAktiv();
void SzenenLadeThreadAktivSetzen(bool aktiv);
TBaumSortiertVk* SzenenSortierBaum();
platform::gfx::Device* SzenenDevice();
TGlobaleListen* SzenenListen();
TRovuTimer* SzenenTimer();
// The clock's simulated time (days) and averaged step (seconds); 0 without a run.
double SzenenSimzeit();
double SzenenFramezeit();
TRovuD3DEinstellungen* SzenenEinstellungen();
bool SzeneImEditormodus();
// A group the display options do not hold counts as switched on.
bool SzenenGruppeSichtbar(const std::string& name);
platform::gfx::Matrix SzenenDrehungZ();
