#pragma once
// What the graphics hardware can do: adapters with their display modes, the
// device types of each adapter and every working combination of adapter
// format, back-buffer format and window mode with its depth formats,
// multisample types and vertex-processing kinds. Chooses the best windowed
// and full-screen settings, offers the lists of the graphics settings dialog,
// takes over the user's choice and builds the present parameters.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Adapter.h"
#include "platform/gfx/Caps.h"
#include "platform/gfx/DeviceTypes.h"

class TDirect3D;
class TRovuD3DEinstellungen;

struct TDeviceCombo {
  uint32_t Adapter = 0;
  platform::gfx::DeviceType Typ = platform::gfx::DeviceType::Hal;
  platform::gfx::Format AdapterFormat = platform::gfx::Format::Unknown;
  platform::gfx::Format BackBufferFormat = platform::gfx::Format::Unknown;
  bool Fenster = false;
  std::vector<uint8_t> Vertexverarbeitung;  // 3 pure hardware, 2 hardware, 0 software
  std::vector<platform::gfx::Format> Tiefenformate;
  std::vector<uint32_t> Multisampletypen;
  std::vector<uint32_t> Multisamplequalitaeten;
};

struct TDeviceInfo {
  uint32_t Adapter = 0;
  platform::gfx::DeviceType Typ = platform::gfx::DeviceType::Hal;
  platform::gfx::Caps Caps;
  std::vector<TDeviceCombo> Kombinationen;
};

struct TAdapterInfo {
  uint32_t Adapter = 0;
  platform::gfx::AdapterIdentifier Kennung;
  std::vector<platform::gfx::DisplayMode> Anzeigemodi;
  std::vector<TDeviceInfo> Devices;
};

class TRovu3Enumeration {
 public:
  using Liste = std::vector<std::string>;

  // The settings chosen and taken over are stored into `einstellungen`.
  explicit TRovu3Enumeration(TRovuD3DEinstellungen& einstellungen);
  ~TRovu3Enumeration();

  // The graphics object to enumerate; not owned.
  void Direct3D(TDirect3D* direct3d) { direct3d_ = direct3d; }
  // Enumerates everything anew and chooses the best settings; 0 or a failure code.
  uint32_t Aufzaehlen();

  Liste AdapterListe() const;
  Liste DeviceListe(int32_t adapter) const;
  Liste AnzeigemodusListe(int32_t adapter) const;
  Liste MultisampleListe(int32_t adapter, int32_t device, bool vollbild, int32_t modus) const;
  Liste ZBufferListe(int32_t adapter, int32_t device, bool vollbild, int32_t modus) const;
  std::string AktuellerAnzeigemodus() const;

  // Null when there is nothing to pick from.
  const TDeviceInfo* DeviceInfo(int32_t adapter, int32_t device) const;
  const platform::gfx::DisplayMode* Anzeigemodus(int32_t adapter, int32_t modus) const;

  uint32_t AuswahlUebernehmen(bool vollbild, int32_t adapter, int32_t device, int32_t modus, int32_t multisample,
                              int32_t tiefe);
  // Adapter, device, combination, display-mode, multisample and depth index of the current set.
  std::array<int32_t, 6> GeraeteEinstellung() const;
  // Device-creation flags of the current set's vertex-processing kind.
  uint32_t VertexVerarbeitung() const;
  platform::gfx::PresentParameters PresentParameter(void* fenster, uint32_t breite, uint32_t hoehe) const;
  const platform::gfx::Caps& DeviceCaps() const { return caps_; }

  const std::vector<TAdapterInfo>& Adapter() const { return adapter_; }

 private:
  void DevicesAufzaehlen(TAdapterInfo& info, const std::vector<platform::gfx::Format>& adapterFormate);
  bool BesteFensterEinstellung();
  bool BesteVollbildEinstellung();
  const TDeviceCombo* PassendeKombination(const TDeviceInfo& device, bool vollbild,
                                          const platform::gfx::DisplayMode& modus, int32_t* index) const;
  const TDeviceCombo* KombinationZurAuswahl(int32_t adapter, int32_t device, bool vollbild, int32_t modus) const;

  TRovuD3DEinstellungen& einstellungen_;
  TDirect3D* direct3d_ = nullptr;
  platform::gfx::Caps caps_;
  std::vector<TAdapterInfo> adapter_;
  std::vector<platform::gfx::Format> erlaubteFormate_;
};
