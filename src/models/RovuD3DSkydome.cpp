/*
 * Draws the sky as a dome of radius 10 with stars, a moon, two sun pictures and haze. Laden builds
 * the buffers, places the stars and reads the textures and the colour table. Aktualisieren turns
 * time, place and fog into the sun's angles, the gradient column and the light colours, and
 * rewrites the dome's vertices from them; Render draws from that state. Laden has to come before
 * Aktualisieren, which mixes its colours from Farbtabelle, and Render just clears the target until
 * Geladen is set.
 */
#include "models/RovuD3DSkydome.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/RovuD3DSkydomeSonnenstand.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureLoad.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

constexpr float kPiSkydome = std::numbers::pi_v<float>;
constexpr int32_t kN = TRovuSkydome::kRaster;
enum : size_t { kVerlauf = 0, kSonne = 2, kHorizontsonne = 3, kMond = 4, kStern = 5 };

// A unit square in the xz plane around the origin, ordered as a triangle fan. The corners are
// white so that modulating leaves the texture's colour alone; their alpha of 0 has no effect while
// the alpha stage selects the texture's.
constexpr TSkydomeVertex kSpriteQuadrat[4] = {{-0.5f, 0, -0.5f, 0x00FFFFFF, 0, 0},
                                              {-0.5f, 0, 0.5f, 0x00FFFFFF, 0, 1},
                                              {0.5f, 0, 0.5f, 0x00FFFFFF, 1, 1},
                                              {0.5f, 0, -0.5f, 0x00FFFFFF, 1, 0}};

template <class B>
void PufferBeschreiben(B& puffer, const void* daten, size_t laenge) {
  void* ziel = nullptr;
  if (gfx::failed(puffer.lock(0, 0, &ziel, 0))) return;
  std::memcpy(ziel, daten, std::min<size_t>(laenge, puffer.length()));
  puffer.unlock();
}

std::filesystem::path DatenPfad(const std::string& name) { return platform::resolveDataPath(name, Datenverzeichnis); }

// Row 15 of the gradient, read as 16 x 16 pixels whatever the picture's size.
bool FarbtabelleLesen(const std::string& name, std::array<gfx::Color, 16>& tabelle) {
  gfx::TextureLoadOptions optionen;
  optionen.width = optionen.height = 16;
  optionen.mipLevels = 1;
  optionen.format = gfx::Format::A8R8G8B8;
  optionen.filter = gfx::Filter::None;
  gfx::Image bild;
  if (gfx::failed(gfx::loadTextureFile(DatenPfad(name), optionen, bild)) || bild.levels.empty() ||
      bild.levels[0].size() < 16 * 16 * 4)
    return false;
  std::memcpy(tabelle.data(), bild.levels[0].data() + 15 * 16 * 4, 16 * 4);
  return true;
}

// Whether every texel of the picture is opaque, so that any filtering of it is.
bool Deckend(const gfx::Texture& textur) {
  // The answer decides whether Render may draw the dome without blending, so whatever cannot be
  // checked counts as not opaque: the blended path is right for both kinds.
  switch (textur.format()) {
    case gfx::Format::X8R8G8B8:
    case gfx::Format::R8G8B8:
    case gfx::Format::R5G6B5:
    case gfx::Format::X1R5G5B5:
    case gfx::Format::X4R4G4B4:
      return true;
    case gfx::Format::A8R8G8B8: {
      std::vector<uint8_t> bytes;
      uint32_t pitch = 0;
      if (gfx::failed(textur.copyLevel(0, bytes, pitch))) return false;
      for (uint32_t y = 0; y < textur.height(); ++y) {
        const uint8_t* zeile = bytes.data() + size_t(y) * pitch;
        for (uint32_t x = 0; x < textur.width(); ++x) {
          if (zeile[4 * x + 3] != 0xFF) return false;
        }
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

TRovuSkydome::TRovuSkydome() = default;

TRovuSkydome::~TRovuSkydome() { TRovuSkydome::Freigeben(); }

uint32_t TRovuSkydome::Freigeben() {
  Kuppelpuffer.reset();
  Sternpuffer.reset();
  Indexpuffer.reset();
  for (auto& t : Texturen) t.reset();
  VerlaufDeckend = false;
  return TRovuSkyBasis::Freigeben();
}

// Angle 0 at elevation 0 gives (0, -10, 0), and z points up. Sonnenrichtung and Farbposition must
// be current, as colour and u come from them.
TSkydomeVertex TRovuSkydome::KuppelVertex(float drehung, float hoehe) const {
  TSkydomeVertex v{};
  v.x = 10 * std::sin(drehung) * std::cos(hoehe);
  v.y = -10 * std::cos(drehung) * std::cos(hoehe);
  v.z = 10 * std::sin(hoehe);
  // A glow towards the sun, nothing beyond 60 degrees from it.
  const float g = 2 * std::max(0.0f, gfx::dot(gfx::normalize(Sonnenrichtung), gfx::normalize(gfx::Vector3{v.x, v.y, v.z})) - 0.5f);
  // The fourth power draws the glow together: at 30 degrees from the sun g = 2 * (0.866 - 0.5) =
  // 0.73, which leaves a share of 0.29.
  v.Farbe = FarbeMischenBegrenzt(0x00333333, 0, g * g * g * g);
  v.u = Farbposition;
  // The zenith gets v = 0 and the horizon v = 1. Below the horizon the sine is negative, and the
  // limit repeats the horizon row there.
  v.v = std::min(1.0f, 1 - std::sin(hoehe));
  return v;
}

// Vertex kN * i + j is ring j of segment i, the layout the indices in Laden rely on. Ring 2 lies
// on the horizon and ring 0 at -2 / 17 * 90 = -10.6 degrees, so the dome's edge stays below it. In
// ring 19, the zenith, the 20 vertices meet in one point.
void TRovuSkydome::KuppelFuellen() {
  Kuppel.resize(kVertexAnzahl);
  for (int32_t i = 0; i < kN; ++i) {
    for (int32_t j = 0; j < kN; ++j) {
      Kuppel[size_t(kN * i + j)] = KuppelVertex(float(i) / kN * 2 * kPiSkydome, float(j - 2) / 17 * kPiSkydome / 2);
    }
  }
  if (Kuppelpuffer) PufferBeschreiben(*Kuppelpuffer, Kuppel.data(), Kuppel.size() * sizeof(TSkydomeVertex));
}

// Returns before Freigeben when there is no device, so earlier resources stay in place. After
// that, a buffer or texture that fails does not stop the others.
uint32_t TRovuSkydome::Laden(const TSkydomeInitInfo& info) {
  Initialisieren();
  gfx::Device* device = SzenenDevice();
  if (device == nullptr) return platform::kFail;
  Freigeben();

  if (gfx::succeeded(device->createVertexBuffer(kVertexAnzahl * sizeof(TSkydomeVertex), gfx::Usage::WriteOnly,
                                                gfx::Fvf::PosDiffuseTex1, gfx::Pool::Managed, Kuppelpuffer)))
    KuppelFuellen();
  else
    Kuppel.resize(kVertexAnzahl);

  std::vector<uint16_t> indizes(kIndexAnzahl);
  for (int32_t i = 0; i < kN; ++i) {
    // The last segment joins the first again. No doubled seam column is needed, as u is the same
    // all round.
    const int32_t n = (i + 1) % kN;
    for (int32_t j = 0; j < kN - 1; ++j) {
      const size_t q = size_t(6 * ((kN - 1) * i + j));
      // Two triangles for each cell: for i = 0, j = 0 they are 1, 0, 21 and 0, 20, 21. The largest
      // index is 399, well within 16 bits.
      const int32_t werte[6] = {kN * i + j + 1, kN * i + j, kN * n + j + 1, kN * i + j, kN * n + j, kN * n + j + 1};
      for (int k = 0; k < 6; ++k) indizes[q + size_t(k)] = uint16_t(werte[k]);
    }
  }
  if (gfx::succeeded(device->createIndexBuffer(kIndexAnzahl * 2, gfx::Usage::WriteOnly, gfx::Format::Index16,
                                               gfx::Pool::Managed, Indexpuffer)))
    PufferBeschreiben(*Indexpuffer, indizes.data(), indizes.size() * 2);

  // Fixed places per set-up, so the stars do not jump between runs.
  std::mt19937 zufall(150);
  Sterne.resize(kSternAnzahl);
  for (auto& s : Sterne) {
    // Three numbers are drawn per star in this order; another draw in between would move the
    // stars. The sizes run from 0.009 to 0.0225.
    s.Drehung = float(zufall() % 360) * kPiSkydome / 180;
    s.Hoehe = float(zufall() % 70) * kPiSkydome / 180;
    s.Groesse = (float(zufall() % 10) / 200 + 0.03f) * 0.3f;
  }

  if (gfx::succeeded(device->createVertexBuffer(sizeof kSpriteQuadrat, gfx::Usage::WriteOnly,
                                                gfx::Fvf::PosDiffuseTex1, gfx::Pool::Managed, Sternpuffer)))
    PufferBeschreiben(*Sternpuffer, kSpriteQuadrat, sizeof kSpriteQuadrat);

  // A picture that cannot be read is reported by the loader with its name;
  // the dome is drawn without it.
  for (size_t k : {kVerlauf, kSonne, kHorizontsonne, kMond, kStern}) {
    if (info.Dateien[k].empty()) continue;
    gfx::loadTextureFromFile(*device, DatenPfad(info.Dateien[k]), gfx::TextureLoadOptions{}, Texturen[k]);
  }

  VerlaufDeckend = Texturen[kVerlauf] && Deckend(*Texturen[kVerlauf]);
  uint32_t ergebnis = platform::kFail;
  Farbtabelle.fill(0);
  if (Texturen[kVerlauf] && FarbtabelleLesen(info.Dateien[kVerlauf], Farbtabelle)) ergebnis = 0;
  // Set even when the gradient failed, so that Render still draws what did load.
  Geladen = true;
  return ergebnis;
}

void TRovuSkydome::Aktualisieren(const TZeitLichtInfo& info) {
  Blickrichtung = info.Blickrichtung;
  // Taking off a half before rounding gives the whole part: 45000.76 becomes day 45000, and below
  // 18:14. Exact midnight may round to the day before; the hour is then 24, which Sonnenstand
  // counts as the same moment.
  Tagnummer = RundenGerade(info.Zeit - 0.5);
  const double tagzeit = info.Zeit - Tagnummer;
  TSonnenstandZeit zeit;
  zeit.Tagnummer = Tagnummer;
  zeit.Stunde = RundenGanz(tagzeit * 24 - 0.5);
  zeit.Minute = RundenGanz((tagzeit - zeit.Stunde / 24.0) * 1440 - 0.5);
  zeit.Zeitzone = info.Zeitzone;
  zeit.Sommerzeit = info.Sommerzeit;
  Nebelweite = NebelweiteAusAnfrage(info.Nebel);
  Breite = info.Breite;
  Laenge = info.Laenge;

  // A value from 0 up replaces the calculated sun: 1 puts it at 45 degrees without horizon glow,
  // 0.5 on the horizon, 0 at -45 degrees.
  if (info.Tageslicht >= 0) {
    const float f = info.Tageslicht;
    Sonnendrehung = -(1 - f) * kPiSkydome;
    Sonnenhoehe = (f - 0.5f) * kPiSkydome / 2;
    Sonnenglanz = 1 - f;
    Helligkeitsfaktor = f;
  } else {
    const TSonnenstand stand = Sonnenstand(double(Breite) * 180 / std::numbers::pi,
                                           double(Laenge) * 180 / std::numbers::pi, zeit);
    // The azimuth runs clockwise from north, the dome's angle from -y: south (180) becomes 0, and
    // east (90) becomes 90 degrees, which is +x.
    Sonnendrehung = float((180 - stand.Azimut) * std::numbers::pi / 180);
    Sonnenhoehe = float(stand.Hoehe * std::numbers::pi / 180);
    // The glow is 0.8 at the horizon and gone 18 degrees above or below it. The brightness is 0.3
    // at the horizon, full from 31.5 degrees and 0 from -13.5 degrees down.
    Sonnenglanz = std::max(0.0f, 0.8f - std::fabs(8 * Sonnenhoehe / kPiSkydome));
    Helligkeitsfaktor = std::max(0.0f, std::min(4 * Sonnenhoehe / kPiSkydome + 0.3f, 1.0f));
  }
  const TSkydomeVertex sonne = KuppelVertex(Sonnendrehung, Sonnenhoehe);
  Sonnenrichtung = {sonne.x, sonne.y, sonne.z};

  // Gradient column: 0 for a sun at 45 degrees and higher, further right as it sinks.
  const float w = std::min(4 * Sonnenhoehe / kPiSkydome, 1.0f);
  // A sun on the horizon (w = 0) gives 3.2 / 15 = 0.21. The floor of -1.3 stops the move at (4.16
  // + 3.2) / 15 = 0.49.
  Farbposition = (std::min(std::max(w, -1.3f) * -3.2f, 8.0f) + 3.2f) / 15;
  // Must follow the new Sonnenrichtung and Farbposition, as KuppelVertex reads both.
  KuppelFuellen();

  // The horizon colour lies between two table columns: 15 * Farbposition = 3.2 gives i = 3, j = 4
  // and a share of 0.2 for column 4.
  const int32_t i = std::clamp(RundenGanz(15 * Farbposition - 0.5f), 0, 15);
  const int32_t j = i + 1 > 15 ? 0 : i + 1;
  Horizontfarbe = FarbeMischenBegrenzt(Farbtabelle[size_t(j)], Farbtabelle[size_t(i)], 15 * Farbposition - float(i));

  FLichtfarbe = FarbeMischenBegrenzt(0x00DDDDDD, Horizontfarbe, std::fabs(w) / 2 + 0.5f);
  // Starts to darken at 4.5 degrees above the horizon (w = 0.1) and reaches black at -40.5 degrees
  // (w = -0.9).
  if (w < 0.1f) FLichtfarbe = FarbeMischenBegrenzt(0, FLichtfarbe, std::min(0.1f - w, 1.0f));
  FUmgebungsfarbe = FLichtfarbe;
  const gfx::Color nachtnebel = FarbeMischenBegrenzt(Dunstfarbe, 0, Helligkeitsfaktor);

  // Up to 250 the haze is full, above 6000 there is none, and between them k runs from 0 to 1:
  // 3125 gives 2875 / 5750 = 0.5. A Nebelweite of 0 keeps Nebelfarbe and Dunstanteil from the
  // previous call.
  if (Nebelweite != 0) {
    const float k = float(Nebelweite - 250) / 5750;
    const gfx::Color c =
        FarbeMischenBegrenzt(Dunstfarbe, Horizontfarbe, float(Nebelweite) / float(MaxNebelweite) / 3);
    if (Nebelweite > 6000) {
      Nebelfarbe = c;
      Dunstanteil = 0;
      FUmgebungsfarbe = FLichtfarbe;
    } else if (Nebelweite > 250) {
      Dunstanteil = 1 - k;
      Nebelfarbe = FarbeMischenBegrenzt(c, nachtnebel, k);
      FLichtfarbe = FarbeMischenBegrenzt(FLichtfarbe, Nebelfarbe, k);
      FUmgebungsfarbe = FLichtfarbe;
    } else {
      Dunstanteil = 1;
      Nebelfarbe = FLichtfarbe = FUmgebungsfarbe = nachtnebel;
    }
  }

  // Looking into the sun the surroundings seem darker.
  const float a = std::fabs(VektorWinkel(Sonnenrichtung, Blickrichtung));
  FUmgebungsfarbe = FarbeMischenBegrenzt(FUmgebungsfarbe, 0, a / (3 * kPiSkydome) + 0.66f);
  SaettigungBegrenzen();
  Helligkeitsfarbe = FLichtfarbe;
}

void TRovuSkydome::Sprite(const std::shared_ptr<gfx::Texture>& textur, const gfx::Matrix& welt) {
  gfx::Device* device = SzenenDevice();
  device->setTexture(0, textur);
  device->setTransform(gfx::TransformType::World, welt);
  device->setStreamSource(0, Sternpuffer, 0, sizeof(TSkydomeVertex));
  device->drawPrimitive(gfx::PrimitiveType::TriangleFan, 0, 2);
}

// Sends its corners with the call because the haze changes with Aktualisieren, while Sternpuffer
// is filled once in Laden with white corners.
void TRovuSkydome::Sonnensprite(const std::shared_ptr<gfx::Texture>& textur, const gfx::Matrix& welt,
                                gfx::Color dunst) {
  TSkydomeVertex ecken[4];
  for (size_t i = 0; i < 4; ++i) {
    ecken[i] = kSpriteQuadrat[i];
    ecken[i].Farbe = dunst;
  }
  gfx::Device* device = SzenenDevice();
  device->setTexture(0, textur);
  device->setTransform(gfx::TransformType::World, welt);
  device->drawPrimitiveUP(gfx::PrimitiveType::TriangleFan, 2, ecken, sizeof(TSkydomeVertex));
}

void TRovuSkydome::KuppelZeichnen() {
  gfx::Device* device = SzenenDevice();
  device->setIndices(Indexpuffer);
  device->setStreamSource(0, Kuppelpuffer, 0, sizeof(TSkydomeVertex));
  device->drawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, kVertexAnzahl, 0, kIndexAnzahl / 3);
}

// Draws back to front: stars, moon, dome, sun, horizon sun, then a separate haze pass if one is
// needed. The return value is that of the clearing.
uint32_t TRovuSkydome::Render(const gfx::Rect* rechteck) {
  using gfx::RenderState, gfx::TextureStageState, gfx::SamplerState;
  namespace Op = gfx::TextureOp;
  namespace Arg = gfx::TextureArg;
  const uint32_t ergebnis = Loeschen(rechteck, gfx::ClearFlag::Target | gfx::ClearFlag::ZBuffer, 0);
  gfx::Device* device = SzenenDevice();
  if (!Geladen || device == nullptr) return ergebnis;

  if (ZentralObjekt != nullptr) {
    if (const auto* standard = ZentralObjekt->RenderFlagsVoreinstellung(1))
      ZentralObjekt->RenderFlagsSetzen(standard->Flags);
  }
  device->setRenderState(RenderState::Lighting, 0);
  // Depth is neither tested nor written: the order of drawing decides, and the cleared depth
  // buffer stays free for the scene.
  device->setRenderState(RenderState::ZEnable, 0);
  device->setRenderState(RenderState::ZWriteEnable, 0);
  device->setRenderState(RenderState::FogEnable, 0);
  device->setRenderState(RenderState::FillMode, gfx::Fill::Solid);
  const gfx::Matrix B = SkyKameraMatrix();
  // Clamping keeps the linear filter from mixing the gradient's top and bottom rows at v = 0 and v
  // = 1.
  device->setSamplerState(0, SamplerState::AddressU, gfx::TextureAddress::Clamp);
  device->setSamplerState(0, SamplerState::AddressV, gfx::TextureAddress::Clamp);
  device->setSamplerState(0, SamplerState::MinFilter, gfx::TextureFilter::Linear);
  device->setSamplerState(0, SamplerState::MagFilter, gfx::TextureFilter::Linear);
  device->setRenderState(RenderState::ShadeMode, gfx::Shade::Gouraud);
  device->setFVF(gfx::Fvf::PosDiffuseTex1);
  device->setTextureStageState(0, TextureStageState::ColorOp, Op::Modulate);
  device->setTextureStageState(0, TextureStageState::ColorArg1, Arg::Texture);
  device->setTextureStageState(0, TextureStageState::ColorArg2, Arg::Diffuse);
  device->setTextureStageState(0, TextureStageState::AlphaOp, Op::SelectArg1);
  device->setTextureStageState(0, TextureStageState::AlphaArg1, Arg::Texture);
  device->setTextureStageState(1, TextureStageState::ColorOp, Op::Disable);
  device->setTextureStageState(1, TextureStageState::AlphaOp, Op::Disable);
  device->setRenderState(RenderState::AlphaBlendEnable, 1);
  device->setRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
  device->setRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);

  // Matrices apply from left to right: the square is scaled in its plane, pushed out to the
  // radius, raised about x and turned about z.
  const gfx::Matrix aufKuppel = gfx::translationMatrix(0, 10, 0);
  for (const TStern& s : Sterne) {
    Sprite(Texturen[kStern], gfx::scalingMatrix(s.Groesse, 1, s.Groesse) * aufKuppel * gfx::rotationX(s.Hoehe) *
                                 gfx::rotationZ(s.Drehung) * B);
  }
  // The moon stands a radian above the sun and turns against it.
  Sprite(Texturen[kMond], aufKuppel * gfx::rotationX(Sonnenhoehe + 1) * gfx::rotationZ(1 - Sonnendrehung) * B);

  const uint32_t dunstAlpha = uint32_t(std::clamp(RundenGanz(Dunstanteil * 255), 0, 255));
  const gfx::Color dunst = (Nebelfarbe & 0x00FFFFFF) | (dunstAlpha << 24);
  // Over an opaque gradient the haze is mixed into each pixel as the dome
  // and the sun draw it, in a second stage: the renderer is spared a blended
  // pass over the whole window. The sun takes the haze from its corners, as
  // the factor carries its glow. A gradient that lets the stars through
  // keeps the pass over everything, stars included.
  const bool dunstGemischt = dunstAlpha != 0 && VerlaufDeckend;
  // Stage 1 blends arg over the result of stage 0 and passes that stage's alpha through, so
  // blending with the target is unaffected.
  const auto dunstStufe = [device](uint32_t op, uint32_t arg) {
    device->setTextureStageState(1, TextureStageState::ColorOp, op);
    device->setTextureStageState(1, TextureStageState::ColorArg1, arg);
    device->setTextureStageState(1, TextureStageState::ColorArg2, Arg::Current);
    device->setTextureStageState(1, TextureStageState::AlphaOp, Op::SelectArg1);
    device->setTextureStageState(1, TextureStageState::AlphaArg1, Arg::Current);
  };

  device->setTransform(gfx::TransformType::World, B);
  // Added, not multiplied: the vertex colour is the sun's glow and is black away from it, which
  // would black out the gradient.
  device->setTextureStageState(0, TextureStageState::ColorOp, Op::Add);
  device->setTexture(0, Texturen[kVerlauf]);
  if (dunstGemischt) {
    device->setRenderState(RenderState::TextureFactor, dunst);
    dunstStufe(Op::BlendFactorAlpha, Arg::TFactor);
  }
  // Its alpha is the gradient's alone: where that is opaque everywhere,
  // blending gives exactly what drawing over gives.
  if (VerlaufDeckend) device->setRenderState(RenderState::AlphaBlendEnable, 0);
  KuppelZeichnen();
  if (VerlaufDeckend) device->setRenderState(RenderState::AlphaBlendEnable, 1);

  device->setTextureStageState(0, TextureStageState::ColorOp, Op::Modulate);
  device->setTextureStageState(0, TextureStageState::ColorArg2, Arg::TFactor);
  device->setTextureStageState(0, TextureStageState::AlphaOp, Op::Modulate);
  device->setTextureStageState(0, TextureStageState::AlphaArg2, Arg::TFactor);
  if (dunstGemischt) dunstStufe(Op::BlendDiffuseAlpha, Arg::Diffuse);
  const auto sonnensprite = [&](const std::shared_ptr<gfx::Texture>& textur, const gfx::Matrix& welt) {
    if (dunstGemischt) Sonnensprite(textur, welt, dunst);
    else Sprite(textur, welt);
  };
  // The two colours differ in alpha alone, and the horizon sun below takes them the other way
  // round: at a glow of 0.8 the sun keeps 20 percent and the horizon sun gets 80.
  device->setRenderState(RenderState::TextureFactor, FarbeMischenBegrenzt(0x00FFFFFF, 0xFFFFFFFF, Sonnenglanz));
  // The half turn is needed because the square starts at +y, whereas KuppelVertex measures from
  // -y.
  const gfx::Matrix sonne = aufKuppel * gfx::rotationX(Sonnenhoehe) * gfx::rotationZ(Sonnendrehung + kPiSkydome) * B;
  sonnensprite(Texturen[kSonne], gfx::scalingMatrix(4, 1, 4) * sonne);
  if (Sonnenglanz > 0.05f) {
    device->setRenderState(RenderState::TextureFactor, FarbeMischenBegrenzt(0xFFFFFFFF, 0x00FFFFFF, Sonnenglanz));
    sonnensprite(Texturen[kHorizontsonne], sonne);
  }
  if (dunstGemischt) {
    // The stage as every other drawing expects to find it.
    device->setTextureStageState(1, TextureStageState::ColorOp, Op::Disable);
    device->setTextureStageState(1, TextureStageState::ColorArg1, Arg::Texture);
    device->setTextureStageState(1, TextureStageState::AlphaOp, Op::Disable);
    device->setTextureStageState(1, TextureStageState::AlphaArg1, Arg::Texture);
  }

  // Haze without strength leaves every pixel as it is: the renderer is
  // spared a pass over the whole window.
  if (dunstAlpha != 0 && !dunstGemischt) {
    // The dome is drawn once more in the plain haze colour, over stars, moon and suns, with its
    // alpha as the strength.
    device->setRenderState(RenderState::TextureFactor, dunst);
    device->setTextureStageState(0, TextureStageState::ColorOp, Op::SelectArg1);
    device->setTextureStageState(0, TextureStageState::ColorArg1, Arg::TFactor);
    device->setTextureStageState(0, TextureStageState::AlphaOp, Op::SelectArg1);
    device->setTextureStageState(0, TextureStageState::AlphaArg1, Arg::TFactor);
    device->setTransform(gfx::TransformType::World, B);
    KuppelZeichnen();
  }

  // Factor and texture addressing go back to neutral values. Depth, lighting, fog and blending
  // stay as set above, so later drawing has to choose its own.
  device->setRenderState(RenderState::TextureFactor, 0xFFFFFFFF);
  device->setSamplerState(0, SamplerState::AddressU, gfx::TextureAddress::Wrap);
  device->setSamplerState(0, SamplerState::AddressV, gfx::TextureAddress::Wrap);
  return ergebnis;
}
