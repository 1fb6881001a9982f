#pragma once
// The compass marker: the needle mesh of the program file
// "_InstSetup\kompass.x", or a teapot when that file is missing or unreadable.
#include "models/Rovu3DXFile.h"

class TRovu3DMarkerKompass : public TRovu3DXFile {
 public:
  TRovu3DMarkerKompass();

  // kOK with the needle; platform::kFail with the teapot in its place.
  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  void BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t&, int32_t&) override { baum.BildSetzen(knoten, 6); }
  // The compass is picked by the ray only, never by "mark all".
  void AllesMarkieren(TMarkierungsListe&, const TArtTabelle*) override {}
};

// Lets the scene graph create this kind for links of kind 8.
void Rovu3DMarkerKompassRegistrieren();
