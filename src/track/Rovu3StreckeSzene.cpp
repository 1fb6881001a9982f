// The route and its elements in the 3D scene: the route camera, binding the
// elements (and their signals) to the scene frame, the brightness of the
// scene that vehicles on an element take.
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"

namespace {

template <class P>
void KameraErzeugen(P& kamera) {
  if (!kamera) kamera = P(new TRovu3DKamera, [](TRovu3DKamera* k) { delete k; });
}

}  // namespace

void TStrecke::KameraInitialisieren() {
  KameraErzeugen(FKamera);
  FKamera->Setzen({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {}, FFrame);
}

TRovu3DKamera* TStrecke::KameraSetzen(const TStandort& standort) {
  KameraErzeugen(FKamera);
  FKamera->Setzen(standort.p, standort.lookat, standort.up, {}, FFrame);
  return FKamera.get();
}

void TStrecke::FrameSetzen(TRovu3DFrame* frame) {
  FFrame = frame;
  for (const auto& e : FElemente) {
    if (e) e->Einbinden(frame, this);
  }
}

void TStrecke::FrameLoesen() {
  FFrame = nullptr;
  for (const auto& e : FElemente) {
    if (!e) continue;
    for (bool richtung : {true, false}) {
      if (TInfoEineRichtung* info = e->InfoRichtung(richtung); info && info->Signal) info->Signal->FrameLoesen();
    }
  }
}

float TStreckenelement::Helligkeit() const {
  const float h = Zwangshelligkeit();
  if (h != 0) return h;
  // Without a run the scene's full brightness.
  if (ZentralObjekt && ZentralObjekt->Einstellungen) return ZentralObjekt->Einstellungen->ZeitLicht.Helligkeit;
  return 1.0f;
}

void TStreckenelement::Einbinden(TRovu3DFrame* frame, TStrecke* strecke) {
  Strecke = strecke;
  LaengeBerechnen();
  for (bool richtung : {true, false}) {
    TInfoEineRichtung* info = InfoRichtung(richtung);
    if (!info || !info->Signal) continue;
    info->Signal->Strecke = strecke;
    info->Signal->FrameSetzen(frame);
  }
}

