#pragma once
// What the cab picture tests put around a picture: the cab tests' running
// simulation with a drawing device that renders offscreen (Mesa), the cab
// presets recorded on it, bitmaps written into the data folder, and the back
// buffer read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FstTestLauf.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/TextureFile.h"

namespace fsttest {

namespace gfx = platform::gfx;

class TFstGrafikTestLauf : public TFstTestLauf {
 public:
  TFstGrafikTestLauf(uint32_t breite = 256, uint32_t hoehe = 192) : Breite(breite), Hoehe(hoehe) {
    std::string fehler;
    Surface = gfx::EglSurface::create(breite, hoehe, fehler);
    EXPECT_TRUE(Surface) << fehler;
    if (!Surface) return;
    gfx::PresentParameters p;
    p.backBufferWidth = breite;
    p.backBufferHeight = hoehe;
    p.backBufferFormat = gfx::Format::A8R8G8B8;
    EXPECT_EQ(gfx::Device::create(*Surface, p, Device), gfx::kOk);
    ZentralObjekt->D3Device = Device.get();
    ZentralObjekt->StateBlocksErzeugen();
  }
  ~TFstGrafikTestLauf() {
    ZentralObjekt->StateBlocksFreigeben();
    ZentralObjekt->D3Device = nullptr;
  }

  // Writes a 24-bit bitmap below the data folder, pixel colours from `farbe`.
  void BmpSchreiben(const std::string& name, uint32_t w, uint32_t h,
                    const std::function<gfx::Color(uint32_t x, uint32_t y)>& farbe) {
    gfx::Image bild;
    bild.width = w;
    bild.height = h;
    bild.format = gfx::Format::X8R8G8B8;
    bild.levels.emplace_back(size_t(w) * h * 4);
    auto* p = reinterpret_cast<gfx::Color*>(bild.levels[0].data());
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) p[y * w + x] = farbe(x, y);
    }
    std::string pfad = name;
    for (char& c : pfad) {
      if (c == '\\') c = '/';
    }
    std::filesystem::create_directories((Ordner / pfad).parent_path());
    ASSERT_EQ(gfx::saveTextureFile(Ordner / pfad, gfx::ImageFileFormat::Bmp, bild), gfx::kOk);
  }

  // One frame as the frame routine draws it: the panel's background pass,
  // the scene (a fill of the 3D window in `szene`; only inside `sichtbar`
  // where given, as the frame routine limits it), the panel's main pass.
  void BildZeichnen(TFuehrerstand& fst, gfx::Color szene, const gfx::Rect* sichtbar = nullptr) {
    gfx::Device& d = *Device;
    d.beginScene();
    fst.HintergrundZeichnen();
    const auto p1 = fst.Fenster3DPunkt1();
    const auto p2 = fst.Fenster3DPunkt2(0);
    const auto r = fst.Bildausschnitt();
    gfx::Viewport alt;
    d.getViewport(alt);
    gfx::Viewport v = alt;
    v.x = static_cast<uint32_t>(p1[0]);
    v.y = static_cast<uint32_t>(p1[1]);
    v.width = static_cast<uint32_t>(r[2] - r[0]);
    v.height = static_cast<uint32_t>(p2[1] - p1[1]);
    d.setViewport(v);
    if (sichtbar) {
      d.setScissorRect(*sichtbar);
      d.setRenderState(gfx::RenderState::ScissorTestEnable, 1);
    }
    d.clear(gfx::ClearFlag::Target, szene, 1.0f, 0);
    d.setRenderState(gfx::RenderState::ScissorTestEnable, 0);
    d.setViewport(alt);
    fst.Zeichnen();
    d.endScene();
    d.present();
  }

  std::vector<gfx::Color> Bild() {
    uint32_t w = 0, h = 0;
    std::vector<gfx::Color> pixel;
    EXPECT_EQ(Device->readBackBuffer(w, h, pixel), gfx::kOk);
    return pixel;
  }
  gfx::Color Pixel(const std::vector<gfx::Color>& bild, int32_t x, int32_t y) const {
    return bild[size_t(y) * Breite + size_t(x)] & 0x00FFFFFFu;
  }

  uint32_t Breite, Hoehe;
  // The surface outlives the device.
  std::unique_ptr<gfx::EglSurface> Surface;
  std::unique_ptr<gfx::Device> Device;
};

}  // namespace fsttest
