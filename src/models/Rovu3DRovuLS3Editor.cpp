// What the landscape object offers its property dialog and the 3D view of
// an editor: the registered dialog, the link list, embedding another file,
// adding and removing animations, and three overlays (vertex numbers,
// anchor texts, one highlighted triangle).
#include <cmath>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DMarkierung.h"
#include "engine3d/Rovu3DZeichenflaeche.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "models/Rovu3DLs3Oberflaeche.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

// Has to describe the layout of TRovu3DVertex, because DreieckZeichnen hands such vertices to the
// device directly, with their size as the stride.
constexpr uint32_t kLsbFVFLS3Editor = 0x212;
constexpr uint32_t kHervorhebung = 0x800080;
constexpr uint32_t kGelb = 0x00FFFF;  // 0x00BBGGRR

// Reports a failed device call and returns, so the caller carries on with its remaining calls
// after an error.
void FehlerLS3Editor(gfx::Result r, const char* schluessel) {
  if (r != gfx::kOk) DirectXFehlerMeldung(r, Mehrsprachig.Text(schluessel), 1);
}

// Writes `text` at the projected point when it lies between the near and far plane.
void TextAnPunkt(TZeichenflaeche& flaeche, const TBildProjektion& projektion, const gfx::Matrix& welt,
                 const gfx::Vector3& punkt, const std::string& text) {
  const gfx::Vector3 bild =
      gfx::project(punkt, projektion.Viewport, projektion.Projektion, projektion.View, welt);
  // The range test is negated so that a depth that is not a number is dropped as well: both
  // comparisons are false for it.
  if (!(bild.z > 0 && bild.z <= 1)) return;
  flaeche.TextAusgeben(RundenGanz(bild.x), RundenGanz(bild.y), text);
}

}  // namespace

// Returned by reference, so a host registers its dialog by assigning to the result. The pointer is
// null until then, and callers have to test it.
TLs3Oberflaeche*& Ls3Oberflaeche() {
  static TLs3Oberflaeche* oberflaeche = nullptr;
  return oberflaeche;
}

int32_t TRovu3DRovuLS3Datei::EigenschaftenAnzeigen(int32_t subset, const std::vector<TRovu3DObjekt*>& objekte,
                                                   bool nurLesen) {
  TLs3Oberflaeche* o = Ls3Oberflaeche();
  return o ? o->EigenschaftenZeigen(*this, subset, objekte, nurLesen) : 2;
}

// The list still belongs to the shared record; the pointer must not be kept beyond the record's
// release.
const TVerknuepfungsListe* TRovu3DRovuLS3Datei::Verknuepfungen() { return LS3 ? &LS3->Verknuepfungen : nullptr; }

// `index` must be a valid subset of `andere`, since its mesh list is indexed without a check.
// Without scene lists, source record or source mesh the result comes back empty, with Info null
// too.
TRovu3DRovuLS3Datei::TSubsetKopie TRovu3DRovuLS3Datei::SubsetKopieren(const TRovu3DRovuLS3Datei& andere,
                                                                     int32_t index) {
  TSubsetKopie kopie;
  TGlobaleListen* listen = SzenenListen();
  const TRovu3DMesh* quelle = andere.LS3 ? andere.LS3->Meshes[size_t(index)] : nullptr;
  if (!listen || !quelle) return kopie;
  kopie.Mesh = listen->Meshes->Anfordern("EINBINDEN%TEMP");
  Tg_Rovu3DMeshes::SubsetUebernehmen(*quelle, *kopie.Mesh);
  // The textures are requested again by file name and settings instead of copying the pointers,
  // because shared entries are released by count and this object needs shares of its own.
  for (int stufe = 0; stufe < 2; ++stufe)
    if (const TRovu3DTextur* t = andere.Textur(stufe == 1, index))
      kopie.Textur[stufe] =
          TexturAnfordern(TTexturDateiAngaben{t->Dateiname, t->Transparenzmodus, t->Transparenzfarbe, t->MipMapStufen});
  kopie.Info = std::make_unique<TRovu3DMaterialLS>();
  if (const TRovu3DMaterialLS* q = andere.MaterialInfo(index)) {
    *kopie.Info = *q;
    // The plain copy also took over the source's pointer to a shared material. This file needs an
    // entry requested for itself, which is added below from the same colours and power.
    kopie.Info->Material = nullptr;
    if (q->Material) {
      const gfx::Material& m = q->Material->Material;
      kopie.Info->Material = listen->Materials->Hinzufuegen(m.diffuse, m.ambient, m.specular, m.emissive, m.power);
    }
  }
  return kopie;
}

void TRovu3DRovuLS3Datei::Einbinden(TRovu3DRovuLS3Datei* andere, const gfx::Vector3& position,
                                    const gfx::Vector3& skalierung, const gfx::Vector3& winkel) {
  if (!andere || !andere->LS3 || !SzenenListen()) return;
  // A scale of (2, 0, 1) becomes (2, 1, 1); a real 0 would flatten the subset along that axis.
  auto faktor = [](float s) { return s == 0 ? 1.0f : s; };
  const gfx::Matrix platz = gfx::scalingMatrix(faktor(skalierung.x), faktor(skalierung.y), faktor(skalierung.z)) *
                            MatrixAusStandort(position, winkel);
  for (int32_t s = 0; s < andere->SubsetAnzahl(); ++s) {
    const TRovu3DMesh* quelle = andere->LS3->Meshes[size_t(s)];
    if (!quelle) continue;
    TSubsetKopie kopie = SubsetKopieren(*andere, s);
    // The vertices are moved in a local copy, because the source mesh is shared by every object
    // showing that file.
    TRovu3DVertexArray v = quelle->Vertices;
    for (TRovu3DVertex& e : v) e.Position = gfx::transformCoord(e.Position, platz);
    SubsetHinzufuegen(kopie.Mesh, kopie.Textur[0], std::move(kopie.Info), kopie.Textur[1]);
    // Renames the new mesh after this record at once, so that the temporary name is free again
    // when the next pass requests it.
    SubsetsBenennen();
    // Comes after the append because it addresses the subset by index, here the last one. It
    // replaces the unplaced arrays that SubsetKopieren filled in with the placed vertices; the
    // indices stay the same.
    MeshAufbauen(v, quelle->Indizes, SubsetAnzahl() - 1);
  }
}

void TRovu3DRovuLS3Datei::AnimationNeu(bool verknuepfung) {
  if (!LS3) return;
  auto& liste = verknuepfung ? LS3->VerknAnimationen : LS3->MeshAnimationen;
  // The record holds no list until the first animation is added, so it is created on demand.
  if (!liste) liste = std::make_unique<TRovuAnimationsListe>();
  auto a = std::make_unique<TRovuAnimation>();
  a->AniIndex = -1;
  liste->push_back(std::move(a));
  Geaendert = true;
}

void TRovu3DRovuLS3Datei::AnimationLoeschen(bool verknuepfung, int32_t index) {
  if (!LS3) return;
  auto& liste = verknuepfung ? LS3->VerknAnimationen : LS3->MeshAnimationen;
  if (!liste || index < 0 || size_t(index) >= liste->size()) return;
  // Later entries move down by one: after deleting index 2, the former index 3 is reached as 2. An
  // emptied list stays in place.
  liste->erase(liste->begin() + index);
  Geaendert = true;
}

void TRovu3DRovuLS3Datei::VertexNummernZeichnen(const gfx::Matrix& welt, int32_t subset, int32_t dreieck) {
  TZeichenflaeche* flaeche = ZentralObjekt ? ZentralObjekt->Zeichenflaeche : nullptr;
  TBildProjektion projektion;
  if (!LS3 || !flaeche || !SzenenBildProjektion(projektion)) return;
  if (subset == -1) {
    for (int32_t s = 0; s < SubsetAnzahl(); ++s) {
      const TRovu3DMesh* m = LS3->Meshes[size_t(s)];
      // The mark flags belong to the object and the subsets to the shared record, so the flag list
      // may be shorter; subsets beyond its end count as unmarked.
      if (!m || size_t(s) >= SubsetMarkierungen.size() || !SubsetMarkierungen[size_t(s)]) continue;
      for (size_t k = 0; k < m->Vertices.size(); ++k)
        TextAnPunkt(*flaeche, projektion, welt, m->Vertices[k].Position, std::to_string(k));
    }
    return;
  }
  const TRovu3DMesh* m = Subset(subset);
  // Triangle d uses the indices 3d to 3d + 2. With 6 indices, triangle 1 ends at 5 and passes,
  // while triangle 2 would end at 8 and is refused.
  if (!m || dreieck < 0 || size_t(dreieck) * 3 + 2 >= m->Indizes.size()) return;
  for (size_t k = 0; k < 3; ++k) {
    const uint16_t e = m->Indizes[size_t(dreieck) * 3 + k];
    // A corner whose index lies beyond the vertices is skipped alone; the other corners still get
    // their numbers.
    if (e < m->Vertices.size()) TextAnPunkt(*flaeche, projektion, welt, m->Vertices[e].Position, std::to_string(e));
  }
}

void TRovu3DRovuLS3Datei::AnkerpunktTexteZeichnen(const TRovuD3DEinstellungen* optionen, const gfx::Matrix& welt) {
  TZeichenflaeche* flaeche = ZentralObjekt ? ZentralObjekt->Zeichenflaeche : nullptr;
  TBildProjektion projektion;
  if (!LS3 || !optionen || !LS3->Ankerpunkte || optionen->AnkerpunktTexte == 0 || !flaeche ||
      !SzenenBildProjektion(projektion))
    return;
  flaeche->StiftfarbeSetzen(kGelb);
  for (const auto& a : *LS3->Ankerpunkte) {
    if (!a || a->AnkerKat != 2) continue;
    flaeche->SchriftfarbeSetzen(kGelb);
    // The shift of 2 along x is added before the world matrix is applied, so it follows the
    // object's own axis and turns with it.
    TextAnPunkt(*flaeche, projektion, welt, a->p + gfx::Vector3{2, 0, 0}, a->Beschreibung);
  }
}

// The result is 0 whether or not anything was drawn. Vertex format and fill mode are set before
// the last checks and are not put back here, so later drawing has to set its own.
int32_t TRovu3DRovuLS3Datei::DreieckZeichnen(int32_t subset, int32_t dreieck) {
  gfx::Device* device = ZentralObjekt ? ZentralObjekt->D3Device.load() : nullptr;
  if (!device) return 0;
  FehlerLS3Editor(device->setFVF(kLsbFVFLS3Editor), "Rovu3DRovuLS3Datei.SetFVF");
  const TRovu3DMesh* m = Subset(subset);
  if (!m) return 0;
  const TRovuD3DEinstellungen* e = SzenenEinstellungen();
  device->setRenderState(gfx::RenderState::FillMode, e && e->Drahtgitter ? gfx::Fill::Wireframe : gfx::Fill::Solid);
  const TRovu3DMaterialLS* info = MaterialInfo(subset);
  // Without options or material information there is nothing to filter by, and the subset counts
  // as visible; otherwise both its kinds must be switched on.
  const bool sichtbar = !e || !info || (e->Ls3TypSichtbar(info->ls3Typ, false) && e->GFTypSichtbar(info->GFTyp));
  if (!m->Mesh || !sichtbar || dreieck < 0 || size_t(dreieck) * 3 + 2 >= m->Indizes.size()) return 0;
  TRovu3DVertex ecken[3];
  for (size_t k = 0; k < 3; ++k) {
    const uint16_t i = m->Indizes[size_t(dreieck) * 3 + k];
    // One bad index drops the whole triangle, since drawing needs all three corners.
    if (i >= m->Vertices.size()) return 0;
    ecken[k] = m->Vertices[i];
  }
  gfx::Material material{};
  if (info && info->Material) material = info->Material->Material;
  // Only diffuse and ambient take the highlight colour; specular, emissive and power stay those of
  // the subset, or zero when it has no material.
  material.diffuse = material.ambient = FarbeABGRZuColorValue(kHervorhebung);
  FehlerLS3Editor(device->setMaterial(material), "Rovu3DRovuLS3Datei.SetMaterial");
  ZentralObjekt->RenderFlagsSetzen(m->RenderFlags);
  const TRovu3DTextur* t1 = Textur(false, subset);
  const TRovu3DTextur* t2 = Textur(true, subset);
  FehlerLS3Editor(device->setTexture(0, t1 ? t1->Textur : nullptr), "Rovu3DRovuLS3Datei.SetTexture");
  // The second stage is used only together with the first. Passing null unbinds what an earlier
  // draw may have left there.
  FehlerLS3Editor(device->setTexture(1, t1 && t2 ? t2->Textur : nullptr), "Rovu3DRovuLS3Datei.SetTexture");
  FehlerLS3Editor(device->drawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, ecken, sizeof(TRovu3DVertex)),
         "RovuD3DSkybox.DrawPrimitive");
  return 0;
}
