/*
 * Drives one device light and, during a brightness override, the device's ambient and fog colours
 * as well. Laden must come before Render or Einschalten, since it takes the light index both of
 * them address. The colour and direction setters change only Licht; the device sees the change
 * when Render or a brightness override next hands the light over. Helligkeitstiefe counts the open
 * overrides, so that only the outermost pair touches the device.
 */
#include "engine3d/Rovu3DLichtquelle.h"

#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "platform/gfx/Device.h"

using namespace platform::gfx;

namespace {
constexpr Color kWeissLichtquelle = 0x00FFFFFF;
constexpr Color kSchwarz = 0;
}  // namespace

TRovu3DLichtquelle::TRovu3DLichtquelle() {
  Licht.diffuse = {0.43f, 0.43f, 0.43f, 0};
  Ersatzlicht = Licht;
}

// The light index stays taken for the light's life.
THResult TRovu3DLichtquelle::RessourcenFreigeben(TGlobaleListen*) { return kOK; }

THResult TRovu3DLichtquelle::Laden(void*, TVerknuepfungsParameter&, TVerknuepfungsListe&) {
  // Type, direction, range and attenuation are overwritten here; colours set earlier stay.
  Licht.type = LightType::Directional;
  Licht.direction = {0, -1, 1};
  Licht.range = 1000.0f;
  Licht.attenuation0 = 1.0f;
  TGlobaleListen* listen = SzenenListen();
  // Without a light list the light falls back to index 0.
  LichtIndex = listen != nullptr && listen->Lichter ? listen->Lichter->IndexBelegen() : 0;
  return kOK;
}

THResult TRovu3DLichtquelle::Render(uint32_t, const Matrix&) {
  Device* device = SzenenDevice();
  if (device == nullptr) return platform::kFail;
  return device->setLight(uint32_t(LichtIndex), Licht);
}

std::unique_ptr<TRovu3DObjekt> TRovu3DLichtquelle::Klonen() { return nullptr; }

THResult TRovu3DLichtquelle::Einschalten(bool an) {
  Device* device = SzenenDevice();
  if (device == nullptr || failed(device->lightEnable(uint32_t(LichtIndex), an))) return platform::kFail;
  return kOK;
}

THResult TRovu3DLichtquelle::AmbientSetzen(const ColorValue& farbe) {
  Licht.ambient = farbe;
  return kOK;
}
THResult TRovu3DLichtquelle::DiffuseSetzen(const ColorValue& farbe) {
  Licht.diffuse = farbe;
  return kOK;
}
THResult TRovu3DLichtquelle::SpecularSetzen(const ColorValue& farbe) {
  Licht.specular = farbe;
  return kOK;
}
THResult TRovu3DLichtquelle::RichtungSetzen(const Vector3& richtung) {
  Licht.direction = richtung;
  return kOK;
}

void TRovu3DLichtquelle::HelligkeitSetzen(float f) {
  if (Helligkeitstiefe == 0) {
    const Color hell = FarbeMischenBegrenzt(kWeissLichtquelle, kSchwarz, f);
    Ersatzlicht = Licht;
    // Only the diffuse colour is replaced, by a grey taken from f alone; everything else comes
    // from Licht.
    Ersatzlicht.diffuse = FarbeZuColorValue(hell);
    if (Device* device = SzenenDevice()) {
      const TRovuD3DEinstellungen* e = SzenenEinstellungen();
      device->setLight(uint32_t(LichtIndex), Ersatzlicht);
      device->setRenderState(RenderState::Ambient, hell);
      device->setRenderState(RenderState::FogColor,
                             FarbeMischenBegrenzt(e != nullptr ? e->Nebelfarbe : kSchwarz, kSchwarz, f));
    }
  }
  // Counted even without a device, so that resets still pair up. Setting 0.5 and then 0.2 reaches
  // depth 2 but leaves 0.5 in force; the first reset changes nothing on the device and the second
  // restores it.
  ++Helligkeitstiefe;
}

void TRovu3DLichtquelle::HelligkeitZuruecksetzen() {
  // An unmatched reset must not leave the depth below 0, or the next override
  // would never darken.
  if (Helligkeitstiefe <= 0) return;
  if (Helligkeitstiefe == 1) {
    if (Device* device = SzenenDevice()) {
      const TRovuD3DEinstellungen* e = SzenenEinstellungen();
      // Licht itself was never darkened, so colours set during the override take effect now.
      device->setLight(uint32_t(LichtIndex), Licht);
      device->setRenderState(RenderState::Ambient, e != nullptr ? e->Umgebungsfarbe : kSchwarz);
      device->setRenderState(RenderState::FogColor, e != nullptr ? e->Nebelfarbe : kSchwarz);
    }
  }
  --Helligkeitstiefe;
}
