/*
 * Reads an ".x" file into a record kept in the scene's global lists, then draws, picks, measures
 * and clones the objects that hold it. Laden joins a record already listed or has DateiLaden read
 * the file, and RessourcenFreigeben gives the same holds back. Entries are counted by holder, so a
 * hold without its release upsets the count for other objects. A record from
 * EigenenDatensatzAnlegen stays outside the lists and lives in eigen_. Picking treats the mesh as
 * subset 0, while Render draws one subset per material.
 */
#include "models/Rovu3DXFile.h"

#include <cstdio>
#include <filesystem>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/MeshDraw.h"
#include "platform/gfx/VertexFormat.h"
#include "platform/gfx/XFile.h"

namespace gfx = platform::gfx;

namespace {

// The folder part of a stored name, with its separator; empty without one.
std::string Ordner(const std::string& name) {
  const size_t trenner = name.find_last_of("\\/");
  return trenner == std::string::npos ? std::string() : name.substr(0, trenner + 1);
}

}  // namespace

// Defined here, where MeshDraw is a complete type: the header only declares it, and a unique_ptr
// cannot delete an incomplete type.
TRovu3DXDaten::TRovu3DXDaten() = default;
TRovu3DXDaten::~TRovu3DXDaten() = default;

TRovu3DXFile::TRovu3DXFile() { FArt = ArtXMesh; }

TRovu3DXFile::~TRovu3DXFile() { TRovu3DXFile::RessourcenFreigeben(nullptr); }

THResult TRovu3DXFile::Laden(void*, TVerknuepfungsParameter& parameter, TVerknuepfungsListe&) {
  const std::string& name = parameter.Datei.Dateiname;
  std::error_code fehler;
  if (!std::filesystem::is_regular_file(platform::resolveDataPath(name, Datenverzeichnis), fehler)) {
    DirectXFehlerMeldung(0, TextFormatieren(Mehrsprachig.Text("Rovu3DXFile.FileNotFound"), {name}), 2);
    return platform::kFail;
  }
  TGlobaleListen* listen = SzenenListen();
  if (!listen) return platform::kFail;
  if (TRovu3DX* vorhanden = listen->Xs->Anfordern(name)) {
    DatensatzTeilen(vorhanden);
  } else {
    auto datei = std::make_unique<TRovu3DXDaten>();
    // This request is the object's own hold on the mesh entry; DateiLaden gives it back if reading
    // fails.
    datei->Mesh = listen->Meshes->Anfordern(name);
    datei->Name = NameGross(name);
    DateiLaden(std::move(datei));
  }
  Signal = parameter.Signal;
  // One flag covers the whole mesh, however many materials the file has, because picking knows
  // only subset 0.
  SubsetMarkierungen.assign(1, false);
  return kOK;
}

// Anfordern in the caller has already counted the record itself, so only what hangs on it is
// counted here, to match the releases in RessourcenFreigeben. FDatei is overwritten without a
// release, so the object must hold no record yet.
void TRovu3DXFile::DatensatzTeilen(TRovu3DX* datei) {
  FDatei = datei;
  ++datei->Mesh->Referenzen;
  for (TRovu3DTextur* t : datei->Texturen) {
    if (t) ++t->Referenzen;
  }
  for (TRovu3DMaterial* m : datei->Materials) {
    if (m) ++m->Referenzen;
  }
}

// Needs a current list set, which Laden has checked, and a record whose mesh entry is already
// requested. FDatei is set only at the end, so a failed read leaves it as it was.
bool TRovu3DXFile::DateiLaden(std::unique_ptr<TRovu3DXDaten> datei) {
  TGlobaleListen& listen = *SzenenListen();
  MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text("Rovu3DXFile.Load"), {datei->Name}), 5);
  datei->Mesh->Mesh.reset();
  gfx::XMeshData geladen;
  const gfx::Result r = gfx::loadXFile(platform::resolveDataPath(datei->Name, Datenverzeichnis), geladen);
  // Whatever vertex layout the file has, the stored mesh gets a fixed one, since ArraysAusMesh is
  // later called with the fixed VertexGroesse.
  std::unique_ptr<gfx::Mesh> mesh = gfx::succeeded(r) && geladen.mesh
                                        ? geladen.mesh->cloneToFormat(gfx::Fvf::PosNormalTex2)
                                        : nullptr;
  if (!mesh) {
    DirectXFehlerMeldung(gfx::failed(r) ? r : platform::kFail,
                         TextFormatieren(Mehrsprachig.Text("Rovu3DXFile.LoadMeshFromX"), {datei->Name}), 2);
    listen.Meshes->Freigeben(datei->Mesh);
    return false;
  }
  MeshAchsenUmstellen(*mesh);
  datei->Mesh->Mesh = std::move(mesh);
  const std::string basis = Ordner(datei->Name);
  TRovu3DTextur referenz;
  referenz.MipMapStufen = 5;
  for (const gfx::XMaterial& m : geladen.materials) {
    const gfx::Material& q = m.material;
    TRovu3DMaterial* material = listen.Materials->Hinzufuegen(q.diffuse, q.diffuse, q.specular, q.emissive, q.power);
    material->Material.ambient = material->Material.diffuse;
    // A subset without a texture still gets a null entry, so that index i means the same subset in
    // Materials and Texturen. Texture names are relative to the folder of the ".x" file:
    // "OBJ\HAUS.X" with "Wand.bmp" asks for "OBJ\Wand.bmp".
    datei->Materials.push_back(material);
    datei->Texturen.push_back(m.textureFile.empty() ? nullptr
                                                    : listen.Texturen->Anfordern(basis + m.textureFile, referenz));
  }
  FDatei = listen.Xs->Hinzufuegen(std::move(datei));
  return true;
}

THResult TRovu3DXFile::RessourcenFreigeben(TGlobaleListen* listen) {
  if (eigen_) return EigenenDatensatzFreigeben();
  if (!FDatei) return kOK;
  TRovu3DX* datei = FDatei;
  // Cleared before the releases, so that a second call, such as the one from the destructor, finds
  // nothing left to give back.
  FDatei = nullptr;
  SubsetMarkierungen.clear();
  if (!listen) listen = SzenenListen();
  if (!listen) return platform::kFail;
  try {
    for (TRovu3DTextur* t : datei->Texturen) listen->Texturen->Freigeben(t);
    for (TRovu3DMaterial* m : datei->Materials) listen->Materials->Freigeben(m);
    listen->Meshes->Freigeben(datei->Mesh);
    // The record goes last because the loops above still read its texture and material lists.
    listen->Xs->Freigeben(datei);
  } catch (...) {
    return platform::kFail;
  }
  return kOK;
}

THResult TRovu3DXFile::Render(uint32_t, const gfx::Matrix&) {
  auto* datei = dynamic_cast<TRovu3DXDaten*>(FDatei);
  gfx::Device* device = SzenenDevice();
  if (!datei || !datei->Mesh || !datei->Mesh->Mesh || !device) return kOK;
  // Built on the first drawing and kept in the record, so objects sharing the file draw through
  // the same one.
  if (!datei->Zeichner) datei->Zeichner = std::make_unique<gfx::MeshDraw>(*datei->Mesh->Mesh);
  for (size_t i = 0; i < datei->Materials.size(); ++i) {
    if (datei->Materials[i]) device->setMaterial(datei->Materials[i]->Material);
    if (ZentralObjekt) ZentralObjekt->RenderFlagsSetzen(datei->Mesh->RenderFlags);
    TRovu3DTextur* t = i < datei->Texturen.size() ? datei->Texturen[i] : nullptr;
    // Null is set as well, or the subset would be drawn with the texture of the one before it.
    device->setTexture(0, t ? t->Textur : nullptr);
    datei->Zeichner->drawSubset(*device, uint32_t(i));
  }
  return kOK;
}

void TRovu3DXFile::Treffer(const TStrahl& strahl, bool& treffer, gfx::Vector3& position) {
  treffer = false;
  position = {};
  // The markers' own meshes are never hit.
  if (!FDatei || eigen_) return;
  SubsetTreffer(FDatei->Mesh, strahl, gfx::identityMatrix(), false, treffer, position, nullptr);
}

int32_t TRovu3DXFile::Markieren(const TMarkierAuftrag& auftrag, TMarkierungsListe& liste, const gfx::Matrix& welt) {
  if (!FDatei || !ArtSichtbar(auftrag.Arten)) return 0;
  return SubsetMarkieren(FDatei->Mesh, 0, auftrag.Strahl, auftrag.MausX, auftrag.MausY, auftrag.Optionen, liste, welt,
                         false);
}

int32_t TRovu3DXFile::RechteckMarkieren(const gfx::Rect& rechteck, uint32_t optionen, const TArtTabelle* arten,
                                        TMarkierungsListe& liste, const gfx::Matrix& welt) {
  if (!FDatei || !FDatei->Mesh || !ArtSichtbar(arten)) return 0;
  TRovu3DVertexArray vertices;
  TRovu3DIndexArray indizes;
  Tg_Rovu3DMeshes::ArraysAusMesh(*FDatei->Mesh, vertices, indizes, uint32_t(VertexGroesse));
  return SubsetRechteckMarkieren(FDatei->Mesh, vertices, indizes, welt, rechteck, optionen, liste, 0);
}

void TRovu3DXFile::AllesMarkieren(TMarkierungsListe& liste, const TArtTabelle* arten) {
  if (FDatei && FDatei->Mesh && ArtSichtbar(arten)) SubsetMarkierungEintragen(FDatei->Mesh, 0, liste);
}

void TRovu3DXFile::BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t&, int32_t&) {
  baum.KnotenHinzufuegen(knoten, FDatei ? FDatei->Name : std::string(), 2);
}

TRovu3DMesh* TRovu3DXFile::Subset(int32_t) { return FDatei ? FDatei->Mesh : nullptr; }

void TRovu3DXFile::AlleVerticesProjizieren(T2DPunktListe& punkte, bool nurMarkierte, const gfx::Matrix& welt) {
  // The markers' own meshes give no points to snap to.
  if (!FDatei || !FDatei->Mesh || eigen_) return;
  TRovu3DVertexArray vertices;
  TRovu3DIndexArray indizes;
  Tg_Rovu3DMeshes::ArraysAusMesh(*FDatei->Mesh, vertices, indizes, uint32_t(VertexGroesse));
  // Release clears the flags, hence the check for an empty list before entry 0 is read. With
  // nurMarkierte false an unmarked mesh is projected too.
  const bool markiert = !SubsetMarkierungen.empty() && SubsetMarkierungen[0];
  if (markiert || !nurMarkierte) VerticesProjizieren(punkte, vertices, welt);
}

// The box is in the mesh's own coordinates, without a world matrix. On kFail both corners keep the
// values they came in with.
THResult TRovu3DXFile::BoundingBox(gfx::Vector3& minimum, gfx::Vector3& maximum) {
  if (!FDatei || !FDatei->Mesh || !FDatei->Mesh->Mesh) return platform::kFail;
  const gfx::Mesh& mesh = *FDatei->Mesh->Mesh;
  gfx::computeBoundingBox(mesh.vertexData().data(), mesh.vertexCount(), mesh.vertexSize(), minimum, maximum);
  return kOK;
}

std::unique_ptr<TRovu3DObjekt> TRovu3DXFile::Klonen() {
  auto kopie = std::make_unique<TRovu3DXFile>();
  TGlobaleListen* listen = SzenenListen();
  // The copy holds the record like a second link: it releases it as every
  // object does, so it must take its share too.
  if (FDatei && listen) {
    if (TRovu3DX* datei = listen->Xs->Anfordern(FDatei->Name)) kopie->DatensatzTeilen(datei);
  }
  kopie->SubsetMarkierungen.assign(SubsetMarkierungen.size(), false);
  return kopie;
}

bool TRovu3DXFile::HatInhalt() { return FDatei && !FDatei->Materials.empty(); }

// The record's raw pointers lead into eigen_, so FDatei is valid only as long as eigen_ lives. The
// geometry is left to the caller through EigenesMesh(). A record from the lists must be released
// beforehand, since only an own one is released here.
void TRovu3DXFile::EigenenDatensatzAnlegen(const std::string& name) {
  EigenenDatensatzFreigeben();
  eigen_ = std::make_unique<TEigenerDatensatz>();
  eigen_->datei = std::make_unique<TRovu3DXDaten>();
  eigen_->mesh = std::make_unique<TRovu3DMesh>();
  eigen_->material = std::make_unique<TRovu3DMaterial>();
  eigen_->datei->Name = name;
  eigen_->mesh->Name = name;
  eigen_->datei->Mesh = eigen_->mesh.get();
  eigen_->datei->Texturen.push_back(nullptr);
  eigen_->datei->Materials.push_back(eigen_->material.get());
  FDatei = eigen_->datei.get();
  // One mesh, one mark flag (releasing an earlier record cleared them).
  SubsetMarkierungen.assign(1, false);
}

// Members of TEigenerDatensatz are destroyed in reverse order, so `mesh` would go before `datei`;
// the explicit reset is what takes the Zeichner down first.
THResult TRovu3DXFile::EigenenDatensatzFreigeben() {
  // The device buffers go before the mesh they draw.
  if (eigen_ && eigen_->datei) eigen_->datei->Zeichner.reset();
  eigen_.reset();
  FDatei = nullptr;
  SubsetMarkierungen.clear();
  return kOK;
}

// Presets of the central object come first, and the built-in table serves where it has none.
// Numbers count from 1, so 4 reads entry 3; a number outside the table leaves the flags alone.
void TRovu3DXFile::VoreinstellungUebernehmen(int32_t nummer) {
  if (!FDatei || !FDatei->Mesh) return;
  const TMeshRenderFlags_Voreinstellung* v = ZentralObjekt ? ZentralObjekt->RenderFlagsVoreinstellung(nummer) : nullptr;
  if (v) {
    FDatei->Mesh->RenderFlags = v->Flags;
  } else if (nummer >= 1 && nummer <= kAnzahlMeshVoreinstellungen) {
    FDatei->Mesh->RenderFlags = MeshVoreinstellungenErzeugen()[size_t(nummer - 1)].Flags;
  }
}

void Rovu3DXFileRegistrieren() {
  ObjektKlasseRegistrieren(TObjektKlasse::X,
                           [](const TVerknuepfungsParameter&) { return std::make_unique<TRovu3DXFile>(); });
}
