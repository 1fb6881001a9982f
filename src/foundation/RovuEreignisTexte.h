#pragma once
// Names, values and display texts of track events, as editors and the
// timetable booklet show them.
#include <cstdint>
#include <string>

#include "foundation/RovuAllgKonstanten.h"

// The event's name ("Er_Bz_" + number); "Unbekanntes Ereignis <n>" when the
// number has no name.
std::string EreignisBezeichnung(const TEreignis& ereignis);
// The number of the event whose name equals `name` exactly; 0 when none.
int32_t EreignisNummer(const std::string& name);
// The value as shown: three decimals, a speed in km/h and a whole number
// without decimals, with the user's decimal separator.
std::string EreignisWertText(const TEreignis& ereignis);
// A speed entered in km/h becomes m/s; other values stay.
void EreignisWertUmrechnen(TEreignis& ereignis);
// The name, followed for some events by their value or text in parentheses.
std::string EreignisText(const TEreignis& ereignis);

// The decimal separator of the user's locale ("." when it cannot be told).
char DezimalTrennzeichen();
