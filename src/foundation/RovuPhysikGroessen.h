/*
 * Ties a fixed list of 103 quantities to numbers in three forms: a compile-time table of display
 * texts, integer constants for use in code, and an array type with one float slot per number. A
 * row's position in the table is its number, so table and constants must keep the same order. Code
 * takes a constant and uses it as index into both the table and a value array. Static assertions
 * compare the lengths and a sample of the names, so a shift at those places stops the build.
 * Nothing here changes at run time.
 */
#pragma once
// The physical quantities of a vehicle. The index is shared by the vehicle's
// quantity array, cab displays, sound links, desks and network clients, and is
// the number of the language key "phys_" + index.
#include <array>
#include <cstdint>
#include <string_view>

// Holds views only and owns no text. The table below fills them from string literals, which live
// as long as the program; an entry filled from a temporary string would be left dangling.
struct TPhysikGroessenDef {
  std::string_view Name;
  // Also carries a list of possible values ("aus/an", "0, 1, 2") or "1" for a plain ratio, so it
  // is a text for display and not always a unit to calculate with.
  std::string_view Einheit;    // empty when the quantity has no unit
  std::string_view Bemerkung;  // empty when there is no remark
};

// The trailing numbers are only comments; the order of the rows is what counts. A row inserted in
// the middle moves all later ones, so new quantities belong at the end. Too many rows fail to
// compile, but too few are filled up with empty entries at the end, because the length is written
// out as 103.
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


// The numbers of the quantities by the names of the table above (numbers
// 88..94 have no function yet). Code names a quantity by these, never by its
// bare number.
namespace PhysikGroesse {
// Keeps slot 0 occupied, so that number and array index are equal without an offset.
inline constexpr int32_t KeineFunktion = 0;
// Speeds are in m/s here and in numbers 23 and 77, so the three compare directly. A display in
// km/h has to multiply by 3.6: 44.4 m/s is about 160 km/h.
inline constexpr int32_t Geschwindigkeit = 1;
inline constexpr int32_t DruckHauptluftleitung = 2;
inline constexpr int32_t DruckBremszylinder = 3;
inline constexpr int32_t DruckHauptluftbehaelter = 4;
inline constexpr int32_t LuftpresserLaeuft = 5;
// Signed, from -1 through 0 to 1, as is the next one; a test for "greater than 0" misses half of
// the range.
inline constexpr int32_t LuftstromFbv = 6;
inline constexpr int32_t LuftstromZbv = 7;
inline constexpr int32_t LuefterAn = 8;
// Actual and "Soll" forces come as pairs in the same order, total first and then per axle: 9 and
// 10, then 11 and 12.
inline constexpr int32_t ZugkraftGesamt = 9;
inline constexpr int32_t ZugkraftProAchse = 10;
inline constexpr int32_t ZugkraftSollGesamt = 11;
inline constexpr int32_t ZugkraftSollProAchse = 12;
inline constexpr int32_t Oberstrom = 13;
inline constexpr int32_t Fahrleitungsspannung = 14;
inline constexpr int32_t Motordrehzahl = 15;
inline constexpr int32_t UhrzeitStunde = 16;
inline constexpr int32_t UhrzeitMinute = 17;
inline constexpr int32_t UhrzeitSekunde = 18;
inline constexpr int32_t Hauptschalter = 19;
inline constexpr int32_t Trennschuetz = 20;
inline constexpr int32_t Fahrstufe = 21;
// A C++ name cannot begin with a digit, so the table's "3D-Fenster" is turned round. The number
// stays taken although the remark advises against its use, as with 22's counterpart 40; removing
// either would shift the numbers after it.
inline constexpr int32_t Fenster3D = 22;
inline constexpr int32_t AFBSollGeschwindigkeit = 23;
inline constexpr int32_t DruckHilfsluftbehaelter = 24;
// In metres, while the value array holds floats. From 16777216 m on, adding a single metre no
// longer changes a float, so a running sum needs a wider type than the slot.
inline constexpr int32_t Gesamtweg = 25;
inline constexpr int32_t LMGetriebe = 26;
inline constexpr int32_t LMSchleudern = 27;
inline constexpr int32_t LMGleiten = 28;
inline constexpr int32_t LMMgBremse = 29;
inline constexpr int32_t LMHBremse = 30;
inline constexpr int32_t LMRBremse = 31;
inline constexpr int32_t LMHochabbremsung = 32;
inline constexpr int32_t LMSchnellbremsung = 33;
inline constexpr int32_t LMNotbremsung = 34;
inline constexpr int32_t LMUhrzeitDigital = 35;
inline constexpr int32_t LMDrehzahlverstellung = 36;
inline constexpr int32_t LMFahrtrichtungVor = 37;
inline constexpr int32_t LMFahrtrichtungZurueck = 38;
inline constexpr int32_t LMBlockFrei = 39;
inline constexpr int32_t Hintergrundbild = 40;
inline constexpr int32_t Motordrehmoment = 41;
// Normalised to 0...1, like number 100; a percentage needs the factor 100.
inline constexpr int32_t MotorlastNormiert = 42;
inline constexpr int32_t Tunnel = 43;
inline constexpr int32_t SchienenstossWeiche = 44;
inline constexpr int32_t Stahlbruecke = 45;
inline constexpr int32_t Steinbruecke = 46;
// x and y count from the UTM reference point of the route, not from the origin of the UTM grid;
// the table gives no such remark for z.
inline constexpr int32_t KoordinateX = 47;
inline constexpr int32_t KoordinateY = 48;
inline constexpr int32_t KoordinateZ = 49;
// In kilometres, whereas the coordinates 47 and 48 are in metres. A reference of 500 km and an x
// of 250 m together make 500250 m.
inline constexpr int32_t UTMReferenzpunktX = 50;
inline constexpr int32_t UTMReferenzpunktY = 51;
inline constexpr int32_t UTMZone = 52;
inline constexpr int32_t UTMZone2 = 53;
inline constexpr int32_t AFBAn = 54;
// The twenty individual quantities lie without a gap, so number n of them is 54 + n: 01 is 55 and
// 20 is 74.
inline constexpr int32_t Individuell01 = 55;
inline constexpr int32_t Individuell02 = 56;
inline constexpr int32_t Individuell03 = 57;
inline constexpr int32_t Individuell04 = 58;
inline constexpr int32_t Individuell05 = 59;
inline constexpr int32_t Individuell06 = 60;
inline constexpr int32_t Individuell07 = 61;
inline constexpr int32_t Individuell08 = 62;
inline constexpr int32_t Individuell09 = 63;
inline constexpr int32_t Individuell10 = 64;
inline constexpr int32_t Individuell11 = 65;
inline constexpr int32_t Individuell12 = 66;
inline constexpr int32_t Individuell13 = 67;
inline constexpr int32_t Individuell14 = 68;
inline constexpr int32_t Individuell15 = 69;
inline constexpr int32_t Individuell16 = 70;
inline constexpr int32_t Individuell17 = 71;
inline constexpr int32_t Individuell18 = 72;
inline constexpr int32_t Individuell19 = 73;
inline constexpr int32_t Individuell20 = 74;
// Whole days on the same scale as ReadDateTime. A float near 45000 moves in steps of 1/256 day,
// about 5.6 minutes, so a time of day kept in the fraction would be coarse.
inline constexpr int32_t Datum = 75;
inline constexpr int32_t Gleiskruemmung = 76;
inline constexpr int32_t Streckenhoechstgeschwindigkeit = 77;
inline constexpr int32_t ZugkraftvorschlagAutopilot = 78;
// Linear accelerations 79 to 81 and angular ones 82 to 84 both run x, y, z, so the same axis lies
// three numbers further on, but in rad/s² instead of m/s².
inline constexpr int32_t BeschleunigungX = 79;
inline constexpr int32_t BeschleunigungY = 80;
inline constexpr int32_t BeschleunigungZ = 81;
inline constexpr int32_t DrehbeschleunigungX = 82;
inline constexpr int32_t DrehbeschleunigungY = 83;
inline constexpr int32_t DrehbeschleunigungZ = 84;
inline constexpr int32_t Stromabnehmer = 85;
inline constexpr int32_t Pfeife = 86;
inline constexpr int32_t Sander = 87;
// Numbers go on at 95 because seven table rows before it share one placeholder name. A search by
// name therefore finds only the first of them; number and name are not interchangeable there.
inline constexpr int32_t SifaLM = 95;
// Three states: 0 off, 1 on, 2 forced braking. A test for "not 0" takes in the forced braking too.
inline constexpr int32_t SifaHupe = 96;
// In kilometres, unlike the distance travelled (25), which is in metres.
inline constexpr int32_t Kilometrierung = 97;
inline constexpr int32_t Motorstrom = 98;
inline constexpr int32_t Motorspannung = 99;
inline constexpr int32_t BremskraftNormiert = 100;
inline constexpr int32_t StatusZugsicherung = 101;
inline constexpr int32_t StatusTueren = 102;
// One more than the highest number, so a number n read from outside is valid for 0 <= n < Anzahl.
// Check both ends before indexing: std::array takes an unsigned index, and -1 would become a huge
// one. A further quantity would get 103 and raise this to 104.
inline constexpr int32_t Anzahl = 103;
}  // namespace PhysikGroesse

// Compares the written-out length of the table with the count, so both must be raised together. It
// does not count rows: a forgotten one leaves the length at 103.
static_assert(PhysikGroessenDefinitionen.size() == PhysikGroesse::Anzahl);
// The name checks are samples. Two rows exchanged between checked places, such as 2 and 3, still
// compile.
static_assert(PhysikGroessenDefinitionen[PhysikGroesse::Geschwindigkeit].Name == "Geschwindigkeit");
static_assert(PhysikGroessenDefinitionen[PhysikGroesse::Hauptschalter].Name == "Hauptschalter");
// Guards the start of the individual block. With one row lost before it, index 55 would hold
// "Individuell 02" and the build would stop.
static_assert(PhysikGroessenDefinitionen[PhysikGroesse::Individuell01].Name == "Individuell 01");
// With the check above, shows that the block has kept its length of twenty.
static_assert(PhysikGroessenDefinitionen[PhysikGroesse::Individuell20].Name == "Individuell 20");
static_assert(PhysikGroessenDefinitionen[PhysikGroesse::Datum].Name == "Datum");
// Catches a row lost or added among the equal placeholders, where the eye hardly sees it.
static_assert(PhysikGroessenDefinitionen[PhysikGroesse::SifaLM].Name == "Sifa LM");
// Catches a missing row wherever it was: the last entry would then be empty.
static_assert(PhysikGroessenDefinitionen[PhysikGroesse::StatusTueren].Name == "Status Türen");

// One value per quantity, indexed by its number; number 0 carries no value.
using TPhysikGroessen = std::array<float, PhysikGroesse::Anzahl>;
