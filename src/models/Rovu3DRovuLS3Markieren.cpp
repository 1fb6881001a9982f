// Editor picking on a landscape object: only subsets of kinds (and, for
// marking, groups) the display options show take part.
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "sound/RovuAllgSound.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"

namespace gfx = platform::gfx;

// Decides for the picking methods below whether a subset takes part. A subset without material or
// mesh never does, so callers may use the mesh unchecked after a true. Without settings no kind is
// hidden.
bool TRovu3DRovuLS3Datei::SubsetSichtbar(int32_t i, bool mitGruppe) const {
  const TRovu3DMaterialLS* m = MaterialInfo(i);
  if (!m || !LS3->Meshes[size_t(i)]) return false;
  if (const TRovuD3DEinstellungen* e = SzenenEinstellungen()) {
    if (!e->Ls3TypSichtbar(m->ls3Typ, false) || !e->GFTypSichtbar(m->GFTyp)) return false;
  }
  return !mitGruppe || SzenenGruppeSichtbar(m->GruppenName);
}

// Stops at the first subset hit, in list order. Groups are ignored here, unlike in marking. The
// identity matrix stands where Markieren passes welt, so the ray must be given in the object's own
// coordinates.
void TRovu3DRovuLS3Datei::Treffer(const TStrahl& strahl, bool& treffer, gfx::Vector3& position) {
  treffer = false;
  position = {};
  for (int32_t i = 0; i < SubsetAnzahl() && !treffer; ++i)
    if (SubsetSichtbar(i, false))
      SubsetTreffer(LS3->Meshes[size_t(i)], strahl, gfx::identityMatrix(), false, treffer, position, nullptr);
}

// Asks all visible subsets, without stopping at a hit, and returns the sum of their results.
int32_t TRovu3DRovuLS3Datei::Markieren(const TMarkierAuftrag& auftrag, TMarkierungsListe& liste,
                                       const gfx::Matrix& welt) {
  if (!ArtSichtbar(auftrag.Arten)) return 0;
  int32_t summe = 0;
  for (int32_t i = 0; i < SubsetAnzahl(); ++i)
    if (SubsetSichtbar(i, true))
      summe += SubsetMarkieren(LS3->Meshes[size_t(i)], i, auftrag.Strahl, auftrag.MausX, auftrag.MausY,
                               auftrag.Optionen, liste, welt, false);
  return summe;
}

int32_t TRovu3DRovuLS3Datei::RechteckMarkieren(const gfx::Rect& rechteck, uint32_t optionen,
                                               const TArtTabelle* arten, TMarkierungsListe& liste,
                                               const gfx::Matrix& welt) {
  if (!ArtSichtbar(arten)) return 0;
  int32_t summe = 0;
  for (int32_t i = 0; i < SubsetAnzahl(); ++i) {
    if (!SubsetSichtbar(i, true)) continue;
    TRovu3DMesh* mesh = LS3->Meshes[size_t(i)];
    summe += SubsetRechteckMarkieren(mesh, mesh->Vertices, mesh->Indizes, welt, rechteck, optionen, liste, i);
  }
  return summe;
}

void TRovu3DRovuLS3Datei::AllesMarkieren(TMarkierungsListe& liste, const TArtTabelle* arten) {
  if (!ArtSichtbar(arten)) return;
  for (int32_t i = 0; i < SubsetAnzahl(); ++i)
    if (SubsetSichtbar(i, true)) SubsetMarkierungEintragen(LS3->Meshes[size_t(i)], i, liste);
}

void TRovu3DRovuLS3Datei::AlleVerticesProjizieren(T2DPunktListe& punkte, bool nurMarkierte, const gfx::Matrix& welt) {
  for (int32_t i = 0; i < SubsetAnzahl(); ++i) {
    TRovu3DMesh* mesh = LS3->Meshes[size_t(i)];
    // Visibility is not asked here, so hidden subsets are projected as well and the mesh needs its
    // own null test.
    if (mesh && (!nurMarkierte || SubsetMarkierung(i))) VerticesProjizieren(punkte, mesh->Vertices, welt);
  }
}

THResult TRovu3DRovuLS3Datei::BoundingBox(gfx::Vector3& minimum, gfx::Vector3& maximum) {
  minimum = maximum = {};
  THResult ergebnis = platform::kFail;
  for (int32_t i = 0; i < SubsetAnzahl(); ++i) {
    const TRovu3DMesh* mesh = LS3->Meshes[size_t(i)];
    // Only subsets with a created drawing mesh count, as the box is computed from its vertex data.
    if (!mesh || !mesh->Mesh) continue;
    const gfx::Mesh& m = *mesh->Mesh;
    gfx::Vector3 mn, mx;
    gfx::computeBoundingBox(m.vertexData().data(), m.vertexCount(), m.vertexSize(), mn, mx);
    // The first box replaces the zeros instead of being merged with them; otherwise a mesh from 5
    // to 8 would give a box from 0 to 8.
    if (ergebnis == platform::kFail) {
      minimum = mn;
      maximum = mx;
    } else {
      minimum = VektorMinimum(minimum, mn);
      maximum = VektorMaximum(maximum, mx);
    }
    ergebnis = kOK;
  }
  // Sounds widen the box by their audible range but do not make it valid.
  bool genommen = ergebnis == kOK;
  if (!LS3) return ergebnis;
  for (const auto& s : LS3->Sounds) {
    const auto* sound = dynamic_cast<const TRovuAllgSound*>(s.get());
    if (!sound) continue;
    // 0.707 is about 1/√2, so the square fits inside the circle of that radius: 100 gives 70.7 to
    // each side. It is flat and centred on the origin.
    const float r = 0.707f * sound->MaxRadius();
    const gfx::Vector3 mn{-r, -r, 0}, mx{r, r, 0};
    // With sounds alone the box is filled, yet the result stays kFail; hence a flag separate from
    // ergebnis.
    if (!genommen) {
      minimum = mn;
      maximum = mx;
      genommen = true;
    } else {
      minimum = VektorMinimum(minimum, mn);
      maximum = VektorMaximum(maximum, mx);
    }
  }
  return ergebnis;
}
