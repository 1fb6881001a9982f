/*
 * Supplies the neutral behaviour that object kinds inherit, so a caller can use the whole
 * interface on an object without first asking for its kind. The state handled here is small: the
 * kind in FArt and the mark flags in SubsetMarkierungen. ArtSetzen and SubsetMarkierungSetzen
 * write them; Art, IstSonderobjekt, ArtSichtbar and SubsetMarkierung read them. The flag vector
 * starts empty and nothing here gives it a size, so until it is sized elsewhere, setting a flag
 * has no effect and reading one gives false.
 */
#include "engine3d/Rovu3DObjekt.h"

#include <cmath>

#include "engine3d/Rovu3DGeometrie.h"
#include "platform/gfx/Math.h"

using namespace platform::gfx;

TRovu3DObjekt::TRovu3DObjekt() = default;
// The derived part is already gone when this runs, so the pure virtual RessourcenFreigeben cannot
// be reached from here.
TRovu3DObjekt::~TRovu3DObjekt() = default;

void TRovu3DObjekt::VerticesUebergeben(int32_t, const TRovu3DVertexArray&, int32_t, const std::string&) {}
// Dispatches virtually, so a kind that implements only RessourcenFreigeben gets a matching unload,
// and the caller receives that method's result.
THResult TRovu3DObjekt::Entladen(TGlobaleListen* listen) { return RessourcenFreigeben(listen); }
void TRovu3DObjekt::Aktualisieren(float) {}
void TRovu3DObjekt::VerticesFangen(uint8_t, const TRovu3DVertexArray&, const Vector3&, const Matrix&) {}
void TRovu3DObjekt::VerticesVerschieben(uint8_t, const TRovu3DVertexArray&, const Vector3&, const Matrix&) {}
void TRovu3DObjekt::VerticesAnpassen(uint8_t, const TRovu3DVertexArray&, const Vector3&, const Matrix&) {}
void TRovu3DObjekt::VerticesSammeln(uint8_t, TRovu3DVertexArray&, const Matrix&) {}
void TRovu3DObjekt::RandVerticesSammeln(uint8_t, TRovu3DVertexArray&, const Matrix&) {}
void TRovu3DObjekt::AnkerpunkteSammeln(std::vector<std::unique_ptr<TAnkerpunktKlasse>>&, const Matrix&) {}
// The reference is left untouched, so the caller's pointer still owns the anchor point after
// false.
bool TRovu3DObjekt::AnkerpunktHinzufuegen(std::unique_ptr<TAnkerpunktKlasse>&) { return false; }
// Clearing keeps a caller that reuses one string from seeing the name of the previous object.
void TRovu3DObjekt::DateiName(std::string& name) { name.clear(); }
THResult TRovu3DObjekt::SpeichernUnter(const std::string&, int32_t) { return platform::kFail; }
// Decided by FArt alone. ArtLandschaft (4) and the initial ArtStandard (12) give false, as does a
// kind added later until it gets its own case.
bool TRovu3DObjekt::IstSonderobjekt() {
  switch (FArt) {
    case 0:
    case 1:
    case 2:
    case 8:
    case 9:
    case 10:
      return true;
    default:
      return false;
  }
}
// Both outputs are reset, so variables reused across several objects carry no earlier hit.
void TRovu3DObjekt::Treffer(const TStrahl&, bool& treffer, Vector3& position) {
  treffer = false;
  position = {};
}
int32_t TRovu3DObjekt::Markieren(const TMarkierAuftrag&, TMarkierungsListe&, const Matrix&) { return 0; }
int32_t TRovu3DObjekt::RechteckMarkieren(const Rect&, uint32_t, const TArtTabelle*, TMarkierungsListe&,
                                         const Matrix&) {
  return 0;
}
void TRovu3DObjekt::SubsetMarkierungSetzen(bool flag, int32_t subset) {
  // -1 addresses all subsets and keeps their number. Other indices outside the vector are ignored;
  // the sign is tested before the cast because -2 as size_t would be a huge number.
  if (subset == -1) {
    SubsetMarkierungen.assign(SubsetMarkierungen.size(), flag);
  } else if (subset >= 0 && size_t(subset) < SubsetMarkierungen.size()) {
    SubsetMarkierungen[size_t(subset)] = flag;
  }
}
void TRovu3DObjekt::AllesMarkieren(TMarkierungsListe&, const TArtTabelle*) {}
void TRovu3DObjekt::TexturKoordinatenBerechnen(int32_t, const std::vector<float>&) {}
void TRovu3DObjekt::SubsetUebernehmen(int32_t, const TLadeSubset&) {}
bool TRovu3DObjekt::SubsetMarkierung(int32_t subset) {
  // The range tests must come before the element access. Here -1 is simply out of range and gives
  // false; it does not mean all subsets as in SubsetMarkierungSetzen.
  return subset >= 0 && size_t(subset) < SubsetMarkierungen.size() && SubsetMarkierungen[size_t(subset)];
}
bool TRovu3DObjekt::ArtSichtbar(const TArtTabelle* arten) {
  if (arten == nullptr) return true;
  // FArt is a public field and can be written past ArtSetzen, so it is checked again before it
  // indexes the 13 entries.
  return FArt < kObjektArtAnzahl && (*arten)[FArt];
}
TRovu3DMesh* TRovu3DObjekt::Subset(int32_t) { return nullptr; }
void TRovu3DObjekt::ArtSetzen(uint8_t art, float) {
  // A kind of 13 or more leaves the previous one in place, which keeps FArt usable as a table
  // index.
  if (art < kObjektArtAnzahl) FArt = art;
}
uint8_t TRovu3DObjekt::Art() { return FArt; }
void TRovu3DObjekt::BaumknotenErzeugen(TObjektBaum&, void*, int32_t&, int32_t&) {}
void TRovu3DObjekt::AlleVerticesProjizieren(T2DPunktListe&, bool, const Matrix&) {}
// Neither corner is written, so the result must be checked before they are read.
THResult TRovu3DObjekt::BoundingBox(Vector3&, Vector3&) { return platform::kFail; }
const TVerknuepfungsListe* TRovu3DObjekt::Verknuepfungen() { return nullptr; }
int32_t TRovu3DObjekt::EigenschaftenAnzeigen(int32_t, const std::vector<TRovu3DObjekt*>&, bool) { return 2; }
void TRovu3DObjekt::VertexVerschieben(const Vector3&, const Vector3&, bool, const Matrix&) {}
void TRovu3DObjekt::MeshesNeuAufbauen(const TRovu3DVertexArray&, const TRovu3DIndexArray&, const Matrix&) {}
void TRovu3DObjekt::SubsetVerschieben(const Vector3&, int32_t) {}
void TRovu3DObjekt::SubsetScheren(const Vector3&, const Matrix&, int32_t) {}
bool TRovu3DObjekt::SubsetSchluesselHinzufuegen(int32_t, int32_t) { return false; }
void TRovu3DObjekt::DreieckeVerbundenMarkieren(int32_t, int32_t) {}
void TRovu3DObjekt::MarkierteDreieckeVerschieben(const Vector3&) {}
void TRovu3DObjekt::VertexNummernZeichnen(const Matrix&, int32_t, int32_t) {}
void TRovu3DObjekt::AnkerpunktTexteZeichnen(const TRovuD3DEinstellungen*, const Matrix&) {}
void TRovu3DObjekt::OberbauErzeugen() {}
int32_t TRovu3DObjekt::DreieckZeichnen(int32_t, int32_t) { return 0; }
void TRovu3DObjekt::DreieckeAbtrennen() {}
void TRovu3DObjekt::DreieckeLoeschen() {}
void TRovu3DObjekt::DreieckeUmdrehen() {}
void TRovu3DObjekt::TexturKoordinatenSkalieren(uint8_t, int32_t, int32_t, uint8_t, float, float) {}
void TRovu3DObjekt::DreieckTeilen(const TMarkierungsEintrag&, bool) {}
void TRovu3DObjekt::Zusammenfuehren() {}
const std::vector<TVerknuepfungsAnimation>* TRovu3DObjekt::VerknuepfungsAnimationen() { return nullptr; }
int32_t TRovu3DObjekt::AnimationAbspielen(TAnimation*, const std::vector<int32_t>&, float, float, float, float) {
  return 0;
}
void TRovu3DObjekt::AnimationSetzen(const std::vector<int32_t>&, bool, float, float, bool) {}
void TRovu3DObjekt::AnimationsNamen(std::vector<std::string>&) {}
// The state output stays unwritten, so test the pointer before using it.
TAnimation* TRovu3DObjekt::Animation(int32_t, int32_t&) { return nullptr; }
TAnimation* TRovu3DObjekt::AnimationNachFunktion(int32_t, int32_t&) { return nullptr; }
int32_t TRovu3DObjekt::AnimationsAnzahl() { return 0; }
bool TRovu3DObjekt::AnimationLaeuft() { return false; }
int32_t TRovu3DObjekt::SortierVersatz() { return 0; }
bool TRovu3DObjekt::HatInhalt() { return false; }
THResult TRovu3DObjekt::FlagsSetzen(uint32_t) { return kOK; }
void TRovu3DObjekt::SoundsStoppen() {}
void TRovu3DObjekt::SoundsStarten() {}
void TRovu3DObjekt::SubsetsUebergeben(std::vector<std::string>&) {}
void TRovu3DObjekt::KoordinatenUmrechnen() {}
