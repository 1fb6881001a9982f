/*
 * Draws a textured cube around the camera as the background. Laden fills one vertex buffer with
 * all six faces and loads a texture for each named face; if any step fails, everything is released
 * again. Render needs a loaded box, a device and a camera, and sets the device states it depends
 * on before drawing one strip per face. The daylight model reaches the picture only through
 * Helligkeitsfarbe, which tints the textures, so Aktualisieren has to run before Render for the
 * current brightness to show.
 */
#include "models/RovuD3DSkybox.h"

#include <cstdio>
#include <cstring>

#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextureLoad.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

// The field order has to match the PosTex1 format, and the size is also the stride given to the
// device; padding would shift every vertex after the first.
struct TWuerfelVertex {
  float x, y, z, u, v;
};
static_assert(sizeof(TWuerfelVertex) == 20);

// Four corners per face, each face a strip of two triangles.
constexpr TWuerfelVertex kWuerfel[24] = {
    {-10, -10, -10, 0, 1}, {10, -10, -10, 1, 1},  {-10, -10, 10, 0, 0},  {10, -10, 10, 1, 0},    // south
    {10, 10, -10, 0, 1},   {-10, 10, -10, 1, 1},  {10, 10, 10, 0, 0},    {-10, 10, 10, 1, 0},    // north
    {-10, 10, 10, 0, 1},   {-10, -10, 10, 1, 1},  {10, 10, 10, 0, 0},    {10, -10, 10, 1, 0},    // top
    {-10, 10, -10, 0, 1},  {-10, -10, -10, 1, 1}, {-10, 10, 10, 0, 0},   {-10, -10, 10, 1, 0},   // west
    {10, -10, -10, 0, 1},  {10, 10, -10, 1, 1},   {10, -10, 10, 0, 0},   {10, 10, 10, 1, 0},     // east
    {-10, -10, -10, 0, 1}, {-10, 10, -10, 1, 1},  {10, -10, -10, 0, 0},  {10, 10, -10, 1, 0}};   // bottom
// 24 corners of 20 bytes each; this size is used both to create the buffer and to copy into it.
static_assert(sizeof kWuerfel == 480);

// Reports a failed device call with its key; returns the result.
gfx::Result PruefenSkybox(gfx::Result r, const char* schluessel) {
  if (gfx::failed(r)) DirectXFehlerMeldung(r, Mehrsprachig.Text(schluessel), 1);
  return r;
}

std::string TexturFehlerText(const std::string& datei) {
  const std::string muster = Mehrsprachig.Text("RovuD3DSkybox.CreateTextur");
  const size_t stelle = muster.find("%s");
  // A language text without a placeholder still gets the file name, added in brackets.
  if (stelle == std::string::npos) return muster + " (" + datei + ")";
  return muster.substr(0, stelle) + datei + muster.substr(stelle + 2);
}

}  // namespace

TRovuSkybox::TRovuSkybox() { Material.ambient = {1, 1, 1, 0}; }

// Virtual calls in a destructor do not reach derived classes; the qualified name makes that plain.
TRovuSkybox::~TRovuSkybox() { TRovuSkybox::Freigeben(); }

// Resetting an empty pointer does nothing, so this may run repeatedly or on a half-loaded box. The
// file names are kept.
uint32_t TRovuSkybox::Freigeben() {
  for (auto& t : Seitentexturen) t.reset();
  Wuerfelpuffer.reset();
  return TRovuSkyBasis::Freigeben();
}

uint32_t TRovuSkybox::Laden(const std::array<std::string, kSeiten>& dateien) {
  // ergebnis holds the result of the latest face and ersterFehler that of the first face that
  // failed. If the buffer cannot be made or locked, no face is tried and ergebnis keeps this
  // failure value.
  uint32_t ergebnis = platform::kFail;
  bool fehler = false;
  uint32_t ersterFehler = platform::kFail;
  Initialisieren();
  Seitendateien = dateien;
  gfx::Device* device = SzenenDevice();
  if (device == nullptr) {
    Freigeben();
    return platform::kFail;
  }

  gfx::Result r = device->createVertexBuffer(sizeof kWuerfel, gfx::Usage::WriteOnly, gfx::Fvf::PosTex1,
                                             gfx::Pool::Managed, Wuerfelpuffer);
  if (gfx::failed(r)) {
    DirectXFehlerMeldung(r, Mehrsprachig.Text("RovuD3DSkybox.CreateVertexBuffer"), 1);
    fehler = true;
  } else {
    void* ziel = nullptr;
    r = Wuerfelpuffer->lock(0, 0, &ziel, 0);
    if (gfx::failed(r)) {
      DirectXFehlerMeldung(r, Mehrsprachig.Text("RovuD3DSkybox.Lock"), 1);
      fehler = true;
    } else {
      std::memcpy(ziel, kWuerfel, sizeof kWuerfel);
      Wuerfelpuffer->unlock();
      gfx::TextureLoadOptions optionen;
      // One level is enough, because Render turns mip filtering off.
      optionen.mipLevels = 1;
      for (int32_t i = 0; i < kSeiten; ++i) {
        // A face without a name stays without texture.
        if (Seitendateien[size_t(i)].empty()) {
          // Counts as a success, so a box whose faces are all unnamed still loads.
          ergebnis = 0;
          continue;
        }
        ergebnis = gfx::loadTextureFromFile(
            *device, platform::resolveDataPath(Seitendateien[size_t(i)], Datenverzeichnis), optionen,
            Seitentexturen[size_t(i)]);
        if (gfx::failed(ergebnis)) {
          // The loop goes on after a failure, so one attempt reports every face that cannot be
          // loaded.
          DirectXFehlerMeldung(ergebnis, TexturFehlerText(Seitendateien[size_t(i)]), 2);
          if (!fehler) ersterFehler = ergebnis;
          fehler = true;
        }
      }
    }
  }
  if (fehler) {
    // Also drops the buffer and the faces that did load, so a box is never left partly textured.
    Freigeben();
    // A later face that loaded must not turn the set-up into a success.
    if (gfx::succeeded(ergebnis)) ergebnis = ersterFehler;
  } else {
    ergebnis = 0;
  }
  Geladen = !fehler;
  return ergebnis;
}

uint32_t TRovuSkybox::Render(const gfx::Rect* rechteck) {
  using gfx::RenderState, gfx::TextureStageState, gfx::SamplerState;
  namespace Op = gfx::TextureOp;
  namespace Arg = gfx::TextureArg;
  gfx::Device* device = SzenenDevice();
  // Leaves before any device state has been touched.
  if (!Geladen || device == nullptr || !SkyKameraVorhanden()) return platform::kFail;

  // Only depth: the faces cover every pixel.
  gfx::Result r = device->clear(gfx::ClearFlag::ZBuffer, 0xFF000000u, 1.0f, 0, rechteck, rechteck != nullptr ? 1 : 0);
  PruefenSkybox(r, "Rovu3Grafik.Clear");

  // With wrapping, linear filtering at a face's border would blend in texels from the opposite
  // border and show seams along the cube's edges.
  device->setSamplerState(0, SamplerState::AddressU, gfx::TextureAddress::Clamp);
  device->setSamplerState(0, SamplerState::AddressV, gfx::TextureAddress::Clamp);
  device->setSamplerState(0, SamplerState::MinFilter, gfx::TextureFilter::Linear);
  device->setSamplerState(0, SamplerState::MagFilter, gfx::TextureFilter::Linear);
  device->setSamplerState(0, SamplerState::MipFilter, gfx::TextureFilter::None);
  device->setRenderState(RenderState::AlphaBlendEnable, 0);
  device->setRenderState(RenderState::AlphaTestEnable, 0);
  device->setRenderState(RenderState::ShadeMode, gfx::Shade::Flat);
  device->setMaterial(Material);
  device->setRenderState(RenderState::Lighting, 0);
  // Lighting is off, so the daylight comes in through this factor, which stage 0 multiplies with
  // the texture: a texel channel of 200 with a factor channel of 128 gives about 100.
  device->setRenderState(RenderState::TextureFactor, Helligkeitsfarbe);
  // The cube's faces are only 10 units from the eye. Without depth test and depth writes it cannot
  // hide the scene, provided that the scene is drawn after it.
  device->setRenderState(RenderState::ZEnable, 0);
  device->setRenderState(RenderState::ZWriteEnable, 0);

  device->setTextureStageState(0, TextureStageState::ColorOp, Op::Modulate);
  device->setTextureStageState(0, TextureStageState::ColorArg1, Arg::Texture);
  device->setTextureStageState(0, TextureStageState::ColorArg2, Arg::TFactor);
  device->setTextureStageState(0, TextureStageState::ColorArg0, Arg::Current);
  device->setTextureStageState(0, TextureStageState::AlphaOp, Op::Disable);
  // Ends the texture blending after stage 0, whatever an earlier draw had set up in stage 1.
  device->setTextureStageState(1, TextureStageState::ColorOp, Op::Disable);
  device->setTextureStageState(1, TextureStageState::ColorArg1, Arg::Current);
  device->setTextureStageState(1, TextureStageState::ColorArg2, Arg::Current);
  device->setTextureStageState(1, TextureStageState::AlphaOp, Op::Disable);
  device->setTextureStageState(1, TextureStageState::AlphaArg1, Arg::Current);
  device->setTextureStageState(1, TextureStageState::AlphaArg2, Arg::Current);

  // From here on a failed call is reported but does not stop the drawing.
  r = PruefenSkybox(device->setFVF(gfx::Fvf::PosTex1), "RovuD3DSkybox.SetFVF");
  // The box moves with the viewer, so it never comes nearer.
  r = PruefenSkybox(device->setTransform(gfx::TransformType::World, SkyKameraMatrix()), "RovuD3DSkybox.SetTransformWorld");
  r = PruefenSkybox(device->setStreamSource(0, Wuerfelpuffer, 0, sizeof(TWuerfelVertex)), "RovuD3DSkybox.SetStreamSource");
  device->setTexture(1, nullptr);
  for (uint32_t i = 0; i < kSeiten; ++i) {
    // A face without a name has an empty pointer here, which unbinds the previous face's texture
    // instead of repeating it.
    r = PruefenSkybox(device->setTexture(0, Seitentexturen[i]), "RovuD3DSkybox.SetTexture");
    // Each face owns four consecutive corners, so the west face, number 3, starts at vertex 12; a
    // strip of four corners makes two triangles.
    r = PruefenSkybox(device->drawPrimitive(gfx::PrimitiveType::TriangleStrip, 4 * i, 2), "RovuD3DSkybox.DrawPrimitive");
  }
  // Only the address modes are put back. Depth, lighting and blending stay as set above, so
  // whatever is drawn next has to set its own.
  device->setSamplerState(0, SamplerState::AddressU, gfx::TextureAddress::Wrap);
  device->setSamplerState(0, SamplerState::AddressV, gfx::TextureAddress::Wrap);
  // This is the result of the last face's draw call.
  return r;
}
