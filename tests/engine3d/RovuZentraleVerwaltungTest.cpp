/*
 * Render state presets are applied to a real 16x16 offscreen device and read back through its
 * getters. A typical check fills the device with the marker 99, sets a block of flags through the
 * central object, then compares the device with the block expected to be in force. Blocks can be
 * recorded in advance; those belong to the device and are released before it is reset or torn
 * down. The last two tests need no device and cover the clock, the sound slot and the sort tree.
 */
#include "engine3d/RovuZentraleVerwaltung.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/EglSurface.h"

namespace {

namespace gfx = platform::gfx;
using R = gfx::RenderState;
using S = gfx::TextureStageState;

class VoreinstellungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string fehler;
    surface_ = gfx::EglSurface::create(16, 16, fehler);
    ASSERT_TRUE(surface_) << fehler;
    params_.backBufferWidth = params_.backBufferHeight = 16;
    ASSERT_EQ(gfx::Device::create(*surface_, params_, device_), gfx::kOk);
    zentral_.D3Device = device_.get();
    zentral_.Einstellungen = &einstellungen_;
  }
  // Releases the recorded blocks while the device still exists, then cuts the raw pointer, as the
  // fixture and not zentral_ owns the device.
  void TearDown() override {
    zentral_.StateBlocksFreigeben();
    zentral_.D3Device = nullptr;
  }

  // v starts at 0, so a getter that wrote nothing would read as 0 and not as the marker 99.
  uint32_t Rs(R s) {
    uint32_t v = 0;
    device_->getRenderState(s, v);
    return v;
  }
  uint32_t Ts(uint32_t stufe, S s) {
    uint32_t v = 0;
    device_->getTextureStageState(stufe, s, v);
    return v;
  }
  uint32_t Filter(uint32_t sampler, gfx::SamplerState s) {
    uint32_t v = 0;
    device_->getSamplerState(sampler, s, v);
    return v;
  }
  // Every state a block sets is given a value no preset uses.
  void Verstellen() {
    // These are the same eight render states that ErwarteBlock reads. One missing here could keep
    // its value from an earlier block and let a check pass for the wrong reason.
    for (R s : {R::ShadeMode, R::DestBlend, R::SrcBlend, R::AlphaBlendEnable, R::AlphaTestEnable, R::AlphaRef,
                R::AlphaFunc, R::TextureFactor})
      device_->setRenderState(s, 99);
    // Sampler 2 gets the marker too, although ErwarteBlock does not read its filters: a test uses
    // it to show that blocks leave that sampler alone.
    for (uint32_t st = 0; st < 3; ++st) {
      for (S s : {S::ColorOp, S::ColorArg1, S::ColorArg2, S::ColorArg0, S::AlphaOp, S::AlphaArg1, S::AlphaArg2,
                  S::AlphaArg0, S::ResultArg})
        device_->setTextureStageState(st, s, 99);
      device_->setSamplerState(st, gfx::SamplerState::MinFilter, 99);
      device_->setSamplerState(st, gfx::SamplerState::MagFilter, 99);
    }
  }
  // The device holds the states of `f` as the block sets them.
  void ErwarteBlock(const TMeshRenderFlags& f, bool mitTexturfaktor = true) {
    EXPECT_EQ(Rs(R::ShadeMode), f.SHADEMODE);
    EXPECT_EQ(Rs(R::DestBlend), f.DESTBLEND);
    EXPECT_EQ(Rs(R::SrcBlend), f.SRCBLEND);
    EXPECT_EQ(Rs(R::AlphaBlendEnable), uint32_t(f.ALPHABLENDENABLE));
    EXPECT_EQ(Rs(R::AlphaTestEnable), uint32_t(f.ALPHATESTENABLE));
    EXPECT_EQ(Rs(R::AlphaRef), f.ALPHAREF);
    // Compared with a constant and not with a field of f: the block sets GreaterEqual whatever the
    // flags say.
    EXPECT_EQ(Rs(R::AlphaFunc), gfx::Cmp::GreaterEqual);
    if (mitTexturfaktor) {
      // The device has one texture factor for all stages, and the block takes it from stage 0.
      EXPECT_EQ(Rs(R::TextureFactor), f.TexturStufen[0].Texturfaktor);
    }
    for (uint32_t st = 0; st < 2; ++st) {
      SCOPED_TRACE(st);
      const TTexturStufe& t = f.TexturStufen[st];
      EXPECT_EQ(Filter(st, gfx::SamplerState::MinFilter), t.MINFILTER);
      EXPECT_EQ(Filter(st, gfx::SamplerState::MagFilter), t.MAGFILTER);
      EXPECT_EQ(Ts(st, S::ColorOp), t.COLOROP);
      EXPECT_EQ(Ts(st, S::ColorArg1), t.COLORARG1);
      EXPECT_EQ(Ts(st, S::ColorArg2), t.COLORARG2);
      EXPECT_EQ(Ts(st, S::ColorArg0), t.COLORARG0);
      EXPECT_EQ(Ts(st, S::AlphaOp), t.ALPHAOP);
      EXPECT_EQ(Ts(st, S::AlphaArg1), t.ALPHAARG1);
      EXPECT_EQ(Ts(st, S::AlphaArg2), t.ALPHAARG2);
      EXPECT_EQ(Ts(st, S::AlphaArg0), t.ALPHAARG0);
      EXPECT_EQ(Ts(st, S::ResultArg), t.RESULTARG);
    }
    // Stage 2 is compared only on its colour operation and two colour arguments. Its alpha
    // operation must be Disable even if f asks for something else.
    EXPECT_EQ(Ts(2, S::ColorOp), f.TexturStufen[2].COLOROP);
    EXPECT_EQ(Ts(2, S::ColorArg1), f.TexturStufen[2].COLORARG1);
    EXPECT_EQ(Ts(2, S::ColorArg2), f.TexturStufen[2].COLORARG2);
    EXPECT_EQ(Ts(2, S::AlphaOp), gfx::TextureOp::Disable);
  }
  // Only the number is filled in and the other fields keep their defaults, so preset values found
  // on the device cannot have come from the argument.
  TMeshRenderFlags Mit(int32_t nummer) {
    TMeshRenderFlags f;
    f.TexVoreinstellung = static_cast<uint8_t>(nummer);
    return f;
  }
  // Dereferences without a null check, so n must be 1 to 12. It returns a reference; copy the
  // flags before changing them.
  const TMeshRenderFlags& Preset(int32_t n) { return zentral_.RenderFlagsVoreinstellung(n)->Flags; }

  std::unique_ptr<gfx::EglSurface> surface_;
  std::unique_ptr<gfx::Device> device_;
  gfx::PresentParameters params_;
  TRovuD3DEinstellungen einstellungen_{false};
  TZentralObjekt zentral_;
};

TEST_F(VoreinstellungTest, PresetTable) {
  EXPECT_EQ(zentral_.RenderFlagsVoreinstellung(0), nullptr);
  EXPECT_EQ(zentral_.RenderFlagsVoreinstellung(13), nullptr);
  EXPECT_EQ(zentral_.FstRenderFlagsVoreinstellung(3), nullptr);
  for (int32_t n = 1; n <= 12; ++n) EXPECT_EQ(Preset(n).TexVoreinstellung, n);
  EXPECT_EQ(zentral_.RenderFlagsVoreinstellung(1)->Name, "Standard, eine Textur");
  EXPECT_EQ(zentral_.RenderFlagsVoreinstellung(11)->Name, "(z-Buffer only)");
  EXPECT_EQ(zentral_.FstRenderFlagsVoreinstellung(2)->Name, "Führerstand (Tag- und Nachtübergang)");
  // Preset 10 repeats preset 2 under another number. The copy takes number 2 first, so the number
  // itself cannot make the two differ.
  TMeshRenderFlags zehn = Preset(10);
  zehn.TexVoreinstellung = 2;
  EXPECT_EQ(zehn, Preset(2));
  EXPECT_EQ(Preset(8).ALPHAREF, 100);
  EXPECT_EQ(Preset(3).TexturStufen[2].COLOROP, gfx::TextureOp::BlendCurrentAlpha);
  EXPECT_EQ(Preset(12).TexturStufen[0].COLORARG2, gfx::TextureArg::TFactor);
}

TEST_F(VoreinstellungTest, OwnValuesSetExactlyTheListedStates) {
  Verstellen();
  TMeshRenderFlags f = Preset(5);
  // Number 0 means that the block's own values count, so preset 5 only serves as a source of
  // realistic values here.
  f.TexVoreinstellung = 0;
  f.TexturStufen[2].ALPHAOP = gfx::TextureOp::Modulate;  // stage 2's alpha is always disabled
  EXPECT_EQ(zentral_.RenderFlagsSetzen(f), 0u);
  ErwarteBlock(f);
  EXPECT_EQ(Ts(2, S::ResultArg), 99u);  // not part of a block
  EXPECT_EQ(Filter(2, gfx::SamplerState::MinFilter), 99u);
}

TEST_F(VoreinstellungTest, RecordedBlocksApplyAndSurviveAReset) {
  zentral_.StateBlocksErzeugen();
  // Twelve presets plus an empty entry 0 make 13, which lets the preset number serve as the index.
  ASSERT_EQ(zentral_.MeshStateBlocks.size(), 13u);
  EXPECT_EQ(zentral_.MeshStateBlocks[0], nullptr);
  EXPECT_GE(zentral_.MaxStufen, 1);
  for (int32_t n : {1, 4, 10, 12}) {
    SCOPED_TRACE(n);
    Verstellen();
    zentral_.RenderFlagsSetzen(Mit(n));  // only the number counts
    ErwarteBlock(Preset(n));
    // Applying a block must not write back into the preset table.
    EXPECT_EQ(Preset(n).TexVoreinstellung, n);
  }

  // The blocks have to go between the loss and the reset, as Direct3D 9 refuses a reset while
  // state blocks exist. They are then recorded afresh, and the marker is written again so that
  // leftovers cannot satisfy the check.
  device_->simulateLoss();
  zentral_.StateBlocksFreigeben();
  ASSERT_EQ(device_->reset(params_), gfx::kOk);
  zentral_.StateBlocksErzeugen();
  Verstellen();
  zentral_.RenderFlagsSetzen(Mit(4));
  ErwarteBlock(Preset(4));

  Verstellen();
  // The cab has its own table: 2 picks the second cab preset here, not mesh preset 2.
  zentral_.FstRenderFlagsSetzen(Mit(2));
  ErwarteBlock(zentral_.FstRenderFlagsVoreinstellung(2)->Flags, false);
  EXPECT_EQ(Rs(R::TextureFactor), 99u);  // the cab sets its factor itself
}

TEST_F(VoreinstellungTest, NumbersWithoutPresetAndUnrecordedBlocksAreSafe) {
  // No blocks recorded yet: the preset's values still arrive.
  Verstellen();
  zentral_.RenderFlagsSetzen(Mit(6));
  ErwarteBlock(Preset(6));
  // A number naming no preset reads as 0: the block's own values.
  zentral_.StateBlocksErzeugen();
  // 13 lies just past the last preset, 200 far beyond it but still within the uint8_t field.
  for (int32_t n : {13, 200}) {
    TMeshRenderFlags f = Preset(9);
    f.TexVoreinstellung = static_cast<uint8_t>(n);
    Verstellen();
    zentral_.RenderFlagsSetzen(f);
    ErwarteBlock(f);
  }
  Verstellen();
  TMeshRenderFlags fst = zentral_.FstRenderFlagsVoreinstellung(1)->Flags;
  // 7 would be a valid mesh preset, but the cab table ends at 2, so the cab block's own values
  // must arrive.
  fst.TexVoreinstellung = 7;
  zentral_.FstRenderFlagsSetzen(fst);
  ErwarteBlock(fst, false);
}

TEST_F(VoreinstellungTest, TwoStagePresetOnATwoStageDevice) {
  zentral_.StateBlocksErzeugen();
  // Preset 3 blends in stage 2 and so needs three stages. Lowering the limit by hand forces the
  // two-stage path whatever the real device offers.
  zentral_.MaxStufen = 2;
  Verstellen();
  // At brightness 0.5 preset 3 is replaced by preset 1; at 0.9, below, it becomes a two-stage
  // blend. The test leaves open where between the two the switch happens.
  einstellungen_.ZeitLicht.Helligkeit = 0.5f;
  zentral_.RenderFlagsSetzen(Preset(3));
  ErwarteBlock(Preset(1));

  Verstellen();
  einstellungen_.ZeitLicht.Helligkeit = 0.9f;
  zentral_.RenderFlagsSetzen(Preset(3));
  // Stage 0 passes its result on as Current, stage 1 blends its texture over that by the texture's
  // alpha, and stage 2 is off. The render states still come from preset 3.
  EXPECT_EQ(Ts(0, S::ResultArg), gfx::TextureArg::Current);
  EXPECT_EQ(Ts(1, S::ColorOp), gfx::TextureOp::BlendTextureAlpha);
  EXPECT_EQ(Ts(1, S::ColorArg2), gfx::TextureArg::Current);
  EXPECT_EQ(Ts(2, S::ColorOp), gfx::TextureOp::Disable);
  EXPECT_EQ(Rs(R::SrcBlend), Preset(3).SRCBLEND);

  // A block numbered 3 whose stages differ from the preset's applies nothing.
  Verstellen();
  TMeshRenderFlags anders = Preset(3);
  anders.TexturStufen[1].COLOROP = gfx::TextureOp::Add;
  zentral_.RenderFlagsSetzen(anders);
  EXPECT_EQ(Rs(R::ShadeMode), 99u);
}

// The central object takes ownership of this sound manager, so the count lives outside it, in an
// int that must outlive the central object.
struct ZaehlendeSounds : TSoundVerwaltungBasis {
  int& pausiert;
  explicit ZaehlendeSounds(int& p) : pausiert(p) {}
  void AllePausieren() override { ++pausiert; }
  void AlleFortsetzen() override {}
  bool Abspielen(int32_t) override { return false; }
  bool Stoppen(int32_t) override { return false; }
  bool PositionSetzen(int32_t, const platform::gfx::Vector3&) override { return false; }
};

TEST(ZentralObjekt, OwnsTheClockAndTheSoundSlot) {
  int pausiert = 0;
  TZentralObjekt zentral;
  ASSERT_TRUE(zentral.Timer);
  EXPECT_TRUE(zentral.Timer->Angehalten);
  EXPECT_EQ(zentral.DrehungZ, gfx::Matrix{});
  zentral.SoundVerwaltungSetzen(std::make_unique<ZaehlendeSounds>(pausiert));
  zentral.Timer->Pausieren(true);
  // Installing the manager and pausing the clock must add up to exactly one AllePausieren, even
  // though the clock was already stopped at the start.
  EXPECT_EQ(pausiert, 1);
  // Without a device nothing is set and nothing fails.
  EXPECT_EQ(zentral.RenderFlagsSetzen(TMeshRenderFlags{}), 0u);
  zentral.StateBlocksErzeugen();
  EXPECT_TRUE(zentral.MeshStateBlocks.empty());
}

// The 3D run hands its draw routine to the central object; the sort tree the
// object builds walks through that routine, the priority frames first.
TEST(ZentralObjekt, BuildsASortTreeThatDrawsThroughTheGivenRoutine) {
  std::vector<TRovu3DFrame*> gezeichnet;
  TZentralObjekt zentral([&](TRovu3DFrame* f) { gezeichnet.push_back(f); });
  ASSERT_TRUE(zentral.SortierBaum);
  TRovu3DFrame nah, fern, vorrang;
  zentral.SortierBaum->Einfuegen(&nah, false, 10);
  zentral.SortierBaum->Einfuegen(&fern, false, 50);
  // Sorted by distance alone, 30 would come between 50 and 10. The priority flag puts it first,
  // and the rest follow from far to near: 30, 50, 10.
  zentral.SortierBaum->Einfuegen(&vorrang, true, 30);
  zentral.SortierBaum->Zeichnen();
  EXPECT_EQ(gezeichnet, (std::vector<TRovu3DFrame*>{&vorrang, &fern, &nah}));

  // Without a routine the tree is there but draws nothing.
  TZentralObjekt ohne;
  ASSERT_TRUE(ohne.SortierBaum);
  ohne.SortierBaum->Einfuegen(&nah, false, 10);
  ohne.SortierBaum->Zeichnen();
  // Still the three frames from the first tree: the second object has its own tree and no routine
  // to add a fourth.
  EXPECT_EQ(gezeichnet.size(), 3u);
}

}  // namespace
