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
  if (FGemeldet) return;
  FGemeldet = true;
  FstMelden("RovuFuehrerstand.Recursion", "Endlos-Überdeckung im Führerstand", {}, 0, 1);
}

void TFuehrerstandsgrafik::LaufBeginnen() {
  ++FLauf;
  FGemeldet = false;
}

// Each element is entered once per walk: elements reached by several paths
// would otherwise be walked once per path, which grows exponentially with
// the depth when many elements name each other.
bool TFuehrerstandsgrafik::Betreten(TInstrument* e) {
  if (e->AufPfad) {  // back to an element of this path: a cycle
    Rekursionsfehler();
    return false;
  }
  if (e->Lauf == FLauf) return false;
  e->Lauf = FLauf;
  return true;
}

void TFuehrerstandsgrafik::Markieren(TInstrument* e, int tiefe, bool vorne) {
  if (!Betreten(e)) return;
  if (e != Fenster3D) e->GeaendertSetzen(true);
  if (tiefe >= kMaxTiefe) {
    Rekursionsfehler();
    return;
  }
  e->AufPfad = true;
  for (TInstrument* n : vorne ? e->Davor : e->Dahinter) Markieren(n, tiefe + 1, vorne);
  e->AufPfad = false;
}

void TFuehrerstandsgrafik::ElementZeichnen(TInstrument* e, int tiefe) {
  if (tiefe >= kMaxTiefe) {
    Rekursionsfehler();
    return;
  }
  if (!Betreten(e)) return;
  e->Zeichnen();
  e->AufPfad = true;
  for (TInstrument* v : e->Davor) ElementZeichnen(v, tiefe + 1);
  e->AufPfad = false;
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
    if (!e->Geaendert()) continue;
    LaufBeginnen();
    Markieren(e.get(), 0, true);
  }
  for (const auto& e : Elemente) {
    if (!e->Geaendert()) continue;
    LaufBeginnen();
    Markieren(e.get(), 0, false);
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
    LaufBeginnen();
    Markieren(Fenster3D, 0, true);
  }
  for (const auto& e : Elemente) {
    if (!e->Geaendert()) continue;
    LaufBeginnen();
    Markieren(e.get(), 0, false);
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
      LaufBeginnen();
      ElementZeichnen(e, 0);
    }
  }
}
