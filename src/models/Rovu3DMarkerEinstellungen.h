#pragma once
// How the editor markers look: the track-element marker's tip length, tip and
// box half-widths (metres), whether it shows the band and the coloured
// variants, and whether the compass needle is red instead of green.
struct TMarkerEinstellungen {
  float Spitzenlaenge = 2.0f;
  float SpitzenBreite = 0.4f;
  float KastenBreite = 0.15f;
  bool Band = false;
  bool Farbig = false;
  bool KompassRot = false;
};

extern TMarkerEinstellungen MarkerEinstellungen;
