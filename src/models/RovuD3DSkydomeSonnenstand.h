#pragma once
// Where the sun stands for a place and a moment: the solar calculator of the
// national oceanic service after Meeus, with the atmospheric refraction near
// the horizon. Accurate to a fraction of a degree for the years of interest.
#include <cstdint>

struct TSonnenstandZeit {
  double Tagnummer = 0;     // whole days of the local date-time (days since 1899-12-30)
  int32_t Stunde = 0;       // local hour (may be 24 for a time at midnight)
  int32_t Minute = 0;
  double Sekunde = 0;
  int32_t Zeitzone = 0;     // hours east of universal time
  int32_t Sommerzeit = 0;   // hours of summer time in the local time
};

struct TSonnenstand {
  double Azimut = 0;  // degrees clockwise from north, 0..360
  double Hoehe = 0;   // degrees above the horizon, refraction included
};

// Latitude and longitude in degrees, north and east positive. Latitudes are
// limited to -89.8 .. 89.8, where the azimuth is still defined.
TSonnenstand Sonnenstand(double breiteGrad, double laengeGrad, const TSonnenstandZeit& zeit);
