#pragma once
// How trainer commands find the track objects a station names: a route
// reference point by module file (empty: the route's own) and number, and
// the signal in its direction. Each gives none when the route, the point,
// its element or the signal is missing.
#include <cstdint>
#include <string>

class TSignal;
class TStreckenelement;
struct TNetzwerkKontext;

TStreckenelement* AusbilderReferenzElement(const TNetzwerkKontext* kontext, const std::string& modul, int32_t nummer,
                                           bool& richtung);
TSignal* AusbilderReferenzSignal(const TNetzwerkKontext* kontext, const std::string& modul, int32_t nummer,
                                 TStreckenelement** element = nullptr, bool* richtung = nullptr);
// Reports a command refused: "<was> vom Netzwerk verworfen" with the detail,
// counted per peer by the context.
void AusbilderVerwerfen(TNetzwerkKontext* kontext, const std::string& detail, const std::string& was);
// "Ref <nummer> in Modul <modul>" for messages and descriptions.
std::string AusbilderOrt(const std::string& modul, int32_t nummer);
