#pragma once
// A cube of six textured faces around the viewer that moves with the camera;
// the faces darken with the daylight of the base model.
#include <array>
#include <memory>
#include <string>

#include "models/RovuD3DSkyBasis.h"
#include "platform/gfx/Types.h"

namespace platform::gfx {
class Texture;
class VertexBuffer;
}  // namespace platform::gfx

class TRovuSkybox : public TRovuSkyBasis {
 public:
  // Faces in order: south (y = -10), north, top, west, east, bottom.
  static constexpr int32_t kSeiten = 6;

  TRovuSkybox();
  ~TRovuSkybox() override;

  // Creates the cube and loads the six face textures (names relative to the
  // data folder). A face that cannot be loaded is reported with its file
  // name; the box then releases everything and stays unloaded.
  uint32_t Laden(const std::array<std::string, kSeiten>& dateien);
  uint32_t Freigeben() override;
  // Clears depth only and draws the six faces; platform::kFail without a camera
  // or when not loaded, so the caller clears the background itself.
  uint32_t Render(const platform::gfx::Rect* rechteck) override;

  std::shared_ptr<platform::gfx::VertexBuffer> Wuerfelpuffer;
  std::array<std::shared_ptr<platform::gfx::Texture>, kSeiten> Seitentexturen;
  std::array<std::string, kSeiten> Seitendateien;
  platform::gfx::Material Material;
};
