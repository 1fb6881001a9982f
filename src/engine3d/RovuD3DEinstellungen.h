#pragma once
// The display options of a 3D run: the chosen windowed and full-screen device
// settings, the back-buffer size, the visibility switches of landscape subset
// kinds and groups, the speed unit shown, and what the frame routine leaves
// here for the scene (colours, time/light record, scene light, overlays).
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"

namespace platform::gfx {
class Texture;
}
class TRovu3DLichtquelle;

// The time and light record of the current frame, handed to the sky.
struct TZeitLichtInfo {
  float Breite = 0;           // latitude, radians, north positive
  float Laenge = 0;           // longitude, radians, east positive
  double Zeit = 0;            // simulated local date-time
  int32_t Zeitzone = 0;       // hours east of universal time
  int32_t Sommerzeit = 0;     // hours of summer time in the local time
  float Nebel = 0;            // >= 0 visibility in metres; -2 no fog; other negatives 1000 m
  platform::gfx::Vector3 Blickrichtung;
  float Tageslicht = 0;       // >= 0 replaces the computed daylight; negative: computed
  float Helligkeit = 0;       // sky brightness 0..1 after the frame's sky update
};

// One device setting set: indices into the enumeration's lists.
struct TGeraeteEinstellung {
  int32_t Adapter = 0;
  int32_t Device = 0;
  int32_t Kombination = 0;
  int32_t Anzeigemodus = 0;
  int32_t Multisample = 0;
  int32_t Tiefenpuffer = 0;
  int32_t Vertexverarbeitung = 0;  // the vertex-processing kind (0 software .. 3 pure hardware)
  int32_t Tiefenformat = 0;        // a depth/stencil format value
};

inline constexpr int32_t kAnzahlLs3Typen = 25;
inline constexpr int32_t kAnzahlGFTypen = 9;

// The overlay pictures, below the program folder.
inline constexpr std::array<const char*, 5> kOverlayDateien = {
    "_InstSetup\\ladebild.dds", "_InstSetup\\abfahrt.dds", "_InstSetup\\Autopilot.dds",
    "_InstSetup\\Zeitraffer.dds", "_InstSetup\\Pause.dds"};

class TRovuD3DEinstellungen {
 public:
  explicit TRovuD3DEinstellungen(bool editormodus);
  ~TRovuD3DEinstellungen();

  void Bildgroesse(int32_t& breite, int32_t& hoehe) const;
  void BildgroesseSetzen(int32_t breite, int32_t hoehe);

  // Registers a subset group (switched on) unless a group of that name, in any
  // letter case, exists. Safe from the loader thread.
  void GruppeHinzufuegen(const std::string& name);
  void GruppenAuflisten(std::vector<std::string>& liste) const;
  // True for a name that is not registered.
  bool GruppeSichtbar(const std::string& name) const;
  void GruppeSchalten(const std::string& name, bool an);

  // Out-of-range kinds are not visible.
  bool Ls3TypSichtbar(int32_t typ, bool kachel) const;
  bool GFTypSichtbar(int32_t typ) const;

  // Stores the six index fields of the windowed or full-screen set and makes it current.
  void GeraeteEinstellungSpeichern(bool vollbild, const TGeraeteEinstellung& einstellung);
  // The current set: the windowed one when Fenstermodus, else the full-screen one.
  const TGeraeteEinstellung& AktuelleEinstellung() const;
  int32_t Vertexverarbeitung() const { return AktuelleEinstellung().Vertexverarbeitung; }

  int32_t Bildbreite = 1;
  int32_t Bildhoehe = 1;
  std::array<bool, kAnzahlLs3Typen> Ls3TypAn{};
  std::array<bool, kAnzahlGFTypen> GFTypAn{};
  std::array<bool, kAnzahlLs3Typen> Ls3TypKachel{};
  platform::gfx::Color Helligkeitsfarbe = 0xFFFFFF;
  platform::gfx::Color Umgebungsfarbe = 0;
  platform::gfx::Color Nebelfarbe = 0;
  bool Fenstermodus = false;
  const bool Editormodus;
  TZeitLichtInfo ZeitLicht;
  TRovu3DLichtquelle* Szenenlicht = nullptr;
  float Geschwindigkeitsfaktor = 3.6f;
  std::string Geschwindigkeitseinheit = "km/h";
  TGeraeteEinstellung FensterEinstellung;
  TGeraeteEinstellung VollbildEinstellung;
  // Loaded by the 3D run after device creation and reset, in the order of kOverlayDateien.
  std::array<std::shared_ptr<platform::gfx::Texture>, 5> Overlaytexturen;
  bool FahrtAusgewertet = false;
  // Not 0: the editors write the texts of marker-flag anchor points into the view.
  uint8_t AnkerpunktTexte = 0;
  // The editors draw a highlighted triangle as wireframe.
  bool Drahtgitter = false;

 private:
  mutable std::mutex gruppenSperre_;
  std::vector<std::string> gruppen_;
  std::vector<bool> gruppenAn_;
};
