// The signal in the 3D scene: its node with the 3D files as sub-links, the
// display mask shown on it, and the animations of its landscape files.
#include <algorithm>
#include <cctype>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "track/Signal.h"

namespace {

// Sub-objects of signals with a short visibility are drawn up to 250 m.
float Sichtweite(bool kurz) { return kurz ? 250.0f : 1500.0f; }

}  // namespace

void TSignal::DateiAnimationenLesen(TSigDateiEintrag& eintrag) {
  const std::string& name = eintrag.Datei.Dateiname;
  std::string endung = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  std::transform(endung.begin(), endung.end(), endung.begin(), [](unsigned char c) { return std::toupper(c); });
  if (endung == ".LS3") TRovu3DRovuLS3Datei::AnimationsListeLesen(name, eintrag.Animationen);
}

void TSignal::FrameErzeugen(TRovu3DFrame* eltern) {
  if (!eltern) return;
  FrameFreigeben();
  TVerknuepfungsParameter parameter;
  const std::string name = Stellwerk.empty() && Signalname.empty() ? "<Sig>" : Stellwerk + ", " + Signalname;
  parameter.Datei.Dateiname = name;
  parameter.Objektart = 1;
  parameter.p = Position;
  parameter.phi = Winkel;
  parameter.BoundingR = BoundingR;
  parameter.Signal = this;
  parameter.SichtbarBis = Sichtweite(KurzeSichtweite());
  if (!Dateien.empty()) {
    parameter.Unterverknuepfungen = std::make_unique<TVerknuepfungsParameter::TListe>();
    for (const TSigDateiEintrag& d : Dateien) {
      auto* unter = new TVerknuepfungsParameter;
      unter->Datei = d.Datei;
      unter->p = d.p;
      unter->phi = d.phi;
      unter->BoundingR = BoundingR;
      unter->Signal = this;
      unter->Objektart = 1;
      unter->SichtbarBis = Sichtweite(KurzeSichtweite());
      parameter.Unterverknuepfungen->push_back(unter);
    }
  }
  Frame = eltern->KindHinzufuegen(parameter, false);
  Frame->UnsichtbarkeitAnwenden(false, 0);
}

void TSignal::FrameSetzen(TRovu3DFrame* eltern) {
  FrameErzeugen(eltern);
  SignalbildAnzeigen();
}

void TSignal::FrameFreigeben() {
  // In the simulator the scene graph releases its frames itself; the editor
  // takes a signal's node out when the signal goes.
  if (Frame && SzeneImEditormodus() && Frame->Elternframe) {
    Frame->Elternframe->KindEntfernen(Frame, true, SzenenListen());
  }
  FrameLoesen();
}

void TSignal::SignalbildAnzeigen() {
  if (Frame) Frame->SichtbarkeitsmaskeSetzen(AktSignalbild);
}

