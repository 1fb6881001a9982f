/*
 * Turns the text of a b3d file into one shared record of materials, textures, index buffers and a
 * single vertex buffer, and draws it subset by subset. Laden first looks for a listed record;
 * otherwise the text is read, parsed, built into a geometry and entered by DatensatzAnlegen. Each
 * object counts as a holder of the record and of its resources, whether it came by loading or by
 * Klonen, and RessourcenFreigeben returns those holds. Render works from the record alone and
 * draws nothing while there is none.
 */
#include "models/Rovu3Db3dFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3Db3dLesen.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

// Render passes this as the stride for the PosNormalTex2 format, so TRovu3DVertex must keep the
// layout of that format.
constexpr uint32_t kVertexGroesse = sizeof(TRovu3DVertex);
constexpr uint8_t kVoreinstellungStandard = 1, kVoreinstellungTransparent = 2;

// The folder part of a stored name, with its separator, case unchanged.
std::string OrdnerB3dFile(const std::string& name) {
  const size_t ende = name.find_last_of("\\/");
  return ende == std::string::npos ? std::string() : name.substr(0, ende + 1);
}

// An empty file counts as read and gives empty text. Failure means that opening or reading went
// wrong or memory ran out, and `text` then stays as it was.
bool TextLesen(const std::filesystem::path& pfad, std::string& text) {
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) return false;
  try {
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    if (datei.bad()) return false;
    text = std::move(inhalt).str();
  } catch (const std::bad_alloc&) {
    SpeichermangelMelden(pfad.string());
    return false;
  }
  return true;
}

// The shared record of a geometry: one material, texture and index buffer
// per subset, and the vertex buffer of the whole file.
std::unique_ptr<TRovu3Db3d> DatensatzAnlegen(const std::string& name, const Tb3dGeometrie& g, TGlobaleListen& l) {
  auto d = std::make_unique<TRovu3Db3d>();
  d->Name = name;  // the list stores it upper-cased
  const std::string ordner = OrdnerB3dFile(name);
  // The three lists grow together, so index i means the same subset in Materials, Texturen and
  // IndexBuffers; a missing texture is entered as null. Block 2 of "Obj/Haus.b3d" gets the index
  // buffer name "Obj/Haus.b3d%2".
  for (const Tb3dSubset& s : g.Subsets) {
    d->Materials.push_back(l.Materials->Hinzufuegen(s.Farbe, s.Farbe, {}, {}, 100.0f));
    d->Texturen.push_back(s.Texturdatei.empty() ? nullptr
                                                : l.Texturen->Anfordern(ordner + s.Texturdatei, s.Texturanforderung));
    d->IndexBuffers.push_back(l.IndexBuffers->Anfordern(name + "%" + std::to_string(s.Block), s.Indizes));
  }
  d->VertexBuffer = l.VertexBuffers->Anfordern(name, g.Vertices);
  return d;
}

// A further holder of a record holds each of its resources once more.
void RessourcenBelegenB3dFile(const TRovu3Db3d& d, TGlobaleListen& l) {
  // The record itself is not counted here: Laden does that with Anfordern, Klonen with Belegen.
  l.VertexBuffers->Belegen(d.VertexBuffer);
  for (TRovu3DIndexBuffer* i : d.IndexBuffers) l.IndexBuffers->Belegen(i);
  for (TRovu3DTextur* t : d.Texturen) l.Texturen->Belegen(t);
  for (TRovu3DMaterial* m : d.Materials) l.Materials->Belegen(m);
}

void Pruefen(gfx::Result r, const char* schluessel) {
  if (gfx::failed(r)) DirectXFehlerMeldung(r, Mehrsprachig.Text(schluessel), 1);
}

void VoreinstellungSetzen(uint8_t nummer) {
  if (ZentralObjekt == nullptr) return;
  if (const auto* v = ZentralObjekt->RenderFlagsVoreinstellung(nummer)) ZentralObjekt->RenderFlagsSetzen(v->Flags);
}

}  // namespace

TRovu3Db3dFile::~TRovu3Db3dFile() { RessourcenFreigeben(nullptr); }

THResult TRovu3Db3dFile::RessourcenFreigeben(TGlobaleListen* listen) {
  if (datensatz_ == nullptr) return kOK;
  TGlobaleListen* l = listen ? listen : SzenenListen();
  // Without a list set the record stays held, so a later call can still release it.
  if (l == nullptr) return platform::kFail;
  try {
    for (TRovu3DTextur* t : datensatz_->Texturen) l->Texturen->Freigeben(t);
    for (TRovu3DMaterial* m : datensatz_->Materials) l->Materials->Freigeben(m);
    for (TRovu3DIndexBuffer* i : datensatz_->IndexBuffers) l->IndexBuffers->Freigeben(i);
    l->VertexBuffers->Freigeben(datensatz_->VertexBuffer);
    // The record goes last because the steps above still read their entries from it.
    l->b3ds->Freigeben(datensatz_);
  } catch (...) {
    return platform::kFail;
  }
  datensatz_ = nullptr;
  return kOK;
}

THResult TRovu3Db3dFile::Laden(void*, TVerknuepfungsParameter& parameter, TVerknuepfungsListe&) {
  const std::string& name = parameter.Datei.Dateiname;
  const std::filesystem::path pfad = platform::resolveDataPath(name, Datenverzeichnis);
  std::error_code fehler;
  if (!std::filesystem::is_regular_file(pfad, fehler)) {
    MeldungAusgeben("", B3dMeldungsText("Rovu3Db3dFile.FileNotFound", {name}), 2);
    return platform::kFail;
  }
  TGlobaleListen* l = SzenenListen();
  // An object that already holds a record is refused, since overwriting datensatz_ would lose the
  // holds it has to give back.
  if (l == nullptr || datensatz_ != nullptr) return platform::kFail;
  if (TRovu3Db3d* d = l->b3ds->Anfordern(name)) {
    RessourcenBelegenB3dFile(*d, *l);
    datensatz_ = d;
    return kOK;
  }
  MeldungAusgeben("", B3dMeldungsText("Rovu3Db3dFile.Load", {name}), 5);
  std::string text;
  Tb3dGeometrie geometrie;
  if (!TextLesen(pfad, text)) {
    SystemFehlerMeldung(uint32_t(errno), B3dMeldungsText("Rovu3Db3dFile.Read", {name}), 2);
    return platform::kFail;
  }
  if (!B3dGeometrieAufbauen(B3dTextLesen(text, name), geometrie)) {
    MeldungAusgeben("mehr als 65536 Vertices", B3dMeldungsText("Rovu3Db3dFile.Read", {name}), 2);
    return platform::kFail;
  }
  // The requests made in DatensatzAnlegen are this object's own holds, so nothing is counted a
  // second time. The record enters the list only once it is complete.
  datensatz_ = l->b3ds->Hinzufuegen(DatensatzAnlegen(name, geometrie, *l));
  return kOK;
}

THResult TRovu3Db3dFile::Render(uint32_t, const gfx::Matrix&) {
  gfx::Device* device = SzenenDevice();
  if (device == nullptr || datensatz_ == nullptr) return kOK;
  const TRovu3Db3d& d = *datensatz_;
  if (d.VertexBuffer == nullptr || d.VertexBuffer->VertexBuffer == nullptr) return kOK;
  // Stage 1 is emptied so that a second texture left by another object does not enter these draws.
  device->setTexture(1, nullptr);
  Pruefen(device->setFVF(gfx::Fvf::PosNormalTex2), "Rovu3Db3dFile.SetFVF");
  Pruefen(device->setStreamSource(0, d.VertexBuffer->VertexBuffer, 0, kVertexGroesse), "Rovu3Db3dFile.SetStreamSource");
  for (size_t i = 0; i < d.Materials.size(); ++i) {
    const TRovu3DIndexBuffer* indizes = i < d.IndexBuffers.size() ? d.IndexBuffers[i] : nullptr;
    // A subset of a block without faces has nothing to draw.
    if (indizes == nullptr || indizes->IndexBuffer == nullptr) continue;
    // 36 indices make 12 triangles; 37 also make 12, which fails the test below, is reported, and
    // leaves the last index undrawn.
    const uint32_t dreiecke = uint32_t(indizes->Indexanzahl) / 3;
    if (dreiecke * 3 != uint32_t(indizes->Indexanzahl)) MeldungAusgeben("", "Anzahl Indizes kein Vielfaches von 3", 0);
    Pruefen(device->setIndices(indizes->IndexBuffer), "Rovu3Db3dFile.SetIndices");
    Pruefen(device->setMaterial(d.Materials[i]->Material), "Rovu3Db3dFile.SetMaterial");
    const TRovu3DTextur* textur = i < d.Texturen.size() ? d.Texturen[i] : nullptr;
    Pruefen(device->setTexture(0, textur ? textur->Textur : nullptr), "Rovu3Db3dFile.SetTexture");
    // The presence of a texture entry decides the preset, not whether its image is there.
    VoreinstellungSetzen(textur ? kVoreinstellungTransparent : kVoreinstellungStandard);
    // The index buffers count from the start of the file's one vertex buffer, hence base vertex 0
    // and the full vertex count.
    Pruefen(device->drawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0,
                                         uint32_t(d.VertexBuffer->Vertexanzahl), 0, dreiecke),
            "Rovu3Db3dFile.DrawIndexedPrimitive");
  }
  return kOK;
}

int32_t TRovu3Db3dFile::Markieren(const TMarkierAuftrag&, TMarkierungsListe&, const gfx::Matrix&) { return 0; }

void TRovu3Db3dFile::BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t&, int32_t&) {
  baum.KnotenHinzufuegen(knoten, datensatz_ ? datensatz_->Name : std::string(), 4);
}

std::unique_ptr<TRovu3DObjekt> TRovu3Db3dFile::Klonen() {
  auto klon = std::make_unique<TRovu3Db3dFile>();
  klon->SubsetMarkierungen.assign(SubsetMarkierungen.size(), false);
  TGlobaleListen* l = SzenenListen();
  if (datensatz_ == nullptr || l == nullptr) return klon;
  // The lookup goes by name in the current list set; if that holds no such record, the clone stays
  // empty.
  if (TRovu3Db3d* d = l->b3ds->Finden(datensatz_->Name)) {
    // The clone releases what it holds when it goes, so it holds references
    // of its own like a second link to the file.
    l->b3ds->Belegen(d);
    RessourcenBelegenB3dFile(*d, *l);
    klon->datensatz_ = d;
  }
  return klon;
}

// One material is entered per subset, so a file without subsets counts as empty although a record
// is held.
bool TRovu3Db3dFile::HatInhalt() { return datensatz_ != nullptr && !datensatz_->Materials.empty(); }

void Rovu3Db3dFileRegistrieren() {
  ObjektKlasseRegistrieren(TObjektKlasse::B3d,
                           [](const TVerknuepfungsParameter&) { return std::make_unique<TRovu3Db3dFile>(); });
}
