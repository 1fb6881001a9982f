// The route and its elements in the 3D scene: the route camera, binding the
// elements (and their signals) to the scene frame, the brightness of the
// scene that vehicles on an element take.
#include <cmath>
#include <string>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/gfx/Math.h"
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
    e->MarkerLoesen();
    for (bool richtung : {true, false}) {
      if (TInfoEineRichtung* info = e->InfoRichtung(richtung); info && info->Signal) info->Signal->FrameLoesen();
    }
  }
}

float TStreckenelement::Helligkeit() const {
  const float h = Zwangshelligkeit();
  if (h != 0) return h;
  // Without a run the scene's full brightness.
  if (const TRovuD3DEinstellungen* e = SzenenEinstellungen()) return e->ZeitLicht.Helligkeit;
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


void TStreckenelement::MarkerEinbinden(TRovu3DFrame* frame) {
  MarkerEntfernen();
  if (!frame) return;
  LaengeBerechnen();
  TVerknuepfungsParameter link;
  link.Datei.Dateiname = "StrElement " + std::to_string(Nr);
  link.Objektart = ArtGleismarker;
  // The marker is a spindle along x, centred on its origin: the length rides
  // in `Vorlade`, the middle of the chord is its place, and it is turned up
  // by the slope and round by the heading.
  link.Vorlade = Laenge();
  link.p = (g + b) * 0.5f;
  link.phi = {0, -Neigungswinkel(), Richtungswinkel()};
  link.BoundingR = static_cast<int32_t>(std::ceil(Laenge() / 2));
  Markerframe = frame->KindHinzufuegen(link, false);
}

void TStreckenelement::MarkerEntfernen() {
  TRovu3DFrame* marker = Markerframe;
  Markerframe = nullptr;
  if (marker && marker->Elternframe) marker->Elternframe->KindEntfernen(marker, true, SzenenListen());
}

bool TStreckenelement::MarkerAusgewaehlt() const {
  if (!Markerframe) return false;
  TRovu3DObjekt* objekt = Markerframe->Objekt();
  return objekt && objekt->SubsetMarkierung(0);
}
