#pragma once
// Shared mesh records (one per mesh subset of a landscape or model file,
// found by upper-case name) and the shared records of loaded model files
// (".x", ".b3d", ".ls3"), found by upper-case file name and released by count.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/RovuRenderVoreinstellungen.h"

namespace platform::gfx {
class Mesh;
class MeshDraw;
}

struct TBuchstabe {
  char Buchst_Bez = 0;
  float Buchst_u = 0, Buchst_v = 0, Buchst_w = 0, Buchst_h = 0;
};
using TBuchstabenArray = std::vector<TBuchstabe>;

struct TSchriftfeld {
  std::string Schrift_Bez;
  platform::gfx::Vector3 Schrift_ul, Schrift_ur, Schrift_up;
};
using TSchriftfeldArray = std::vector<TSchriftfeld>;

// The render-flag block of mesh preset 1, which every new mesh starts with.
const TMeshRenderFlags& StandardRenderFlags();

struct TRovu3DMesh {
  TRovu3DMesh();
  virtual ~TRovu3DMesh();

  int32_t Referenzen = 1;
  std::string Name;
  TMeshRenderFlags RenderFlags;
  TRovu3DVertexArray Vertices;
  TRovu3DIndexArray Indizes;
  std::vector<int32_t> Schluessel;
  float MeterProTex = 10.0f;
  float MeterProTex2 = 10.0f;
  std::unique_ptr<platform::gfx::Mesh> Mesh;
  // The device buffers that draw Mesh: made on its first drawing, dropped
  // whenever Mesh is built anew.
  std::unique_ptr<platform::gfx::MeshDraw> Zeichner;
  int32_t zBias = 0;
  float zZoom = 0;
  bool DoppeltRendern = false;
  float Nachtumschaltung = 0;
  uint8_t NachtEinstellung = 0;
  TBuchstabenArray Buchstaben;
  TSchriftfeldArray Schriftfelder;
  float Speichergroesse = 0;
};

class Tg_Rovu3DMeshes : public TGlobaleEintragsListe<TRovu3DMesh> {
 public:
  Tg_Rovu3DMeshes();
  // Shared by upper-case name; a new record is appended for the caller to fill.
  TRovu3DMesh* Anfordern(const std::string& name);
  void Freigeben(TRovu3DMesh* mesh);

  // Copies the mesh part of a loading subset into the record; the record's
  // count, name and drawable mesh stay.
  static void SubsetUebernehmen(const TRovu3DMesh& subset, TRovu3DMesh& mesh);
  static uint32_t ArraysLesen(const TRovu3DMesh& mesh, TRovu3DVertexArray& vertices, TRovu3DIndexArray& indizes);
  // Writes as many of the given vertices and indices as the record holds back
  // into its arrays and its drawable mesh; a shortfall is reported.
  static uint32_t ArraysSchreiben(TRovu3DMesh& mesh, const TRovu3DVertexArray& vertices,
                                  const TRovu3DIndexArray& indizes);
  // Reads vertices (of `vertexgroesse` bytes each) and indices back from the drawable mesh.
  static uint32_t ArraysAusMesh(const TRovu3DMesh& mesh, TRovu3DVertexArray& vertices, TRovu3DIndexArray& indizes,
                                uint32_t vertexgroesse);
  // Each vertex's normal becomes the mean of the face normals of the
  // non-degenerate triangles using it; unused vertices keep theirs.
  static void NormalenBerechnen(TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes);

  void SpeicherAuflisten(float& texturSumme, float& meshSumme, std::vector<std::string>& zeilen) const override;
};

// ".x" record: its mesh, textures and materials (released before by the ".x" object).
struct TRovu3DX {
  virtual ~TRovu3DX() = default;
  int32_t Referenzen = 1;
  std::string Name;
  TRovu3DMesh* Mesh = nullptr;
  std::vector<TRovu3DTextur*> Texturen;
  std::vector<TRovu3DMaterial*> Materials;
};

// ".b3d" record.
struct TRovu3Db3d {
  virtual ~TRovu3Db3d() = default;
  int32_t Referenzen = 1;
  std::string Name;
  TRovu3DVertexBuffer* VertexBuffer = nullptr;
  std::vector<TRovu3DIndexBuffer*> IndexBuffers;
  std::vector<TRovu3DTextur*> Texturen;
  std::vector<TRovu3DMaterial*> Materials;
};

// ".ls3" record; the landscape file kind adds its shared data and frees it in
// its destructor.
struct TRovu3DLS3 {
  virtual ~TRovu3DLS3() = default;
  int32_t Referenzen = 1;
  std::string Name;
};

// The list of one kind of model-file record. The loading object appends its
// record itself; the list finds and releases.
template <class T>
class TModellDateiListe : public TGlobaleEintragsListe<T> {
 public:
  // `loeschSchluessel`: the key of the "Lösche %s" diagnostic; `entfernHinweis`:
  // the notice of a record that was not in the list; `nurBeiNull`: the record
  // goes when its count reaches exactly 0 (else at 0 or below).
  TModellDateiListe(const char* aufraeumHinweis, const char* loeschSchluessel, const char* entfernHinweis,
                    bool nurBeiNull);

  // Appends a new record with its count (1 from its creator); the name is stored in upper case.
  T* Hinzufuegen(std::unique_ptr<T> eintrag);
  T* Anfordern(const std::string& name);
  T* Finden(const std::string& name) const;
  // Finding with a reference and appending `neu` are one locked step, so two
  // loaders of one file never make two records: the record found (with one
  // more holder, `neu` untouched) or `neu` itself, now in the list.
  T* AnfordernOderHinzufuegen(std::unique_ptr<T>& neu);
  // 0, or platform::kFail for none.
  uint32_t Freigeben(T* eintrag);
  // Drops one holder like Freigeben, but hands a record that reached 0 to the
  // caller (out of the list) to strip its shared resources before it goes;
  // null while others still hold it.
  std::unique_ptr<T> Herausgeben(T* eintrag);

 private:
  // Under the lock: one holder less; a record at 0 leaves the list and is
  // returned. `gefehlt`: it reached 0 but was not in the list.
  std::unique_ptr<T> Abgeben(T* eintrag, bool& gefehlt);

  const char* loeschSchluessel_;
  const char* entfernHinweis_;
  bool nurBeiNull_;
};

class Tg_Rovu3DXs : public TModellDateiListe<TRovu3DX> {
 public:
  Tg_Rovu3DXs();
};

class Tg_Rovu3Db3ds : public TModellDateiListe<TRovu3Db3d> {
 public:
  Tg_Rovu3Db3ds();
};

class Tg_Rovu3DLS3s : public TModellDateiListe<TRovu3DLS3> {
 public:
  Tg_Rovu3DLS3s();
};
