/*
 * Answers questions about graphics adapters, their display modes and their abilities by passing
 * each call to the gfx::Adapters object it owns. Nothing is cached or checked on the way:
 * arguments go through unchanged, and result codes come back as they are, so callers must test
 * them before using an output parameter.
 */
#include "engine3d/RovuDirect3D.h"

namespace gfx = platform::gfx;

// Takes over ownership; the pointer must not be null, since the methods dereference it without a
// test.
TDirect3DAdapters::TDirect3DAdapters(std::unique_ptr<gfx::Adapters> adapters) : adapters_(std::move(adapters)) {}

uint32_t TDirect3DAdapters::AdapterAnzahl() const { return adapters_->adapterCount(); }

gfx::Result TDirect3DAdapters::AdapterKennung(uint32_t adapter, gfx::AdapterIdentifier& kennung) const {
  return adapters_->adapterIdentifier(adapter, kennung);
}

uint32_t TDirect3DAdapters::AnzeigemodusAnzahl(uint32_t adapter, Format format) const {
  return adapters_->adapterModeCount(adapter, format);
}

// modus is an index among the modes of this one format, so its limit comes from AnzeigemodusAnzahl
// with the same adapter and format.
gfx::Result TDirect3DAdapters::AnzeigemodusLesen(uint32_t adapter, Format format, uint32_t modus,
                                                 gfx::DisplayMode& out) const {
  return adapters_->enumAdapterModes(adapter, format, modus, out);
}

gfx::Result TDirect3DAdapters::AktuellerAnzeigemodus(uint32_t adapter, gfx::DisplayMode& out) const {
  return adapters_->adapterDisplayMode(adapter, out);
}

gfx::Result TDirect3DAdapters::DeviceCaps(uint32_t adapter, DeviceType typ, gfx::Caps& caps) const {
  return adapters_->deviceCaps(adapter, typ, caps);
}

gfx::Result TDirect3DAdapters::DeviceTypPruefen(uint32_t adapter, DeviceType typ, Format adapterFormat,
                                                Format backBufferFormat, bool fenster) const {
  return adapters_->checkDeviceType(adapter, typ, adapterFormat, backBufferFormat, fenster);
}

gfx::Result TDirect3DAdapters::TiefenformatPruefen(uint32_t adapter, DeviceType typ, Format adapterFormat,
                                                   Format tiefenformat) const {
  // Usage and resource type are fixed here, so the answer holds for depth/stencil surfaces and not
  // for textures of that format.
  return adapters_->checkDeviceFormat(adapter, typ, adapterFormat, gfx::Usage::DepthStencil,
                                      gfx::ResourceType::Surface, tiefenformat);
}

gfx::Result TDirect3DAdapters::MultisamplePruefen(uint32_t adapter, DeviceType typ, Format format, bool fenster,
                                                  uint32_t multisample, uint32_t* qualitaeten) const {
  return adapters_->checkDeviceMultiSampleType(adapter, typ, format, fenster, multisample, qualitaeten);
}
