#pragma once
// The track-element marker: a coloured spindle along a stretch of track,
// centred on the object's origin, optionally with a semi-transparent band
// beside it. The link carries the length in `Vorlade`, the band's height
// and half-width in `sk` and the colour variant in its top flag bits.
#include "models/Rovu3DXFile.h"

class TRovu3DMarkerStrElement : public TRovu3DXFile {
 public:
  TRovu3DMarkerStrElement();

  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  // Gives the frame's node the marker's image.
  void BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t&, int32_t&) override { baum.BildSetzen(knoten, 5); }
};

// Lets the scene graph create this kind for links of kind 0.
void Rovu3DMarkerStrElementRegistrieren();
