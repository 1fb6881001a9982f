/*
 * Checks how graphics adapters are listed, how a default setting is chosen and how a user's choice
 * becomes present parameters. A table-driven Direct3D answers the queries, so a test fills in
 * adapters, runs Aufzaehlen and then reads the lists or the settings object. Aufzaehlen has to
 * come first, because the lists, the defaults and AuswahlUebernehmen build on its result. One test
 * uses the platform's offscreen adapter instead of the table, and the last one checks the
 * visibility options of the settings object alone.
 */
#include "engine3d/RovuEnumeration.h"

#include <gtest/gtest.h>

#include <map>

#include "MeldungsMitschnitt.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuDirect3D.h"
#include "platform/Result.h"

namespace {

namespace gfx = platform::gfx;
using gfx::DeviceType;
using gfx::DisplayMode;
using gfx::Format;

// A table of adapters: each with its modes, desktop mode and device types.
struct FalscherAdapter {
  std::string name;
  DisplayMode desktop;
  std::vector<DisplayMode> modi;
  // A type missing here counts as not available, so a test removes a device by leaving it out.
  std::map<DeviceType, uint32_t> devices;  // type -> devCaps
  std::vector<Format> backBuffer = {Format::X8R8G8B8, Format::A8R8G8B8};
  std::vector<Format> tiefen = {Format::D16, Format::D24X8, Format::D24S8, Format::D32};
  // Together with MultisamplePruefen the value 4 permits the types 0, 2, 3 and 4.
  uint32_t maxMultisample = 4;
};

// Answers from the adapter table and keeps no state of its own, so a test may replace the table
// and enumerate again. Modes are numbered within one format, which is why counting and reading
// both go through the same filtered list.
class FalschesDirect3D : public TDirect3D {
 public:
  std::vector<FalscherAdapter> adapter;

  uint32_t AdapterAnzahl() const override { return static_cast<uint32_t>(adapter.size()); }
  Result AdapterKennung(uint32_t a, gfx::AdapterIdentifier& k) const override {
    k.description = adapter[a].name;
    return gfx::kOk;
  }
  std::vector<DisplayMode> Modi(uint32_t a, Format f) const {
    std::vector<DisplayMode> r;
    for (const auto& m : adapter[a].modi)
      if (m.format == f) r.push_back(m);
    return r;
  }
  uint32_t AnzeigemodusAnzahl(uint32_t a, Format f) const override { return static_cast<uint32_t>(Modi(a, f).size()); }
  Result AnzeigemodusLesen(uint32_t a, Format f, uint32_t m, DisplayMode& out) const override {
    // The number counts within the filtered list, not within the whole table; at() throws if the
    // enumeration asks past the end.
    out = Modi(a, f).at(m);
    return gfx::kOk;
  }
  Result AktuellerAnzeigemodus(uint32_t a, DisplayMode& out) const override {
    // The adapter number is checked before the table is read, so asking about an adapter that is
    // not there gives an error code.
    if (a >= adapter.size()) return gfx::kInvalidCall;
    out = adapter[a].desktop;
    return gfx::kOk;
  }
  Result DeviceCaps(uint32_t a, DeviceType t, gfx::Caps& caps) const override {
    auto it = adapter[a].devices.find(t);
    if (it == adapter[a].devices.end()) return gfx::kNotAvailable;
    caps.devCaps = it->second;
    caps.deviceType = t;
    return gfx::kOk;
  }
  Result DeviceTypPruefen(uint32_t a, DeviceType, Format af, Format bb, bool) const override {
    const auto& b = adapter[a].backBuffer;
    // A pair is supported when the adapter has at least one mode in the adapter format and lists
    // the back buffer format. With modes in X8R8G8B8 alone, other adapter formats therefore drop
    // out.
    return !Modi(a, af).empty() && std::find(b.begin(), b.end(), bb) != b.end() ? gfx::kOk : gfx::kNotAvailable;
  }
  Result TiefenformatPruefen(uint32_t a, DeviceType, Format, Format tiefe) const override {
    const auto& t = adapter[a].tiefen;
    // Depends on the adapter's list alone; device and surface formats play no part, so each
    // combination of an adapter gets the same depth formats.
    return std::find(t.begin(), t.end(), tiefe) != t.end() ? gfx::kOk : gfx::kNotAvailable;
  }
  Result MultisamplePruefen(uint32_t a, DeviceType, Format, bool, uint32_t ms, uint32_t* q) const override {
    if (q) *q = 1;
    // Type 1 is refused, which makes list positions and types differ: position 1 is type 2,
    // position 3 is type 4. The quality pointer may be null.
    return ms == 0 || (ms >= 2 && ms <= adapter[a].maxMultisample) ? gfx::kOk : gfx::kNotAvailable;
  }
};

constexpr uint32_t kHwTnl = gfx::DevCaps::HwTransformAndLight;
DisplayMode Modus(uint32_t w, uint32_t h, uint32_t hz = 60, Format f = Format::X8R8G8B8) { return {w, h, hz, f}; }

class EnumerationTest : public ::testing::Test {
 protected:
  EnumerationTest() : einstellungen(false), enumeration(einstellungen) { enumeration.Direct3D(&d3d); }

  // An adapter with a fully capable hardware device and a reference device. The desktop mode is
  // set apart from the list, so it need not be among the modes offered.
  FalscherAdapter Standard(std::vector<DisplayMode> modi) {
    FalscherAdapter a;
    a.name = "Karte";
    a.desktop = Modus(1280, 1024);
    a.modi = std::move(modi);
    a.devices = {{DeviceType::Hal, kHwTnl | gfx::DevCaps::PureDevice}, {DeviceType::Reference, 0}};
    return a;
  }

  FalschesDirect3D d3d;
  // Declared before the enumeration, which receives a reference to it in its constructor. Members
  // are built in this order and destroyed in reverse, so the settings and the fake outlive the
  // enumeration.
  TRovuD3DEinstellungen einstellungen;
  TRovu3Enumeration enumeration;
};

TEST_F(EnumerationTest, SmallModesAreDroppedAndListsAreFilled) {
  d3d.adapter = {Standard({Modus(320, 240), Modus(200, 300), Modus(1024, 768, 75)})};
  ASSERT_EQ(enumeration.Aufzaehlen(), 0u);
  // The mode 200 x 300 is dropped, and the labels close the gap: 1024 x 768 moves from position 2
  // of the table to position 1 of the list.
  EXPECT_EQ(enumeration.AnzeigemodusListe(0), (std::vector<std::string>{"320 x 240, 60 Hz", "1024 x 768, 75 Hz"}));
  EXPECT_EQ(enumeration.AdapterListe(), std::vector<std::string>{"Karte"});
  EXPECT_EQ(enumeration.DeviceListe(0),
            (std::vector<std::string>{"HAL (Hardware Abstraction Layer)", "Reference Rasterizer"}));
  EXPECT_EQ(enumeration.MultisampleListe(0, 0, true, 1), (std::vector<std::string>{"-", "2x", "3x", "4x"}));
  // The labels follow the order of the adapter's depth formats, and the stencil bits are named
  // only for the format that has them.
  EXPECT_EQ(enumeration.ZBufferListe(0, 0, true, 1),
            (std::vector<std::string>{"16 bit", "24 bit", "24 bit + 8 bit Stencil-Buffer", "32 bit"}));
  EXPECT_EQ(enumeration.AktuellerAnzeigemodus(), "1280 x 1024, 60 Hz");
  // Pure hardware, hardware, software on a pure device with hardware T&L.
  const TDeviceInfo* hal = enumeration.DeviceInfo(0, 0);
  // Stops here if there is no device, since the next line reads through the pointer.
  ASSERT_TRUE(hal);
  EXPECT_EQ(hal->Kombinationen.front().Vertexverarbeitung, (std::vector<uint8_t>{3, 2, 0}));
}

TEST_F(EnumerationTest, BestSettingsPreferHardwareWithMatchingFormats) {
  d3d.adapter = {Standard({Modus(800, 600), Modus(1024, 768, 60), Modus(1024, 768, 85)})};
  ASSERT_EQ(enumeration.Aufzaehlen(), 0u);
  const TGeraeteEinstellung& fenster = einstellungen.FensterEinstellung;
  // The setting holds positions, not the combination itself: adapter and device lead to the device
  // entry, and Kombination selects from its list.
  const TDeviceCombo& combo =
      enumeration.DeviceInfo(fenster.Adapter, fenster.Device)->Kombinationen[static_cast<size_t>(fenster.Kombination)];
  EXPECT_EQ(combo.Typ, DeviceType::Hal);
  EXPECT_TRUE(combo.Fenster);
  EXPECT_EQ(combo.BackBufferFormat, combo.AdapterFormat);
  // Position 3 in the list "-", 2x, 3x, 4x, which stands for type 4.
  EXPECT_EQ(fenster.Multisample, 3);  // the highest type
  // The default setting holds the format value, hence the cast. Windowed mode takes D24X8 although
  // D32 is on offer, while full screen below takes D32.
  EXPECT_EQ(fenster.Tiefenformat, static_cast<int32_t>(Format::D24X8));
  EXPECT_EQ(fenster.Vertexverarbeitung, 3);

  const TGeraeteEinstellung& vollbild = einstellungen.VollbildEinstellung;
  EXPECT_FALSE(einstellungen.Fenstermodus);
  EXPECT_EQ(vollbild.Anzeigemodus, 1);  // 1024 x 768 at the desktop's 60 Hz ends the search
  EXPECT_EQ(vollbild.Tiefenformat, static_cast<int32_t>(Format::D32));
}

TEST_F(EnumerationTest, FullScreenModeChoiceWithout1024x768) {
  struct Fall {
    const char* name;
    std::vector<DisplayMode> modi;
    // Position in the mode list. Without 1024 x 768 the last mode of width 1024 wins, so 1024 x
    // 640 at position 3 beats 1024 x 600 at position 1. In the third row no mode has the desktop's
    // 60 Hz, so 85 Hz replaces 70 Hz.
    int32_t erwartet;
  };
  const Fall faelle[] = {
      {"last of width 1024", {Modus(800, 600), Modus(1024, 600), Modus(1280, 720), Modus(1024, 640)}, 3},
      {"no width 1024: the first", {Modus(800, 600), Modus(1280, 720)}, 0},
      {"higher rate replaces", {Modus(1024, 768, 70), Modus(1024, 768, 85), Modus(1280, 720)}, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The same enumeration object serves the whole table, so each run must replace the modes and
    // the choice of the row before.
    d3d.adapter = {Standard(f.modi)};
    ASSERT_EQ(enumeration.Aufzaehlen(), 0u);
    EXPECT_EQ(einstellungen.VollbildEinstellung.Anzeigemodus, f.erwartet);
  }
}

TEST_F(EnumerationTest, TakeOverLimitsIndicesAndBuildsPresentParameters) {
  d3d.adapter = {Standard({Modus(640, 480), Modus(1024, 768)})};
  ASSERT_EQ(enumeration.Aufzaehlen(), 0u);
  // Adapter 7 and mode 99 do not exist. They are limited to the last entries, adapter 0 and mode
  // 1, instead of making the call fail.
  ASSERT_EQ(enumeration.AuswahlUebernehmen(true, 7, 0, 99, 1000, 1000), 0u);
  EXPECT_EQ(enumeration.GeraeteEinstellung()[0], 0);
  EXPECT_EQ(enumeration.GeraeteEinstellung()[3], 1);
  // Multisample and depth are stored as the last index of their lists, not as given.
  EXPECT_EQ(enumeration.GeraeteEinstellung()[4], int32_t(enumeration.MultisampleListe(0, 0, true, 1).size()) - 1);
  EXPECT_EQ(enumeration.GeraeteEinstellung()[5], int32_t(enumeration.ZBufferListe(0, 0, true, 1).size()) - 1);
  EXPECT_EQ(enumeration.GeraeteEinstellung()[4], 3);  // "-", 2x, 3x, 4x
  // The picture size follows from the limited mode: position 1 is 1024 x 768.
  EXPECT_EQ(einstellungen.Bildbreite, 1024);
  EXPECT_EQ(einstellungen.Bildhoehe, 768);
  const gfx::PresentParameters p = enumeration.PresentParameter(nullptr, 1024, 768);
  EXPECT_EQ(p.multiSampleType, 4u);  // index 1000 takes the last, highest type
  EXPECT_FALSE(p.windowed);
  EXPECT_EQ(p.fullScreenRefreshRate, 60u);
  EXPECT_EQ(p.autoDepthStencilFormat, Format::D32);
  EXPECT_EQ(p.flags, 2u);
  EXPECT_EQ(enumeration.VertexVerarbeitung(), 0x50u);

  // Windowed: the first adapter's desktop format, no refresh rate.
  ASSERT_EQ(enumeration.AuswahlUebernehmen(false, 0, 0, 0, 0, 0), 0u);
  const gfx::PresentParameters w = enumeration.PresentParameter(nullptr, 300, 200);
  EXPECT_TRUE(w.windowed);
  // The size comes from the call and not from a display mode; 300 x 200 is in no list.
  EXPECT_EQ(w.backBufferWidth, 300u);
  EXPECT_EQ(w.fullScreenRefreshRate, 0u);
  EXPECT_EQ(w.multiSampleType, 0u);
  // A negative index selects the first entry.
  ASSERT_EQ(enumeration.AuswahlUebernehmen(false, 0, 0, 0, -5, -5), 0u);
  EXPECT_EQ(enumeration.GeraeteEinstellung()[4], 0);
  EXPECT_EQ(enumeration.GeraeteEinstellung()[5], 0);
}

TEST_F(EnumerationTest, FailuresAreReported) {
  testsupport::MeldungsMitschnitt mitschnitt;
  // No Direct3D is handed over, so there is nothing to enumerate and the later calls work on empty
  // lists.
  TRovu3Enumeration ohne(einstellungen);
  EXPECT_EQ(ohne.Aufzaehlen(), platform::kFail);
  EXPECT_TRUE(mitschnitt.Enthaelt("Kein DirectX-Objekt initialisiert"));
  EXPECT_EQ(ohne.AuswahlUebernehmen(true, 0, 0, 0, 0, 0), platform::kFail);
  EXPECT_TRUE(mitschnitt.Enthaelt("Parameter setzen fehlgeschlagen"));
  // Asking for the devices of an adapter that was not found gives an empty list, not an invalid
  // access.
  EXPECT_TRUE(ohne.DeviceListe(0).empty());

  // Only a software device: nothing is chosen.
  FalscherAdapter nurSoftware = Standard({Modus(1024, 768)});
  // The adapter is enumerated, but neither of the two usual device types is there, so no default
  // can be chosen. Just the message is checked, not the return value.
  nurSoftware.devices = {{DeviceType::Software, 0}};
  d3d.adapter = {nurSoftware};
  enumeration.Aufzaehlen();
  EXPECT_TRUE(mitschnitt.Enthaelt("Keine passende Grafikkarte gefunden"));
}

TEST(EnumerationOffscreen, ThePlatformAdapterGivesAWorkingChoice) {
  // The same interface as the fake, here in front of the platform's own adapters, so the selection
  // also runs against answers that no test has written.
  TDirect3DAdapters d3d(gfx::Adapters::createOffscreen());
  TRovuD3DEinstellungen einstellungen(false);
  TRovu3Enumeration enumeration(einstellungen);
  enumeration.Direct3D(&d3d);
  ASSERT_EQ(enumeration.Aufzaehlen(), 0u);
  // Must hold before the device list is read, since front() on an empty list is undefined.
  ASSERT_FALSE(enumeration.AdapterListe().empty());
  EXPECT_EQ(enumeration.DeviceListe(0).front(), "HAL (Hardware Abstraction Layer)");
  EXPECT_EQ(einstellungen.VollbildEinstellung.Anzeigemodus, 2);  // 1024 x 768 of the offscreen adapter
  ASSERT_EQ(enumeration.AuswahlUebernehmen(false, 0, 0, 0, 0, 0), 0u);
  const gfx::PresentParameters p = enumeration.PresentParameter(nullptr, 64, 64);
  EXPECT_EQ(p.backBufferFormat, Format::X8R8G8B8);
  EXPECT_NE(p.autoDepthStencilFormat, Format::Unknown);
}

TEST(Anzeigeoptionen, GroupsAndKindTables) {
  TRovuD3DEinstellungen e(false);
  EXPECT_TRUE(e.Ls3TypSichtbar(4, true));
  // The second argument changes the answer: kind 6 is hidden with true and shown with false, while
  // 25 is hidden even with false.
  EXPECT_FALSE(e.Ls3TypSichtbar(6, true));
  EXPECT_TRUE(e.Ls3TypSichtbar(6, false));
  EXPECT_FALSE(e.Ls3TypSichtbar(25, false));
  // A negative kind must give false and not be used as an index.
  EXPECT_FALSE(e.GFTypSichtbar(-1));
  // The three spellings differ in case alone, umlaut included, so comparing ASCII letters without
  // regard to case would not be enough. One group results, under the spelling added first.
  e.GruppeHinzufuegen("Bäume");
  e.GruppeHinzufuegen("BÄUME");
  e.GruppeHinzufuegen("bäume");
  std::vector<std::string> gruppen;
  e.GruppenAuflisten(gruppen);
  EXPECT_EQ(gruppen, std::vector<std::string>{"Bäume"});
  e.GruppeSchalten("BÄUME", false);
  EXPECT_FALSE(e.GruppeSichtbar("bäume"));
  // A group that was never added counts as visible, so hiding needs an explicit switch.
  EXPECT_TRUE(e.GruppeSichtbar("unbekannt"));
}

}  // namespace
