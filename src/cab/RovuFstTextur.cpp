/*
 * Reads and writes the bitmaps of a cab texture and turns their files into square device textures
 * or editor previews. TexturenErzeugen fills Textur for the bitmaps it can load, and Zeichnen
 * binds each to the stage of its index, so the order in Einzeltexturen decides the stage.
 * VorschauLaden fills Vorschau instead, which VorschauZeichnen hands to the editor's drawing
 * surface without a device. Both ways of loading write the same fields U, V, TexturBreite and
 * TexturHoehe, so these describe whichever ran last.
 */
#include "cab/RovuFstTextur.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "cab/RovuFstGrafikEinstellungen.h"
#include "cab/RovuFstMeldung.h"
#include "cab/RovuFstVorschau.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextureFile.h"

namespace gfx = platform::gfx;

namespace {

// The alpha bits of a colour key: keyed pixels must match an opaque colour.
constexpr uint32_t kDeckend = 0xFF000000u;

}  // namespace

// ---- one bitmap ----

TFstEinzeltextur::TFstEinzeltextur() = default;
TFstEinzeltextur::~TFstEinzeltextur() = default;

// The file is a node of its own, except in version A.0, where it is a plain value of the same
// name. Both forms end in Datei; names not known here go on to the base class.
bool TFstEinzeltextur::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    if (n == "Datei") {
      // The lambda casts the pointer it receives back to TDatei, so the first argument has to
      // point to one.
      KnotenLesen(&Datei, [this](const TParse& p, void* d) { return DateiLesen(p, *static_cast<TDatei*>(d)); });
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  if (n == "Transparent") {
    ByteLesen(item, Transparent);
  } else if (n == "TransFarbe") {
    TransFarbe = HexWertGeprueft(item.Wert);
  } else if (n == "Datei" && Info.Version == "A.0") {
    Datei.Dateiname = item.Wert;
  } else {
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  return true;
}

bool TFstEinzeltextur::Schreiben(void* daten) {
  SchreibeInteger("Transparent", Transparent);
  SchreibeFarbe("TransFarbe", TransFarbe);
  TRovuXMLObjekt::Schreiben(daten);
  // Only the file name is taken over into the copy; its second field is written as false whatever
  // was read.
  TDatei d{Datei.Dateiname, false};
  KnotenSchreiben("Datei", daten, [this, &d](void*) { return DateiSchreiben(d); });
  return true;
}

// ---- a texture of one or two bitmaps ----

TFstTexture::TFstTexture() = default;
TFstTexture::~TFstTexture() = default;

bool TFstTexture::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    if (n != "EinzelTextur") return TRovuXMLObjekt::Lesen(item, daten);
    auto e = std::make_unique<TFstEinzeltextur>();
    // A bitmap that fails to load is dropped but still counts as handled. Those after it then move
    // up one index and so one texture stage.
    if (e->LadenEingebettet(this, daten) == XMLErgebnisOK) Einzeltexturen.push_back(std::move(e));
    return true;
  }
  if (n == "TexLeft") {
    TexLeft = ReadSingle(item.Wert);
  } else if (n == "TexTop") {
    TexTop = ReadSingle(item.Wert);
  } else if (n == "TexRight") {
    TexRight = ReadSingle(item.Wert);
  } else if (n == "TexBottom") {
    TexBottom = ReadSingle(item.Wert);
  } else {
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  return true;
}

bool TFstTexture::Schreiben(void* daten) {
  SchreibeSingle("TexLeft", TexLeft);
  SchreibeSingle("TexTop", TexTop);
  SchreibeSingle("TexRight", TexRight);
  SchreibeSingle("TexBottom", TexBottom);
  // Becomes true as soon as a child node was written, by the base class or for a bitmap; the plain
  // values above do not count.
  bool kinder = TRovuXMLObjekt::Schreiben(daten);
  for (const auto& e : Einzeltexturen) {
    e->SpeichernEingebettet("EinzelTextur", this, daten);
    kinder = true;
  }
  return kinder;
}

std::string TFstTexture::Beschreibung() const {
  std::string text;
  for (size_t i = 0; i < Einzeltexturen.size(); ++i) {
    if (i) text += "  +   ";
    text += Einzeltexturen[i]->Datei.Dateiname;
  }
  return text;
}

uint32_t TFstTexture::TexturenErzeugen() {
  // Stays the answer when there is no device or no bitmap had a file to read. Otherwise the last
  // code wins: kInvalidData for the first bitmap and kOk for the second give kOk.
  uint32_t ergebnis = platform::kFail;
  if (!FstDevice()) return ergebnis;
  for (const auto& e : Einzeltexturen) {
    // A bitmap without a file is skipped: it leaves the result as it was.
    if (const std::optional<uint32_t> r = EinzeltexturErzeugen(*e)) ergebnis = *r;
  }
  return ergebnis;
}

// Checks the file, loads it as 32-bit pixels, applies the colour key on a copy and puts the result
// into a larger square texture. The device is used unchecked, so the caller must have made sure
// that there is one.
std::optional<uint32_t> TFstTexture::EinzeltexturErzeugen(TFstEinzeltextur& e) {
  gfx::Device& device = *FstDevice();
  const std::string& name = e.Datei.Dateiname;
  // The old texture goes first, so every early return below leaves the bitmap without one and
  // Zeichnen passes over its stage.
  e.Textur.reset();
  if (name.empty()) return std::nullopt;
  const std::filesystem::path pfad = platform::resolveDataPath(name, Datenordner());
  // With an error code the check does not throw: a path that cannot be examined counts as a
  // missing file.
  std::error_code fehler;
  if (!std::filesystem::is_regular_file(pfad, fehler)) {
    FstMelden("RovuFstTexture.FileNotFound", "Datei %s nicht gefunden", {name}, 0, 2);
    return std::nullopt;
  }
  const auto ladefehler = [&](gfx::Result r) {
    FstMelden("RovuFstTexture.CreateTexture", "Textur %s konnte nicht geladen werden", {name}, r, 1);
    return r;
  };
  // Only Windows bitmaps are cab pictures. Their size is checked before the
  // pixels are read: a picture with no pixels or one larger than the device
  // takes would give no texture anyway, and its edge must not overflow.
  gfx::ImageInfo info;
  gfx::Result r = gfx::readImageInfo(pfad, info);
  if (gfx::failed(r)) return ladefehler(r);
  if (info.fileFormat != gfx::ImageFileFormat::Bmp && info.fileFormat != gfx::ImageFileFormat::Dib) {
    return ladefehler(gfx::kInvalidData);
  }
  // A device that reports 0 as its maximum width sets no limit of its own; kMaxImageSide then
  // applies alone.
  const uint32_t grenze = std::min<uint32_t>(gfx::kMaxImageSide, device.caps().maxTextureWidth
                                                                      ? device.caps().maxTextureWidth
                                                                      : gfx::kMaxImageSide);
  // The longer side decides the edge: a bitmap of 300x200 needs a square of 512x512.
  const uint32_t seite = gfx::nextPowerOfTwo(std::max(info.width, info.height));
  if (info.width == 0 || info.height == 0 || seite > grenze) {
    FstMelden("RovuFstTexture.Groesse", "Führerstandsbild %s: unzulässige Abmessungen %dx%d", {name,
            std::to_string(info.width), std::to_string(info.height)}, 0, 1);
    return gfx::kInvalidData;
  }
  gfx::TextureLoadOptions optionen;
  optionen.mipLevels = 1;
  optionen.format = gfx::Format::A8R8G8B8;
  gfx::Image bild;
  r = gfx::loadTextureFile(pfad, optionen, bild, &info);
  // A load that succeeds but yields no level is turned into kInvalidData, because level 0 is read
  // below.
  if (gfx::failed(r) || bild.levels.empty()) return ladefehler(gfx::failed(r) ? r : gfx::kInvalidData);
  const uint32_t w = bild.width;
  const uint32_t h = bild.height;
  // As a 24-bit picture every pixel is opaque.
  std::vector<uint32_t> pixel(size_t(w) * h);
  std::memcpy(pixel.data(), bild.levels[0].data(), pixel.size() * 4);
  for (uint32_t& p : pixel) p |= kDeckend;
  // Rows run from top to bottom, so the bottom left pixel starts the last row: index 8 in a bitmap
  // of 4x3. Its colour replaces the one in TransFarbe, without the alpha bits.
  if (e.Transparent == 2) e.TransFarbe = pixel[size_t(h - 1) * w] & 0x00FFFFFFu;
  if (e.Transparent == 1 || e.Transparent == 2) {
    // Key and pixels both carry full alpha here, so whole values can be compared: TransFarbe
    // 0x00FF00FF looks for 0xFFFF00FF. A match becomes 0, which clears the colour as well as the
    // alpha.
    const uint32_t schluessel = kDeckend | e.TransFarbe;
    for (uint32_t& p : pixel) {
      if (p == schluessel) p = 0;
    }
  }
  // The part of the square that the bitmap covers: 300x200 in 512 gives U 0.586 and V 0.391.
  U = static_cast<float>(w) / static_cast<float>(seite);
  V = static_cast<float>(h) / static_cast<float>(seite);
  // Four zeros mean that no source rectangle was given, and the whole bitmap is taken, in pixels.
  // A rectangle that is already set stays as it is.
  if (TexLeft == 0 && TexTop == 0 && TexRight == 0 && TexBottom == 0) {
    TexRight = static_cast<float>(w);
    TexBottom = static_cast<float>(h);
  }
  TexturBreite = TexturHoehe = static_cast<int32_t>(seite);
  // The bitmap lies in the top left corner; the rest is transparent black.
  std::shared_ptr<gfx::Texture> textur;
  r = device.createTexture(seite, seite, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, textur);
  if (gfx::failed(r)) return ladefehler(r);
  gfx::LockedRect gesperrt;
  r = textur->lockRect(0, gesperrt);
  if (gfx::failed(r)) return ladefehler(r);
  auto* ziel = static_cast<uint8_t*>(gesperrt.bits);
  // Rows are addressed through the pitch, which may be larger than the edge times 4. Each row is
  // cleared first, so what lies right of the bitmap and below it becomes 0.
  for (uint32_t y = 0; y < seite; ++y) {
    uint8_t* zeile = ziel + size_t(y) * static_cast<size_t>(gesperrt.pitch);
    std::memset(zeile, 0, size_t(seite) * 4);
    if (y < h) std::memcpy(zeile, pixel.data() + size_t(y) * w, size_t(w) * 4);
  }
  textur->unlockRect(0);
  // The bitmap receives its texture only once it is filled and unlocked; a failure before this
  // point discards the new texture.
  e.Textur = std::move(textur);
  return gfx::kOk;
}

void TFstTexture::VorschauLaden() {
  for (const auto& e : Einzeltexturen) {
    const std::string& name = e->Datei.Dateiname;
    if (name.empty()) continue;
    const std::filesystem::path pfad = platform::resolveDataPath(name, Datenordner());
    std::error_code fehler;
    if (!std::filesystem::is_regular_file(pfad, fehler)) continue;
    gfx::TextureLoadOptions optionen;
    optionen.mipLevels = 1;
    optionen.format = gfx::Format::A8R8G8B8;
    auto bild = std::make_shared<gfx::Image>();
    if (gfx::failed(gfx::loadTextureFile(pfad, optionen, *bild)) || bild->levels.empty() || bild->width == 0 ||
        bild->height == 0) {
      continue;
    }
    uint32_t untenLinks = 0;
    // The byte offset of the last row's first pixel, 32 in a bitmap of 4x3. Copying the four bytes
    // avoids reading them through a pointer of another type.
    std::memcpy(&untenLinks, bild->levels[0].data() + size_t(bild->height - 1) * bild->width * 4, 4);
    // The colour goes to Schluesselfarbe and not to TransFarbe, so loading a preview does not
    // alter what Schreiben saves.
    Schluesselfarbe = untenLinks & 0x00FFFFFFu;
    // The preview keeps the bitmap's own size with no square around it: 300x200 gives U and V 1
    // and a size of 300x200, where the device texture would have 512.
    U = V = 1;
    TexturBreite = static_cast<int32_t>(bild->width);
    TexturHoehe = static_cast<int32_t>(bild->height);
    e->Vorschau = std::move(bild);
  }
}

void TFstTexture::VorschauZeichnen(TFstVorschauflaeche& flaeche, const TFstEcke& obenLinks,
                                   const TFstEcke& obenRechts, const TFstEcke& untenLinks) const {
  if (Einzeltexturen.empty() || !Einzeltexturen.front()->Vorschau) return;
  const TFstEinzeltextur& e = *Einzeltexturen.front();
  const gfx::Image& bild = *e.Vorschau;
  // A texture never prepared for the device has no source rectangle yet: it
  // shows its whole bitmap, as it will once prepared.
  const bool ganz = TexLeft == 0 && TexTop == 0 && TexRight == 0 && TexBottom == 0;
  // Stays empty for mode 0, and then no pixel is left out.
  std::optional<uint32_t> schluessel;
  if (e.Transparent == 1) schluessel = e.TransFarbe & 0x00FFFFFFu;
  if (e.Transparent == 2) schluessel = Schluesselfarbe;
  flaeche.BildZeichnen(bild, ganz ? 0 : TexLeft, ganz ? 0 : TexTop, ganz ? static_cast<float>(bild.width) : TexRight,
                       ganz ? static_cast<float>(bild.height) : TexBottom, obenLinks, obenRechts, untenLinks,
                       schluessel);
}

// Names, source rectangle and previews stay, so TexturenErzeugen can build the textures again
// later.
void TFstTexture::TexturenFreigeben() {
  for (const auto& e : Einzeltexturen) e->Textur.reset();
}

// These states stay on the device until somebody changes them, which is why Zeichnen sets them
// anew for each texture.
void TFstTexture::RenderzustandSetzen() {
  gfx::Device* device = FstDevice();
  if (!device) return;
  using R = gfx::RenderState;
  device->setRenderState(R::SrcBlend, SrcBlend);
  device->setRenderState(R::DestBlend, DestBlend);
  device->setRenderState(R::AlphaBlendEnable, AlphaBlending);
  device->setRenderState(R::AlphaTestEnable, AlphaTest);
}

void TFstTexture::Zeichnen() {
  gfx::Device* device = FstDevice();
  if (!device) return;
  RenderzustandSetzen();
  // A bitmap without a device texture leaves its stage as it was.
  for (size_t i = 0; i < Einzeltexturen.size(); ++i) {
    if (!Einzeltexturen[i]->Textur) continue;
    const gfx::Result r = device->setTexture(static_cast<uint32_t>(i), Einzeltexturen[i]->Textur);
    if (gfx::failed(r)) FstMelden("RovuFstTexture.SetTexture", "Konnte Führerstands-Textur nicht setzen", {}, r, 1);
  }
  // Stages above the last bitmap are emptied, or a texture from an earlier draw would still be
  // bound there. With one bitmap and 2 stages, stage 1 is cleared; without settings none is.
  const int32_t stufen = Einstellungen ? Einstellungen->Texturstufen : 0;
  for (int32_t i = static_cast<int32_t>(Einzeltexturen.size()); i < stufen; ++i) {
    device->setTexture(static_cast<uint32_t>(i), nullptr);
  }
  // A fan of two triangles takes four vertices, starting with the first one in the stream the
  // caller has set.
  const gfx::Result r = device->drawPrimitive(gfx::PrimitiveType::TriangleFan, 0, 2);
  if (gfx::failed(r)) FstMelden("RovuFstTexture.DrawPrimitive", "Konnte Führerstands-Textur nicht zeichnen", {}, r, 1);
}
