#pragma once
// A device light with its own light index. The 3D run keeps one as the scene
// light; frames whose link has a brightness darken the scene through it for
// as long as they draw, nested overrides keeping the outermost darkening.
#include "engine3d/Rovu3DObjekt.h"

class TRovu3DLichtquelle : public TRovu3DObjekt {
 public:
  TRovu3DLichtquelle();

  THResult RessourcenFreigeben(TGlobaleListen* listen) override;
  // Directional light, takes its light index.
  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  // Hands the light to the device.
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  std::unique_ptr<TRovu3DObjekt> Klonen() override;

  THResult Einschalten(bool an);
  THResult AmbientSetzen(const platform::gfx::ColorValue& farbe);
  THResult DiffuseSetzen(const platform::gfx::ColorValue& farbe);
  THResult SpecularSetzen(const platform::gfx::ColorValue& farbe);
  THResult RichtungSetzen(const platform::gfx::Vector3& richtung);
  platform::gfx::Vector3 Position() const { return Licht.position; }

  // f in 0..1 (clamped), 1 = normal. Each call must be matched by one reset.
  void HelligkeitSetzen(float f);
  void HelligkeitZuruecksetzen();

  platform::gfx::Light Licht;
  platform::gfx::Light Ersatzlicht;
  int16_t Helligkeitstiefe = 0;
  uint8_t Reserve = 0;
  int32_t LichtIndex = 0;
};
