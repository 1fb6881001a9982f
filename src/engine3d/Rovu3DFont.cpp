// The font as a data file: reading and writing ".font.xml", loading a font
// with its texture, exporting a generated one, and releasing it.
#include "engine3d/Rovu3DFont.h"

#include <cmath>

#include "engine3d/Rovu3DFontMeldung.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextureFile.h"
#include "platform/gfx/TextureLoad.h"
#include "platform/gfx/VertexBuffer.h"

namespace gfx = platform::gfx;

std::function<bool(uint8_t, std::string&)> TD3DRovuFont::DateiDialog;

namespace {

constexpr uint8_t kZeileDdsTextur = 16;
constexpr uint8_t kZeileSchriftsatz = 50;
// Texels of exactly this value (white with alpha 0) load as transparent black.
constexpr gfx::Color kFarbschluessel = 0x00FFFFFF;

// The unsigned fields, written up to 4294967295: a number beyond them is
// refused and read as 0.
uint32_t OhneVorzeichen(const TParse& item) {
  int64_t n = 0;
  if (!item.Wert.empty() && Int64Gelesen(item.Wert, n) && (n < 0 || n > int64_t{UINT32_MAX})) {
    BereichAblehnen(item, "0", std::to_string(UINT32_MAX), "es gilt 0");
    n = 0;
  }
  return static_cast<uint32_t>(n);
}

// A path of this machine as data files store it: relative to the data folder
// with backslashes when it lies inside it, else unchanged.
std::string AlsDatenname(const std::string& pfad, const std::string& datenordner) {
  if (datenordner.empty() || pfad.compare(0, datenordner.size(), datenordner) != 0) return pfad;
  std::string name = pfad.substr(datenordner.size());
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

}  // namespace

TD3DRovuFont::TD3DRovuFont() = default;

TD3DRovuFont::~TD3DRovuFont() { TexturFreigeben(); }

bool TD3DRovuFont::GlypheLesen(const TParse& item, TGlyphe& glyphe) {
  if (IstKnoten(item)) return false;
  static constexpr const char* kNamen[4] = {"fontx1", "fonty1", "fontx2", "fonty2"};
  for (size_t i = 0; i < 4; ++i) {
    if (item.Name == kNamen[i]) {
      glyphe[i] = ReadSingle(item.Wert);
      return true;
    }
  }
  return false;
}

bool TD3DRovuFont::GlypheSchreiben(const TGlyphe& glyphe) {
  SchreibeSingle("fontx1", glyphe[0]);
  SchreibeSingle("fonty1", glyphe[1]);
  SchreibeSingle("fontx2", glyphe[2]);
  SchreibeSingle("fonty2", glyphe[3]);
  return false;
}

bool TD3DRovuFont::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "Datei") {
      KnotenLesen(&Datei, [this](const TParse& p, void* d) { return DateiLesen(p, *static_cast<TDatei*>(d)); });
      return true;
    }
    if (item.Name == "FontUV") {
      Glyphen.push_back({});
      KnotenLesen(&Glyphen.back(), [this](const TParse& p, void* d) { return GlypheLesen(p, *static_cast<TGlyphe*>(d)); });
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  if (item.Name == "FontHoehe") FontHoehe = OhneVorzeichen(item);
  else if (item.Name == "FontFlags") FontFlags = OhneVorzeichen(item);
  else if (item.Name == "FontZeichenAbstand") FontZeichenAbstand = OhneVorzeichen(item);
  else if (item.Name == "FontSkalierungsfaktor") {
    // A factor that would divide by zero or flip the quads is no factor.
    float f = FontSkalierungsfaktor;
    if (SingleGelesen(item.Wert, f) && !(f > 0.0f)) {
      XMLWertAblehnen("FontSkalierungsfaktor " + item.Wert + " ist kein Faktor; es bleibt " +
                      TRovuXML::SingleText(FontSkalierungsfaktor));
    } else {
      FontSkalierungsfaktor = f;
    }
  } else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TD3DRovuFont::Schreiben(void* daten) {
  SchreibeInt64("FontHoehe", FontHoehe);
  SchreibeInt64("FontFlags", FontFlags);
  SchreibeInt64("FontZeichenAbstand", FontZeichenAbstand);
  SchreibeSingle("FontSkalierungsfaktor", FontSkalierungsfaktor);
  TRovuXMLObjekt::Schreiben(daten);
  KnotenSchreiben("Datei", daten, [this](void*) { return DateiSchreiben(Datei); });
  for (const TGlyphe& g : Glyphen) {
    KnotenSchreiben("FontUV", daten, [this, &g](void*) { return GlypheSchreiben(g); });
  }
  return true;
}

uint32_t TD3DRovuFont::Laden(const std::string& dateiname) {
  FontSkalierungsfaktor = 1.0f;
  // A font object may be loaded again: the new file's glyphs replace the old.
  Glyphen.clear();
  Datei = {};
  const uint32_t gelesen = LadenDatei(Datenordner(), dateiname, nullptr);
  // A factor that would divide by zero or flip the quads is no factor.
  if (!(FontSkalierungsfaktor > 0.0f) || !std::isfinite(FontSkalierungsfaktor)) FontSkalierungsfaktor = 1.0f;
  Glyphentextur.reset();
  TexturBreite = TexturHoehe = 0;
  // A missing file is reported by the reader; a font file naming no texture is reported here.
  gfx::Device* device = ZentralObjekt ? ZentralObjekt->D3Device.load() : nullptr;
  gfx::Result r = platform::kFail;
  if (gelesen != XMLErgebnisOK) {
    r = gelesen;
  } else if (Datei.Dateiname.empty()) {
    MeldungAusgeben(dateiname, "Schrift: keine Textur-Datei angegeben", 2);
  } else if (!device) {
    MeldungAusgeben("", "Schrift: Device nicht initialisiert", 0);
  } else {
    gfx::TextureLoadOptions optionen;
    optionen.mipLevels = 0;
    optionen.colorKey = kFarbschluessel;
    gfx::ImageInfo info;
    r = gfx::loadTextureFromFile(*device, platform::resolveDataPath(Datei.Dateiname, Datenordner()), optionen,
                                 Glyphentextur, &info);
    if (gfx::succeeded(r)) {
      TexturBreite = info.width;
      TexturHoehe = info.height;
    } else {
      DirectXFehlerMeldung(r, SchriftMeldungFuellen(Mehrsprachig.Text("Rovu3DFont.CreateTexture"), {Datei.Dateiname}), 2);
    }
  }
  // What failed leaves no font behind, not glyphs without a texture.
  if (gfx::failed(r)) {
    Glyphentextur.reset();
    Glyphen.clear();
  }
  return r;
}

uint32_t TD3DRovuFont::Exportieren(const std::string& name, uint32_t groesse, uint32_t flags) {
  std::string dds, font;
  if (!DateiDialog || !DateiDialog(kZeileDdsTextur, dds) || !DateiDialog(kZeileSchriftsatz, font)) return 0;
  ExportierenNach(name, groesse, flags, dds, font);
  return 0;
}

uint32_t TD3DRovuFont::ExportierenNach(const std::string& name, uint32_t groesse, uint32_t flags,
                                       const std::string& ddsDatei, const std::string& fontDatei) {
  gfx::Result r = SchriftErzeugen(name, groesse, flags);
  if (gfx::failed(r)) return r;
  // The font file is written only when its texture was, so it never names a missing one.
  gfx::Image bild;
  r = gfx::readTextureImage(*Glyphentextur, bild);
  if (gfx::succeeded(r)) r = gfx::saveTextureFile(ddsDatei, gfx::ImageFileFormat::Dds, bild);
  if (gfx::failed(r)) return r;
  const std::string datenordner = Datenordner();
  Datei.Dateiname = AlsDatenname(ddsDatei, datenordner);
  Datei.NurInfo = false;
  return SpeichernDatei(datenordner, AlsDatenname(fontDatei, datenordner), nullptr);
}

void TD3DRovuFont::TexturFreigeben() {
  Textpuffer.reset();
  Glyphentextur.reset();
  Glyphen.clear();
  MeldungAusgeben("", Mehrsprachig.Text("Rovu3DFont.InfoFreeTexture"), 5);
}
