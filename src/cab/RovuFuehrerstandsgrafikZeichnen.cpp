// The two drawing passes of the cab picture and the change propagation
// through the cover links.
#include "cab/RovuFstMeldung.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

constexpr uint8_t kHintergrund = 40;
// Cover chains are followed this deep; deeper links are a cycle or a fault.
constexpr int kMaxTiefe = 10;

}  // namespace

void TFuehrerstandsgrafik::Rekursionsfehler() {
  FstMelden("RovuFuehrerstand.Recursion", "Endlos-Überdeckung im Führerstand", {}, 0, 1);
}

void TFuehrerstandsgrafik::VorneMarkieren(TInstrument* e, int tiefe) {
  if (e != Fenster3D) e->GeaendertSetzen(true);
  if (tiefe >= kMaxTiefe) {
    Rekursionsfehler();
    return;
  }
  for (TInstrument* v : e->Davor) VorneMarkieren(v, tiefe + 1);
}

void TFuehrerstandsgrafik::HintenMarkieren(TInstrument* e, int tiefe) {
  if (e != Fenster3D) e->GeaendertSetzen(true);
  if (tiefe >= kMaxTiefe) {
    Rekursionsfehler();
    return;
  }
  for (TInstrument* h : e->Dahinter) HintenMarkieren(h, tiefe + 1);
}

void TFuehrerstandsgrafik::ElementZeichnen(TInstrument* e, int tiefe) {
  if (tiefe >= kMaxTiefe) {
    Rekursionsfehler();
    return;
  }
  e->Zeichnen();
  for (TInstrument* v : e->Davor) ElementZeichnen(v, tiefe + 1);
}

void TFuehrerstandsgrafik::Geraetezustand() {
  gfx::Device* d = FstDevice();
  using R = gfx::RenderState;
  d->setRenderState(R::ZEnable, 0);
  d->setRenderState(R::ZWriteEnable, 0);
  d->setRenderState(R::CullMode, gfx::Cull::None);
  d->setRenderState(R::FogEnable, 0);
  d->setFVF(gfx::Fvf::RhwTex2);
}

void TFuehrerstandsgrafik::HintergrundstufenSetzen() {
  gfx::Device* d = FstDevice();
  const TFstTexture* hg = Einstellungen.Hintergrundtextur;
  int32_t stufe = 0;
  if (hg) {
    for (const auto& e : hg->Einzeltexturen) {
      const gfx::Result r = d->setTexture(static_cast<uint32_t>(stufe++), e->Textur);
      if (gfx::failed(r)) FstMelden("RovuFuehrerstand.SetTextureHG", "Konnte Führerstands-Hintergrundtextur nicht setzen", {}, r, 1);
    }
  }
  for (; stufe < Einstellungen.Texturstufen; ++stufe) d->setTexture(static_cast<uint32_t>(stufe), nullptr);
}

void TFuehrerstandsgrafik::MischzustandSetzen(bool zweiStufen) {
  gfx::Device* d = FstDevice();
  d->setRenderState(gfx::RenderState::AlphaRef, 1);
  d->setRenderState(gfx::RenderState::AlphaFunc, gfx::Cmp::GreaterEqual);
  if (ZentralObjekt) ZentralObjekt->FstRenderFlagsSetzen(Einstellungen.RenderFlags);
  if (!zweiStufen) {
    d->setTextureStageState(1, gfx::TextureStageState::ColorOp, gfx::TextureOp::Disable);
    d->setTextureStageState(1, gfx::TextureStageState::AlphaOp, gfx::TextureOp::Disable);
  }
}

void TFuehrerstandsgrafik::HintergrundZeichnen() {
  gfx::Device* d = FstDevice();
  if (!d) return;
  Geraetezustand();
  for (const auto& e : Elemente) {
    if (e->Geaendert()) VorneMarkieren(e.get(), 0);
  }
  for (const auto& e : Elemente) {
    if (e->Geaendert()) HintenMarkieren(e.get(), 0);
  }
  const TFstTexture* hg = Einstellungen.Hintergrundtextur;
  if (!hg) return;
  HintergrundstufenSetzen();
  MischzustandSetzen(hg->Einzeltexturen.size() > 1);
  d->setRenderState(gfx::RenderState::TextureFactor, Einstellungen.Hintergrundfaktor());
  for (const auto& e : Elemente) {
    if (e->Geaendert()) e->HintergrundZeichnen();
  }
}

void TFuehrerstandsgrafik::Zeichnen() {
  gfx::Device* d = FstDevice();
  if (!d) return;
  Geraetezustand();
  d->setRenderState(gfx::RenderState::TextureFactor, Einstellungen.Hintergrundfaktor());
  // The scene was drawn over the 3D window: what lies on it is drawn again.
  if (Fenster3D) {
    Fenster3D->GeaendertSetzen(true);
    for (TInstrument* v : Fenster3D->Davor) VorneMarkieren(v, 1);
  }
  for (const auto& e : Elemente) {
    if (e->Geaendert()) HintenMarkieren(e.get(), 0);
  }
  const TFstTexture* hg = Einstellungen.Hintergrundtextur;
  HintergrundstufenSetzen();
  if (hg) MischzustandSetzen(hg->Einzeltexturen.size() > 1);
  // The background picture's frame over the freshly rendered scene.
  if (Fenster3D && !Fenster3D->Texturen.empty()) {
    Fenster3D->Texturen.front()->RenderzustandSetzen();
    Fenster3D->HintergrundZeichnen();
  }
  MischzustandSetzen(false);
  for (TInstrument* e : Unterste) {
    if (!e->Geaendert()) continue;
    if (e->PhysikGroesse == kHintergrund) {
      e->GeaendertSetzen(false);
    } else {
      ElementZeichnen(e, 0);
    }
  }
}
