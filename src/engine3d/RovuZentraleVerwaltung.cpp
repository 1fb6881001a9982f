/*
 * Owns the clock, the sort tree and the sound services, and turns render flags into device states.
 * StateBlocksErzeugen reads the device's capabilities and records each preset by running
 * FlagsEinzelnSetzen between the begin and end of a state block. RenderFlagsSetzen and
 * FstRenderFlagsSetzen then look up the preset by its number and apply its block, or set the
 * states one by one when there is no preset or no block. D3Device must be set before any of this
 * has an effect.
 */
#include "engine3d/RovuZentraleVerwaltung.h"

#include <algorithm>
#include <cstdio>

#include "engine3d/RovuD3DEinstellungen.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/StateBlock.h"

namespace gfx = platform::gfx;

TZentralObjekt* ZentralObjekt = nullptr;

namespace {

// The preset that is applied unchanged only on a device with three textures, three blend stages
// and the temporary argument.
constexpr uint8_t kZweiStufenVoreinstellung = 3;

// The stage states a block sets on stages 0 and 1, in the order they are set.
void StufeSetzen(gfx::Device& d, uint32_t stufe, const TTexturStufe& s) {
  using S = gfx::TextureStageState;
  d.setTextureStageState(stufe, S::ColorOp, s.COLOROP);
  d.setTextureStageState(stufe, S::ColorArg1, s.COLORARG1);
  d.setTextureStageState(stufe, S::ColorArg2, s.COLORARG2);
  d.setTextureStageState(stufe, S::ColorArg0, s.COLORARG0);
  d.setTextureStageState(stufe, S::AlphaOp, s.ALPHAOP);
  d.setTextureStageState(stufe, S::AlphaArg1, s.ALPHAARG1);
  d.setTextureStageState(stufe, S::AlphaArg2, s.ALPHAARG2);
  d.setTextureStageState(stufe, S::AlphaArg0, s.ALPHAARG0);
  d.setTextureStageState(stufe, S::ResultArg, s.RESULTARG);
}

template <size_t N>
const TMeshRenderFlags_Voreinstellung* SuchenZentraleVerwaltung(const std::array<TMeshRenderFlags_Voreinstellung, N>& liste,
                                              int32_t nummer) {
  // Numbers start at 1, so 1 is the first entry; 0 and anything above N give nullptr, which
  // callers take as "use the flags' own values".
  if (nummer < 1 || nummer > static_cast<int32_t>(N)) return nullptr;
  return &liste[static_cast<size_t>(nummer - 1)];
}

// Records one state block per preset; a failed recording is reported and leaves the entry empty.
template <size_t N, class Setzen>
void Aufzeichnen(gfx::Device& device, const std::array<TMeshRenderFlags_Voreinstellung, N>& liste,
                 std::vector<std::unique_ptr<gfx::StateBlock>>& bloecke, Setzen setzen) {
  bloecke.clear();
  // One slot more than there are presets: slot 0 stays empty, so a preset's number is its index
  // without a shift.
  bloecke.resize(N + 1);
  for (size_t i = 0; i < N; ++i) {
    TMeshRenderFlags einzeln = liste[i].Flags;
    einzeln.TexVoreinstellung = 0;
    std::unique_ptr<gfx::StateBlock> block;
    gfx::Result r = device.beginStateBlock();
    if (gfx::succeeded(r)) {
      setzen(einzeln);
      r = device.endStateBlock(block);
    }
    if (gfx::failed(r)) {
      DirectXFehlerMeldung(
          r, TextFormatieren(Mehrsprachig.Text("Rovu3Grafik.EndStateBlock"), {std::to_string(i + 1), liste[i].Name}), 1);
      continue;
    }
    bloecke[i + 1] = std::move(block);
  }
}

}  // namespace

// The presets are ready at once, but the block lists stay empty until StateBlocksErzeugen runs;
// until then presets are applied value by value.
TZentralObjekt::TZentralObjekt(TBaumSortiertVk::TZeichnen zeichnen)
    : Timer(std::make_unique<TRovuTimer>()),
      SortierBaum(std::make_unique<TBaumSortiertVk>(std::move(zeichnen))),
      meshVoreinstellungen_(MeshVoreinstellungenErzeugen()),
      fstVoreinstellungen_(FstVoreinstellungenErzeugen()) {}

// The order matters: the speech output goes before the sound manager it speaks through, and the
// clock drops its plain pointer to the manager before the manager is destroyed.
TZentralObjekt::~TZentralObjekt() {
  StateBlocksFreigeben();
  Sprachausgabe.reset();
  if (Timer) Timer->SoundVerwaltungSetzen(nullptr);
  SoundVerwaltung.reset();
  SortierBaum.reset();
  Timer.reset();
}

void TZentralObjekt::SoundVerwaltungSetzen(std::unique_ptr<TSoundVerwaltungBasis> sound) {
  // The clock gets the new pointer first, because the assignment below destroys the old manager,
  // to which the clock would otherwise still point.
  Timer->SoundVerwaltungSetzen(sound.get());
  SoundVerwaltung = std::move(sound);
}

void TZentralObjekt::SprachausgabeSetzen(std::unique_ptr<TSprachausgabeBasis> sprache) {
  Sprachausgabe = std::move(sprache);
}

const TMeshRenderFlags_Voreinstellung* TZentralObjekt::RenderFlagsVoreinstellung(int32_t nummer) const {
  return SuchenZentraleVerwaltung(meshVoreinstellungen_, nummer);
}

const TMeshRenderFlags_Voreinstellung* TZentralObjekt::FstRenderFlagsVoreinstellung(int32_t nummer) const {
  return SuchenZentraleVerwaltung(fstVoreinstellungen_, nummer);
}

// Serves both for recording and for setting states directly, so a preset without a block ends up
// with the same states as one with a block. A state added here therefore becomes part of the
// recorded blocks as well.
void TZentralObjekt::FlagsEinzelnSetzen(gfx::Device& d, const TMeshRenderFlags& f, bool mitTexturfaktor) {
  using R = gfx::RenderState;
  d.setRenderState(R::ShadeMode, f.SHADEMODE);
  d.setRenderState(R::DestBlend, f.DESTBLEND);
  d.setRenderState(R::SrcBlend, f.SRCBLEND);
  d.setRenderState(R::AlphaBlendEnable, f.ALPHABLENDENABLE);
  d.setRenderState(R::AlphaTestEnable, f.ALPHATESTENABLE);
  d.setRenderState(R::AlphaRef, f.ALPHAREF);
  d.setRenderState(R::AlphaFunc, gfx::Cmp::GreaterEqual);
  // The factor is one value for the whole device, so only stage 0 supplies it; without
  // mitTexturfaktor the device keeps the factor it has.
  if (mitTexturfaktor) d.setRenderState(R::TextureFactor, f.TexturStufen[0].Texturfaktor);
  for (uint32_t sampler = 0; sampler < 2; ++sampler) {
    d.setSamplerState(sampler, gfx::SamplerState::MinFilter, f.TexturStufen[sampler].MINFILTER);
    d.setSamplerState(sampler, gfx::SamplerState::MagFilter, f.TexturStufen[sampler].MAGFILTER);
  }
  StufeSetzen(d, 0, f.TexturStufen[0]);
  StufeSetzen(d, 1, f.TexturStufen[1]);
  using S = gfx::TextureStageState;
  // The third stage only blends colour: its alpha operation is switched off, and its result
  // argument is not touched.
  d.setTextureStageState(2, S::ColorOp, f.TexturStufen[2].COLOROP);
  d.setTextureStageState(2, S::ColorArg1, f.TexturStufen[2].COLORARG1);
  d.setTextureStageState(2, S::ColorArg2, f.TexturStufen[2].COLORARG2);
  d.setTextureStageState(2, S::AlphaOp, gfx::TextureOp::Disable);
}

void TZentralObjekt::StateBlockAnwenden(gfx::Device& device,
                                         const std::vector<std::unique_ptr<gfx::StateBlock>>& bloecke,
                                         const TMeshRenderFlags_Voreinstellung& voreinstellung,
                                         bool mitTexturfaktor) {
  // The index is the number stored in the preset's own flags, so that number must match the
  // preset's place in its list, counted from 1. A block that fails to apply is reported, and the
  // values are not set singly afterwards.
  const size_t n = voreinstellung.Flags.TexVoreinstellung;
  if (n < bloecke.size() && bloecke[n]) {
    const gfx::Result r = bloecke[n]->apply();
    if (gfx::failed(r)) DirectXFehlerMeldung(r, "Flags.StateBlock.Apply fehlgeschlagen", 0);
    return;
  }
  // Not recorded (no device yet, or its recording failed): the preset's own values do the same.
  TMeshRenderFlags einzeln = voreinstellung.Flags;
  einzeln.TexVoreinstellung = 0;
  FlagsEinzelnSetzen(device, einzeln, mitTexturfaktor);
}

uint32_t TZentralObjekt::RenderFlagsSetzen(const TMeshRenderFlags& flags) {
  gfx::Device* device = D3Device.load();
  if (!device) return 0;
  // A number that names no preset counts as 0: the block's own values apply.
  const TMeshRenderFlags_Voreinstellung* voreinstellung = RenderFlagsVoreinstellung(flags.TexVoreinstellung);
  if (!voreinstellung) {
    FlagsEinzelnSetzen(*device, flags, true);
    return 0;
  }
  if (flags.TexVoreinstellung != kZweiStufenVoreinstellung) {
    StateBlockAnwenden(*device, MeshStateBlocks, *voreinstellung, true);
    return 0;
  }
  if (MaxTexturen >= 3 && MaxStufen >= 3 && TempArgument) {
    StateBlockAnwenden(*device, MeshStateBlocks, *voreinstellung, true);
    return 0;
  }
  // Two blend stages only: preset 3 is drawn in a two-stage form, or at dusk as preset 1.
  const TMeshRenderFlags& p3 = voreinstellung->Flags;
  // The replacement is made only for flags that agree with preset 3 in these four states; for
  // others the call ends without setting a state.
  if (flags.TexturStufen[0].RESULTARG != p3.TexturStufen[0].RESULTARG || flags.TexturStufen[1].COLOROP != p3.TexturStufen[1].COLOROP ||
      flags.TexturStufen[1].COLORARG2 != p3.TexturStufen[1].COLORARG2 || flags.TexturStufen[2].RESULTARG != p3.TexturStufen[2].RESULTARG) {
    return 0;
  }
  // Without display options the brightness counts as 0, which leads to preset 1. The limit itself
  // belongs to the dark side: 0.8 takes preset 1, 0.9 the two-stage form.
  const float helligkeit = Einstellungen ? Einstellungen->ZeitLicht.Helligkeit : 0.0f;
  if (helligkeit <= 0.8f) {
    // The lookup of 1 cannot fail here, since preset 3 was found in the same list.
    StateBlockAnwenden(*device, MeshStateBlocks, *RenderFlagsVoreinstellung(1), true);
    return 0;
  }
  StateBlockAnwenden(*device, MeshStateBlocks, *voreinstellung, true);
  using S = gfx::TextureStageState;
  // These must follow the block, which would overwrite them. Stage 0 now writes to the current
  // result instead of the argument preset 3 names, stage 1 blends with that result by its
  // texture's alpha, and stage 2 is off. The recorded block itself stays unchanged.
  device->setTextureStageState(0, S::ResultArg, gfx::TextureArg::Current);
  device->setTextureStageState(1, S::ColorOp, gfx::TextureOp::BlendTextureAlpha);
  device->setTextureStageState(1, S::ColorArg2, gfx::TextureArg::Current);
  device->setTextureStageState(2, S::ColorOp, gfx::TextureOp::Disable);
  return 0;
}

uint32_t TZentralObjekt::FstRenderFlagsSetzen(const TMeshRenderFlags& flags) {
  gfx::Device* device = D3Device.load();
  if (!device) return 0;
  const TMeshRenderFlags_Voreinstellung* voreinstellung = FstRenderFlagsVoreinstellung(flags.TexVoreinstellung);
  if (voreinstellung) {
    StateBlockAnwenden(*device, FstStateBlocks, *voreinstellung, false);
  } else {
    FlagsEinzelnSetzen(*device, flags, false);
  }
  return 0;
}

void TZentralObjekt::StateBlocksErzeugen() {
  gfx::Device* device = D3Device.load();
  if (!device) return;
  const gfx::Caps& caps = device->caps();
  MaxTexturen = static_cast<int32_t>(caps.maxSimultaneousTextures);
  MaxStufen = static_cast<int32_t>(caps.maxTextureBlendStages);
  TempArgument = (caps.primitiveMiscCaps & gfx::PrimitiveMiscCaps::TssArgTemp) != 0;
  // Limited before the cast to 16 bits: 70000 becomes 65535, where the bare cast would give 4464.
  MaxAnisotropie = static_cast<uint16_t>(std::min<uint32_t>(caps.maxAnisotropy, 0xFFFF));
  // The mesh blocks contain the texture factor and the Fst blocks do not. These flags must match
  // those the two setters pass on, or the fallback would set other states than the block.
  Aufzeichnen(*device, meshVoreinstellungen_, MeshStateBlocks,
              [&](const TMeshRenderFlags& f) { FlagsEinzelnSetzen(*device, f, true); });
  Aufzeichnen(*device, fstVoreinstellungen_, FstStateBlocks,
              [&](const TMeshRenderFlags& f) { FlagsEinzelnSetzen(*device, f, false); });
}

void TZentralObjekt::StateBlocksFreigeben() {
  // Direct3D refuses a reset while state blocks still exist. Flags set after this call take the
  // path without blocks.
  MeshStateBlocks.clear();
  FstStateBlocks.clear();
}
