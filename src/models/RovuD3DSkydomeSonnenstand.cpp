/*
 * Computes the sun's direction for a place and a moment in one pass: the local clock time becomes
 * centuries from the epoch 2000, from which follow the sun's ecliptic longitude, its declination
 * and the equation of time. The hour angle then joins these with the latitude to give zenith angle
 * and azimuth, and Refraktion lifts the height last. Angles are kept in degrees, which Sin and Cos
 * convert.
 */
#include "models/RovuD3DSkydomeSonnenstand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kGrad = std::numbers::pi / 180.0;

double Sin(double grad) { return std::sin(grad * kGrad); }
double Cos(double grad) { return std::cos(grad * kGrad); }

// Seconds of arc by which the air lifts the sun's image, for the elevation
// outside the air; nothing near the zenith.
double Refraktion(double e) {
  if (e > 85.0) return 0;
  const double t = std::tan(e * kGrad);
  double sekunden;
  if (e > 5.0) {
    sekunden = 58.1 / t - 0.07 / (t * t * t) + 0.000086 / std::pow(t, 5);
  } else if (e > -0.575) {
    // On the horizon (e = 0) this gives 1735 seconds, about 0.48 degrees.
    sekunden = 1735.0 + e * (-518.2 + e * (103.4 + e * (-12.79 + e * 0.711)));
  } else {
    sekunden = -20.774 / t;
  }
  return sekunden / 3600.0;
}

}  // namespace

TSonnenstand Sonnenstand(double breiteGrad, double laengeGrad, const TSonnenstandZeit& zeit) {
  const double breite = std::clamp(breiteGrad, -89.8, 89.8);
  // 14:30 with one hour of summer time in zone 1 is 13:30 standard time and 12.5 hours universal
  // time.
  const double ortsstunde = zeit.Stunde - zeit.Sommerzeit;
  const double weltzeit = zeit.Minute / 60.0 + ortsstunde + zeit.Sekunde / 3600.0 - zeit.Zeitzone;
  // The date-time count starts at 1899-12-30 0:00, Julian day 2415018.5.
  const double julianischerTag = zeit.Tagnummer + 2415018.5 + weltzeit / 24.0;
  const double T = (julianischerTag - 2451545.0) / 36525.0;

  double L0 = 280.46646 + T * (36000.76983 + 0.0003032 * T);
  while (L0 > 360.0) L0 -= 360.0;
  while (L0 < 0.0) L0 += 360.0;
  const double M = 357.52911 + T * (35999.05029 - 0.0001537 * T);
  const double e = 0.016708634 - T * (0.000042037 + 0.0000001267 * T);
  const double C =
      Sin(M) * (1.914602 - T * (0.004817 + 0.000014 * T)) + Sin(2 * M) * (0.019993 - 0.000101 * T) + Sin(3 * M) * 0.000289;
  const double wahreLaenge = L0 + C;
  const double omega = 125.04 - 1934.136 * T;
  const double scheinbareLaenge = wahreLaenge - 0.00569 - 0.00478 * Sin(omega);
  const double mittlereSchiefe = 23.0 + (26.0 + (21.448 - T * (46.815 + T * (0.00059 - T * 0.001813))) / 60.0) / 60.0;
  const double schiefe = mittlereSchiefe + 0.00256 * Cos(omega);
  const double deklination = std::asin(Sin(schiefe) * Sin(scheinbareLaenge)) / kGrad;

  const double y = std::pow(std::tan(schiefe * kGrad / 2.0), 2);
  const double zeitgleichung =
      4.0 / kGrad *
      (y * Sin(2 * L0) - 2 * e * Sin(M) + 4 * e * y * Sin(M) * Cos(2 * L0) - 0.5 * y * y * Sin(4 * L0) -
       1.25 * e * e * Sin(2 * M));

  double sonnenzeit = ortsstunde * 60.0 + zeit.Minute + zeit.Sekunde / 60.0 + zeitgleichung + 4.0 * laengeGrad -
                      60.0 * zeit.Zeitzone;
  // Brings the minutes down to at most one day: 1500 becomes 60. Values below 0 are caught after
  // the step to degrees, where -205 becomes 155.
  if (sonnenzeit > 1440.0) sonnenzeit -= 1440.0 * std::ceil((sonnenzeit - 1440.0) / 1440.0);
  double stundenwinkel = sonnenzeit / 4.0 - 180.0;
  if (stundenwinkel < -180.0) stundenwinkel += 360.0;

  const double cosZenit =
      std::clamp(Sin(breite) * Sin(deklination) + Cos(breite) * Cos(deklination) * Cos(stundenwinkel), -1.0, 1.0);
  const double zenit = std::acos(cosZenit) / kGrad;

  double azimut;
  const double nenner = Cos(breite) * Sin(zenit);
  // Close to 0 with the sun at the zenith, where the azimuth has no direction and the division
  // would fail.
  if (std::fabs(nenner) > 0.001) {
    const double cosAzimut = std::clamp((Sin(breite) * Cos(zenit) - Sin(deklination)) / nenner, -1.0, 1.0);
    azimut = 180.0 - std::acos(cosAzimut) / kGrad;
    // The arc cosine cannot tell morning from afternoon; a positive hour angle mirrors the result,
    // so 130 becomes -130 and then 230.
    if (stundenwinkel > 0) azimut = -azimut;
  } else {
    azimut = breite > 0 ? 180.0 : 0.0;
  }
  if (azimut < 0) azimut += 360.0;

  return {azimut, 90.0 - (zenit - Refraktion(90.0 - zenit))};
}
