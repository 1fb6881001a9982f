#pragma once
// A 3D run of its own for each test of the object kinds: central object with
// display options and resource lists, a temporary data and program folder,
// the kinds of this library registered, and optionally an offscreen device
// with a camera looking from -x towards the origin (z up).
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "Globale.h"
#include "../platform/gfx/GfxFixture.h"
#include "../support/MeldungsMitschnitt.h"
#include "../support/TempDir.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DMarkerKompass.h"
#include "models/Rovu3DMarkerStrElement.h"
#include "models/Rovu3DXFile.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Teapot.h"
#include "models/RovuModellArten.h"

namespace modelltest {

using namespace platform::gfx;

class ModellSzene {
 public:
  ModellSzene() {
    zentral.Einstellungen = &einstellungen;
    zentral.GlobaleListen = &listen;
    ModellArtenRegistrieren();
  }
  ~ModellSzene() {
    ModellArtenAbmelden();
  }

  // A frame below `wurzel` with its object created and loaded as the object
  // list does it; the load's result goes to `ergebnis`.
  TRovu3DFrame* Laden(TRovu3DFrame& wurzel, const TVerknuepfungsParameter& link, THResult& ergebnis) {
    TRovu3DFrame* f = wurzel.KindHinzufuegen(link, false);
    ergebnis = f->ObjektErzeugen();
    if (ergebnis != kOK) return f;
    TVerknuepfungsListe kinder;
    ergebnis = f->FObjekt->Laden(nullptr, *f->Parameter, kinder);
    return f;
  }

  testsupport::TempDir ordner;
  TZentralObjekt zentral;
  TRovuD3DEinstellungen einstellungen{false};
  TGlobaleListen listen;

 private:
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral};
  testsupport::Datenordner datenordner_{ordner.path() / "daten"};
  testsupport::GlobalSetzen<std::string> programmordner_{Programmverzeichnis,
                                                         testsupport::Datenordner::Ordnertext(ordner.path() / "programm")};
};

inline std::unique_ptr<TVerknuepfungsParameter> Link(const std::string& datei, uint8_t art = 12) {
  auto l = std::make_unique<TVerknuepfungsParameter>();
  l->Datei.Dateiname = datei;
  l->Objektart = art;
  return l;
}

// Draws through the real device: the scene's device is the offscreen one.
class ZeichenTest : public gfxtest::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    szene = std::make_unique<ModellSzene>();
    szene->zentral.D3Device = device_.get();
  }
  void TearDown() override {
    szene.reset();
    GfxTest::TearDown();
  }

  // Draws one object with the world matrix `welt`, the camera `abstand`
  // metres out on -x, lit only by a white ambient light, on black.
  std::vector<Color> Zeichnen(TRovu3DObjekt& objekt, const Matrix& welt, float abstand = 10.0f) {
    device_->setTransform(TransformType::World, welt);
    device_->setTransform(TransformType::View, lookAtRH({-abstand, 0, 0}, {0, 0, 0}, {0, 0, 1}));
    device_->setTransform(TransformType::Projection,
                          perspectiveFovRH(std::numbers::pi_v<float> / 4, 1.0f, 1.0f, 100.0f));
    device_->setRenderState(RenderState::Lighting, 1);
    device_->setRenderState(RenderState::Ambient, argb(255, 255, 255, 255));
    EXPECT_EQ(device_->beginScene(), kOk);
    device_->clear(ClearFlag::Target | ClearFlag::ZBuffer, argb(255, 0, 0, 0), 1.0f, 0);
    EXPECT_EQ(objekt.Render(0, welt), kOK);
    EXPECT_EQ(device_->endScene(), kOk);
    return readBack();
  }

  std::unique_ptr<ModellSzene> szene;
};

}  // namespace modelltest
