// The sky's arithmetic without a device: the daylight model of the simple
// skies, the solar position of the dome and the colours both derive.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "models/RovuD3DSkyEinfarbig.h"
#include "models/RovuD3DSkydome.h"
#include "models/RovuD3DSkydomeSonnenstand.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kGrad = std::numbers::pi / 180;
constexpr double k21Juni2010 = 40350;  // days since 1899-12-30

TZeitLichtInfo Info(double breiteGrad, double zeit, float nebel = -2, float tageslicht = -1) {
  TZeitLichtInfo info;
  info.Breite = float(breiteGrad * kGrad);
  info.Laenge = float(10 * kGrad);
  info.Zeit = zeit;
  info.Nebel = nebel;
  info.Tageslicht = tageslicht;
  return info;
}

TEST(SkyBasis, NebelweiteUndNebeldichte) {
  TRovuSkyEinfarbig sky;
  struct Fall {
    float anfrage;
    int32_t weite;
  };
  for (const Fall f : {Fall{-2, 10000}, Fall{-1, 1000}, Fall{-7.5f, 1000}, Fall{400.4f, 400}, Fall{400.5f, 400},
                       Fall{401.5f, 402}, Fall{0, 0}}) {
    sky.Aktualisieren(Info(50, k21Juni2010 + 0.5, f.anfrage));
    EXPECT_EQ(sky.Nebelweite, f.weite) << f.anfrage;
  }
  sky.Nebelweite = 10000;
  EXPECT_FLOAT_EQ(sky.Nebeldichte(), 2.3f / 10000.1f);
  sky.Nebelweite = -1;
  EXPECT_EQ(sky.Nebeldichte(), 0.0f);
}

TEST(SkyBasis, TageslichtNachUhrzeitUndJahreszeit) {
  struct Fall {
    double breite, stunde;
    float fest, hell;
  };
  // At the equator the day is 12 h long all year (D = 0).
  for (const Fall f : {Fall{50, 12, -1, 1}, Fall{0, 5.5, -1, 0.25f}, Fall{0, 6, -1, 0.5f}, Fall{0, 4.9, -1, 0},
                       Fall{0, 18, -1, 0.5f}, Fall{0, 19.5, -1, 0}, Fall{50, 2, 0.5f, 0.5f}, Fall{50, 12, 0.5f, 0.5f},
                       Fall{90, 12, -1, 1}}) {
    TRovuSkyEinfarbig sky;
    sky.Aktualisieren(Info(f.breite, k21Juni2010 + f.stunde / 24, -2, f.fest));
    EXPECT_NEAR(sky.Helligkeitsfaktor, f.hell, 1e-4) << f.breite << " " << f.stunde;
    EXPECT_NEAR(sky.Helligkeit(), f.hell, 0.01);
  }
  // Midsummer at 50 degrees: (day + 8) mod 365 = 208, S = -cos(0.017214 x 208)
  // = 0.9052, D = (12 / pi) asin((50/67)^2) x S = 2.2557 x 0.9052 = 2.042 h,
  // so 04:00 is already dusk and 20:00 still light.
  TRovuSkyEinfarbig sky;
  sky.Aktualisieren(Info(50, k21Juni2010 + 4.0 / 24));
  EXPECT_NEAR(sky.Helligkeitsfaktor, (4 - 6 + 2.042 + 1) / 2, 0.01);
  sky.Aktualisieren(Info(50, k21Juni2010 + 20.0 / 24));
  EXPECT_NEAR(sky.Helligkeitsfaktor, (19 + 2.042 - 20) / 2, 0.01);
}

TEST(SkyBasis, HintergrundUndLichtfarben) {
  struct Fall {
    float tageslicht, nebel;
    platform::gfx::Color nebelfarbe;
  };
  for (const Fall f : {Fall{0, -2, 0x00141414}, Fall{1, 250, 0x00C0C0C0}, Fall{1, 100, 0x00C0C0C0},
                       Fall{1, -2, 0x0074A5D2}, Fall{0, 250, 0x00141414}}) {
    TRovuSkyEinfarbig sky;
    sky.Aktualisieren(Info(50, k21Juni2010 + 0.5, f.nebel, f.tageslicht));
    EXPECT_EQ(sky.Nebelfarbe, f.nebelfarbe) << f.tageslicht << " " << f.nebel;
  }
  TRovuSkyEinfarbig sky;
  sky.Aktualisieren(Info(50, k21Juni2010 + 0.5, -2, 0));
  EXPECT_EQ(sky.Helligkeitsfarbe, 0u);
  EXPECT_EQ(sky.FLichtfarbe, 0x00141414u);  // night: well below the saturation limit
  EXPECT_EQ(sky.FUmgebungsfarbe, sky.FLichtfarbe);

  // Full day: light 0xDDDDDD, twice 221/255 per channel, scaled to 0.9 in sum.
  sky.Aktualisieren(Info(50, k21Juni2010 + 0.5, -2, 1));
  EXPECT_EQ(sky.Helligkeitsfarbe, 0x00FFFFFFu);
  EXPECT_EQ(sky.FLichtfarbe, 0x00737373u);  // 221 x 0.9 / (2 x 221 / 255) = 114.75
  EXPECT_EQ(sky.FUmgebungsfarbe, 0x00737373u);
  const platform::gfx::ColorValue licht = sky.Lichtfarbe();
  EXPECT_NEAR(licht.r + sky.Umgebungsfarbe().r, 0.9f, 0.01f);
}

TEST(SkyBasis, SonneSteigtImOstenStehtMittagsImSueden) {
  TRovuSkyEinfarbig sky;
  // Noon, midsummer, 50 N: S = 0.9052 (above), noon elevation 90 - 50 + 23 S = 60.82 degrees.
  sky.Aktualisieren(Info(50, k21Juni2010 + 0.5));
  const double hoehe = 60.82 * kGrad;
  EXPECT_NEAR(sky.Sonnenrichtung.x, 0, 1e-5);
  EXPECT_NEAR(sky.Sonnenrichtung.y, -std::cos(hoehe), 1e-3);
  EXPECT_NEAR(sky.Sonnenrichtung.z, std::sin(hoehe), 1e-3);
  EXPECT_NEAR(sky.Lichtrichtung().z, -std::sin(hoehe), 1e-3);
  sky.Aktualisieren(Info(50, k21Juni2010 + 9.0 / 24));
  EXPECT_GT(sky.Sonnenrichtung.x, 0.3f);  // morning: east
  EXPECT_LT(sky.Sonnenrichtung.y, 0.0f);
  sky.Aktualisieren(Info(50, k21Juni2010 + 17.0 / 24));
  EXPECT_LT(sky.Sonnenrichtung.x, -0.3f);  // evening: west
  sky.Aktualisieren(Info(50, k21Juni2010 + 1.0 / 24));
  EXPECT_EQ(sky.Sonnenrichtung.z, 0.0f);  // night: on the horizon, never below
}

// Expected values worked through the calculator's published formulas by hand
// (Julian day, mean longitude and anomaly, equation of the centre, obliquity,
// declination, equation of time, hour angle, zenith, refraction).
TEST(SkySonnenstand, BekannteOrteUndZeiten) {
  struct Fall {
    double breite, laenge, tag;
    int32_t stunde, minute, zone, sommer;
    double azimut, hoehe;
  };
  const Fall faelle[] = {
      {50, 10, 40350, 12, 0, 0, 0, 199.2070, 62.4159},          // midsummer noon in Germany
      {0, 0, 45371, 12, 0, 0, 0, 85.3873, 88.1714},              // equinox 2024 at the equator
      {50, 10, 40533, 8, 0, 0, 0, 135.5928, 4.6695},             // midwinter morning, refraction near horizon
      {-33.9, 151.2, 43845, 15, 30, 10, 0, 271.8772, 43.2044},   // southern summer afternoon
      {52.5, 13.4, 44378, 20, 0, 1, 1, 293.7375, 11.0521},       // summer time evening
      {50, 10, 40350, 0, 0, 0, 0, 9.1501, -16.0505},             // below the horizon
      {-60, -70, 36526, 6, 45, -4, 0, 101.6461, 20.0642},        // western time zone
      {89.8, 0, 42176, 12, 0, 0, 0, 179.5679, 23.6713},
      {90, 0, 42176, 12, 0, 0, 0, 179.5679, 23.6713},            // the pole is computed as 89.8
  };
  for (const Fall& f : faelle) {
    TSonnenstandZeit zeit;
    zeit.Tagnummer = f.tag;
    zeit.Stunde = f.stunde;
    zeit.Minute = f.minute;
    zeit.Zeitzone = f.zone;
    zeit.Sommerzeit = f.sommer;
    const TSonnenstand s = Sonnenstand(f.breite, f.laenge, zeit);
    EXPECT_NEAR(s.Azimut, f.azimut, 0.001) << f.breite << " " << f.tag;
    EXPECT_NEAR(s.Hoehe, f.hoehe, 0.001) << f.breite << " " << f.tag;
  }
}

TEST(SkySonnenstand, MitternachtAlsStunde24OderStunde0) {
  TSonnenstandZeit vorher, nachher;
  vorher.Tagnummer = 40350;
  vorher.Stunde = 24;
  nachher.Tagnummer = 40351;
  const TSonnenstand a = Sonnenstand(50, 10, vorher), b = Sonnenstand(50, 10, nachher);
  EXPECT_NEAR(a.Azimut, b.Azimut, 1e-9);
  EXPECT_NEAR(a.Hoehe, b.Hoehe, 1e-9);

  // The dome reads an exact midnight either way, with the same sun.
  TRovuSkydome dome;
  dome.Aktualisieren(Info(50, 40351.0));  // rounds to the day before, hour 24
  EXPECT_EQ(dome.Tagnummer, 40350);
  EXPECT_NEAR(dome.Sonnenhoehe, float(a.Hoehe * kGrad), 1e-5);
  dome.Aktualisieren(Info(50, 40352.0));  // the day itself, hour 0
  EXPECT_EQ(dome.Tagnummer, 40352);
}

TEST(Skydome, SonneUndLichtAmMittag) {
  TRovuSkydome dome;
  dome.Aktualisieren(Info(50, k21Juni2010 + 0.5));
  EXPECT_NEAR(dome.Sonnendrehung, float((180 - 199.2070) * kGrad), 1e-4);
  EXPECT_NEAR(dome.Sonnenhoehe, float(62.4159 * kGrad), 1e-4);
  EXPECT_EQ(dome.Helligkeitsfaktor, 1.0f);
  EXPECT_EQ(dome.Sonnenglanz, 0.0f);
  EXPECT_EQ(dome.Farbposition, 0.0f);
  // The sun direction points at the sun on the dome's radius.
  const double az = 199.2070 * kGrad, el = 62.4159 * kGrad;
  EXPECT_NEAR(dome.Sonnenrichtung.x, 10 * std::cos(el) * std::sin(az), 1e-3);
  EXPECT_NEAR(dome.Sonnenrichtung.y, 10 * std::cos(el) * std::cos(az), 1e-3);
  EXPECT_NEAR(dome.Sonnenrichtung.z, 10 * std::sin(el), 1e-3);
  EXPECT_EQ(dome.Helligkeitsfarbe, dome.FLichtfarbe);
  EXPECT_NEAR(dome.Lichtrichtung().z, -10 * std::sin(el), 1e-3);
}

TEST(Skydome, FesteTageshelligkeit) {
  TRovuSkydome dome;
  dome.Aktualisieren(Info(50, k21Juni2010, -2, 1));
  EXPECT_FLOAT_EQ(dome.Sonnenhoehe, kPi / 4);
  EXPECT_EQ(dome.Sonnendrehung, 0.0f);
  EXPECT_EQ(dome.Sonnenglanz, 0.0f);
  EXPECT_EQ(dome.Farbposition, 0.0f);
  dome.Aktualisieren(Info(50, k21Juni2010, -2, 0));
  EXPECT_FLOAT_EQ(dome.Sonnenhoehe, -kPi / 4);
  EXPECT_FLOAT_EQ(dome.Sonnenglanz, 1);
  EXPECT_NEAR(dome.Farbposition, (3.2f + 3.2f) / 15, 1e-5);
}

TEST(Skydome, FarbpositionFolgtDerSonnenhoehe) {
  // A sun at the horizon is at 3.2 / 15 of the gradient, one far below at 7.36 / 15.
  TRovuSkydome dome;
  dome.Aktualisieren(Info(50, k21Juni2010, -2, 0.5f));  // elevation 0
  EXPECT_NEAR(dome.Farbposition, 3.2f / 15, 1e-5);
  dome.Sonnenhoehe = 0;
  // Every dome vertex takes the column and an elevation row 1 - sin(e).
  for (const TSkydomeVertex& v : dome.Kuppel) {
    EXPECT_EQ(v.u, dome.Farbposition);
    EXPECT_LE(v.v, 1.0f);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 10, 1e-3);
  }
  ASSERT_EQ(dome.Kuppel.size(), 400u);
  EXPECT_NEAR(dome.Kuppel[19].z, 10, 1e-4);  // the last ring is the zenith
}

TEST(Skydome, NebelfarbenNachSichtweite) {
  TRovuSkydome dome;
  dome.Farbtabelle.fill(0x00808080);
  // Thick fog: everything takes the haze colour darkened by the night.
  dome.Aktualisieren(Info(50, k21Juni2010 + 0.5, 200));
  EXPECT_EQ(dome.Dunstanteil, 1.0f);
  EXPECT_EQ(dome.Nebelfarbe, 0x00C0C0C0u);  // full daylight: the haze colour itself
  // Light = haze 192; ambient dimmed to 192 x (1/6 + 0.66) = 159 without a view
  // direction (90 degrees from the sun); both scaled by 0.9 / (351 / 255): 126.
  EXPECT_EQ(dome.FLichtfarbe, 0x007E7E7Eu);
  // Clear air: no haze pass, fog between haze and horizon colour.
  dome.Aktualisieren(Info(50, k21Juni2010 + 0.5, -2));
  EXPECT_EQ(dome.Dunstanteil, 0.0f);
  // mix(C0, 80, 1/3) = 0x80 + (0xC0 - 0x80) / 3 = 149.33
  EXPECT_EQ(dome.Nebelfarbe, 0x00959595u);
  // Half visibility: the haze pass half opaque.
  dome.Aktualisieren(Info(50, k21Juni2010 + 0.5, 3125));
  EXPECT_NEAR(dome.Dunstanteil, 0.5f, 1e-5);
}

}  // namespace
