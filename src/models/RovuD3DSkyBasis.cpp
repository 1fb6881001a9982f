/*
 * Derives the sun's position, the light and fog colours and the brightness from one time and light
 * record, and provides the clear call and camera translation for drawing a sky. Aktualisieren
 * works in a fixed order: visibility and day length first, then brightness, then the colours mixed
 * from them, and last the sun's direction. The results stay in the members, and the light, fog and
 * brightness getters only convert them, so they reflect the latest update.
 */
#include "models/RovuD3DSkyBasis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

constexpr double kPi = std::numbers::pi;

// Colour channel (0 red, 1 green, 2 blue) as 0..1.
float Kanal(gfx::Color farbe, int kanal) { return float((farbe >> (16 - 8 * kanal)) & 0xFF) / 255.0f; }

}  // namespace

uint32_t TRovuSkyBasis::Initialisieren() { return 0; }

uint32_t TRovuSkyBasis::Freigeben() {
  Geladen = false;
  return 0;
}

// A request of -2 means the greatest visibility and zero or more is taken as the distance itself;
// other negative values and NaN give 1000.
int32_t TRovuSkyBasis::NebelweiteAusAnfrage(float anfrage) const {
  if (anfrage == -2.0f) return MaxNebelweite;
  if (anfrage >= 0) return RundenGanz(anfrage);
  return 1000;
}

void TRovuSkyBasis::Aktualisieren(const TZeitLichtInfo& info) {
  Blickrichtung = info.Blickrichtung;

  // Time of day; a date beyond reason falls back to noon.
  const double tag = RundenGerade(info.Zeit - 0.5);
  // The fraction of the day becomes the hour: a Zeit of 100.75 has tag 100 and gives h = 18.
  double h = (info.Zeit - tag) * 24.0;
  if (!std::isfinite(h)) h = 12;

  // Season: how many hours the day is longer than 12 h on each side. Beyond
  // the polar circles the amplitude stays at its value there (6 h).
  const double breiteGrad = double(info.Breite) * 180.0 / kPi;
  const double q = std::min(1.0, (breiteGrad / 67.0) * (breiteGrad / 67.0));
  // At 67 degrees q is 1 and the arcsine pi/2, which gives 6 hours; at 50 degrees it is about 2.3
  // hours.
  double amplitude = (12.0 / kPi) * std::asin(q);
  double saison = 0;
  if (std::isfinite(tag) && std::fabs(tag) < 1e15) {
    // 0.017214 times 365 is about one full turn, so the value swings once a year between -1 and 1.
    // The size limit above keeps the conversion to a 64-bit integer defined.
    saison = -std::cos(0.017214 * double((int64_t(tag) + 8) % 365));
  }
  if (!std::isfinite(amplitude) || !std::isfinite(saison)) amplitude = saison = 0;
  const double d = amplitude * saison;

  Nebelweite = NebelweiteAusAnfrage(info.Nebel);

  double hell;
  // A value of zero or more overrides the clock. Otherwise brightness ramps over two hours at each
  // end of the day: with d = 2 it rises from 3 to 5 and falls from 19 to 21 o'clock.
  if (info.Tageslicht >= 0) {
    hell = info.Tageslicht;
  } else if (h < 5 - d) {
    hell = 0;
  } else if (h < 7 - d) {
    hell = (h - 6 + d + 1) / 2;
  } else if (h < 17 + d) {
    hell = 1;
  } else if (h < 19 + d) {
    hell = (19 + d - h) / 2;
  } else {
    hell = 0;
  }
  // An infinite Tageslicht passes the first test above, so it is replaced by full brightness.
  if (!std::isfinite(hell)) hell = 1;
  Helligkeitsfaktor = float(hell);
  const float H = Helligkeitsfaktor;

  Helligkeitsfarbe = FarbeMischenBegrenzt(0x00FFFFFF, 0, H);
  // The mixing weight grows from 0 at 250 to 1 at MaxNebelweite: with 10000, a visibility of 5125
  // gives 4875 / 9750 = 0.5.
  const gfx::Color himmel =
      Nebelweite > 250 ? FarbeMischenBegrenzt(Himmelsfarbe, Dunstfarbe,
                                              float(Nebelweite - 250) / float(MaxNebelweite - 250))
                       : Dunstfarbe;
  FLichtfarbe = FarbeMischenBegrenzt(FarbeMischenBegrenzt(0x00DDDDDD, Sonnenlichtfarbe, H * H), Nachtfarbe, H);
  Nebelfarbe = FarbeMischenBegrenzt(himmel, Nachtfarbe, H);
  FUmgebungsfarbe = FLichtfarbe;
  SaettigungBegrenzen();

  // The sun climbs over the day to a noon height that follows the season.
  const double e = std::max(0.0, std::sin(kPi * (h - 6 + d) / (12 + 2 * d)));
  // e is 1 at noon and 0 at hours 6 - d and 18 + d. At 50 degrees latitude the noon height is thus
  // 63 degrees for saison 1 and 17 degrees for saison -1.
  const double hoehe = std::max(0.0, e * (90 - breiteGrad + 23 * saison) * kPi / 180);
  // Rising in the east, south at noon, setting in the west (y points north).
  const double drehung = kPi - kPi * h / 12;
  Sonnenrichtung = {float(std::sin(drehung) * std::cos(hoehe)), float(-std::cos(drehung) * std::cos(hoehe)),
                    float(std::sin(hoehe))};
}

// The brightest channel sum sets one factor for all channels of both colours, which keeps their
// hue. Two colours of 0xDD sum to about 1.73 and are scaled by about 0.52.
void TRovuSkyBasis::SaettigungBegrenzen() {
  float m = 0;
  for (int k = 0; k < 3; ++k) m = std::max(m, Kanal(FLichtfarbe, k) + Kanal(FUmgebungsfarbe, k));
  if (m > 0.9f) {
    FLichtfarbe = FarbeMischenBegrenzt(FLichtfarbe, 0, 0.9f / m);
    FUmgebungsfarbe = FarbeMischenBegrenzt(FUmgebungsfarbe, 0, 0.9f / m);
  }
}

// exp(-2.3) is about 0.1, the light left at the visibility distance. The added 0.1 prevents a
// division by zero at visibility 0.
float TRovuSkyBasis::Nebeldichte() const { return Nebelweite < 0 ? 0.0f : 2.3f / (float(Nebelweite) + 0.1f); }

float TRovuSkyBasis::Helligkeit() const {
  return (Kanal(Helligkeitsfarbe, 0) + Kanal(Helligkeitsfarbe, 1) + Kanal(Helligkeitsfarbe, 2)) / 3.0f;
}

gfx::ColorValue TRovuSkyBasis::Lichtfarbe() const { return FarbeZuColorValue(FLichtfarbe); }
gfx::ColorValue TRovuSkyBasis::Umgebungsfarbe() const { return FarbeZuColorValue(FUmgebungsfarbe); }
gfx::Vector3 TRovuSkyBasis::Lichtrichtung() const { return -Sonnenrichtung; }

uint32_t TRovuSkyBasis::Loeschen(const gfx::Rect* rechteck, uint32_t flags, gfx::Color farbe) {
  gfx::Device* device = SzenenDevice();
  if (device == nullptr) return platform::kFail;
  const uint32_t r = device->clear(flags, farbe, 1.0f, 0, rechteck, rechteck != nullptr ? 1 : 0);
  if (gfx::failed(r)) DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3Grafik.Clear"), 1);
  return r;
}

bool SkyKameraVorhanden() { return ZentralObjekt != nullptr && ZentralObjekt->Kamera != nullptr; }

// Only the eye position goes in, not the camera's rotation, so a sky drawn with it keeps its
// compass directions.
gfx::Matrix SkyKameraMatrix() {
  if (!SkyKameraVorhanden()) return gfx::identityMatrix();
  const gfx::Vector3 p = ZentralObjekt->Kamera->Position();
  return gfx::translationMatrix(p.x, p.y, p.z);
}
