#pragma once
// Small stateless helpers shared by the 3D engine, the model files and the
// editors: texts for device types and display modes, bit depths of formats,
// colour conversions between the device layout (ARGB) and the layout stored in
// files and used by the window system (ABGR), angle normalising and the name
// lists of the editors' drop-down boxes.
#include <string>
#include <vector>

#include "platform/gfx/Types.h"

// Releases an interface reference when it is set and clears it.
template <class T>
void InterfaceFreigeben(T*& referenz) {
  if (referenz != nullptr) {
    referenz->release();
    referenz = nullptr;
  }
}

// The same for an owning smart pointer.
template <class P>
  requires requires(P p) { p.reset(); }
void InterfaceFreigeben(P& referenz) {
  referenz.reset();
}

std::string DeviceTypText(platform::gfx::DeviceType typ);
// What the graphics settings call a device type of this program, which draws
// through OpenGL: its hardware device is an OpenGL context ("OpenGL"); the
// types it never offers keep their names.
std::string DeviceTypAnzeige(platform::gfx::DeviceType typ);
// "-" when no mode is given.
std::string DisplayModusText(const platform::gfx::DisplayMode* modus);

int32_t FarbkanalBits(platform::gfx::Format format);
int32_t AlphakanalBits(platform::gfx::Format format);
int32_t TiefenpufferBits(platform::gfx::Format format);

float VektorAbstand(const platform::gfx::Vector3& a, const platform::gfx::Vector3& b);
platform::gfx::Vector3 VektorMinimum(const platform::gfx::Vector3& a, const platform::gfx::Vector3& b);
platform::gfx::Vector3 VektorMaximum(const platform::gfx::Vector3& a, const platform::gfx::Vector3& b);

platform::gfx::ColorValue FarbeZuColorValue(platform::gfx::Color argb);
platform::gfx::ColorValue FarbeABGRZuColorValue(uint32_t abgr);
uint32_t ColorValueZuFarbeABGR(const platform::gfx::ColorValue& farbe);
platform::gfx::Color ColorValueZuFarbe(const platform::gfx::ColorValue& farbe);

// x * a + (1 - x) * b per channel, factor unlimited; the result has red in the
// low byte (the window system's layout).
uint32_t FarbeMischen(platform::gfx::Color a, platform::gfx::Color b, float x);
// As above with x limited to 0..1; the result stays ARGB.
platform::gfx::Color FarbeMischenBegrenzt(platform::gfx::Color a, platform::gfx::Color b, float x);

// Brings an angle into -pi..pi. NaN and infinity come back unchanged.
float WinkelNormieren(float winkel);

void TexturfilterListe(std::vector<std::string>& liste);
void BlendmodusListe(std::vector<std::string>& liste);
void TransparenzmodusListe(std::vector<std::string>& liste);
