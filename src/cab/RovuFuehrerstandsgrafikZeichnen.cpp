// The two drawing passes of the cab picture and the change propagation
// through the cover links.
#include <cmath>
#include <cstring>

#include "cab/RovuFstDeckung.h"
#include "cab/RovuFstMeldung.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

constexpr uint8_t kHintergrundFuehrerstandsgrafikZeichnen = 40;
// Cover chains are followed this deep; deeper links are a cycle or a fault.
constexpr int kMaxTiefe = 10;

}  // namespace

void TFuehrerstandsgrafik::Rekursionsfehler() {
  if (FGemeldet) return;
  FGemeldet = true;
  FstMelden("RovuFuehrerstand.Recursion", "Endlos-Überdeckung im Führerstand", {}, 0, 1);
}

void TFuehrerstandsgrafik::LaufBeginnen() {
  // A new number makes the Lauf marks of all elements out of date at once, so no loop has to reset
  // them.
  ++FLauf;
  FGemeldet = false;
}

// Each element is entered once per walk: elements reached by several paths
// would otherwise be walked once per path, which grows exponentially with
// the depth when many elements name each other.
bool TFuehrerstandsgrafik::Betreten(TInstrument* e) {
  // This test must come before the one on Lauf: an element on the current path also carries the
  // current number, and a cycle would otherwise pass for a harmless second path.
  if (e->AufPfad) {  // back to an element of this path: a cycle
    Rekursionsfehler();
    return false;
  }
  if (e->Lauf == FLauf) return false;
  e->Lauf = FLauf;
  return true;
}

void TFuehrerstandsgrafik::Markieren(TInstrument* e, int tiefe, bool vorne) {
  if (!Betreten(e)) return;
  // The walk passes through the 3D window's element without marking it; Zeichnen marks that one
  // itself.
  if (e != Fenster3D) e->GeaendertSetzen(true);
  // An element at the depth limit is still marked, but its links are not followed.
  if (tiefe >= kMaxTiefe) {
    Rekursionsfehler();
    return;
  }
  e->AufPfad = true;
  for (TInstrument* n : vorne ? e->Davor : e->Dahinter) Markieren(n, tiefe + 1, vorne);
  e->AufPfad = false;
}

void TFuehrerstandsgrafik::ElementZeichnen(TInstrument* e, int tiefe) {
  // Tested before Betreten, so that an element refused for its depth is not counted as visited and
  // can still be drawn by a shorter path of the same walk.
  if (tiefe >= kMaxTiefe) {
    Rekursionsfehler();
    return;
  }
  if (!Betreten(e)) return;
  // The element is drawn before those in its Davor, so that they end up on top of it.
  e->Zeichnen();
  e->AufPfad = true;
  for (TInstrument* v : e->Davor) ElementZeichnen(v, tiefe + 1);
  e->AufPfad = false;
}

void TFuehrerstandsgrafik::Geraetezustand() {
  gfx::Device* d = FstDevice();
  using R = gfx::RenderState;
  // With depth test and depth writing off, the order of drawing alone decides what lies on top.
  d->setRenderState(R::ZEnable, 0);
  d->setRenderState(R::ZWriteEnable, 0);
  d->setRenderState(R::CullMode, gfx::Cull::None);
  d->setRenderState(R::FogEnable, 0);
  d->setFVF(gfx::Fvf::RhwTex2);
}

void TFuehrerstandsgrafik::HintergrundstufenSetzen() {
  gfx::Device* d = FstDevice();
  const TFstTexture* hg = Einstellungen.Hintergrundtextur;
  int32_t stufe = 0;
  if (hg) {
    for (const auto& e : hg->Einzeltexturen) {
      const gfx::Result r = d->setTexture(static_cast<uint32_t>(stufe++), e->Textur);
      if (gfx::failed(r)) FstMelden("RovuFuehrerstand.SetTextureHG", "Konnte Führerstands-Hintergrundtextur nicht setzen", {}, r, 1);
    }
  }
  // The stages left over are emptied so that no texture of an earlier drawing stays bound: with
  // one single texture and two stages, stage 0 is set and stage 1 cleared.
  for (; stufe < Einstellungen.Texturstufen; ++stufe) d->setTexture(static_cast<uint32_t>(stufe), nullptr);
}

void TFuehrerstandsgrafik::MischzustandSetzen(bool zweiStufen) {
  gfx::Device* d = FstDevice();
  // With this reference the alpha test drops only pixels of alpha 0; alpha 1 already passes.
  d->setRenderState(gfx::RenderState::AlphaRef, 1);
  d->setRenderState(gfx::RenderState::AlphaFunc, gfx::Cmp::GreaterEqual);
  if (ZentralObjekt) ZentralObjekt->FstRenderFlagsSetzen(Einstellungen.RenderFlags);
  // Done after the render flags, so that this has the last word on stage 1.
  if (!zweiStufen) {
    d->setTextureStageState(1, gfx::TextureStageState::ColorOp, gfx::TextureOp::Disable);
    d->setTextureStageState(1, gfx::TextureStageState::AlphaOp, gfx::TextureOp::Disable);
  }
}

void TFuehrerstandsgrafik::HintergrundZeichnen() {
  gfx::Device* d = FstDevice();
  if (!d) return;
  Geraetezustand();
  // The first loop spreads changes to the front, the second to the back, starting also from what
  // the first has marked. If A and C both lie behind B and only A changed, the first loop marks B
  // and the second then reaches C.
  for (const auto& e : Elemente) {
    if (!e->Geaendert()) continue;
    LaufBeginnen();
    Markieren(e.get(), 0, true);
  }
  for (const auto& e : Elemente) {
    if (!e->Geaendert()) continue;
    LaufBeginnen();
    Markieren(e.get(), 0, false);
  }
  const TFstTexture* hg = Einstellungen.Hintergrundtextur;
  if (!hg) return;
  HintergrundstufenSetzen();
  MischzustandSetzen(hg->Einzeltexturen.size() > 1);
  d->setRenderState(gfx::RenderState::TextureFactor, Einstellungen.Hintergrundfaktor());
  for (const auto& e : Elemente) {
    // Puts the background back under the changed elements before Zeichnen draws them anew.
    if (e->Geaendert()) e->HintergrundZeichnen();
  }
}

void TFuehrerstandsgrafik::Zeichnen() {
  gfx::Device* d = FstDevice();
  if (!d) return;
  Geraetezustand();
  d->setRenderState(gfx::RenderState::TextureFactor, Einstellungen.Hintergrundfaktor());
  // The scene was drawn over the 3D window: what lies on it is drawn again.
  if (Fenster3D) {
    Fenster3D->GeaendertSetzen(true);
    LaufBeginnen();
    Markieren(Fenster3D, 0, true);
  }
  for (const auto& e : Elemente) {
    if (!e->Geaendert()) continue;
    LaufBeginnen();
    // Drawing starts only at changed elements of Unterste, so a change further in front has to be
    // carried back to them.
    Markieren(e.get(), 0, false);
  }
  const TFstTexture* hg = Einstellungen.Hintergrundtextur;
  HintergrundstufenSetzen();
  if (hg) MischzustandSetzen(hg->Einzeltexturen.size() > 1);
  // The background picture's frame over the freshly rendered scene.
  if (Fenster3D && !Fenster3D->Texturen.empty()) {
    // Must come before SzenenausschnittErmitteln, which reads the texture and the sampler states
    // back from the device.
    Fenster3D->Texturen.front()->RenderzustandSetzen();
    SzenenausschnittErmitteln();
    Fenster3D->HintergrundZeichnen();
  } else {
    FSichtbar.Gueltig = false;
  }
  MischzustandSetzen(false);
  for (TInstrument* e : Unterste) {
    if (!e->Geaendert()) continue;
    if (e->PhysikGroesse == kHintergrundFuehrerstandsgrafikZeichnen) {
      e->GeaendertSetzen(false);
    } else {
      // Each bottom element gets its own walk, so an element in front of two changed ones is
      // entered again after the second and not left beneath it.
      LaufBeginnen();
      ElementZeichnen(e, 0);
    }
  }
}

void TFuehrerstandsgrafik::SzenenausschnittErmitteln() {
  gfx::Device* d = FstDevice();
  TSichtbar& s = FSichtbar;
  const std::array<int32_t, 4> layout{Einstellungen.Breite, Einstellungen.Hoehe, Einstellungen.Links,
                                      Einstellungen.Oben};
  std::shared_ptr<gfx::Texture> textur;
  bool viertelGenuegt = false;
  // Other texture formats are turned away because the mask below takes the fourth byte of each
  // texel as alpha.
  if (!d || !Fenster3D->Patchpuffer || gfx::failed(d->getTexture(0, textur)) || !textur ||
      textur->format() != gfx::Format::A8R8G8B8 || !DecktOpakeTexel(*d, viertelGenuegt)) {
    s.Gueltig = false;
    return;
  }
  uint32_t u = 0, v = 0;
  d->getSamplerState(0, gfx::SamplerState::AddressU, u);
  d->getSamplerState(0, gfx::SamplerState::AddressV, v);
  // TFstDeckmaske only tells repeating from not repeating, so other address modes cannot be
  // expressed.
  const auto bekannt = [](uint32_t a) { return a == gfx::TextureAddress::Wrap || a == gfx::TextureAddress::Clamp; };
  if (!bekannt(u) || !bekannt(v)) {
    s.Gueltig = false;
    return;
  }
  // The quad as the device draws it: corners in fan order, each on its pixel centre.
  TRovuFstVertexArray ecken{};
  void* daten = nullptr;
  if (gfx::failed(Fenster3D->Patchpuffer->lock(0, sizeof ecken, &daten, gfx::LockFlag::ReadOnly)) || !daten) {
    s.Gueltig = false;
    return;
  }
  std::memcpy(ecken.data(), daten, sizeof ecken);
  // The corners are copied and the buffer is released at once, so the early returns below need no
  // unlock.
  Fenster3D->Patchpuffer->unlock();
  std::array<float, 16> schluessel{};
  for (size_t i = 0; i < 4; ++i) {
    schluessel[4 * i] = ecken[i].x;
    schluessel[4 * i + 1] = ecken[i].y;
    schluessel[4 * i + 2] = ecken[i].u1;
    schluessel[4 * i + 3] = ecken[i].v1;
  }
  // The address modes and the sampling flag share one number: u = 1 and v = 3 give 0x103, with the
  // flag 0x10103.
  const uint32_t adressen = u << 8 | v | (viertelGenuegt ? 0x10000u : 0u);
  // As long as nothing in the key has changed, the last result stands and the texture need not be
  // copied and scanned again for this frame.
  if (s.Gueltig && s.Layout == layout && s.Ecken == schluessel && s.Textur == textur->id() &&
      s.Version == textur->version() && s.Adressen == adressen)
    return;
  // The result stays invalid until the last line, so each early return below makes
  // Szenenausschnitt answer false.
  s.Gueltig = false;
  const TRovuFstVertex &lo = ecken[0], &lu = ecken[1], &ru = ecken[2], &ro = ecken[3];
  // The calculation below uses one texel step per axis, which holds only for an upright rectangle
  // whose texture is not turned or skewed.
  const bool achsenparallel = lo.x == lu.x && ro.x == ru.x && lo.y == ro.y && lu.y == ru.y && lo.u1 == lu.u1 &&
                              ro.u1 == ru.u1 && lo.v1 == ro.v1 && lu.v1 == ru.v1;
  if (!achsenparallel) return;
  TFstDeckflaeche f;
  // A left corner at 99.5 gives 100 and a right one at 299.5 gives 300, so the quad covers pixels
  // 100 to 299; Rechts and Unten are exclusive.
  f.Links = static_cast<int32_t>(std::lround(lo.x + 0.5f));
  f.Oben = static_cast<int32_t>(std::lround(lo.y + 0.5f));
  f.Rechts = static_cast<int32_t>(std::lround(ru.x + 0.5f));
  f.Unten = static_cast<int32_t>(std::lround(ru.y + 0.5f));
  // Also keeps the divisions below from a zero width or height.
  if (f.Rechts <= f.Links || f.Unten <= f.Oben) return;
  // The device puts the corner given at x - 0.5 on the pixel edge x, so the
  // centre of pixel x lies `x - corner` pixels into the quad.
  const double tb = textur->width(), th = textur->height();
  // A texture 512 wide with u from 0 to 1 over 256 pixels gives 2 texels per pixel. With the
  // corner at 99.5 and Links = 100, the first pixel centre then lies at texel 0.5 * 2 = 1.
  f.TexelJePixelX = (double(ru.u1) - lo.u1) * tb / (double(ru.x) - lo.x);
  f.TexelJePixelY = (double(ru.v1) - lo.v1) * th / (double(ru.y) - lo.y);
  f.TexelX0 = lo.u1 * tb + (f.Links - double(lo.x)) * f.TexelJePixelX;
  f.TexelY0 = lo.v1 * th + (f.Oben - double(lo.y)) * f.TexelJePixelY;
  f.NaechstesGenuegt = viertelGenuegt;
  TFstDeckmaske m;
  m.WiederholtX = u == gfx::TextureAddress::Wrap;
  m.WiederholtY = v == gfx::TextureAddress::Wrap;
  std::vector<uint8_t> bytes;
  uint32_t pitch = 0;
  if (gfx::failed(textur->copyLevel(0, bytes, pitch))) return;
  m.Breite = textur->width();
  m.Hoehe = textur->height();
  // A row may be longer than its texels, so rows are stepped by pitch; this check keeps the reads
  // below within bytes.
  if (pitch < m.Breite * 4 || bytes.size() < size_t(pitch) * m.Hoehe) return;
  m.Deckend.resize(size_t(m.Breite) * m.Hoehe);
  for (uint32_t y = 0; y < m.Hoehe; ++y) {
    // Only full alpha counts as covering; a texel of 254 already lets the scene through.
    for (uint32_t x = 0; x < m.Breite; ++x) m.Deckend[size_t(y) * m.Breite + x] = bytes[size_t(y) * pitch + 4 * x + 3] == 255;
  }
  // The scene's own window must lie within the quad, or it shows beside it.
  const std::array<int32_t, 4> fenster{Fensterrechteck[0] + Einstellungen.Links, Fensterrechteck[1] + Einstellungen.Oben,
                                       Fensterrechteck[2] + Einstellungen.Links, Fensterrechteck[3] + Einstellungen.Oben};
  if (fenster[0] < f.Links || fenster[1] < f.Oben || fenster[2] > f.Rechts || fenster[3] > f.Unten) return;
  // Only the pixels of that window matter.
  f.TexelX0 += (fenster[0] - f.Links) * f.TexelJePixelX;
  f.TexelY0 += (fenster[1] - f.Oben) * f.TexelJePixelY;
  f.Links = fenster[0], f.Oben = fenster[1], f.Rechts = fenster[2], f.Unten = fenster[3];
  s.Ausschnitt = UnbedeckterAusschnitt(f, m);
  // The key is stored only together with a finished result, for the comparison in the next frame.
  s.Layout = layout;
  s.Ecken = schluessel;
  s.Textur = textur->id();
  s.Version = textur->version();
  s.Adressen = adressen;
  s.Gueltig = true;
}
