#include "engine3d/SzenenZugriff.h"

#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/SimEinstellungen.h"

TSzenenGrafik SzenenGrafik() {
  TSzenenGrafik g;
  if (SimEinstellungen != nullptr) {
    g.LOD = SimEinstellungen->LOD;
    g.LODSichtweitenFaktor = SimEinstellungen->LODSichtweitenFaktor;
    g.Horizont = SimEinstellungen->Horizont;
    g.VorladeSichtweite = SimEinstellungen->VorladeSichtweite;
    g.LadeThread = SimEinstellungen->LadeThread;
    g.zZoomFaktor = SimEinstellungen->zZoomFaktor;
  }
  return g;
}

std::recursive_mutex& SzenenSperre() {
  static std::recursive_mutex ohneZentrale;
  return ZentralObjekt != nullptr ? ZentralObjekt->KritischerAbschnitt : ohneZentrale;
}

bool SzenenZentraleVorhanden() { return ZentralObjekt != nullptr; }

bool SzenenLadeThreadAktiv() { return ZentralObjekt != nullptr && ZentralObjekt->LadeThreadAktiv.load(); }

void SzenenLadeThreadAktivSetzen(bool aktiv) {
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
  return e == nullptr || e->GruppeSichtbar(name);
}

platform::gfx::Matrix SzenenDrehungZ() {
  return ZentralObjekt != nullptr ? ZentralObjekt->DrehungZ : platform::gfx::Matrix{};
}
