#pragma once
// A camera given by an eye, a target and an up point in the coordinates of a
// scene-graph frame. Each drawn frame turns the frame's world matrix into a
// right-handed view matrix and records the eye's world position and its view
// angles for the scene walk, camera-facing objects and the sound listener.
#include "engine3d/Rovu3DObjekt.h"

class TRovu3DFrame;

class TRovu3DKamera : public TRovu3DObjekt {
 public:
  THResult RessourcenFreigeben(TGlobaleListen* listen) override;
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  std::unique_ptr<TRovu3DObjekt> Klonen() override;

  THResult Setzen(const platform::gfx::Vector3& auge, const platform::gfx::Vector3& ziel,
                  const platform::gfx::Vector3& oben, const platform::gfx::Vector3& zusatz, TRovu3DFrame* frame);
  // The camera's vectors; the data-file reading of the base keeps its name.
  using TRovu3DObjekt::Lesen;
  void Lesen(platform::gfx::Vector3& auge, platform::gfx::Vector3& ziel, platform::gfx::Vector3& oben) const;
  // Also records the eye's world position and the view angles.
  platform::gfx::Matrix ViewMatrixBerechnen(const platform::gfx::Matrix& welt);
  platform::gfx::Vector3 Position() const { return WeltAuge; }
  TRovu3DFrame* Frame() const { return FFrame; }
  // Horizontal angle: atan2 in the x/y plane. Vertical: -pi/2 looking level, 0 straight down.
  float Blickrichtung() const { return FBlickrichtung; }
  float Blickneigung() const { return FBlickneigung; }
  void KippwinkelSetzen(float winkel) { Kippwinkel = winkel; }
  // Eye in world coordinates; view and up directions in the frame's.
  void Ausrichtung(platform::gfx::Vector3& weltAuge, platform::gfx::Vector3& blick, platform::gfx::Vector3& oben) const;

  platform::gfx::Vector3 Auge, Ziel, Oben, WeltAuge, Zusatzvektor;
  TRovu3DFrame* FFrame = nullptr;
  float FBlickneigung = 0;
  float FBlickrichtung = 0;
  float Kippwinkel = 0;
};
