/*
 * Passes the scene graph's questions on to the central object and its clock and display options,
 * and answers with a neutral value when one of them is absent. Each call reads ZentralObjekt anew,
 * so results follow the run as it comes and goes. The graphics settings take another way, through
 * an installed function.
 */
#include "engine3d/SzenenZugriff.h"

#include <utility>

#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/RovuZentraleVerwaltung.h"

namespace {

// A static inside the function is built on first use, so a provider can be installed even while
// other globals are still being initialised.
TSzenenGrafikGeber& GrafikGeber() {
  static TSzenenGrafikGeber geber;
  return geber;
}

}  // namespace

TSzenenGrafik SzenenGrafikAus(const TGrafikEinstellungen& einstellungen) {
  TSzenenGrafik g;
  g.LOD = einstellungen.LOD;
  g.LODSichtweitenFaktor = einstellungen.LODSichtweitenFaktor;
  g.Horizont = einstellungen.Horizont;
  g.VorladeSichtweite = einstellungen.VorladeSichtweite;
  g.LadeThread = einstellungen.LadeThread;
  g.zZoomFaktor = einstellungen.zZoomFaktor;
  return g;
}

TSzenenGrafikGeber SzenenGrafikGeben(TSzenenGrafikGeber geber) { return std::exchange(GrafikGeber(), std::move(geber)); }

TSzenenGrafik SzenenGrafik() { return GrafikGeber() ? GrafikGeber()() : TSzenenGrafik{}; }

// Which mutex this returns depends on ZentralObjekt at the moment of the call, so lock and unlock
// through the same reference; a second call may give the other one.
std::recursive_mutex& SzenenSperre() {
  static std::recursive_mutex ohneZentrale;
  return ZentralObjekt != nullptr ? ZentralObjekt->KritischerAbschnitt : ohneZentrale;
}

bool SzenenZentraleVorhanden() { return ZentralObjekt != nullptr; }

bool SzenenLadeThreadAktiv() { return ZentralObjekt != nullptr && ZentralObjekt->LadeThreadAktiv.load(); }

void SzenenLadeThreadAktivSetzen(bool aktiv) {
  // Without a central object the value is dropped, and SzenenLadeThreadAktiv goes on returning
  // false.
  if (ZentralObjekt != nullptr) ZentralObjekt->LadeThreadAktiv.store(aktiv);
}

TBaumSortiertVk* SzenenSortierBaum() {
  return ZentralObjekt != nullptr ? ZentralObjekt->SortierBaum.get() : nullptr;
}

platform::gfx::Device* SzenenDevice() { return ZentralObjekt != nullptr ? ZentralObjekt->D3Device.load() : nullptr; }

TGlobaleListen* SzenenListen() { return ZentralObjekt != nullptr ? ZentralObjekt->GlobaleListen.load() : nullptr; }

TRovuTimer* SzenenTimer() { return ZentralObjekt != nullptr ? ZentralObjekt->Timer.get() : nullptr; }

double SzenenSimzeit() {
  const TRovuTimer* t = SzenenTimer();
  return t != nullptr ? t->Simzeit() : 0.0;
}

double SzenenFramezeit() {
  const TRovuTimer* t = SzenenTimer();
  return t != nullptr ? t->Framezeit() : 0.0;
}

TRovuD3DEinstellungen* SzenenEinstellungen() {
  return ZentralObjekt != nullptr ? ZentralObjekt->Einstellungen : nullptr;
}

bool SzeneImEditormodus() {
  const TRovuD3DEinstellungen* e = SzenenEinstellungen();
  return e != nullptr && e->Editormodus;
}

bool SzenenGruppeSichtbar(const std::string& name) {
  const TRovuD3DEinstellungen* e = SzenenEinstellungen();
  // Missing options show the group, whereas SzeneImEditormodus takes them as false.
  return e == nullptr || e->GruppeSichtbar(name);
}

platform::gfx::Matrix SzenenDrehungZ() {
  return ZentralObjekt != nullptr ? ZentralObjekt->DrehungZ : platform::gfx::Matrix{};
}
