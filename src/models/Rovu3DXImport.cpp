// Importing an ".x" file into an empty landscape record.
#include "models/Rovu3DXImport.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/Rovu3DRovuLS3DateiBasis.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/XFile.h"

namespace gfx = platform::gfx;

namespace {

// The two belong together: meshes cloned to this format are read back with this vertex size, so
// change both or neither.
constexpr uint32_t kLsbFVFXImport = 0x212;
constexpr uint32_t kLsbVertexGroesse = 40;

// Without a user interface the stored choices count as confirmed and boxes
// become reports.
class TOhneOberflaeche : public TXImportHost {
 public:
  // The settings pass through untouched, so the caller's choices are the ones applied.
  bool DialogBestaetigen(bool, TXImportEinstellungen&) override { return true; }
  void FehlerBox(const std::string& text) override { MeldungAusgeben("", text, 2); }
  void InfoBox(const std::string& text) override { MeldungAusgeben("", text, 3); }
  std::string TexturLaden(const std::string&, const std::string& name) override { return name; }
};

// Each target axis picks one source axis and a sign. With Quelle {0, 2, 1} and Vorzeichen {1, 1,
// -1}, (1, 2, 3) becomes (1, 3, -2). The remainder by 3 keeps the source number within the array,
// and a sign of 0 counts as positive.
gfx::Vector3 AchsenUmrechnen(const TAchsenZuordnung& achsen, const gfx::Vector3& v) {
  const float q[3] = {v.x, v.y, v.z};
  float z[3];
  for (int i = 0; i < 3; ++i) z[i] = q[achsen.Quelle[i] % 3] * (achsen.Vorzeichen[i] < 0 ? -1.0f : 1.0f);
  return {z[0], z[1], z[2]};
}

std::string OrdnerVon(const std::string& name) {
  const size_t pos = name.find_last_of("\\/");
  return pos == std::string::npos ? std::string() : name.substr(0, pos + 1);
}

// Each range's faces must use only the range's vertices; a file that breaks
// this would give indices pointing outside the subset.
bool BereicheStimmen(const std::vector<gfx::AttributeRange>& bereiche, const TRovu3DIndexArray& indizes,
                     size_t vertexAnzahl) {
  for (const gfx::AttributeRange& b : bereiche) {
    // Start 10 with count 5 allows the indices 10 to 14. The bounds are summed in size_t and
    // checked first, so the loop below cannot read past the end of the index list.
    if (b.vertexStart + static_cast<size_t>(b.vertexCount) > vertexAnzahl ||
        (static_cast<size_t>(b.faceStart) + b.faceCount) * 3 > indizes.size())
      return false;
    for (size_t i = static_cast<size_t>(b.faceStart) * 3; i < (static_cast<size_t>(b.faceStart) + b.faceCount) * 3; ++i)
      if (indizes[i] < b.vertexStart || indizes[i] >= b.vertexStart + b.vertexCount) return false;
  }
  return true;
}

void RenderFlagsVorbelegen(TRovu3DMesh& mesh) {
  mesh.RenderFlags = StandardRenderFlags();
  mesh.MeterProTex = 10.0f;
  mesh.MeterProTex2 = 10.0f;
  mesh.zBias = 0;
  mesh.zZoom = 0;
  mesh.DoppeltRendern = false;
  mesh.Nachtumschaltung = 0;
  mesh.NachtEinstellung = 0;
}

gfx::ColorValue OhneAlpha(gfx::ColorValue c) {
  c.a = 0;
  return c;
}

// As the landscape reader does: an object in editing mode keeps plain,
// unshared texture references, others share them through the list.
TRovu3DTextur* TexturAnfordernXImport(TRovu3DRovuLS3DateiBasis& objekt, TGlobaleListen& listen, const std::string& name) {
  if (!objekt.Editiermodus()) return listen.Texturen->Anfordern(name, TRovu3DTextur{});
  // The list owns the reference through a unique_ptr, so the returned pointer stays good when the
  // list grows.
  auto referenz = std::make_unique<TRovu3DTextur>();
  referenz->Dateiname = name;
  objekt.LS3->EigeneTexturen.push_back(std::move(referenz));
  return objekt.LS3->EigeneTexturen.back().get();
}

}  // namespace

// Triangle order is not touched here: a mapping that mirrors, such as a single negative sign,
// needs Ausrichtung as well to keep the front side of the faces.
TRovu3DVertex VertexUmrechnen(const TAchsenZuordnung& achsen, const TRovu3DVertex& quelle) {
  TRovu3DVertex ziel = quelle;
  ziel.Position = AchsenUmrechnen(achsen, quelle.Position);
  ziel.Normale = AchsenUmrechnen(achsen, quelle.Normale);
  return ziel;
}

// The steps that can return false come before the first change to the object: the test for an
// empty record, the confirmation, loading, and the checks of ranges and materials. From the
// assignment of SubsetMarkierungen on, the import runs through to its end.
bool XImportieren(TRovu3DRovuLS3DateiBasis& objekt, const std::string& dateiname, bool dialogZeigen,
                  TXImportHost* host, const TXImportEinstellungen& einstellungen) {
  TOhneOberflaeche ohne;
  TXImportHost& h = host ? *host : ohne;
  TRovu3DLS3Landschaft* ls3 = objekt.LS3;
  TGlobaleListen* listen = ZentralObjekt ? ZentralObjekt->GlobaleListen.load() : nullptr;
  if (!ls3 || !listen) return false;
  if (ls3->SubsetAnzahl() > 0) {
    h.FehlerBox(Mehrsprachig.Text("Rovu3DRovuLS3Datei.xImportNichtLeer"));
    return false;
  }
  TXImportEinstellungen wahl = einstellungen;
  if (!h.DialogBestaetigen(dialogZeigen, wahl)) return false;

  const std::string ladeFehler = TextFormatieren(Mehrsprachig.Text("Rovu3DXFile.LoadMeshFromX"), {dateiname});
  gfx::XMeshData x;
  gfx::Result r = gfx::loadXFile(platform::resolveDataPath(dateiname, Datenverzeichnis), x);
  // Sorting by attribute gathers the faces of each material into one run, which the attribute
  // table then describes as one range; each range becomes a subset.
  if (r == gfx::kOk && x.mesh) r = x.mesh->optimize(gfx::kMeshOptimizeCompact | gfx::kMeshOptimizeAttrSort);
  if (r != gfx::kOk || !x.mesh) {
    DirectXFehlerMeldung(r != gfx::kOk ? r : platform::kFail, ladeFehler, 2);
    return false;
  }
  const std::vector<gfx::AttributeRange> bereiche = x.mesh->attributeTable();

  TRovu3DMesh temp;
  temp.Mesh = x.mesh->cloneToFormat(kLsbFVFXImport);
  TRovu3DVertexArray vertices;
  TRovu3DIndexArray indizes;
  if (!temp.Mesh || Tg_Rovu3DMeshes::ArraysAusMesh(temp, vertices, indizes, kLsbVertexGroesse) != 0 ||
      !BereicheStimmen(bereiche, indizes, vertices.size())) {
    DirectXFehlerMeldung(platform::kFail, ladeFehler, 2);
    return false;
  }
  // attribId later indexes both the materials and `benutzt`, so a range whose material the file
  // does not contain is refused.
  for (const gfx::AttributeRange& b : bereiche)
    if (b.attribId >= x.materials.size()) {
      DirectXFehlerMeldung(platform::kFail, ladeFehler, 2);
      return false;
    }

  objekt.SubsetMarkierungen.assign(bereiche.size(), false);
  const std::string basis = OrdnerVon(dateiname);
  std::vector<bool> benutzt(x.materials.size(), false);
  int32_t geloescht = 0;
  for (size_t i = 0; i < bereiche.size(); ++i) {
    const gfx::AttributeRange& b = bereiche[i];
    TRovu3DMesh* mesh = listen->Meshes->Anfordern(ls3->Name + "%" + std::to_string(i));
    benutzt[b.attribId] = true;
    // The entry is asked for by name, such as "NAME%0", so anything it may already hold is cleared
    // before filling.
    mesh->Vertices.clear();
    mesh->Indizes.clear();
    for (uint32_t v = b.vertexStart; v < b.vertexStart + b.vertexCount; ++v)
      mesh->Vertices.push_back(VertexUmrechnen(wahl.Achsen, vertices[v]));
    for (uint32_t f = b.faceStart; f < b.faceStart + b.faceCount; ++f) {
      const uint16_t* e = &indizes[static_cast<size_t>(f) * 3];
      // Indices into the whole vertex list become indices into the subset's own: with vertexStart
      // 100, 103 becomes 3. BereicheStimmen has ruled out smaller ones, so the subtraction cannot
      // wrap.
      const auto k = [&](int n) { return static_cast<uint16_t>(e[n] - b.vertexStart); };
      mesh->Indizes.push_back(k(0));
      mesh->Indizes.push_back(wahl.Ausrichtung ? k(2) : k(1));
      mesh->Indizes.push_back(wahl.Ausrichtung ? k(1) : k(2));
    }
    ls3->Meshes.push_back(mesh);
    RenderFlagsVorbelegen(*mesh);
    // Normals are computed after the winding is settled and before merging, which then works on
    // the new normals.
    if (wahl.Normalen) Tg_Rovu3DMeshes::NormalenBerechnen(mesh->Vertices, mesh->Indizes);
    if (wahl.Optimieren)
      geloescht += VerticesZusammenfassen(mesh->Vertices, mesh->Indizes, true, wahl.Abstand, wahl.UV, wahl.Smooth);
    // The device mesh is made last, from the finished arrays, and only when there is a device.
    if (ZentralObjekt->D3Device.load()) SubsetMeshErzeugen(*mesh);
  }
  if (geloescht != 0) h.InfoBox(TextFormatieren(Mehrsprachig.Text("Rovu3DRovuLS3Datei.GeloeschteVert"), {std::to_string(geloescht)}));

  // Subsets stand in ascending order of material number, and so does this loop, which skips unused
  // materials. With ranges for materials 0, 2 and 3, subset 1 uses material 2, and that is what
  // lands at index 1 of Materialien.
  for (size_t m = 0; m < x.materials.size(); ++m) {
    if (!benutzt[m]) continue;
    const gfx::Material& d = x.materials[m].material;
    auto info = std::make_unique<TRovu3DMaterialLS>();
    info->Material = listen->Materials->Hinzufuegen(OhneAlpha(d.diffuse), OhneAlpha(d.ambient), OhneAlpha(d.specular),
                                                    OhneAlpha(d.emissive), d.power);
    // Ambient follows diffuse, whose alpha OhneAlpha has set to 0.
    info->Material->Material.ambient = info->Material->Material.diffuse;
    ls3->Materialien.push_back(std::move(info));
    TRovu3DTextur* textur = nullptr;
    if (!x.materials[m].textureFile.empty()) {
      const std::string pfad =
          platform::resolveDataPath(basis + x.materials[m].textureFile, Datenverzeichnis).string();
      const std::string name = basis + h.TexturLaden(pfad, x.materials[m].textureFile);
      textur = TexturAnfordernXImport(objekt, *listen, name);
    }
    // Null entries keep both texture lists level with Meshes, one entry per subset.
    ls3->Texturen.push_back(textur);
    ls3->Texturen2.push_back(nullptr);
  }
  objekt.Geaendert = true;
  return true;
}
