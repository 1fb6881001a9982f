/*
 * Keeps the eye, target and up point and derives the view from them. ViewMatrixBerechnen must run
 * before Position, Ausrichtung or the angles are read, since those return what it stored last. The
 * scene-object overrides do no work here.
 */
#include "engine3d/Rovu3DKamera.h"

#include <cmath>
#include <numbers>

#include "platform/gfx/Math.h"

using namespace platform::gfx;

THResult TRovu3DKamera::RessourcenFreigeben(TGlobaleListen*) { return kOK; }
THResult TRovu3DKamera::Render(uint32_t, const Matrix&) { return kOK; }
THResult TRovu3DKamera::Laden(void*, TVerknuepfungsParameter&, TVerknuepfungsListe&) { return kOK; }
std::unique_ptr<TRovu3DObjekt> TRovu3DKamera::Klonen() { return nullptr; }

THResult TRovu3DKamera::Setzen(const Vector3& auge, const Vector3& ziel, const Vector3& oben, const Vector3& zusatz,
                               TRovu3DFrame* frame) {
  Auge = auge;
  Ziel = ziel;
  Oben = oben;
  Zusatzvektor = zusatz;
  FFrame = frame;
  return kOK;
}

void TRovu3DKamera::Lesen(Vector3& auge, Vector3& ziel, Vector3& oben) const {
  auge = Auge;
  ziel = Ziel;
  oben = Oben;
}

Matrix TRovu3DKamera::ViewMatrixBerechnen(const Matrix& welt) {
  // The tilt is applied first, about the frame's own x axis; then the frame is placed in the
  // world.
  const Matrix w = rotationX(Kippwinkel) * welt;
  WeltAuge = transformCoord(Auge, w);
  const Vector3 t = transformCoord(Ziel, w);
  const Vector3 u = transformCoord(Oben, w);
  const Vector3 d = t - WeltAuge;
  FBlickrichtung = std::atan2(d.y, d.x);
  // Looking 45 degrees down, d = (1, 0, -1) gives pi/4 - pi/2 = -pi/4.
  FBlickneigung = -std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y)) - std::numbers::pi_v<float> / 2;
  // Oben is a point, so the eye is subtracted to get the up direction.
  return lookAtRH(WeltAuge, t, u - WeltAuge);
}

void TRovu3DKamera::Ausrichtung(Vector3& weltAuge, Vector3& blick, Vector3& oben) const {
  weltAuge = WeltAuge;
  blick = Ziel - Auge;
  oben = Oben - Auge;
}
