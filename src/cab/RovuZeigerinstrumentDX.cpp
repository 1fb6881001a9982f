/*
 * Draws the quad that ZeigerSetzen prepared, either with the first picture of the list or as a
 * plain coloured area, and then clears the change flag.
 */
#include "cab/RovuFstGrafikEinstellungen.h"
#include "cab/RovuFstMeldung.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "platform/gfx/Device.h"

namespace gfx = platform::gfx;

void TZeigerinstrumentDX::Zeichnen() {
  gfx::Device* device = FstDevice();
  if (device && Zeigertyp <= 2) {
    TInstrument::Zeichnen();
    if (!Texturen.empty()) {
      Texturen.front()->Zeichnen();
    } else {
      // A needle without a picture is drawn in the texture-factor colour.
      using S = gfx::TextureStageState;
      // Stage 0 passes the texture factor through as the colour, and stage 1 ends the chain.
      device->setTextureStageState(0, S::ColorOp, gfx::TextureOp::SelectArg1);
      device->setTextureStageState(0, S::ColorArg1, gfx::TextureArg::TFactor);
      device->setTextureStageState(0, S::AlphaOp, gfx::TextureOp::Disable);
      device->setTextureStageState(0, S::ResultArg, gfx::TextureArg::Current);
      device->setTextureStageState(1, S::ColorOp, gfx::TextureOp::Disable);
      const int32_t stufen = Einstellungen ? Einstellungen->Texturstufen : 0;
      // Pictures drawn earlier may still be bound, so the stages are emptied. A failure is
      // reported, but drawing goes on.
      for (int32_t i = 0; i < stufen; ++i) {
        const gfx::Result r = device->setTexture(static_cast<uint32_t>(i), nullptr);
        if (gfx::failed(r)) {
          FstMelden("RovuZeigerinstrument.SetTexture", "Konnte Zeiger-Textur nicht setzen", {}, r, 1);
        }
      }
      // Two triangles in fan order cover the four corners.
      const gfx::Result r = device->drawPrimitive(gfx::PrimitiveType::TriangleFan, 0, 2);
      if (gfx::failed(r)) {
        FstMelden("RovuZeigerinstrument.DrawPrimitive", "Konnte Führerstands-Zeiger nicht zeichnen", {}, r, 1);
      }
      // Undoes the stage settings above for whatever is drawn next.
      ElementzustandWiederherstellen();
    }
  }
  FGeaendert = false;
}
