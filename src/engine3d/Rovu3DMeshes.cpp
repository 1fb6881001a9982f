/*
 * Manages shared records that several objects hold by count, and the vertex and index arrays
 * inside mesh records. Requests look up a record by upper-case name under the list's lock and add
 * a holder; releases drop a holder and take the record out once the count has run down. The static
 * array functions take no lock, so a caller must keep other threads from changing the same record
 * meanwhile. The model-file template is instantiated here for its three record types.
 */
#include "engine3d/Rovu3DMeshes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine3d/Rovu3DGeometrie.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/MeshDraw.h"

namespace gfx = platform::gfx;

namespace {

void KuerzungMelden(const char* was, const std::string& name, size_t gegeben, size_t gehalten) {
  MeldungAusgeben(name + ": " + std::to_string(gegeben) + " / " + std::to_string(gehalten),
                  std::string(was) + " unvollständig, der Rest bleibt unverändert", 2);
}

}  // namespace

const TMeshRenderFlags& StandardRenderFlags() {
  // The presets are built only on the first call; later calls return the same kept copy.
  static const TMeshRenderFlags flags = MeshVoreinstellungenErzeugen()[0].Flags;
  return flags;
}

TRovu3DMesh::TRovu3DMesh() : RenderFlags(StandardRenderFlags()) {}
// Defined here because destroying the Mesh and Zeichner pointers needs their complete types, which
// the header only declares.
TRovu3DMesh::~TRovu3DMesh() = default;

Tg_Rovu3DMeshes::Tg_Rovu3DMeshes()
    : TGlobaleEintragsListe("Meshes nicht aufgeräumt - durch Undo-stack normal für Sigdateien",
                            "Mesh nicht in globaler Meshliste") {}

TRovu3DMesh* Tg_Rovu3DMeshes::Anfordern(const std::string& name) {
  const std::string gross = NameGross(name);
  std::lock_guard sperre(sperre_);
  // Search and append share one lock, so two threads asking for the same new name get one record.
  // A new record already counts its requester, since Referenzen starts at 1.
  if (auto* e = SuchenUndBelegen([&](const TRovu3DMesh& m) { return m.Name == gross; })) return e;
  auto mesh = std::make_unique<TRovu3DMesh>();
  mesh->Name = gross;
  return Anhaengen(std::move(mesh));
}

void Tg_Rovu3DMeshes::Freigeben(TRovu3DMesh* mesh) {
  if (!mesh) return;
  // Declared outside the locked block so that the mesh and its device buffers are destroyed after
  // the lock is released.
  std::unique_ptr<TRovu3DMesh> frei;
  {
    std::lock_guard sperre(sperre_);
    if (--mesh->Referenzen > 0) return;
    mesh->Speichergroesse = 0;
    frei = Herausnehmen(mesh);
  }
  if (!frei) {
    // Not ours to keep either: it is freed all the same.
    ListenHinweis("Mesh nicht in globaler Meshliste");
    // The record must therefore have been created with new, even if it was never in the list.
    frei.reset(mesh);
  }
}

void Tg_Rovu3DMeshes::SubsetUebernehmen(const TRovu3DMesh& subset, TRovu3DMesh& mesh) {
  mesh.RenderFlags = subset.RenderFlags;
  mesh.MeterProTex = subset.MeterProTex;
  mesh.MeterProTex2 = subset.MeterProTex2;
  mesh.zBias = subset.zBias;
  mesh.zZoom = subset.zZoom;
  mesh.DoppeltRendern = subset.DoppeltRendern;
  mesh.Nachtumschaltung = subset.Nachtumschaltung;
  mesh.NachtEinstellung = subset.NachtEinstellung;
  mesh.Speichergroesse = subset.Speichergroesse;
  mesh.Vertices = subset.Vertices;
  mesh.Indizes = subset.Indizes;
  mesh.Buchstaben = subset.Buchstaben;
  mesh.Schriftfelder = subset.Schriftfelder;
  // The keys are not taken over from the subset; any the record held before are dropped.
  mesh.Schluessel.clear();
}

uint32_t Tg_Rovu3DMeshes::ArraysLesen(const TRovu3DMesh& mesh, TRovu3DVertexArray& vertices,
                                      TRovu3DIndexArray& indizes) {
  vertices = mesh.Vertices;
  indizes = mesh.Indizes;
  return 0;
}

uint32_t Tg_Rovu3DMeshes::ArraysSchreiben(TRovu3DMesh& mesh, const TRovu3DVertexArray& vertices,
                                          const TRovu3DIndexArray& indizes) {
  // With 3 vertices given and 4 held, the first 3 are overwritten, the fourth stays and "3 / 4" is
  // reported. With 5 given, the fifth is left out without a message.
  const size_t nv = std::min(vertices.size(), mesh.Vertices.size());
  const size_t ni = std::min(indizes.size(), mesh.Indizes.size());
  if (nv < mesh.Vertices.size()) KuerzungMelden("Vertices", mesh.Name, vertices.size(), mesh.Vertices.size());
  if (ni < mesh.Indizes.size()) KuerzungMelden("Indizes", mesh.Name, indizes.size(), mesh.Indizes.size());
  std::copy_n(vertices.begin(), nv, mesh.Vertices.begin());
  std::copy_n(indizes.begin(), ni, mesh.Indizes.begin());
  if (!mesh.Mesh) return 0;
  // The drawable mesh takes what fits of the given arrays.
  const std::span<uint8_t> ziel = mesh.Mesh->vertexData();
  // Limited separately from the record's arrays, because the drawable mesh can differ from them in
  // size. The bytes are copied raw, so the mesh must use the layout of TRovu3DVertex.
  const size_t vBytes = std::min(vertices.size() * sizeof(TRovu3DVertex), ziel.size());
  if (vBytes) std::memcpy(ziel.data(), vertices.data(), vBytes);
  const std::span<uint16_t> zielIndizes = mesh.Mesh->indices();
  const size_t iAnzahl = std::min(indizes.size(), zielIndizes.size());
  std::copy_n(indizes.begin(), iAnzahl, zielIndizes.begin());
  return 0;
}

uint32_t Tg_Rovu3DMeshes::ArraysAusMesh(const TRovu3DMesh& mesh, TRovu3DVertexArray& vertices,
                                        TRovu3DIndexArray& indizes, uint32_t vertexgroesse) {
  // Emptying first makes the resize below value-initialize every entry; otherwise fields that are
  // not copied would keep the caller's old values. Without a drawable mesh the vertices end up
  // empty and indizes is left as it was.
  vertices.clear();
  if (!mesh.Mesh) return platform::kFail;
  const gfx::Mesh& quelle = *mesh.Mesh;
  const std::span<const uint8_t> daten = quelle.vertexData();
  vertices.resize(quelle.vertexCount());
  if (vertexgroesse == 16) {
    // Position and one 32-bit value: normals and texture coordinates become 0.
    for (size_t i = 0; i < vertices.size() && (i + 1) * 16 <= daten.size(); ++i) {
      std::memcpy(&vertices[i].Position, daten.data() + i * 16, sizeof(gfx::Vector3));
    }
  } else {
    // The data is copied as one block without spacing the vertices anew, so they line up only if
    // vertexgroesse equals sizeof(TRovu3DVertex). The three limits keep the copy inside both
    // buffers.
    const size_t bytes =
        std::min({static_cast<size_t>(vertexgroesse) * vertices.size(), vertices.size() * sizeof(TRovu3DVertex),
                  daten.size()});
    if (bytes) std::memcpy(vertices.data(), daten.data(), bytes);
  }
  const std::span<const uint16_t> quellIndizes = quelle.indices();
  // Sized by the face count; indices the mesh does not supply stay 0.
  indizes.assign(static_cast<size_t>(quelle.faceCount()) * 3, 0);
  std::copy_n(quellIndizes.begin(), std::min(indizes.size(), quellIndizes.size()), indizes.begin());
  return 0;
}

void Tg_Rovu3DMeshes::NormalenBerechnen(TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes) {
  if (indizes.size() % 3 != 0) {
    MeldungAusgeben(std::to_string(indizes.size()),
                    "Indexanzahl kein Vielfaches von 3, die übrigen Indizes bleiben unbeachtet", 2);
  }
  std::vector<int32_t> nutzung(vertices.size(), 0);
  const size_t dreiecke = indizes.size() / 3;
  for (size_t t = 0; t < dreiecke; ++t) {
    const uint16_t ecken[3] = {indizes[t * 3], indizes[t * 3 + 1], indizes[t * 3 + 2]};
    // One index out of range drops the whole triangle, so its valid corners get no share of it
    // either.
    if (ecken[0] >= vertices.size() || ecken[1] >= vertices.size() || ecken[2] >= vertices.size()) continue;
    const gfx::Vector3 n =
        DreiecksNormale(vertices[ecken[0]].Position, vertices[ecken[1]].Position, vertices[ecken[2]].Position);
    // A zero normal has no direction, but counting it would shorten the mean.
    if (n == gfx::Vector3{}) continue;
    for (uint16_t i : ecken) {
      gfx::Vector3& normale = vertices[i].Normale;
      const auto anzahl = static_cast<float>(nutzung[i]);
      // The first triangle replaces the old normal, later ones update a running mean. Normals (0,
      // 0, 1) and (1, 0, 0) give (0.5, 0, 0.5); the result is not brought back to length 1.
      normale = nutzung[i] == 0 ? n : (normale * anzahl + n) * (1.0f / (anzahl + 1.0f));
      ++nutzung[i];
    }
  }
}

void Tg_Rovu3DMeshes::SpeicherAuflisten(float&, float& meshSumme, std::vector<std::string>& zeilen) const {
  std::lock_guard sperre(sperre_);
  for (const auto& m : eintraege_) {
    meshSumme += m->Speichergroesse;
    char zeile[64];
    // Even the largest float prints as 39 digits, so the number and text fit in 64 characters. The
    // name is appended outside the buffer and can have any length.
    std::snprintf(zeile, sizeof zeile, "%.0f bytes(", static_cast<double>(m->Speichergroesse));
    zeilen.push_back(zeile + m->Name + ")");
  }
}

// The base gets nullptr for its second text; Abgeben reports a missing record itself with
// entfernHinweis_.
template <class T>
TModellDateiListe<T>::TModellDateiListe(const char* aufraeumHinweis, const char* loeschSchluessel,
                                        const char* entfernHinweis, bool nurBeiNull)
    : TGlobaleEintragsListe<T>(aufraeumHinweis, nullptr),
      loeschSchluessel_(loeschSchluessel),
      entfernHinweis_(entfernHinweis),
      nurBeiNull_(nurBeiNull) {}

// Does not look for an existing record of that name; use AnfordernOderHinzufuegen where the name
// may already be listed. The entry must not be null.
template <class T>
T* TModellDateiListe<T>::Hinzufuegen(std::unique_ptr<T> eintrag) {
  eintrag->Name = NameGross(eintrag->Name);
  std::lock_guard sperre(this->sperre_);
  return this->Anhaengen(std::move(eintrag));
}

template <class T>
T* TModellDateiListe<T>::Anfordern(const std::string& name) {
  const std::string gross = NameGross(name);
  std::lock_guard sperre(this->sperre_);
  return this->SuchenUndBelegen([&](const T& e) { return e.Name == gross; });
}

// Adds no holder, so the record stays usable only while someone else holds it.
template <class T>
T* TModellDateiListe<T>::Finden(const std::string& name) const {
  const std::string gross = NameGross(name);
  std::lock_guard sperre(this->sperre_);
  return this->Suchen([&](const T& e) { return e.Name == gross; });
}

// When a record is found, neu stays with the caller, its name now in upper case; otherwise the
// list takes ownership of it. The pointer passed in must not be null.
template <class T>
T* TModellDateiListe<T>::AnfordernOderHinzufuegen(std::unique_ptr<T>& neu) {
  neu->Name = NameGross(neu->Name);
  std::lock_guard sperre(this->sperre_);
  if (T* vorhanden = this->SuchenUndBelegen([&](const T& e) { return e.Name == neu->Name; })) return vorhanden;
  return this->Anhaengen(std::move(neu));
}

template <class T>
uint32_t TModellDateiListe<T>::Freigeben(T* eintrag) {
  if (!eintrag) return platform::kFail;
  bool gefehlt = false;
  // A record that reached zero is destroyed at the end of this function, after Abgeben has
  // released the lock.
  std::unique_ptr<T> frei = Abgeben(eintrag, gefehlt);
  return gefehlt ? platform::kFail : 0;
}

template <class T>
std::unique_ptr<T> TModellDateiListe<T>::Herausgeben(T* eintrag) {
  bool gefehlt = false;
  return eintrag ? Abgeben(eintrag, gefehlt) : nullptr;
}

template <class T>
std::unique_ptr<T> TModellDateiListe<T>::Abgeben(T* eintrag, bool& gefehlt) {
  std::unique_ptr<T> frei;
  {
    // The drop to zero and the removal are one step: a request on another
    // thread shares the record before, or no longer finds it.
    std::lock_guard sperre(this->sperre_);
    --eintrag->Referenzen;
    // The two modes differ once the count falls below zero: at -1 the exact mode leaves the record
    // alone, while the other tries the removal again.
    if (nurBeiNull_ ? eintrag->Referenzen != 0 : eintrag->Referenzen > 0) return nullptr;
    frei = this->Herausnehmen(eintrag);
  }
  // The name is still readable: the record is either owned by frei or, if it was not in the list,
  // has not been freed.
  MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text(loeschSchluessel_), {eintrag->Name}), 5);
  if (!frei) {
    ListenHinweis(entfernHinweis_);
    gefehlt = true;
  }
  return frei;
}

// The member definitions are visible only in this source file, so a further record type needs its
// own line here to link.
template class TModellDateiListe<TRovu3DX>;
template class TModellDateiListe<TRovu3Db3d>;
template class TModellDateiListe<TRovu3DLS3>;

Tg_Rovu3DXs::Tg_Rovu3DXs()
    : TModellDateiListe("XFile-Liste nicht aufgeräumt - durch Undo-stack normal für Sigdateien",
                        "Rovu3DGlobalX.Delete", "Remove X-File fehlgeschlagen", false) {}

Tg_Rovu3Db3ds::Tg_Rovu3Db3ds()
    : TModellDateiListe("b3dFile-Liste nicht aufgeräumt - durch Undo-stack normal für Sigdateien",
                        "Rovu3DGlobalb3d.Delete", "Remove b3d-File fehlgeschlagen", false) {}

// Unlike the two lists above, this one passes true and removes a record only at a count of exactly
// 0.
Tg_Rovu3DLS3s::Tg_Rovu3DLS3s()
    : TModellDateiListe("RovuLS3 nicht aufgeräumt - durch Undo-stack normal für Sigdateien",
                        "Rovu3DGlobalLS.Delete", "Remove RovuLS3-Datei fehlgeschlagen", true) {}
