#pragma once
// Small numeric helpers: sign, texture sizes, bits, the first-order lag and
// the arc-sine lookup of the cab instruments.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// +1 for x >= 0, else -1.
int Vorzeichen(double x);
// The smallest power of two (from 1) not below the larger side, for both sides.
std::pair<int32_t, int32_t> TexturGroesse(int32_t breite, int32_t hoehe);
// Blanks in front until the text has `laenge` characters.
std::string LinksAuffuellen(std::string_view text, size_t laenge);
bool BitGesetzt(uint32_t wert, int n);
void BitSetzen(bool setzen, uint32_t& wert, int n);
// The first character; a blank for an empty text.
char ErstesZeichen(std::string_view text);

// arcsin of the grid point (steps of 1/1000) at or below x; 0 outside -1..1.
float ArcSinTabelle(float x);
// The angle of (s, c) in -pi/2..3pi/2 through the table.
float WinkelAusKomponenten(float s, float c);
// One step of a first-order lag from `aktuell` towards `ziel` with time
// constant `T` over `dt`, the change limited to +-`grenze`; never below 0.
float PT1Glied(float aktuell, float ziel, float dt, float T, float grenze);
