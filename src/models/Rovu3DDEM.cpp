// Building and drawing terrain from an elevation grid.
#include "models/Rovu3DDEM.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/TextureLoad.h"

namespace gfx = platform::gfx;

namespace {

constexpr uint32_t kLsbFVFDEM = 0x212;
// Indices are 16 bits wide, so one mesh can address the vertices 0 to 65535.
constexpr size_t kMaxVerticesDEM = 65536;

// Keeps a texture coordinate within one picture length of the picture on either side: 0.25 stays,
// 3.4 becomes 2.
float Begrenzt(float wert) { return std::clamp(wert, -1.0f, 2.0f); }

}  // namespace

TRovu3DDEM::TRovu3DDEM() { FArt = ArtGelaende; }

TRovu3DDEM::~TRovu3DDEM() { TRovu3DDEM::RessourcenFreigeben(nullptr); }

// Also serves as the reset before and after a failed load, so it must work on an empty object. LS3
// and the record go first because they hold plain pointers to the meshes, textures and materials
// released after them. The elevation grid and the transformation values remain.
THResult TRovu3DDEM::RessourcenFreigeben(TGlobaleListen*) {
  LS3 = nullptr;
  FRecord.reset();
  FMeshes.clear();
  FTexturen.clear();
  FMaterialien.clear();
  FBild.reset();
  FBildGeladen = false;
  ZustaendeAnlegen();
  return kOK;
}

// Loads the picture at the first request and shares it among the bands. The flag is set before the
// attempt, so a missing file is not tried again for each band. Callers must test the pointer
// before using the size, which is set only by a successful load.
std::shared_ptr<gfx::Texture> TRovu3DDEM::Bild(uint32_t& breite, uint32_t& hoehe) {
  if (!FBildGeladen) {
    FBildGeladen = true;
    gfx::Device* device = SzenenDevice();
    const std::filesystem::path pfad = platform::resolveDataPath(PngDatei, Datenverzeichnis);
    gfx::TextureLoadOptions optionen;
    // White without alpha: pictures with an alpha channel may cut out there.
    optionen.colorKey = 0x00FFFFFFu;
    gfx::ImageInfo info;
    // A missing or unreadable picture leaves the terrain untextured, unreported.
    if (device && gfx::loadTextureFromFile(*device, pfad, optionen, FBild, &info) == gfx::kOk) {
      FBildBreite = info.width;
      FBildHoehe = info.height;
    } else {
      FBild.reset();
    }
  }
  breite = FBildBreite;
  hoehe = FBildHoehe;
  return FBild;
}

// Turns `anzahl` grid rows from `start` on into one mesh and adds it to the record with its
// texture and material. The record gets its entries only after the mesh has been created, so a
// failed band adds none.
bool TRovu3DDEM::BandBauen(int32_t nummer, int32_t start, int32_t anzahl, const TVerknuepfungsParameter& link,
                           const gfx::Vector3& ursprung) {
  const int32_t spalten = Gitter.Spalten();
  std::shared_ptr<gfx::Texture> bild;
  if (!PngDatei.empty()) {
    uint32_t w = 0, h = 0;
    bild = Bild(w, h);
    if (bild && w > 0 && h > 0) {
      // Size and scale follow from each other, and a given size wins: a size of 1000 over 500
      // pixels gives a scale of 2. With only the scale of 2 known, the next line gives the size of
      // 1000.
      if (Groesse.x != 0 && Groesse.y != 0) Skalierung = {Groesse.x / float(w), Groesse.y / float(h)};
      if (Skalierung.x != 0 && Skalierung.y != 0) Groesse = {float(w) * Skalierung.x, float(h) * Skalierung.y};
    }
  }
  // Without a picture, or without size or scale, the texture spans 1 m.
  gfx::Vector2 flaeche = bild ? Groesse : gfx::Vector2{1, 1};
  // One axis can still be zero here, and the texture coordinates are divided by it.
  if (flaeche.x == 0) flaeche.x = 1;
  if (flaeche.y == 0) flaeche.y = 1;

  const size_t vertexAnzahl = size_t(anzahl) * size_t(spalten);
  // Tested before the vertices are allocated. Since a band has at least two rows, a very wide grid
  // cannot be split far enough: 40000 columns make 80000 vertices and fail.
  if (vertexAnzahl > kMaxVerticesDEM) {
    MeldungAusgeben(link.Datei.Dateiname, Mehrsprachig.Text("Rovu3DDEM.Fehler"), 2);
    return false;
  }
  TRovu3DVertexArray vertices(vertexAnzahl);
  for (int32_t j = 0; j < anzahl; ++j) {
    for (int32_t i = 0; i < spalten; ++i) {
      TRovu3DVertex& v = vertices[size_t(j) * size_t(spalten) + size_t(i)];
      const float x = Gitter.X[size_t(i)], y = Gitter.Y[size_t(start + j)];
      v.Position = {x, y, Gitter.Hoehe(i, start + j)};
      v.Normale = {0, 0, 1};
      // The origin is added back because grid positions are relative to the link while Punkt0_t is
      // not. With a size of 1000, a point 250 to the right of and 250 above Punkt0_t gets tu =
      // 0.25 and tv = 0.75; tv is mirrored because picture rows run downwards.
      v.tu = Begrenzt((x + ursprung.x - Punkt0_t.x) / flaeche.x);
      v.tv = Begrenzt(1 - (y + ursprung.y - Punkt0_t.y) / flaeche.y);
    }
  }
  TRovu3DIndexArray indizes;
  // Six indices per grid cell. Without the max, a grid with no columns would turn -1 into a huge
  // unsigned number.
  indizes.reserve(size_t(anzahl - 1) * size_t(std::max(spalten - 1, 0)) * 6);
  for (int32_t j = 0; j + 1 < anzahl; ++j) {
    for (int32_t i = 0; i + 1 < spalten; ++i) {
      // a and d lie in row j, b and c in the row after it; both triangles share the edge a-c and
      // turn the same way. With 4 columns, j = 1 and i = 2 give a = 6, b = 10, c = 11, d = 7.
      const auto a = uint16_t(j * spalten + i), b = uint16_t((j + 1) * spalten + i);
      const auto c = uint16_t(b + 1), d = uint16_t(a + 1);
      indizes.insert(indizes.end(), {a, b, c, a, c, d});
    }
  }
  Tg_Rovu3DMeshes::NormalenBerechnen(vertices, indizes);

  auto mesh = std::make_unique<TRovu3DMesh>();
  mesh->Name = link.Datei.Dateiname + "%" + std::to_string(nummer);
  const TMeshRenderFlags_Voreinstellung* standard = ZentralObjekt ? ZentralObjekt->RenderFlagsVoreinstellung(1) : nullptr;
  mesh->RenderFlags = standard ? standard->Flags : StandardRenderFlags();
  mesh->Vertices = std::move(vertices);
  mesh->Indizes = std::move(indizes);
  const THResult r = SubsetMeshErzeugen(*mesh);
  if (r != kOK) {
    // An empty band (a single column) reports nothing of its own.
    if (r == kMeshLeer)
      MeldungAusgeben("", Mehrsprachig.Text("Rovu3DDEM.Fehler") + " (" + mesh->Name + ")", 2);
    return false;
  }

  // Stays null without a picture but is still entered below, because the record's lists run in
  // parallel with one entry per band.
  TRovu3DTextur* textur = nullptr;
  if (bild) {
    FTexturen.push_back(std::make_unique<TRovu3DTextur>());
    textur = FTexturen.back().get();
    textur->Dateiname = PngDatei;
    textur->Textur = bild;
  }
  const gfx::ColorValue farbe = bild ? gfx::ColorValue{1, 1, 1, 0} : gfx::ColorValue{0.6f, 0.6f, 0.1f, 0};
  FMaterialien.push_back(std::make_unique<TRovu3DMaterial>());
  TRovu3DMaterial& material = *FMaterialien.back();
  material.Material.diffuse = material.Material.ambient = farbe;
  auto info = std::make_unique<TRovu3DMaterialLS>();
  info->Material = &material;

  // The record takes plain pointers while FMeshes, FTexturen and FMaterialien own the objects.
  // These are held by unique_ptr, so the pointers stay valid when the vectors grow.
  FRecord->Meshes.push_back(mesh.get());
  FRecord->Texturen.push_back(textur);
  FRecord->Texturen2.push_back(nullptr);
  FRecord->Materialien.push_back(std::move(info));
  FMeshes.push_back(std::move(mesh));
  return true;
}

// Replaces whatever was loaded before: the grid is read first, then the optional transformation
// file named by GruppenName, and only then are the bands built, since they need both. The link's
// position is saved at the start because it is set to zero at the end.
THResult TRovu3DDEM::Laden(void*, TVerknuepfungsParameter& parameter, TVerknuepfungsListe&) {
  RessourcenFreigeben(nullptr);
  const gfx::Vector3 ursprung = parameter.p;
  if (!DEMLesen(parameter.Datei.Dateiname, ursprung)) return platform::kFail;
  // TransformationLesen sets the name only when it could read its file, so a name from an earlier
  // load must not survive.
  PngDatei.clear();
  if (!parameter.GruppenName.empty()) TransformationLesen(parameter.GruppenName);

  FRecord = std::make_unique<TRovu3DLS3Landschaft>();
  FRecord->Name = parameter.Datei.Dateiname;
  LS3 = FRecord.get();

  const int32_t zeilen = Gitter.Zeilen();
  // Aims at about 21844 vertices per band. A grid of 300 by 300 gives 90000 / 21844.33 + 0.5 =
  // 4.62, rounded to 5 bands of 60 rows.
  const int32_t baender = RundenGanz(double(Gitter.Spalten()) * zeilen / (65536.0 / 3 - 1) + 0.5);
  // At least two rows, so that every band moves on by one row or more.
  const int32_t proBand = std::max(2, RundenGanz(double(zeilen) / std::max(baender, 1)));
  THResult ergebnis = platform::kFail;
  bool fehler = false;
  for (int32_t nummer = 0, start = 0; start < zeilen - 1; ++nummer) {
    const int32_t anzahl = std::min(proBand, zeilen - start);
    if (BandBauen(nummer, start, anzahl, parameter, ursprung)) ergebnis = kOK;
    else fehler = true;
    Signal = nullptr;
    // The next band starts on the last row of this one, so no gap opens between them. In the
    // example of 300 rows the starts are 0, 59, 118, 177, 236 and 295, which makes six bands, the
    // last with 5 rows.
    start += anzahl - 1;
  }
  // The vertices already hold coordinates relative to the link's position.
  parameter.p = {};
  ZustaendeAnlegen();
  // A failed band, or a grid too small for any band, leaves nothing behind.
  if (fehler || ergebnis != kOK) {
    RessourcenFreigeben(nullptr);
    return platform::kFail;
  }
  return ergebnis;
}

// Outside its picture the terrain samples a white border instead of repeating the picture. Sampler
// states belong to the device and outlast this call, so addressing is put back to Wrap for
// whatever is drawn next. Without a device nothing is drawn, and that counts as success.
THResult TRovu3DDEM::Render(uint32_t flags, const gfx::Matrix& welt) {
  gfx::Device* device = SzenenDevice();
  if (!device) return kOK;
  device->setSamplerState(0, gfx::SamplerState::BorderColor, 0xFFFFFFFFu);
  device->setSamplerState(0, gfx::SamplerState::AddressU, gfx::TextureAddress::Border);
  device->setSamplerState(0, gfx::SamplerState::AddressV, gfx::TextureAddress::Border);
  TRovu3DRovuLS3DateiBasis::Render(flags, welt);
  device->setSamplerState(0, gfx::SamplerState::AddressU, gfx::TextureAddress::Wrap);
  device->setSamplerState(0, gfx::SamplerState::AddressV, gfx::TextureAddress::Wrap);
  return kOK;
}

bool TRovu3DDEM::DEMLesen(const std::string& dateiname, const gfx::Vector3& ursprung) {
  // Emptied first, so that a file that cannot be opened does not leave the previous terrain's grid
  // behind.
  Gitter = {};
  const std::filesystem::path pfad = platform::resolveDataPath(dateiname, Datenverzeichnis);
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) {
    MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text("Rovu3DDEM.DateiFehlt"), {pfad.string()}), 2);
    return false;
  }
  try {
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
    return DEMGitterLesen(bytes, ursprung, Gitter);
  } catch (const std::bad_alloc&) {
    // Drops what the reader may have filled in before memory ran out.
    Gitter = {};
    SpeichermangelMelden(pfad.string());
    return false;
  }
}

void TRovu3DDEM::TransformationLesen(const std::string& dateiname) {
  const std::filesystem::path pfad = platform::resolveDataPath(dateiname, Datenverzeichnis);
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) return;
  // The parser works on a copy that starts with the current values. The members are assigned only
  // after it returns, so running out of memory halfway leaves them unchanged.
  TDEMTransformation t{Transformation, Punkt0_t, Skalierung, UTMZone, Groesse, Png};
  try {
    DEMTransformationLesen(std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()), t);
  } catch (const std::bad_alloc&) {
    SpeichermangelMelden(pfad.string());
    return;
  }
  Transformation = std::move(t.Transformation);
  Punkt0_t = t.Punkt0_t;
  Skalierung = t.Skalierung;
  UTMZone = std::move(t.UTMZone);
  Groesse = t.Groesse;
  Png = t.Png;
  const size_t punkt = dateiname.find_last_of('.');
  const size_t trenner = dateiname.find_last_of("\\/");
  // A dot counts as an extension only behind the last separator: "area.txt" becomes "area.png",
  // but "maps.v2/area" becomes "maps.v2/area.png". Whether the picture exists shows only when Bild
  // loads it.
  const bool mitEndung = punkt != std::string::npos && (trenner == std::string::npos || punkt > trenner);
  PngDatei = (mitEndung ? dateiname.substr(0, punkt) : dateiname) + ".png";
}

// The factory ignores the link's parameters; the new object receives them later through Laden.
void Rovu3DDEMRegistrieren() {
  ObjektKlasseRegistrieren(TObjektKlasse::Gelaende,
                           [](const TVerknuepfungsParameter&) { return std::make_unique<TRovu3DDEM>(); });
}
