#pragma once
// The texts the frame writes over the picture.
#include <string>

class TZug;

// The time of day of a date-time as "hh:nn:ss".
std::string UhrzeitText(double datumZeit);
// The cheat line of the player's train: acceleration, speed, kilometre,
// allowed speed and the driver hint for the next planned stop.
std::string Schummelinfo(TZug& zug);
