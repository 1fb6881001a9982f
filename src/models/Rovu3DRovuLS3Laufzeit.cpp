// The landscape object's drawable meshes and the operations a route run and
// an editing host call on a loaded object: rebuilding a subset's mesh, the
// split along a tile outline, the switch to the default render flags, the
// quarter turn of the axes, and reading a file's animation names alone.
#include <cstdio>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DPolygonClipping.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLDokument.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/MeshDraw.h"

namespace gfx = platform::gfx;

namespace {

constexpr uint32_t kLsbFVF = 0x212;

// A quarter turn about the vertical axis: (x, y) -> (y, -x).
void Vierteldrehung(float& x, float& y) {
  // The old x is kept because y still needs it after x has been overwritten. (3, 1) becomes (1,
  // -3); four turns lead back to the start.
  const float alt = x;
  x = y;
  y = -alt;
}

}  // namespace

THResult SubsetMeshErzeugen(TRovu3DMesh& mesh) {
  // The previous drawable goes first, so after any early return the subset has none, rather than
  // one showing old geometry.
  mesh.Zeichner.reset();
  mesh.Mesh.reset();
  // Reckons four bytes for each index plus the full vertices, and is set even when no mesh can be
  // built.
  mesh.Speichergroesse = static_cast<float>(mesh.Indizes.size() * 4 + mesh.Vertices.size() * sizeof(TRovu3DVertex));
  // Trailing indices that make no whole triangle are not drawn: a face made up
  // with a zero index would show a stray triangle.
  const auto dreiecke = static_cast<uint32_t>(mesh.Indizes.size() / 3);
  // Seven indices make 2 triangles; fewer than three make none, and the subset is reported as
  // empty without a message to the user.
  if (mesh.Vertices.empty() || dreiecke == 0) return kMeshLeer;
  const gfx::Result r = gfx::Mesh::create(dreiecke, static_cast<uint32_t>(mesh.Vertices.size()), kLsbFVF, mesh.Mesh);
  if (r != gfx::kOk) {
    mesh.Mesh.reset();
    DirectXFehlerMeldung(r, TextFormatieren(Mehrsprachig.Text("Rovu3DRovuLS3Datei.CreateMesh"), {mesh.Name}), 2);
    return r;
  }
  // ArraysSchreiben gets the mesh as its target, so the arrays are passed as copies and cannot
  // change under it while it writes.
  const TRovu3DVertexArray v = mesh.Vertices;
  const TRovu3DIndexArray i = mesh.Indizes;
  return Tg_Rovu3DMeshes::ArraysSchreiben(mesh, v, i);
}

THResult TRovu3DRovuLS3Datei::MeshAufbauen(const TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes,
                                           int32_t subset) {
  TRovu3DMesh* m = Subset(subset);
  if (!m) return platform::kFail;
  const TMeshRenderFlags flags = m->RenderFlags;
  m->Vertices = vertices;
  m->Indizes = indizes;
  m->RenderFlags = flags;
  // Without a device the new arrays are kept and the call succeeds; only the drawable is not
  // built. Editing operations therefore also work where nothing is drawn.
  if (!ZentralObjekt || !ZentralObjekt->D3Device.load()) return kOK;
  return SubsetMeshErzeugen(*m);
}

// Cuts the outline of a tile out of the visible subsets. The outline is brought into the object's
// coordinates once, which spares transforming every subset into the world and back. A matrix
// without an inverse leaves everything unchanged.
void TRovu3DRovuLS3Datei::MeshesNeuAufbauen(const TRovu3DVertexArray& kachel, const TRovu3DIndexArray&,
                                            const gfx::Matrix& welt) {
  if (!LS3) return;
  gfx::Matrix inverse;
  if (!gfx::inverse(welt, inverse)) return;
  TRovu3DVertexArray lokal = kachel;
  for (TRovu3DVertex& v : lokal) {
    v.Position = gfx::transformCoord(v.Position, inverse);
    v.Normale = gfx::transformNormal(v.Normale, inverse);
  }
  const TRovuD3DEinstellungen* einstellungen = SzenenEinstellungen();
  TGlobaleListen* listen = SzenenListen();
  // The index advances only when a subset stays. After a deletion the next one already sits at i,
  // and a fixed step would jump over it.
  for (int32_t i = 0; LS3 && i < LS3->SubsetAnzahl();) {
    const TRovu3DMaterialLS* info = MaterialInfo(i);
    TRovu3DMesh* m = LS3->Meshes[size_t(i)];
    // Missing display settings mean that nothing is cut here, whereas the adjusting operations in
    // Teilnehmend then treat every subset as shown.
    if (!m || !info || !einstellungen || !einstellungen->Ls3TypSichtbar(info->ls3Typ, true) ||
        !einstellungen->GFTypSichtbar(info->GFTyp)) {
      ++i;
      continue;
    }
    // Everything but the geometry carries over to the rebuilt subset.
    TRovu3DMesh werte;
    Tg_Rovu3DMeshes::SubsetUebernehmen(*m, werte);
    TRovu3DVertexArray vertices, neuVertices;
    TRovu3DIndexArray indizes, neuIndizes;
    // When the arrays cannot be read or the cut reports no new geometry, the old mesh stays in
    // place untouched.
    if (Tg_Rovu3DMeshes::ArraysLesen(*m, vertices, indizes) != 0 ||
        !PolygonSchnittNeu(vertices, indizes, lokal, false, false, neuVertices, neuIndizes)) {
      ++i;
      continue;
    }
    Geaendert = true;
    VerticesZusammenfassen(neuVertices, neuIndizes, false, -1, -1, -1);
    const std::string name = m->Name;
    // Returned before the new mesh is requested, as both go by the same position-based name. `m`
    // must not be used after this; what is still needed was copied into `werte` above.
    if (listen) listen->Meshes->Freigeben(m);
    if (neuVertices.empty() || neuIndizes.empty() || !listen) {
      // The subset lies wholly in the tile; the next one moves into its place.
      LS3->Meshes[size_t(i)] = nullptr;
      // The slot was set to null just before, because the mesh has already been returned and
      // SubsetLoeschen would otherwise release it a second time.
      SubsetLoeschen(i);
      continue;
    }
    TRovu3DMesh* neu = listen->Meshes->Anfordern(LS3->Name + "%" + std::to_string(i));
    werte.Vertices = std::move(neuVertices);
    werte.Indizes = std::move(neuIndizes);
    Tg_Rovu3DMeshes::SubsetUebernehmen(werte, *neu);
    if (ZentralObjekt && ZentralObjekt->D3Device.load()) SubsetMeshErzeugen(*neu);
    LS3->Meshes[size_t(i)] = neu;
    ++i;
  }
}

// Switches each subset with setting 0 to 1 and adds its name to the list. A second call finds none
// of them at 0 and adds nothing.
void TRovu3DRovuLS3Datei::SubsetsUebergeben(std::vector<std::string>& liste) {
  if (!LS3) return;
  for (TRovu3DMesh* m : LS3->Meshes) {
    if (!m || m->RenderFlags.TexVoreinstellung != 0) continue;
    m->RenderFlags.TexVoreinstellung = 1;
    liste.push_back(m->Name);
    Geaendert = true;
  }
}

// Turns the stored data itself, so each call adds to the last: two calls make a half turn, (x, y)
// to (-x, -y). Heights are not affected.
void TRovu3DRovuLS3Datei::KoordinatenUmrechnen() {
  if (!LS3) return;
  for (auto* animationen : {LS3->VerknAnimationen.get(), LS3->MeshAnimationen.get()}) {
    if (!animationen) continue;
    for (auto& a : *animationen) {
      if (!a) continue;
      for (TAniPunkt& p : a->Punkte) {
        Vierteldrehung(p.p.x, p.p.y);
        Vierteldrehung(p.q.x, p.q.y);
        Geaendert = true;
      }
    }
  }
  for (TRovu3DMesh* m : LS3->Meshes) {
    if (!m) continue;
    TRovu3DVertexArray vertices;
    TRovu3DIndexArray indizes;
    Tg_Rovu3DMeshes::ArraysLesen(*m, vertices, indizes);
    for (TRovu3DVertex& v : vertices) {
      Vierteldrehung(v.Position.x, v.Position.y);
      // The normals turn with the positions, otherwise the lighting would still come from the old
      // direction.
      Vierteldrehung(v.Normale.x, v.Normale.y);
    }
    Tg_Rovu3DMeshes::ArraysSchreiben(*m, vertices, indizes);
    Geaendert = true;
  }
}

// Reads just the XML and creates no record, so it needs neither a loaded object nor the scene
// lists. A missing file or another content node leaves the list as it was. Names are appended in
// file order, repeats included; an animation without the attribute adds nothing.
void TRovu3DRovuLS3Datei::AnimationsListeLesen(const std::string& dateiname, std::vector<std::string>& liste) {
  if (!DateiVorhanden(Datenverzeichnis, dateiname)) return;
  TRovuXMLDatei datei;
  const TRovuXMLKnoten* inhalt = datei.LadenDatei(Datenverzeichnis, dateiname);
  if (!inhalt || inhalt->Name != "Landschaft") return;
  for (const auto& kind : inhalt->Kinder) {
    if (!kind || kind->Name != "Animation") continue;
    for (const TXMLAttribut& attribut : kind->Attribute)
      if (attribut.Name == "AniBeschreibung") liste.push_back(attribut.Wert);
  }
}

// Sets only the name in Info. DateiName reads the record instead, so it does not show this name
// until a record carrying it is held.
void TRovu3DRovuLS3Datei::DateinameSetzen(const std::string& name) { Info.Dateiname = name; }
