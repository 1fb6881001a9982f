/*
 * Builds and hands out the counted device resources of a scene: a request either finds an existing
 * entry and adds a holder, or creates the device object and appends an entry whose first holder is
 * the caller. Vertex buffers and textures are searched, then created without the list's lock, then
 * searched again under it before appending, so slow device and file work does not block other
 * threads. Index buffers and materials are appended with no search. The LS records come ready-made
 * from their loader and have their own release. One set object owns all the lists and fixes the
 * order in which they are freed.
 */
#include "engine3d/Rovu3DGlobaleListen.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/TextureLoad.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

// Copies bytes into a whole-locked buffer.
template <class B>
gfx::Result PufferFuellen(B& puffer, const void* daten, size_t laenge) {
  void* ziel = nullptr;
  gfx::Result r = puffer.lock(0, 0, &ziel, 0);
  if (gfx::failed(r)) return r;
  // The shorter of the two lengths limits the copy, so data longer than the buffer is cut off
  // instead of written past its end.
  std::memcpy(ziel, daten, std::min<size_t>(laenge, puffer.length()));
  return puffer.unlock();
}

bool IstBmp(const std::string& dateiname) {
  const std::string gross = NameGross(dateiname);
  // The size test comes first because size() - 4 would wrap for names shorter than four
  // characters. Upper case makes "wand.bmp" and "WAND.BMP" equal.
  return gross.size() >= 4 && gross.compare(gross.size() - 4, 4, ".BMP") == 0;
}

// Loads the texture as its mode asks; fills the entry's colour for mode 2 bitmaps.
gfx::Result TexturLaden(gfx::Device& device, const std::filesystem::path& pfad, TRovu3DTextur& eintrag) {
  gfx::TextureLoadOptions optionen;
  // Negative counts become 0 before the cast; -1 would otherwise turn into 4294967295 levels.
  optionen.mipLevels = static_cast<uint32_t>(std::max(eintrag.MipMapStufen, 0));
  gfx::Result r;
  switch (eintrag.Transparenzmodus) {
    case kTransparenzKeine:
      r = gfx::loadTextureFromFile(device, pfad, optionen, eintrag.Textur);
      break;
    case kTransparenzFarbe:
      // The key needs full alpha on top of the stored colour: 0x00FF00FF becomes 0xFFFF00FF.
      optionen.colorKey = eintrag.Transparenzfarbe | 0xFF000000u;
      r = gfx::loadTextureFromFile(device, pfad, optionen, eintrag.Textur);
      break;
    case kTransparenzPixelLinksUnten: {
      // Other file kinds load without a colour key in this mode, and the entry keeps the colour it
      // came with.
      if (!IstBmp(eintrag.Dateiname)) {
        r = gfx::loadTextureFromFile(device, pfad, optionen, eintrag.Textur);
        break;
      }
      // The bitmap's bottom-left pixel names the transparent colour.
      gfx::TextureLoadOptions probe;
      probe.mipLevels = 1;
      // Four bytes per pixel are forced here because the offset below counts on them, whatever
      // depth the file has.
      probe.format = gfx::Format::A8R8G8B8;
      gfx::Image pixel;
      r = gfx::loadTextureFile(pfad, probe, pixel);
      if (gfx::failed(r)) break;
      uint32_t farbe = 0;
      // The bottom row is the last one in memory: for a 64 x 32 bitmap the pixel starts at 31 * 64
      // * 4 = byte 7936.
      std::memcpy(&farbe, pixel.levels[0].data() + static_cast<size_t>(pixel.height - 1) * pixel.width * 4, 4);
      eintrag.Transparenzfarbe = farbe & 0x00FFFFFFu;
      optionen.filter = gfx::Filter::Linear;
      optionen.colorKey = eintrag.Transparenzfarbe | 0xFF000000u;
      r = gfx::loadTextureFromFile(device, pfad, optionen, eintrag.Textur);
      break;
    }
    default:
      // An unknown mode counts as a load failure, so the request reports it and gives no entry.
      return gfx::kInvalidCall;
  }
  return r;
}

}  // namespace

Tg_Rovu3DVertexBuffers::Tg_Rovu3DVertexBuffers()
    : TGlobaleEintragsListe("Vertices nicht aufgeräumt - durch Undo-stack normal für Sigdateien",
                            "VertexBuffer nicht in globaler VertexBufferliste") {}

// A new entry is appended even when the array is empty or the buffer cannot be created; its
// VertexBuffer is then null while Vertexanzahl still holds the array's size.
TRovu3DVertexBuffer* Tg_Rovu3DVertexBuffers::Anfordern(const std::string& name, const TRovu3DVertexArray& vertices) {
  const std::string gross = NameGross(name);
  if (!gross.empty()) {
    std::lock_guard sperre(sperre_);
    if (auto* e = SuchenUndBelegen([&](const TRovu3DVertexBuffer& v) { return v.Name == gross; })) return e;
  }
  auto eintrag = std::make_unique<TRovu3DVertexBuffer>();
  eintrag->Vertexanzahl = static_cast<int32_t>(vertices.size());
  eintrag->Name = gross;
  const size_t bytes = vertices.size() * sizeof(TRovu3DVertex);
  // The create call takes a 32-bit length. At 40 bytes a vertex, 107374182 vertices are the most
  // that fit; more leave the entry without a buffer.
  if (!vertices.empty() && bytes <= std::numeric_limits<uint32_t>::max()) {
    std::shared_ptr<gfx::VertexBuffer> puffer;
    if (gfx::succeeded(gfx::VertexBuffer::create(static_cast<uint32_t>(bytes), gfx::Usage::WriteOnly,
                                                 gfx::Fvf::PosNormalTex2, gfx::Pool::Managed, puffer))) {
      PufferFuellen(*puffer, vertices.data(), bytes);
      eintrag->VertexBuffer = std::move(puffer);
    }
  }
  // Declared after the new entry, the guard is destroyed first. If the second search finds a
  // shared entry, the surplus buffer is therefore freed after the lock is released.
  std::lock_guard sperre(sperre_);
  // Another thread may have made the same name meanwhile: share that one.
  if (!gross.empty()) {
    if (auto* e = SuchenUndBelegen([&](const TRovu3DVertexBuffer& v) { return v.Name == gross; })) return e;
  }
  return Anhaengen(std::move(eintrag));
}

Tg_Rovu3DIndexBuffers::Tg_Rovu3DIndexBuffers()
    : TGlobaleEintragsListe("Indices nicht aufgeräumt - durch Undo-stack normal für Sigdateien",
                            "IndexBuffer nicht in globaler IndexBufferliste") {}

TRovu3DIndexBuffer* Tg_Rovu3DIndexBuffers::Anfordern(const std::string& name, const TRovu3DIndexArray& indizes) {
  auto eintrag = std::make_unique<TRovu3DIndexBuffer>();
  eintrag->Name = NameGross(name);
  eintrag->Indexanzahl = static_cast<int32_t>(indizes.size());
  const size_t bytes = indizes.size() * sizeof(uint16_t);
  if (!indizes.empty()) {
    std::shared_ptr<gfx::IndexBuffer> puffer;
    // A byte count beyond 32 bits is turned into an out-of-memory result, so it takes the same
    // reporting path as a failed creation. The entry is appended either way, without a buffer
    // after a failure.
    const gfx::Result r =
        bytes > std::numeric_limits<uint32_t>::max()
            ? gfx::kOutOfMemory
            : gfx::IndexBuffer::create(static_cast<uint32_t>(bytes), gfx::Usage::WriteOnly, gfx::Format::Index16,
                                       gfx::Pool::Managed, puffer);
    if (gfx::failed(r)) {
      DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3DGlobalIndex.CreateIndexBuffer"), 1);
    } else {
      PufferFuellen(*puffer, indizes.data(), bytes);
      eintrag->IndexBuffer = std::move(puffer);
    }
  }
  std::lock_guard sperre(sperre_);
  return Anhaengen(std::move(eintrag));
}

Tg_Rovu3DMaterials::Tg_Rovu3DMaterials()
    : TGlobaleEintragsListe("Materials nicht aufgeräumt - durch Undo-stack normal für Sigdateien",
                            "Material nicht in globaler Materialliste") {}

TRovu3DMaterial* Tg_Rovu3DMaterials::Hinzufuegen(const gfx::ColorValue& diffus, const gfx::ColorValue& umgebung,
                                                 const gfx::ColorValue& glanz, const gfx::ColorValue& leuchten,
                                                 float staerke) {
  auto eintrag = std::make_unique<TRovu3DMaterial>();
  // The braces fill the material by position, so the order of the values matters. Equal materials
  // are not merged; each call gives its own entry.
  eintrag->Material = {diffus, umgebung, glanz, leuchten, staerke};
  std::lock_guard sperre(sperre_);
  return Anhaengen(std::move(eintrag));
}

Tg_Rovu3DTexturen::Tg_Rovu3DTexturen()
    : TGlobaleEintragsListe("Texturen nicht aufgeräumt", "Textur nicht in globaler Texturliste") {}

TRovu3DTextur* Tg_Rovu3DTexturen::Anfordern(const std::string& dateiname, const TRovu3DTextur& referenz) {
  // "wand.bmp" in mode 2 with 4 levels gives the key "WAND.BMP_T2_MM4", so the same file with
  // another mode or level count becomes a separate entry.
  const std::string schluessel = NameGross(dateiname) + "_T" + std::to_string(referenz.Transparenzmodus) + "_MM" +
                                 std::to_string(referenz.MipMapStufen);
  auto gleich = [&](const TRovu3DTextur& t) { return t.Schluessel == schluessel; };
  {
    std::lock_guard sperre(sperre_);
    if (auto* e = SuchenUndBelegen(gleich)) return e;
  }
  const std::filesystem::path pfad = platform::resolveDataPath(dateiname, Datenverzeichnis);
  std::error_code fehler;
  // The error-code form does not throw on a file system error; such a path is treated like a
  // missing file.
  if (!std::filesystem::is_regular_file(pfad, fehler)) {
    MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text("Rovu3DGlobalTextur.FileNotFound"), {dateiname}), 2);
    return nullptr;
  }
  auto eintrag = std::make_unique<TRovu3DTextur>();
  eintrag->Transparenzmodus = referenz.Transparenzmodus;
  eintrag->Transparenzfarbe = referenz.Transparenzfarbe;
  eintrag->MipMapStufen = referenz.MipMapStufen;
  eintrag->Dateiname = dateiname;
  eintrag->Schluessel = schluessel;
  // Without a device the entry keeps no texture and still counts as loaded.
  gfx::Device* device = ZentralObjekt ? ZentralObjekt->D3Device.load() : nullptr;
  if (device) {
    const gfx::Result r = TexturLaden(*device, pfad, *eintrag);
    // The entry has not joined the list yet, so a failure leaves nothing behind and a later
    // request tries the load again.
    if (gfx::failed(r)) {
      DirectXFehlerMeldung(r, TextFormatieren(Mehrsprachig.Text("Rovu3DGlobalTextur.CreateTextur"), {dateiname}), 2);
      return nullptr;
    }
  }
  std::lock_guard sperre(sperre_);
  // Another thread may have loaded the same texture meanwhile: share that one.
  if (auto* e = SuchenUndBelegen(gleich)) return e;
  return Anhaengen(std::move(eintrag));
}

void Tg_Rovu3DTexturen::SpeicherAuflisten(float& texturSumme, float&, std::vector<std::string>& zeilen) const {
  std::lock_guard sperre(sperre_);
  for (const auto& e : eintraege_) {
    if (!e->Textur) continue;
    // The 64-bit types keep the products below from overflowing before the limit is tested.
    const uint64_t w = e->Textur->width(), h = e->Textur->height();
    uint64_t bytes;
    // A 256 x 256 texture counts as 98304 bytes in DXT1, 131072 in DXT3 and 524288 in any other
    // format.
    switch (e->Textur->format()) {
      case gfx::Format::DXT1: bytes = w * h * 3 * 2 / 4; break;
      case gfx::Format::DXT3: bytes = w * h * 4 * 2 / 4; break;
      default: bytes = w * h * 4 * 2; break;
    }
    // The estimate was a 32-bit product; beyond that it counts as 0.
    if (bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) bytes = 0;
    // An estimate set to 0 adds nothing to the total but still gets its line. This starts at
    // exactly 2^31 bytes, as with 16384 x 16384 in an uncompressed format.
    texturSumme += static_cast<float>(bytes);
    char zeile[64];
    std::snprintf(zeile, sizeof zeile, "%.0f bytes(", static_cast<double>(bytes));
    zeilen.push_back(zeile + e->Dateiname + ")");
  }
}

int32_t Tg_Rovu3DLichter::IndexBelegen() {
  // Search and marking happen under one lock, so two threads cannot receive the same index. The
  // first calls give 0, 1, 2.
  std::lock_guard sperre(sperre_);
  for (size_t i = 0; i < belegt_.size(); ++i) {
    if (!belegt_[i]) {
      belegt_[i] = true;
      return static_cast<int32_t>(i);
    }
  }
  belegt_.push_back(true);
  return static_cast<int32_t>(belegt_.size() - 1);
}

Tg_Rovu3DLSs::Tg_Rovu3DLSs()
    : TGlobaleEintragsListe("LS-Liste nicht aufgeräumt - durch Undo-stack normal für Sigdateien", nullptr) {}

TRovu3DLS* Tg_Rovu3DLSs::Hinzufuegen(std::unique_ptr<TRovu3DLS> eintrag) {
  // The lookups compare against upper-case names, so the record's name must be converted before it
  // is appended. Duplicates are not checked; a lookup returns the earliest match.
  eintrag->Name = NameGross(eintrag->Name);
  std::lock_guard sperre(sperre_);
  return Anhaengen(std::move(eintrag));
}

// A match gains a holder, so the caller owes a Freigeben for it; null means no record has this
// name.
TRovu3DLS* Tg_Rovu3DLSs::Anfordern(const std::string& name) {
  const std::string gross = NameGross(name);
  std::lock_guard sperre(sperre_);
  return SuchenUndBelegen([&](const TRovu3DLS& e) { return e.Name == gross; });
}

TRovu3DLS* Tg_Rovu3DLSs::Finden(const std::string& name) const {
  const std::string gross = NameGross(name);
  std::lock_guard sperre(sperre_);
  // No holder is added here, so the pointer stays valid only as long as someone else holds the
  // record.
  return Suchen([&](const TRovu3DLS& e) { return e.Name == gross; });
}

// Unlike the common release, null gives the failure code, and a record missing from the list is
// still deleted and gives 0.
uint32_t Tg_Rovu3DLSs::Freigeben(TRovu3DLS* eintrag) {
  if (!eintrag) return platform::kFail;
  std::unique_ptr<TRovu3DLS> frei;
  {
    std::lock_guard sperre(sperre_);
    if (--eintrag->Referenzen >= 1) return 0;
    frei = Herausnehmen(eintrag);
  }
  // The name is read while the record still exists; it is deleted only when `frei` goes out of
  // scope, after the lock has been released.
  MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text("Rovu3DGlobalLS.Delete"), {eintrag->Name}), 5);
  if (!frei) {
    ListenHinweis("Remove LS fehlgeschlagen");
    // Takes ownership of the unlisted record so that it is deleted on return too.
    frei.reset(eintrag);
  }
  return 0;
}

// Created in this order and freed in the same order.
TGlobaleListen::TGlobaleListen() {
  VertexBuffers = std::make_unique<Tg_Rovu3DVertexBuffers>();
  IndexBuffers = std::make_unique<Tg_Rovu3DIndexBuffers>();
  Materials = std::make_unique<Tg_Rovu3DMaterials>();
  Texturen = std::make_unique<Tg_Rovu3DTexturen>();
  Lichter = std::make_unique<Tg_Rovu3DLichter>();
  Meshes = std::make_unique<Tg_Rovu3DMeshes>();
  LSs = std::make_unique<Tg_Rovu3DLSs>();
  Xs = std::make_unique<Tg_Rovu3DXs>();
  b3ds = std::make_unique<Tg_Rovu3Db3ds>();
  LS3s = std::make_unique<Tg_Rovu3DLS3s>();
}

TGlobaleListen::~TGlobaleListen() {
  // The explicit resets are needed because members are otherwise destroyed in reverse order of
  // declaration, which would begin with LS3s. A list that still has entries may report its notice
  // at this point.
  VertexBuffers.reset();
  IndexBuffers.reset();
  Materials.reset();
  Texturen.reset();
  Lichter.reset();
  Meshes.reset();
  LSs.reset();
  Xs.reset();
  b3ds.reset();
  LS3s.reset();
}
