#pragma once
// The sky of a 3D run: it clears and paints the background of every frame and
// works out, from the simulated date and time, the sun's direction, the light
// and ambient colours, the fog colour and density and an overall brightness.
// The base holds the simple daylight model that the sky box and the
// single-colour sky use; the dome replaces it with a solar position.
#include <cstdint>

#include "engine3d/RovuD3DEinstellungen.h"
#include "platform/gfx/Types.h"

class TRovuSkyBasis {
 public:
  TRovuSkyBasis() = default;
  virtual ~TRovuSkyBasis() = default;
  TRovuSkyBasis(const TRovuSkyBasis&) = delete;
  TRovuSkyBasis& operator=(const TRovuSkyBasis&) = delete;

  // Prepares a sky that needs no files; 0.
  virtual uint32_t Initialisieren();
  // Releases every device resource and clears Geladen; 0.
  virtual uint32_t Freigeben();
  // Clears the rectangle (none: the whole viewport) and draws the sky.
  virtual uint32_t Render(const platform::gfx::Rect* rechteck) = 0;
  // Recomputes sun, light and fog from the frame's time/light record.
  virtual void Aktualisieren(const TZeitLichtInfo& info);

  // Exponential fog density reaching 90 % at the visibility; 0 without fog.
  float Nebeldichte() const;
  // Mean of red, green and blue of Helligkeitsfarbe, 0..1.
  float Helligkeit() const;
  // FLichtfarbe and FUmgebungsfarbe as 0..1 values.
  platform::gfx::ColorValue Lichtfarbe() const;
  platform::gfx::ColorValue Umgebungsfarbe() const;
  // The direction in which the sunlight travels.
  platform::gfx::Vector3 Lichtrichtung() const;

  bool Geladen = false;
  platform::gfx::Color Sonnenlichtfarbe = 0x00DCBA56;
  platform::gfx::Color Himmelsfarbe = 0x0074A5D2;
  platform::gfx::Color Nachtfarbe = 0x00141414;
  platform::gfx::Color Dunstfarbe = 0x00C0C0C0;
  int32_t MaxNebelweite = 10000;
  float Helligkeitsfaktor = 1.0f;
  platform::gfx::Color FLichtfarbe = 0;
  platform::gfx::Color FUmgebungsfarbe = 0;
  platform::gfx::Color Nebelfarbe = 0x00C0C0C0;
  platform::gfx::Vector3 Blickrichtung;
  int32_t Nebelweite = 0;
  platform::gfx::Vector3 Sonnenrichtung;
  platform::gfx::Color Helligkeitsfarbe = 0;

 protected:
  // Visibility in metres for a fog request of the record.
  int32_t NebelweiteAusAnfrage(float anfrage) const;
  // When the summed light and ambient channels exceed 0.9, scales both down.
  void SaettigungBegrenzen();
  // Clears the rectangle (none: the viewport) with the flags and colour;
  // a failure is reported and its result handed back.
  static uint32_t Loeschen(const platform::gfx::Rect* rechteck, uint32_t flags, platform::gfx::Color farbe);
};

// The translation to the current camera's eye; the identity without a camera.
platform::gfx::Matrix SkyKameraMatrix();
bool SkyKameraVorhanden();
