#pragma once
// The physical quantities of a vehicle. The index is shared by the vehicle's
// quantity array, cab displays, sound links, desks and network clients, and is
// the number of the language key "phys_" + index.
#include <array>
#include <string_view>

struct TPhysikGroessenDef {
  std::string_view Name;
  std::string_view Einheit;    // empty when the quantity has no unit
  std::string_view Bemerkung;  // empty when there is no remark
};

inline constexpr std::array<TPhysikGroessenDef, 103> PhysikGroessenDefinitionen{{
    {"keine Funktion", "", "Nicht sinnvoll zu verwenden"},  // 0
    {"Geschwindigkeit", "m/s", ""},  // 1
    {"Druck Hauptluftleitung", "bar", ""},  // 2
    {"Druck Bremszylinder", "bar", ""},  // 3
    {"Druck Hauptluftbehälter", "bar", ""},  // 4
    {"Luftpresser läuft", "aus/an", ""},  // 5
    {"Luftstrom Fvb", "-1...0...1", ""},  // 6
    {"Luftstrom Zbv", "-1...0...1", ""},  // 7
    {"Lüfter an", "aus/an", ""},  // 8
    {"Zugkraft gesamt", "N", ""},  // 9
    {"Zugkraft pro Achse", "N", ""},  // 10
    {"Zugkraft-Soll gesamt", "N", ""},  // 11
    {"Zugkraft-Soll pro Achse", "N", ""},  // 12
    {"Oberstrom", "A", ""},  // 13
    {"Fahrleitungsspannung", "V", ""},  // 14
    {"Motordrehzahl", "1/min", ""},  // 15
    {"Uhrzeit Stunde", "Stunde", "Zeigerposition Analoguhren"},  // 16
    {"Uhrzeit Minute", "Min.", "Zeigerposition Analoguhren"},  // 17
    {"Uhrzeit Sekunde", "Sekunde", "Zeigerposition Analoguhren"},  // 18
    {"Hauptschalter", "aus/an", ""},  // 19
    {"Trennschütz", "aus/an", ""},  // 20
    {"Fahrstufe", "1", ""},  // 21
    {"3D-Fenster", "", "Nicht sinnvoll zu verwenden"},  // 22
    {"AFB Soll-Geschwindigkeit", "m/s", ""},  // 23
    {"Druck Hilfsluftbehälter", "bar", ""},  // 24
    {"Zurückgelegter Gesamtweg ", "m", ""},  // 25
    {"LM Getriebe", "aus/an", ""},  // 26
    {"LM Schleudern", "aus/an", ""},  // 27
    {"LM Gleiten", "aus/an", ""},  // 28
    {"LM Mg-Bremse", "aus/an", ""},  // 29
    {"LM H-Bremse", "aus/an", ""},  // 30
    {"LM R-Bremse", "aus/an", ""},  // 31
    {"LM Hochabbremsung", "aus/an", ""},  // 32
    {"LM Schnellbremsung", "aus/an", ""},  // 33
    {"LM Notbremsung", "aus/an", ""},  // 34
    {"LM Uhrzeit (digital)", "", ""},  // 35
    {"LM Drehzahlverstellung", "aus/an", ""},  // 36
    {"LM Fahrtrichtung vor", "aus/an", ""},  // 37
    {"LM Fahrtrichtung zurück", "aus/an", ""},  // 38
    {"LM Block, bis zu dem die Strecke frei ist", "", ""},  // 39
    {"Hintergrundbild", "", "Nicht sinnvoll zu verwenden"},  // 40
    {"Motordrehmoment", "Nm", ""},  // 41
    {"Motorlast normiert", "1", "(0...1)"},  // 42
    {"Tunnel", "aus/an", ""},  // 43
    {"Schienenstoß/Weiche", "aus/an", ""},  // 44
    {"Stahlbrücke", "aus/an", ""},  // 45
    {"Steinbrücke", "aus/an", ""},  // 46
    {"x-Koordinate", "m", "Bez. Strecken-UTM-Punkt"},  // 47
    {"y-Koordinate", "m", "Bez. Strecken-UTM-Punkt"},  // 48
    {"z-Koordinate", "m", ""},  // 49
    {"UTM-Referenzpunkt x [km]", "km", ""},  // 50
    {"UTM-Referenzpunkt y [km]", "km", ""},  // 51
    {"UTM-Zone", "", ""},  // 52
    {"UTM-Zone 2", "", ""},  // 53
    {"AFB an", "aus/an", ""},  // 54
    {"Individuell 01", "", ""},  // 55
    {"Individuell 02", "", ""},  // 56
    {"Individuell 03", "", ""},  // 57
    {"Individuell 04", "", ""},  // 58
    {"Individuell 05", "", ""},  // 59
    {"Individuell 06", "", ""},  // 60
    {"Individuell 07", "", ""},  // 61
    {"Individuell 08", "", ""},  // 62
    {"Individuell 09", "", ""},  // 63
    {"Individuell 10", "", ""},  // 64
    {"Individuell 11", "", ""},  // 65
    {"Individuell 12", "", ""},  // 66
    {"Individuell 13", "", ""},  // 67
    {"Individuell 14", "", ""},  // 68
    {"Individuell 15", "", ""},  // 69
    {"Individuell 16", "", ""},  // 70
    {"Individuell 17", "", ""},  // 71
    {"Individuell 18", "", ""},  // 72
    {"Individuell 19", "", ""},  // 73
    {"Individuell 20", "", ""},  // 74
    {"Datum", "", "Tage mit 0 = 30.12.1899"},  // 75
    {"Gleiskrümmung", "1000/m", ""},  // 76
    {"Streckenhöchstgeschwindigkeit", "m/s", ""},  // 77
    {"Zugkraftvorschlag Autopilot", "N", ""},  // 78
    {"Beschleunigung x", "m/s²", ""},  // 79
    {"Beschleunigung y", "m/s²", ""},  // 80
    {"Beschleunigung z", "m/s²", ""},  // 81
    {"Drehbeschleunigung x-Achse", "rad/s²", ""},  // 82
    {"Drehbeschleunigung y-Achse", "rad/s²", ""},  // 83
    {"Drehbeschleunigung z-Achse", "rad/s²", ""},  // 84
    {"Stromabnehmer", "", ""},  // 85
    {"Pfeife", "aus/an", ""},  // 86
    {"Sander", "aus/an", ""},  // 87
    {"noch ohne Funktion", "", ""},  // 88
    {"noch ohne Funktion", "", ""},  // 89
    {"noch ohne Funktion", "", ""},  // 90
    {"noch ohne Funktion", "", ""},  // 91
    {"noch ohne Funktion", "", ""},  // 92
    {"noch ohne Funktion", "", ""},  // 93
    {"noch ohne Funktion", "", ""},  // 94
    {"Sifa LM", "aus/an", ""},  // 95
    {"Sifa Hupe", "0, 1, 2", "aus/an/Zwangsbremsung"},  // 96
    {"Kilometrierung (Zugspitze)", "km", ""},  // 97
    {"Motorstrom", "A", ""},  // 98
    {"Motorspannung", "V", ""},  // 99
    {"Bremskraft normiert", "1", "0...1"},  // 100
    {"Status Zugsicherung", "", ""},  // 101
    {"Status Türen", "", ""},  // 102
}};

// One value per quantity, indexed by its number; number 0 carries no value.
using TPhysikGroessen = std::array<float, 103>;
