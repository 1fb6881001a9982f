#pragma once
// The settings of the 3D output: adapter, device, display mode,
// multisampling and depth buffer, window mode, view range and levels of
// detail, texture filtering, background loading, frame limit, 3D sound
// volume and signal enlargement.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/BasisEinstellungen.h"

// Defaults the program starts with, also where no settings object exists
// (the scene walk, the run's frame limit).
inline constexpr int32_t kStandardHorizont = 1700;    // m, the far plane
inline constexpr int32_t kVorladeZugabe = 3000;       // m the preload range reaches beyond it
inline constexpr uint16_t kStandardFramebremse = 40;  // frames per second at most

// A choice list of the settings dialog, as the settings fill and read it.
class TEinstellungsListe {
 public:
  virtual ~TEinstellungsListe() = default;
  virtual void Fuellen(const std::vector<std::string>& eintraege) = 0;
  virtual int32_t Anzahl() const = 0;
  // The selected entry, -1 for none.
  virtual int32_t Index() const = 0;
  // Selects an entry; an index beyond the list selects the last entry.
  virtual void IndexSetzen(int32_t index) = 0;
};

// What the device enumeration tells the settings; given by the main window,
// each empty until then.
struct TGrafikListenGeber {
  std::function<std::vector<std::string>()> Adapter;
  std::function<std::vector<std::string>(int32_t adapter)> Devices;
  std::function<std::vector<std::string>(int32_t adapter)> Aufloesungen;
  std::function<std::vector<std::string>(int32_t adapter, int32_t device, int32_t aufloesung)> Multisampling;
  std::function<std::vector<std::string>(int32_t adapter, int32_t device, int32_t aufloesung)> zBuffer;
  // Index of the display mode the display options hold as current.
  std::function<int32_t()> AktuelleAufloesung;
  // The device's highest anisotropy degree (0: none); empty while no device
  // has been enumerated.
  std::function<uint32_t()> MaxAnisotropie;
};

class TGrafikEinstellungen : public TBasisEinstellungen {
 public:
  TGrafikEinstellungen() = default;

  void StandardwerteSetzen() override;
  void Laden() override;
  void Speichern() override;

  // Sets the view range and the preload range with it (kVorladeZugabe beyond).
  void SetzeHorizont(int32_t h);
  // Refill the dialog's lists after another adapter or device was chosen.
  void AdapterGewechselt();
  void DeviceGewechselt();

  // The device's highest anisotropy degree: 1 before a device is known.
  uint32_t MaxAnisotropie() const;

  // The dialog's lists while it exists.
  TEinstellungsListe* AdapterListe = nullptr;
  TEinstellungsListe* DeviceListe = nullptr;
  TEinstellungsListe* AufloesungListe = nullptr;
  TEinstellungsListe* MultisamplingListe = nullptr;
  TEinstellungsListe* zBufferListe = nullptr;

  int32_t Horizont = 0;  // view range in metres, the far plane
  uint32_t Adapter = 0;
  uint32_t Device = 0;
  uint32_t Aufloesung = 0;
  int32_t Multisampling = 1000;
  uint32_t zBuffer = 0;
  // 0 own window, 1 full screen on a monitor, 2 separate window, 3 exclusive full screen
  uint8_t VollbildModus = 0;
  uint32_t PseudoMonitor = 0;
  TGrafikListenGeber Geber;
  float LODSichtweitenFaktor = 0;
  uint8_t LOD = 0;  // levels drawn: 8 level 0, 4 level 1, 2 level 2, 1 level 3
  bool AnisotropieMax = false;
  uint32_t Anisotropie = 0;
  uint32_t MipFilter = 0;  // texture-filter type of the mipmaps, 2 linear
  float MipBias = 0;
  int32_t VorladeSichtweite = 0;
  bool LadeThread = false;
  bool fpsAnzeige = false;
  uint16_t Framebremse = kStandardFramebremse;  // frames per second at most, 0 unlimited
  float SoundGesamtpegel = 0;
  float zZoomFaktor = 0;
};
