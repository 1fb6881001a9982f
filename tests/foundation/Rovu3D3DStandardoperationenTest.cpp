/*
 * Checks the small Direct3D helpers, which are free functions without shared state: texts for
 * devices and modes, bit depths of formats, vector and colour arithmetic, angle wrapping, name
 * lists and the release of interfaces. Most of the value lies in the exact results at the edges,
 * such as rounding, channel order, factors outside 0..1 and angles that are not finite.
 */
#include "foundation/Rovu3D3DStandardoperationen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace platform::gfx;

TEST(Rovu3D3DStandardoperationen, DeviceAndModeTexts) {
  EXPECT_EQ(DeviceTypText(DeviceType::Hal), "HAL (Hardware Abstraction Layer)");
  EXPECT_EQ(DeviceTypText(DeviceType::Reference), "Reference Rasterizer");
  EXPECT_EQ(DeviceTypText(DeviceType::Software), "Software");
  EXPECT_EQ(DeviceTypText(static_cast<DeviceType>(0)), "Unknown devType");
  // Both an invalid number and the valid NullRef end in the same fallback text.
  EXPECT_EQ(DeviceTypText(DeviceType::NullRef), "Unknown devType");
  const DisplayMode modus{1024, 768, 60, Format::X8R8G8B8};
  EXPECT_EQ(DisplayModusText(&modus), "1024 x 768, 60 Hz");
  EXPECT_EQ(DisplayModusText(nullptr), "-");
}

TEST(Rovu3D3DStandardoperationen, FormatBits) {
  struct Fall {
    Format format;
    int farbe, alpha, tiefe;
  } faelle[] = {{Format::R8G8B8, 8, 0, 0},      {Format::A8R8G8B8, 8, 8, 0},    {Format::X8R8G8B8, 8, 0, 0},
                {Format::R5G6B5, 5, 0, 0},      {Format::A1R5G5B5, 5, 1, 0},    {Format::A4R4G4B4, 4, 4, 0},
                {Format::X4R4G4B4, 4, 0, 0},    {Format::R3G3B2, 2, 0, 0},      {Format::A8R3G3B2, 2, 8, 0},
                {Format::A2B10G10R10, 10, 2, 0}, {Format::A2R10G10B10, 10, 2, 0}, {Format::A8, 0, 0, 0},
                {Format::D32, 0, 0, 32},        {Format::D15S1, 0, 0, 15},      {Format::D24S8, 0, 0, 24},
                {Format::D24X4S4, 0, 0, 24},    {Format::D16, 0, 0, 16},        {Format::D16Lockable, 0, 0, 0},
                {Format::DXT1, 0, 0, 0}};
  for (const auto& f : faelle) {
    // Where the channels differ in width the narrowest one counts: 5 for R5G6B5 and 2 for R3G3B2.
    // Stencil bits are not added to the depth, so D15S1 gives 15. The format number is printed on
    // failure because the loop hides which row it was.
    EXPECT_EQ(FarbkanalBits(f.format), f.farbe) << static_cast<int>(f.format);
    EXPECT_EQ(AlphakanalBits(f.format), f.alpha) << static_cast<int>(f.format);
    EXPECT_EQ(TiefenpufferBits(f.format), f.tiefe) << static_cast<int>(f.format);
  }
}

TEST(Rovu3D3DStandardoperationen, VectorHelpers) {
  // The differences are 3, 4 and 0, so the distance is 5.
  EXPECT_FLOAT_EQ(VektorAbstand({1, 2, 3}, {4, 6, 3}), 5.0f);
  // Taken per component, so the result need not be one of the two inputs; this is what growing a
  // bounding box needs.
  EXPECT_EQ(VektorMinimum({1, 5, -2}, {3, -1, -2}), (Vector3{1, -1, -2}));
  EXPECT_EQ(VektorMaximum({1, 5, -2}, {3, -1, -2}), (Vector3{3, 5, -2}));
}

TEST(Rovu3D3DStandardoperationen, ColourConversions) {
  // The bytes from the top are alpha 80, red FF, green 40 and blue 00, which is 128, 255, 64 and 0
  // in decimal.
  const ColorValue c = FarbeZuColorValue(0x80FF4000u);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
  EXPECT_EQ(ColorValueZuFarbe(c), 0x80FF4000u);
  // Only red and blue change places; alpha and green stay where they are.
  EXPECT_EQ(ColorValueZuFarbeABGR(c), 0x800040FFu);
  EXPECT_EQ(ColorValueZuFarbeABGR(FarbeABGRZuColorValue(0x12345678u)), 0x12345678u);
  // 0.5 * 255 = 127.5 rounds to the even 128; 1.5 * 255 = 382.5 rounds to 382,
  // of which only the low byte is kept.
  EXPECT_EQ(ColorValueZuFarbe({0.5f, 0, 0, 0}), 0x00800000u);
  // 382 & 0xFF is 126, so a channel that is too bright wraps to a medium value instead of stopping
  // at 255.
  EXPECT_EQ(ColorValueZuFarbe({1.5f, 0, 0, 0}), static_cast<Color>((382 & 0xFF) << 16));
}

TEST(Rovu3D3DStandardoperationen, ColourMixing) {
  // With itself and factor 0 the colour comes back with red and blue exchanged.
  EXPECT_EQ(FarbeMischen(0x11223344u, 0x11223344u, 0.0f), 0x11443322u);
  EXPECT_EQ(FarbeMischen(0xFF000000u, 0xFFFFFFFFu, 0.5f), 0xFF808080u);
  // Half of 1/255 (as a single) times 255 lies just above 0.5, so blue rounds up.
  EXPECT_EQ(FarbeMischen(0xFF000000u, 0xFF000001u, 0.5f), 0xFF010000u);
  // Unlike FarbeMischen, this one keeps the channel order: the blue 1 stays in the lowest byte.
  EXPECT_EQ(FarbeMischenBegrenzt(0xFF000000u, 0xFF000001u, 0.5f), 0xFF000001u);
  // The factor is the weight of the first colour and is limited to 0..1. 1.5 acts as 1 and returns
  // the first colour, -1 acts as 0 and returns the second.
  EXPECT_EQ(FarbeMischenBegrenzt(0xFF102030u, 0x80405060u, 1.5f), 0xFF102030u);
  EXPECT_EQ(FarbeMischenBegrenzt(0xFF102030u, 0x80405060u, -1.0f), 0x80405060u);
}

TEST(Rovu3D3DStandardoperationen, AngleNormalising) {
  const double pi = 3.14159265358979323846;
  EXPECT_FLOAT_EQ(WinkelNormieren(4.0f), static_cast<float>(4.0 - 2 * pi));
  EXPECT_FLOAT_EQ(WinkelNormieren(-4.0f), static_cast<float>(-4.0 + 2 * pi));
  // Angles already in range must come back bit for bit, hence the exact comparison.
  EXPECT_EQ(WinkelNormieren(3.0f), 3.0f);
  EXPECT_EQ(WinkelNormieren(-3.0f), -3.0f);
  EXPECT_EQ(WinkelNormieren(0.0f), 0.0f);
  // The float nearest to pi lies above pi and wraps to just above -pi.
  EXPECT_NEAR(WinkelNormieren(3.1415927f), -3.1415925f, 1e-6f);
  EXPECT_NEAR(WinkelNormieren(-3.1415927f), 3.1415925f, 1e-6f);
  // Takes off four full turns at once: 7 pi + 0.5 - 8 pi = -pi + 0.5.
  EXPECT_FLOAT_EQ(WinkelNormieren(static_cast<float>(7 * pi + 0.5)), static_cast<float>(-pi + 0.5));
  // At this size neighbouring floats lie far more than 2 pi apart, so subtracting single turns
  // would never change the value and a loop doing so would not end. Only the range can be checked.
  for (float riesig : {1e30f, -1e30f, 3.4e38f}) {
    const float w = WinkelNormieren(riesig);
    EXPECT_GE(w, -3.1415927f) << riesig;
    EXPECT_LE(w, 3.1415927f) << riesig;
  }
  EXPECT_TRUE(std::isnan(WinkelNormieren(std::numeric_limits<float>::quiet_NaN())));
  // Infinity has no equivalent angle and is handed back unchanged, as is NaN, so callers can still
  // recognise it.
  EXPECT_EQ(WinkelNormieren(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
  EXPECT_EQ(WinkelNormieren(-std::numeric_limits<float>::infinity()), -std::numeric_limits<float>::infinity());
}

TEST(Rovu3D3DStandardoperationen, NameListsAppendWithDeviceValuesAsIndex) {
  std::vector<std::string> liste{"vorher"};
  TexturfilterListe(liste);
  ASSERT_EQ(liste.size(), 9u);
  // Filter values start at 0, so the name sits at the value plus the one entry that was there
  // before.
  EXPECT_EQ(liste[1 + 2], "D3DTEXF_LINEAR");
  EXPECT_EQ(liste[1 + 7], "D3DTEXF_GAUSSIANQUAD");
  std::vector<std::string> blend;
  BlendmodusListe(blend);
  ASSERT_EQ(blend.size(), 15u);
  // Blend values start at 1, hence the shift by one: SRCALPHA has the value 5 and is at index 4.
  EXPECT_EQ(blend[5 - 1], "D3DBLEND_SRCALPHA");
  EXPECT_EQ(blend[15 - 1], "D3DBLEND_INVBLENDFACTOR");
  std::vector<std::string> trans;
  TransparenzmodusListe(trans);
  EXPECT_EQ(trans, (std::vector<std::string>{"Trans_Keine", "Trans_Farbe", "Trans_UntenLinks"}));
}

TEST(Rovu3D3DStandardoperationen, InterfaceReleaseClearsTheReference) {
  struct Zaehler {
    int* freigaben;
    // The object deletes itself, as a COM object does on its last release, so the counter has to
    // live outside it and the object must come from new.
    void release() { ++*freigaben; delete this; }
  };
  int freigaben = 0;
  Zaehler* z = new Zaehler{&freigaben};
  InterfaceFreigeben(z);
  // The first call has set z to null, so the second does nothing; a second release would touch
  // freed memory.
  InterfaceFreigeben(z);
  EXPECT_EQ(z, nullptr);
  EXPECT_EQ(freigaben, 1);
  auto p = std::make_unique<int>(3);
  InterfaceFreigeben(p);
  EXPECT_EQ(p, nullptr);
}
