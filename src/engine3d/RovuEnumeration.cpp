/*
 * Reads the graphics object into a tree of adapters, devices and combinations, then picks windowed
 * and full-screen settings from it and stores them in the shared settings object. Settings are
 * indices into that tree, so they have a meaning only for the tree of the latest Aufzaehlen. The
 * dialog lists, the takeover of a choice and the present parameters look up the same tree, and the
 * graphics object must be set and enumerated before they have anything to show. Pointers handed
 * out point into the tree and become invalid with the next enumeration.
 */
#include "engine3d/RovuEnumeration.h"

#include <algorithm>
#include <new>

#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuDirect3D.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"

namespace gfx = platform::gfx;
using gfx::DeviceType;
using gfx::Format;

namespace {

// The order counts: modes are collected format by format, so it fixes the display-mode indices and
// the order in which combinations are tried.
constexpr Format kErlaubteAdapterformate[] = {Format::X8R8G8B8, Format::X1R5G5B5, Format::R5G6B5,
                                              Format::A2R10G10B10};
// The order decides which back buffer PassendeKombination finds first. For adapter format X8R8G8B8
// that is A8R8G8B8 if the device accepts it, ahead of the identical X8R8G8B8.
constexpr Format kBackBufferFormate[] = {Format::A8R8G8B8, Format::X8R8G8B8, Format::A2R10G10B10,
                                         Format::R5G6B5,   Format::A1R5G5B5, Format::X1R5G5B5};
// Hal comes first, so it gets device index 0 whenever its caps can be read.
constexpr DeviceType kDeviceTypen[] = {DeviceType::Hal, DeviceType::Software, DeviceType::Reference};
// TiefenformatWaehlen depends on this order, because it stops at a given format and D32 stands
// last.
constexpr Format kTiefenformate[] = {Format::D16, Format::D15S1, Format::D24X8,
                                     Format::D24S8, Format::D24X4S4, Format::D32};
// Applies to width and height alike: 320x240 is kept, 320x200 is dropped because 200 is below 240.
constexpr uint32_t kMindestgroesse = 240;

// An index limited to the list: beyond the end the last entry, below 0 the
// first; -1 for an empty list.
template <class V>
int32_t Begrenzen(int32_t index, const V& liste) {
  // Without this test the upper bound below would be -1, less than the lower bound 0, which
  // std::clamp does not allow.
  if (liste.empty()) return -1;
  // With three entries, index 7 becomes 2 and index -1 becomes 0.
  return std::clamp<int32_t>(index, 0, static_cast<int32_t>(liste.size()) - 1);
}

// Null only for an empty list; an index out of range gives the nearest entry instead. A const list
// yields a pointer to const, and the pointer lasts only as long as the list is not changed.
template <class V>
auto* EintragEnumeration(V& liste, int32_t index) {
  const int32_t i = Begrenzen(index, liste);
  return i < 0 ? nullptr : &liste[static_cast<size_t>(i)];
}

// Software devices are enumerated and listed for the user, but the automatic choice passes over
// them.
bool Akzeptiert(DeviceType typ) { return typ == DeviceType::Hal || typ == DeviceType::Reference; }

// The first entry, replaced by every preferred one up to and including `halt`.
Format TiefenformatWaehlen(const std::vector<Format>& formate, Format halt) {
  // Keeps front() off an empty list; Unknown then goes into the settings as the depth format.
  if (formate.empty()) return Format::Unknown;
  Format wahl = formate.front();
  for (Format f : formate) {
    if (f == Format::D32 || f == Format::D24S8 || f == Format::D24X8 || f == Format::D24X4S4) wahl = f;
    // For D16, D24X8, D24S8 the result is D24X8 when halt is D24X8, but D24S8 when halt is D32,
    // because the scan then reaches the end. D15S1 is not preferred and wins only as the first
    // entry with no preferred one after it.
    if (f == halt) break;
  }
  return wahl;
}

// The best combination's highest multisample type, last depth index, first
// vertex-processing kind and preferred depth format.
void KombinationUebernehmen(const TDeviceCombo& combo, Format bevorzugt, TGeraeteEinstellung& wahl) {
  // An empty list would give -1, so it is raised to 0. For the types 0, 2, 4 the index is 2, which
  // stands for type 4.
  wahl.Multisample = std::max<int32_t>(static_cast<int32_t>(combo.Multisampletypen.size()) - 1, 0);
  wahl.Tiefenpuffer = std::max<int32_t>(static_cast<int32_t>(combo.Tiefenformate.size()) - 1, 0);
  // The list is filled with the strongest kind first, so the front is 3, 2 or 0 depending on the
  // device.
  wahl.Vertexverarbeitung = combo.Vertexverarbeitung.empty() ? 0 : combo.Vertexverarbeitung.front();
  wahl.Tiefenformat = static_cast<int32_t>(TiefenformatWaehlen(combo.Tiefenformate, bevorzugt));
}

// Labels for ZBufferListe. Each entry of kTiefenformate has its own case, so a format added there
// needs one here too, or the dialog shows the default text.
std::string TiefenformatText(Format f) {
  switch (f) {
    case Format::D16: return "16 bit";
    case Format::D32: return "32 bit";
    case Format::D15S1: return "15 bit + 1 bit Stencil-Buffer";
    case Format::D24S8: return "24 bit + 8 bit Stencil-Buffer";
    case Format::D24X8: return "24 bit";
    case Format::D24X4S4: return "24 bit + 4 bit Stencil-Buffer";
    default: return "- ? -";
  }
}

}  // namespace

// Only the reference is kept, so the settings object must outlive this one.
TRovu3Enumeration::TRovu3Enumeration(TRovuD3DEinstellungen& einstellungen) : einstellungen_(einstellungen) {}

TRovu3Enumeration::~TRovu3Enumeration() = default;

// The old tree is dropped first, so after a failure the lists are empty rather than stale. Finding
// no usable device is reported by a message but still returns kOk.
uint32_t TRovu3Enumeration::Aufzaehlen() {
  adapter_.clear();
  erlaubteFormate_.clear();
  if (!direct3d_) {
    DirectXFehlerMeldung(platform::kFail, Mehrsprachig.Text("RovuEnumeration.Create3D"), 1);
    return platform::kFail;
  }
  try {
    erlaubteFormate_.assign(std::begin(kErlaubteAdapterformate), std::end(kErlaubteAdapterformate));
    for (uint32_t a = 0; a < direct3d_->AdapterAnzahl(); ++a) {
      TAdapterInfo info;
      info.Adapter = a;
      // The result is not tested: an adapter without a readable identifier still gets its entry,
      // and the numbering stays in step with the platform's.
      direct3d_->AdapterKennung(a, info.Kennung);
      std::vector<Format> adapterFormate;
      for (Format format : erlaubteFormate_) {
        const uint32_t anzahl = direct3d_->AnzeigemodusAnzahl(a, format);
        for (uint32_t m = 0; m < anzahl; ++m) {
          gfx::DisplayMode modus;
          if (gfx::failed(direct3d_->AnzeigemodusLesen(a, format, m, modus))) continue;
          if (modus.width < kMindestgroesse || modus.height < kMindestgroesse) continue;
          info.Anzeigemodi.push_back(modus);
          // Gathers the formats the modes really report, each once, so that DevicesAufzaehlen does
          // not build the same combinations twice.
          if (std::find(adapterFormate.begin(), adapterFormate.end(), modus.format) == adapterFormate.end())
            adapterFormate.push_back(modus.format);
        }
      }
      // Must follow the mode loop, since only formats with at least one accepted mode are tried.
      DevicesAufzaehlen(info, adapterFormate);
      // Added even without modes or devices, so the position in adapter_ equals the platform's
      // adapter number. BesteVollbildEinstellung passes that position back to the graphics object.
      adapter_.push_back(std::move(info));
    }
    // Both calls run before the results are tested, because each stores its own set. Full screen
    // comes second and switches Fenstermodus off if it finds anything, so it wins as the starting
    // mode.
    const bool fensterIdeal = BesteFensterEinstellung();
    const bool vollbild = BesteVollbildEinstellung();
    if (!fensterIdeal && !vollbild) {
      MeldungAusgeben("", Mehrsprachig.Text("Rovu3D3DStandardoperationen.NOCOMPATIBLEDEVICES"), 1);
    }
  } catch (const std::bad_alloc&) {
    // Throws away the half-built tree, so no later lookup works on an incomplete enumeration.
    adapter_.clear();
    DirectXFehlerMeldung(gfx::kOutOfMemory, Mehrsprachig.Text("Rovu3D3DStandardoperationen.OUTOFMEMORY"), 1);
    return gfx::kOutOfMemory;
  }
  return gfx::kOk;
}

// Tries every adapter format with each back-buffer format, once full screen and once windowed. Two
// adapter formats make 2 x 6 x 2 = 24 checks per device type, and each success becomes one
// combination.
void TRovu3Enumeration::DevicesAufzaehlen(TAdapterInfo& info, const std::vector<Format>& adapterFormate) {
  const uint32_t a = info.Adapter;
  for (DeviceType typ : kDeviceTypen) {
    TDeviceInfo device;
    device.Adapter = a;
    device.Typ = typ;
    // A type without caps gets no entry, so a device index is a position in Devices and not a
    // device-type number.
    if (gfx::failed(direct3d_->DeviceCaps(a, typ, device.Caps))) continue;
    const bool hwTnl = (device.Caps.devCaps & gfx::DevCaps::HwTransformAndLight) != 0;
    const bool rein = (device.Caps.devCaps & gfx::DevCaps::PureDevice) != 0;
    for (Format adapterFormat : adapterFormate) {
      for (Format backBuffer : kBackBufferFormate) {
        for (bool fenster : {false, true}) {
          if (gfx::failed(direct3d_->DeviceTypPruefen(a, typ, adapterFormat, backBuffer, fenster))) continue;
          TDeviceCombo combo;
          combo.Adapter = a;
          combo.Typ = typ;
          combo.AdapterFormat = adapterFormat;
          combo.BackBufferFormat = backBuffer;
          combo.Fenster = fenster;
          // Strongest kind first, as KombinationUebernehmen takes the front. A pure device with
          // hardware transform gives 3, 2, 0, one without hardware transform just 0, so the list
          // is never empty.
          if (hwTnl && rein) combo.Vertexverarbeitung.push_back(3);
          if (hwTnl) combo.Vertexverarbeitung.push_back(2);
          combo.Vertexverarbeitung.push_back(0);
          for (Format tiefe : kTiefenformate) {
            if (gfx::succeeded(direct3d_->TiefenformatPruefen(a, typ, adapterFormat, tiefe)))
              combo.Tiefenformate.push_back(tiefe);
          }
          // Type and quality count are appended together and share an index. An index is not a
          // sample count: if only 0 and 4 work, index 1 means type 4.
          for (uint32_t ms = 0; ms <= 16; ++ms) {
            if (ms == 1) continue;  // the non-maskable type is never offered
            uint32_t qualitaeten = 0;
            if (gfx::succeeded(direct3d_->MultisamplePruefen(a, typ, backBuffer, fenster, ms, &qualitaeten))) {
              combo.Multisampletypen.push_back(ms);
              combo.Multisamplequalitaeten.push_back(qualitaeten);
            }
          }
          device.Kombinationen.push_back(std::move(combo));
        }
      }
    }
    // Kept even when no combination worked; lookups in its empty list then give null.
    info.Devices.push_back(std::move(device));
  }
}

// Takes the first acceptable combination in the desktop's format, lets a Hal one replace a non-Hal
// one and stops at the ideal one: Hal with equal back-buffer and adapter formats. On an X8R8G8B8
// desktop, Hal with A8R8G8B8 is taken first and then replaced by Hal with X8R8G8B8, which ends the
// search.
bool TRovu3Enumeration::BesteFensterEinstellung() {
  gfx::DisplayMode desktop;
  if (adapter_.empty() || gfx::failed(direct3d_->AktuellerAnzeigemodus(0, desktop))) return false;
  const TDeviceCombo* beste = nullptr;
  TGeraeteEinstellung wahl;
  bool ideal = false;
  for (size_t a = 0; a < adapter_.size() && !ideal; ++a) {
    const auto& devices = adapter_[a].Devices;
    for (size_t d = 0; d < devices.size() && !ideal; ++d) {
      if (!Akzeptiert(devices[d].Typ)) continue;
      const auto& combos = devices[d].Kombinationen;
      for (size_t c = 0; c < combos.size() && !ideal; ++c) {
        const TDeviceCombo& combo = combos[c];
        // A window shares the desktop with other programs, so only combinations in the desktop's
        // current format can serve.
        if (!combo.Fenster || combo.AdapterFormat != desktop.format) continue;
        const bool hal = combo.Typ == DeviceType::Hal;
        // Set before the test below so that the ideal combination is always taken over, and then
        // ends all three loops through their conditions.
        ideal = hal && combo.BackBufferFormat == combo.AdapterFormat;
        if (!beste || (beste->Typ != DeviceType::Hal && hal) || ideal) {
          beste = &combo;
          wahl.Adapter = static_cast<int32_t>(a);
          wahl.Device = static_cast<int32_t>(d);
          wahl.Kombination = static_cast<int32_t>(c);
        }
      }
    }
  }
  if (!beste) return false;
  // Has no effect in a window, where PresentParameter uses the current desktop mode instead.
  wahl.Anzeigemodus = 0;
  KombinationUebernehmen(*beste, Format::D24X8, wahl);
  einstellungen_.FensterEinstellung = wahl;
  einstellungen_.Fenstermodus = true;
  // True only for the ideal combination; a lesser one has been stored all the same.
  return ideal;
}

// Searches like the windowed choice, but compares each adapter with its own desktop, and a Hal
// combination also replaces a pick whose adapter format differs from that desktop. Afterwards it
// looks for a display mode, aiming at 1024x768 with the desktop's refresh rate.
bool TRovu3Enumeration::BesteVollbildEinstellung() {
  const TDeviceCombo* beste = nullptr;
  TGeraeteEinstellung wahl;
  gfx::DisplayMode besterDesktop;
  bool ideal = false;
  for (size_t a = 0; a < adapter_.size() && !ideal; ++a) {
    gfx::DisplayMode desktop;
    direct3d_->AktuellerAnzeigemodus(static_cast<uint32_t>(a), desktop);
    const auto& devices = adapter_[a].Devices;
    for (size_t d = 0; d < devices.size() && !ideal; ++d) {
      if (!Akzeptiert(devices[d].Typ)) continue;
      const auto& combos = devices[d].Kombinationen;
      for (size_t c = 0; c < combos.size() && !ideal; ++c) {
        const TDeviceCombo& combo = combos[c];
        if (combo.Fenster) continue;
        const bool hal = combo.Typ == DeviceType::Hal;
        ideal = hal && combo.BackBufferFormat == combo.AdapterFormat;
        if (!beste || (beste->Typ != DeviceType::Hal && hal) || (hal && beste->AdapterFormat != desktop.format) ||
            ideal) {
          beste = &combo;
          // Kept along with the pick, because the mode search below needs the refresh rate of the
          // chosen adapter's desktop, not of the last one visited.
          besterDesktop = desktop;
          wahl.Adapter = static_cast<int32_t>(a);
          wahl.Device = static_cast<int32_t>(d);
          wahl.Kombination = static_cast<int32_t>(c);
        }
      }
    }
  }
  if (!beste) return false;
  const auto& modi = adapter_[static_cast<size_t>(wahl.Adapter)].Anzeigemodi;
  const gfx::DisplayMode* pick = nullptr;
  for (size_t m = 0; m < modi.size(); ++m) {
    const gfx::DisplayMode& modus = modi[m];
    // A mode in another format would not fit the chosen combination.
    if (modus.format != beste->AdapterFormat) continue;
    const bool xga = modus.width == 1024 && modus.height == 768;
    if (xga && modus.refreshRate == besterDesktop.refreshRate) {
      pick = &modus;
      // The index counts all modes of the adapter, including those skipped for their format, since
      // Anzeigemodus looks it up in the whole list.
      wahl.Anzeigemodus = static_cast<int32_t>(m);
      break;
    }
    // The first fitting mode is the fallback, and a later one 1024 wide takes its place. From
    // 640x480, 1024x768 and 1280x1024, with no match in refresh rate, index 1 remains.
    if ((xga && pick && modus.refreshRate > pick->refreshRate) || !pick || modus.width == 1024) {
      pick = &modus;
      wahl.Anzeigemodus = static_cast<int32_t>(m);
    }
  }
  // D32 is the last format tried, so the scan covers the whole list, while the windowed choice
  // stops at D24X8.
  KombinationUebernehmen(*beste, Format::D32, wahl);
  einstellungen_.VollbildEinstellung = wahl;
  einstellungen_.Fenstermodus = false;
  return true;
}

// The position of a name is the adapter index the other methods expect; the device and mode lists
// follow the same rule.
TRovu3Enumeration::Liste TRovu3Enumeration::AdapterListe() const {
  Liste liste;
  for (const TAdapterInfo& a : adapter_) liste.push_back(a.Kennung.description);
  return liste;
}

TRovu3Enumeration::Liste TRovu3Enumeration::DeviceListe(int32_t adapter) const {
  Liste liste;
  // An index out of range shows the nearest adapter's devices; the list is empty only if there is
  // no adapter or it has no devices.
  if (const TAdapterInfo* a = EintragEnumeration(adapter_, adapter)) {
    for (const TDeviceInfo& d : a->Devices) liste.push_back(DeviceTypText(d.Typ));
  }
  return liste;
}

TRovu3Enumeration::Liste TRovu3Enumeration::AnzeigemodusListe(int32_t adapter) const {
  Liste liste;
  if (const TAdapterInfo* a = EintragEnumeration(adapter_, adapter)) {
    for (const gfx::DisplayMode& m : a->Anzeigemodi) liste.push_back(DisplayModusText(&m));
  }
  return liste;
}

// The first combination with the wanted window mode and the mode's format wins, so its back buffer
// is the earliest one in kBackBufferFormate that works. Without a match *index stays as the caller
// set it.
const TDeviceCombo* TRovu3Enumeration::PassendeKombination(const TDeviceInfo& device, bool vollbild,
                                                           const gfx::DisplayMode& modus, int32_t* index) const {
  for (size_t c = 0; c < device.Kombinationen.size(); ++c) {
    const TDeviceCombo& combo = device.Kombinationen[c];
    if (combo.Fenster == !vollbild && combo.AdapterFormat == modus.format) {
      if (index) *index = static_cast<int32_t>(c);
      return &combo;
    }
  }
  return nullptr;
}

// Null if the device or mode is missing or no combination fits; the multisample and depth lists
// are then empty.
const TDeviceCombo* TRovu3Enumeration::KombinationZurAuswahl(int32_t adapter, int32_t device, bool vollbild,
                                                             int32_t modus) const {
  const TDeviceInfo* d = DeviceInfo(adapter, device);
  const gfx::DisplayMode* m = Anzeigemodus(adapter, modus);
  return d && m ? PassendeKombination(*d, vollbild, *m, nullptr) : nullptr;
}

TRovu3Enumeration::Liste TRovu3Enumeration::MultisampleListe(int32_t adapter, int32_t device, bool vollbild,
                                                              int32_t modus) const {
  Liste liste;
  if (const TDeviceCombo* combo = KombinationZurAuswahl(adapter, device, vollbild, modus)) {
    for (uint32_t typ : combo->Multisampletypen) liste.push_back(typ == 0 ? "-" : std::to_string(typ) + "x");
  }
  return liste;
}

TRovu3Enumeration::Liste TRovu3Enumeration::ZBufferListe(int32_t adapter, int32_t device, bool vollbild,
                                                          int32_t modus) const {
  Liste liste;
  if (const TDeviceCombo* combo = KombinationZurAuswahl(adapter, device, vollbild, modus)) {
    for (Format f : combo->Tiefenformate) liste.push_back(TiefenformatText(f));
  }
  return liste;
}

std::string TRovu3Enumeration::AktuellerAnzeigemodus() const {
  gfx::DisplayMode modus;
  if (adapter_.empty() || !direct3d_ || gfx::failed(direct3d_->AktuellerAnzeigemodus(0, modus))) return "";
  return DisplayModusText(&modus);
}

// Both indices are limited in turn: with one adapter of two devices, (5, 9) gives adapter 0,
// device 1.
const TDeviceInfo* TRovu3Enumeration::DeviceInfo(int32_t adapter, int32_t device) const {
  const TAdapterInfo* a = EintragEnumeration(adapter_, adapter);
  return a ? EintragEnumeration(a->Devices, device) : nullptr;
}

const gfx::DisplayMode* TRovu3Enumeration::Anzeigemodus(int32_t adapter, int32_t modus) const {
  const TAdapterInfo* a = EintragEnumeration(adapter_, adapter);
  return a ? EintragEnumeration(a->Anzeigemodi, modus) : nullptr;
}

uint32_t TRovu3Enumeration::AuswahlUebernehmen(bool vollbild, int32_t adapter, int32_t device, int32_t modus,
                                               int32_t multisample, int32_t tiefe) {
  const TDeviceInfo* d = DeviceInfo(adapter, device);
  const gfx::DisplayMode* m = Anzeigemodus(adapter, modus);
  // Leaves before anything is stored, so a failed choice keeps the previous settings and caps.
  if (!d || !m) {
    MeldungAusgeben("", Mehrsprachig.Text("RovuEnumeration.Parameter"), 1);
    return platform::kFail;
  }
  TGeraeteEinstellung wahl;
  // The same limiting as in the lookups above, so the stored indices name exactly the entries d
  // and m point to. None can be -1 here, because both lookups succeeded.
  wahl.Adapter = Begrenzen(adapter, adapter_);
  wahl.Device = Begrenzen(device, adapter_[static_cast<size_t>(wahl.Adapter)].Devices);
  wahl.Anzeigemodus = Begrenzen(modus, adapter_[static_cast<size_t>(wahl.Adapter)].Anzeigemodi);
  wahl.Kombination = 0;
  PassendeKombination(*d, vollbild, *m, &wahl.Kombination);
  // The multisample and depth indices are limited against the picked
  // combination's lists, so whoever reads the set back gets valid indices.
  const TDeviceCombo* combo = EintragEnumeration(d->Kombinationen, wahl.Kombination);
  // combo is null for a device without combinations, and an empty list gives -1; both end as index
  // 0.
  wahl.Multisample = combo ? std::max(Begrenzen(multisample, combo->Multisampletypen), 0) : 0;
  wahl.Tiefenpuffer = combo ? std::max(Begrenzen(tiefe, combo->Tiefenformate), 0) : 0;
  einstellungen_.GeraeteEinstellungSpeichern(vollbild, wahl);
  // Only full screen takes its image size from the display mode; a window keeps the size it has.
  if (vollbild) einstellungen_.BildgroesseSetzen(static_cast<int32_t>(m->width), static_cast<int32_t>(m->height));
  // The only place that sets caps_, so DeviceCaps returns default values until a choice has been
  // taken over.
  caps_ = d->Caps;
  return gfx::kOk;
}

std::array<int32_t, 6> TRovu3Enumeration::GeraeteEinstellung() const {
  const TGeraeteEinstellung& e = einstellungen_.AktuelleEinstellung();
  return {e.Adapter, e.Device, e.Kombination, e.Anzeigemodus, e.Multisample, e.Tiefenpuffer};
}

// Kind 3 keeps the 0x40 of kind 2 and adds 0x10. The enumeration itself never offers kind 1, and
// an unknown kind gives 0.
uint32_t TRovu3Enumeration::VertexVerarbeitung() const {
  switch (einstellungen_.Vertexverarbeitung()) {
    case 0: return 0x20;
    case 1: return 0x80;
    case 2: return 0x40;
    case 3: return 0x50;
    default: return 0;
  }
}

gfx::PresentParameters TRovu3Enumeration::PresentParameter(void*, uint32_t breite, uint32_t hoehe) const {
  const TGeraeteEinstellung& e = einstellungen_.AktuelleEinstellung();
  gfx::PresentParameters p;
  p.backBufferWidth = breite;
  p.backBufferHeight = hoehe;
  p.backBufferCount = 1;
  p.swapEffect = 1;
  p.windowed = einstellungen_.Fenstermodus;
  p.enableAutoDepthStencil = true;
  // The settings hold the format as a plain number, written by KombinationUebernehmen, so it is
  // cast back here.
  p.autoDepthStencilFormat = static_cast<Format>(e.Tiefenformat);
  p.flags = 2;
  p.presentationInterval = 0x80000000u;
  gfx::DisplayMode modus;
  if (const gfx::DisplayMode* m = Anzeigemodus(e.Adapter, e.Anzeigemodus)) modus = *m;
  // Replaces the stored mode, because a windowed back buffer has to follow what the desktop shows
  // now.
  if (einstellungen_.Fenstermodus && direct3d_) direct3d_->AktuellerAnzeigemodus(0, modus);
  p.backBufferFormat = modus.format;
  // Direct3D requires a refresh rate of 0 for windowed presentation.
  p.fullScreenRefreshRate = einstellungen_.Fenstermodus ? 0 : modus.refreshRate;
  if (const TDeviceInfo* d = DeviceInfo(e.Adapter, e.Device)) {
    if (const TDeviceCombo* combo = EintragEnumeration(d->Kombinationen, e.Kombination)) {
      // Translates the stored index into the type: index 2 in 0, 2, 4 gives 4. If a lookup on the
      // way finds an empty list, the field keeps its default.
      if (const uint32_t* ms = EintragEnumeration(combo->Multisampletypen, e.Multisample)) p.multiSampleType = *ms;
    }
  }
  p.multiSampleQuality = 0;
  return p;
}
