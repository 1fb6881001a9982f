#pragma once
// The reference-counted lists of shared device resources of one scene part:
// vertex buffers, index buffers, textures, materials, lights and the records
// of the previous generation's landscapes, gathered with the mesh and
// model-file lists in one list set. Every 3D object requests and releases its
// resources in the current set of the central object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/Rovu3DGlobalerTyp.h"
#include "platform/gfx/Types.h"

namespace platform::gfx {
class VertexBuffer;
class IndexBuffer;
class Texture;
}  // namespace platform::gfx

// The vertex of every mesh and geometry file: position, normal, two texture pairs.
struct TRovu3DVertex {
  platform::gfx::Vector3 Position;
  platform::gfx::Vector3 Normale;
  float tu = 0, tv = 0;
  float tu2 = 0, tv2 = 0;
};
static_assert(sizeof(TRovu3DVertex) == 40);
using TRovu3DVertexArray = std::vector<TRovu3DVertex>;
using TRovu3DIndexArray = std::vector<uint16_t>;

struct TRovu3DVertexBuffer {
  int32_t Vertexanzahl = 0;
  int32_t Referenzen = 1;
  std::shared_ptr<platform::gfx::VertexBuffer> VertexBuffer;
  std::string Name;
  TRovu3DVertexArray Vertices;  // stays empty: the buffer holds them
};

struct TRovu3DIndexBuffer {
  int32_t Referenzen = 1;
  int32_t Indexanzahl = 0;
  std::shared_ptr<platform::gfx::IndexBuffer> IndexBuffer;
  TRovu3DIndexArray Indizes;  // stays empty: the buffer holds them
  std::string Name;
};

// Transparency modes of a texture.
inline constexpr uint8_t kTransparenzKeine = 0, kTransparenzFarbe = 1, kTransparenzPixelLinksUnten = 2;

struct TRovu3DTextur {
  int32_t Referenzen = 1;
  std::string Dateiname;
  std::string Schluessel;
  uint8_t Transparenzmodus = kTransparenzKeine;
  platform::gfx::Color Transparenzfarbe = 0;
  int32_t MipMapStufen = 0;
  std::shared_ptr<platform::gfx::Texture> Textur;
};

struct TRovu3DMaterial {
  int32_t Referenzen = 1;
  platform::gfx::Material Material;
};

// A record of the previous generation's landscape; its contents belong to that file kind.
struct TRovu3DLS {
  virtual ~TRovu3DLS() = default;
  int32_t Referenzen = 1;
  std::string Name;
};

class Tg_Rovu3DVertexBuffers : public TGlobaleEintragsListe<TRovu3DVertexBuffer> {
 public:
  Tg_Rovu3DVertexBuffers();
  // Shared by upper-case name; an empty name is never shared. The vertices
  // fill a new entry's buffer only.
  TRovu3DVertexBuffer* Anfordern(const std::string& name, const TRovu3DVertexArray& vertices);
};

class Tg_Rovu3DIndexBuffers : public TGlobaleEintragsListe<TRovu3DIndexBuffer> {
 public:
  Tg_Rovu3DIndexBuffers();
  // Always a new entry: index buffers are never shared.
  TRovu3DIndexBuffer* Anfordern(const std::string& name, const TRovu3DIndexArray& indizes);
};

class Tg_Rovu3DMaterials : public TGlobaleEintragsListe<TRovu3DMaterial> {
 public:
  Tg_Rovu3DMaterials();
  TRovu3DMaterial* Hinzufuegen(const platform::gfx::ColorValue& diffus, const platform::gfx::ColorValue& umgebung,
                               const platform::gfx::ColorValue& glanz, const platform::gfx::ColorValue& leuchten,
                               float staerke);
};

class Tg_Rovu3DTexturen : public TGlobaleEintragsListe<TRovu3DTextur> {
 public:
  Tg_Rovu3DTexturen();
  // Shared by upper-case file name, transparency mode and mip-map level count;
  // `referenz` holds those as read from a file. None when the file is missing
  // or cannot be loaded (reported).
  TRovu3DTextur* Anfordern(const std::string& dateiname, const TRovu3DTextur& referenz);
  void SpeicherAuflisten(float& texturSumme, float& meshSumme, std::vector<std::string>& zeilen) const override;
};

class Tg_Rovu3DLichter : public TGlobalerTyp {
 public:
  // The lowest light index not in use (a new one when all are); never given back.
  int32_t IndexBelegen();

 private:
  std::mutex sperre_;
  std::vector<bool> belegt_;
};

class Tg_Rovu3DLSs : public TGlobaleEintragsListe<TRovu3DLS> {
 public:
  Tg_Rovu3DLSs();
  // The loading object appends its record itself, with one holder.
  TRovu3DLS* Hinzufuegen(std::unique_ptr<TRovu3DLS> eintrag);
  TRovu3DLS* Anfordern(const std::string& name);
  TRovu3DLS* Finden(const std::string& name) const;
  uint32_t Freigeben(TRovu3DLS* eintrag);
};

class Tg_Rovu3DMeshes;
class Tg_Rovu3DXs;
class Tg_Rovu3Db3ds;
class Tg_Rovu3DLS3s;

class TGlobaleListen {
 public:
  TGlobaleListen();
  ~TGlobaleListen();
  TGlobaleListen(const TGlobaleListen&) = delete;
  TGlobaleListen& operator=(const TGlobaleListen&) = delete;

  const std::string Name = "Globale Liste";
  std::unique_ptr<Tg_Rovu3DVertexBuffers> VertexBuffers;
  std::unique_ptr<Tg_Rovu3DIndexBuffers> IndexBuffers;
  std::unique_ptr<Tg_Rovu3DMeshes> Meshes;
  std::unique_ptr<Tg_Rovu3DTexturen> Texturen;
  std::unique_ptr<Tg_Rovu3DMaterials> Materials;
  std::unique_ptr<Tg_Rovu3DLichter> Lichter;
  std::unique_ptr<Tg_Rovu3DLSs> LSs;
  std::unique_ptr<Tg_Rovu3DXs> Xs;
  std::unique_ptr<Tg_Rovu3Db3ds> b3ds;
  std::unique_ptr<Tg_Rovu3DLS3s> LS3s;
};
