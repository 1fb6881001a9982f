/*
 * An abstract query interface and the implementation that owns the platform's adapter object.
 * Apart from the two counts, which return plain numbers, the queries answer with a Result and put
 * any data into an out parameter. A caller asks for the adapter count first and uses indices below
 * it everywhere else. Mode indices belong to one pair of adapter and format, so a mode number
 * counted for one format means nothing for another.
 */
#pragma once
// The graphics object the enumeration asks about adapters, modes, device
// types and format support. The program hands in the platform's adapters;
// tests hand in a table of their own.
#include <cstdint>
#include <memory>

#include "platform/gfx/Adapter.h"
#include "platform/gfx/Caps.h"
#include "platform/gfx/DeviceTypes.h"

class TDirect3D {
 public:
  using Result = platform::gfx::Result;
  using Format = platform::gfx::Format;
  using DeviceType = platform::gfx::DeviceType;

  // Virtual so that deleting through a TDirect3D pointer also runs the derived destructor, which
  // in TDirect3DAdapters releases the adapters.
  virtual ~TDirect3D() = default;
  virtual uint32_t AdapterAnzahl() const = 0;
  virtual Result AdapterKennung(uint32_t adapter, platform::gfx::AdapterIdentifier& kennung) const = 0;
  virtual uint32_t AnzeigemodusAnzahl(uint32_t adapter, Format format) const = 0;
  // modus runs from 0 to AnzeigemodusAnzahl(adapter, format) - 1 for the same format; the
  // enumeration skips an entry whose read fails and goes on with the next.
  virtual Result AnzeigemodusLesen(uint32_t adapter, Format format, uint32_t modus,
                                   platform::gfx::DisplayMode& out) const = 0;
  virtual Result AktuellerAnzeigemodus(uint32_t adapter, platform::gfx::DisplayMode& out) const = 0;
  virtual Result DeviceCaps(uint32_t adapter, DeviceType typ, platform::gfx::Caps& caps) const = 0;
  virtual Result DeviceTypPruefen(uint32_t adapter, DeviceType typ, Format adapterFormat, Format backBufferFormat,
                                  bool fenster) const = 0;
  virtual Result TiefenformatPruefen(uint32_t adapter, DeviceType typ, Format adapterFormat,
                                     Format tiefenformat) const = 0;
  // The enumeration sets the number behind qualitaeten to 0 before each call and uses it only when
  // the call succeeds.
  virtual Result MultisamplePruefen(uint32_t adapter, DeviceType typ, Format format, bool fenster,
                                    uint32_t multisample, uint32_t* qualitaeten) const = 0;
};

// The platform's adapters behind that interface.
class TDirect3DAdapters : public TDirect3D {
 public:
  explicit TDirect3DAdapters(std::unique_ptr<platform::gfx::Adapters> adapters);
  uint32_t AdapterAnzahl() const override;
  Result AdapterKennung(uint32_t adapter, platform::gfx::AdapterIdentifier& kennung) const override;
  uint32_t AnzeigemodusAnzahl(uint32_t adapter, Format format) const override;
  Result AnzeigemodusLesen(uint32_t adapter, Format format, uint32_t modus,
                           platform::gfx::DisplayMode& out) const override;
  Result AktuellerAnzeigemodus(uint32_t adapter, platform::gfx::DisplayMode& out) const override;
  Result DeviceCaps(uint32_t adapter, DeviceType typ, platform::gfx::Caps& caps) const override;
  Result DeviceTypPruefen(uint32_t adapter, DeviceType typ, Format adapterFormat, Format backBufferFormat,
                          bool fenster) const override;
  Result TiefenformatPruefen(uint32_t adapter, DeviceType typ, Format adapterFormat,
                             Format tiefenformat) const override;
  Result MultisamplePruefen(uint32_t adapter, DeviceType typ, Format format, bool fenster, uint32_t multisample,
                            uint32_t* qualitaeten) const override;

 private:
  // Sole owner, so an object of this class cannot be copied.
  std::unique_ptr<platform::gfx::Adapters> adapters_;
};
