/*
 * Passes the sub-links of a signal's link on as independent copies, while drawing and freeing do
 * nothing and report success; the registration at the end supplies the factory for this class.
 */
#include "models/Rovu3DSignalGrafik.h"

#include "engine3d/Rovu3DFrames.h"
#include "foundation/VerknuepfungsParameter.h"

TRovu3DSignalGrafik::TRovu3DSignalGrafik() { FArt = ArtSignalgrafik; }

TRovu3DSignalGrafik::~TRovu3DSignalGrafik() { TRovu3DSignalGrafik::RessourcenFreigeben(nullptr); }

THResult TRovu3DSignalGrafik::RessourcenFreigeben(TGlobaleListen*) { return kOK; }

THResult TRovu3DSignalGrafik::Render(uint32_t, const platform::gfx::Matrix&) { return kOK; }

// A missing list is no error. Copies are appended behind what `verknuepfungen` already holds, and
// null entries are skipped, so the count may be smaller than that of the sub-links.
THResult TRovu3DSignalGrafik::Laden(void*, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) {
  if (!parameter.Unterverknuepfungen) return kOK;
  for (const auto& unter : *parameter.Unterverknuepfungen) {
    if (!unter) continue;
    auto kopie = std::make_unique<TVerknuepfungsParameter>();
    kopie->Kopieren(*unter);
    verknuepfungen.push_back(std::move(kopie));
  }
  return kOK;
}

void TRovu3DSignalGrafik::BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t&, int32_t&) {
  baum.KnotenHinzufuegen(knoten, "<Signal>", 8);
}

void Rovu3DSignalGrafikRegistrieren() {
  ObjektKlasseRegistrieren(TObjektKlasse::Signalgrafik,
                           [](const TVerknuepfungsParameter&) { return std::make_unique<TRovu3DSignalGrafik>(); });
}
