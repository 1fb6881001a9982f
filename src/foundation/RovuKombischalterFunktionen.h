/*
 * Constant lookup data without any logic: a function number used as index yields the language key,
 * the display text and the parameter meaning together. The table is fixed at compile time, so it
 * needs no set-up call, can be read from several threads at once and is ready before any other
 * static object is built. Indexing a std::array with [] does not check the range, so a number read
 * from a file has to be compared with the table's size() first.
 */
#pragma once
// The functions a notch of a combined controller can have. The index is the
// number stored as "Funktion" in cab files; the name is the language key of
// the display text; "Param_" + index names the notch's parameter.
#include <array>
#include <string_view>

// The three views own nothing; they stay valid because the table fills them from string literals,
// which live as long as the program. All three have the same type, so the compiler accepts swapped
// texts without a word and the order key, display text, parameter has to be kept by hand. An empty
// Parameter is a normal value, to be tested with empty(). Key and display text often differ, as in
// "FahrstufeAuf" and "Fahrstufe aufschalten", so one cannot stand in for the other in a search.
struct TKombischalterFunktionDef {
  std::string_view Name;       // language key, e.g. "Fahrstufe"
  std::string_view Anzeige;    // display text
  std::string_view Parameter;  // meaning of the notch's parameter; may be empty
};

// The position is the stored number, so existing entries must keep their place: a row inserted
// before "DynBremseX" would take over number 6 and shift every later function by one. New
// functions go at the end, together with a higher array size. Too many rows fail to compile, but
// too few leave empty entries at the end unnoticed, and the numbers behind the rows are only
// comments. Take keys from here rather than composing them, as their spelling varies:
// "GangWahlAuf" is 32, "GangwahlFahren" 33.
inline constexpr std::array<TKombischalterFunktionDef, 80> KombischalterFunktionen{{
    {"Nichts", "Nichts", ""},  // 0
    {"Fahrstufe", "Fahrstufe", "Stufennummer"},  // 1
    {"FahrstufeSchnellAus", "Fahrstufe Schnellaus", ""},  // 2
    {"FahrstufeAuf", "Fahrstufe aufschalten", "Beschleuniger-Faktor"},  // 3
    {"FahrstufeFahren", "Fahrstufe konstant", ""},  // 4
    {"FahrstufeAb", "Fahrstufe abschalten", "Beschleuniger-Faktor"},  // 5
    {"DynBremseX", "Dyn Bremse Stufe", "Stufennummer"},  // 6
    {"DynBremsenull", "Dyn Bremse auf 0", ""},  // 7
    {"DynBremseAuf", "Dyn Bremse aufschalten", "Beschleuniger-Faktor"},  // 8
    {"DynBremseBremsen", "Dyn Bremse konstant", ""},  // 9
    {"DynBremseAb", "Dyn Bremse abschalten", "Beschleuniger-Faktor"},  // 10
    {"AFB", "AFB", "Sollgeschwindigkeit"},  // 11
    {"AFBnull", "AFB 0 km/h", ""},  // 12
    {"AFBauf", "AFB auf", ""},  // 13
    {"AFBab", "AFB ab", ""},  // 14
    {"AFBEinAus", "AFB ein/aus", "0/1"},  // 15
    {"Zugkraft", "Zugkraft absolut", "Prozent"},  // 16
    {"ZugkraftSchnellAus", "Zugkraft Schnellaus", ""},  // 17
    {"ZugkraftAuf", "Zugkraft (abs.) aufschalten", "Beschleuniger-Faktor"},  // 18
    {"ZugkraftFahren", "Zugkraft (abs.) konstant", ""},  // 19
    {"ZugkraftAb", "Zugkraft (abs.) abschalten", "Beschleuniger-Faktor"},  // 20
    {"HllFuellen", "Hll Füllen", ""},  // 21
    {"HllDruck", "Hll feste Stufe", "Druckstufe"},  // 22
    {"HllAbschluss", "Hll Abschluss", ""},  // 23
    {"HllMittel", "Hll Mittel", ""},  // 24
    {"HllBremsen", "Hll Schnellbremsung", ""},  // 25
    {"Angleicher", "Angleicher", "0/1"},  // 26
    {"ZbvLoesen", "Zbv Lösen", ""},  // 27
    {"ZbvMittel", "Zbv Mittel", ""},  // 28
    {"ZbvBremsen", "Zbv Bremsen", ""},  // 29
    {"GangWahl", "Gangwahl", "Gang-Nummer"},  // 30
    {"GangWahlnull", "Gangwahl 0", ""},  // 31
    {"GangWahlAuf", "Gangwahl Auf", "Beschleuniger-Faktor"},  // 32
    {"GangwahlFahren", "Gangwahl Fahren", ""},  // 33
    {"GangWahlAb", "Gangwahl Ab", "Beschleuniger-Faktor"},  // 34
    {"RischaV", "Rischa V", ""},  // 35
    {"RischaM", "Rischa M", ""},  // 36
    {"Rischa0", "Rischa 0", ""},  // 37
    {"RischaR", "Rischa R", ""},  // 38
    {"StufenschalterLG", "Stufenschalter LG", ""},  // 39
    {"Stufenschalter0", "Stufenschalter 0", ""},  // 40
    {"StufenschalterSG", "Stufenschalter SG", ""},  // 41
    {"GruppenschalterStop", "Gruppenschalter stop", ""},  // 42
    {"GruppenschalterAus", "Gruppenschalter aus", ""},  // 43
    {"GruppenschalterEin", "Gruppenschalter ein", ""},  // 44
    {"GruppenschalterStart", "Gruppenschalter start", ""},  // 45
    {"StromabnehmerAb", "Stromabnehmer ab", ""},  // 46
    {"StromabnehmerNull", "Stromabnehmer null", ""},  // 47
    {"StromabnehmerAuf", "Stromabnehmer auf", ""},  // 48
    {"HauptschalterAus", "Hauptschalter aus", ""},  // 49
    {"HauptschalterNull", "Hauptschalter null", ""},  // 50
    {"HauptschalterEin", "Hauptschalter ein", ""},  // 51
    {"MgBremse", "Mg-Bremse", "0/1"},  // 52
    {"Sanden", "Sanden", "0/1"},  // 53
    {"Pfeife", "Pfeife", "0/1"},  // 54
    {"Glocke", "Glocke", "0/1"},  // 55
    {"LokbremseEntlueften", "Lokbremse entlüften", "0/1"},  // 56
    {"Luefter", "Lüfter", "0/1"},  // 57
    {"Individuell01", "Individuell 01", ""},  // 58
    {"Individuell02", "Individuell 02", ""},  // 59
    {"Individuell03", "Individuell 03", ""},  // 60
    {"Individuell04", "Individuell 04", ""},  // 61
    {"Individuell05", "Individuell 05", ""},  // 62
    {"Individuell06", "Individuell 06", ""},  // 63
    {"Individuell07", "Individuell 07", ""},  // 64
    {"Individuell08", "Individuell 08", ""},  // 65
    {"Individuell09", "Individuell 09", ""},  // 66
    {"Individuell10", "Individuell 10", ""},  // 67
    {"Individuell11", "Individuell 11", ""},  // 68
    {"Individuell12", "Individuell 12", ""},  // 69
    {"Individuell13", "Individuell 13", ""},  // 70
    {"Individuell14", "Individuell 14", ""},  // 71
    {"Individuell15", "Individuell 15", ""},  // 72
    {"Individuell16", "Individuell 16", ""},  // 73
    {"Individuell17", "Individuell 17", ""},  // 74
    {"Individuell18", "Individuell 18", ""},  // 75
    {"Individuell19", "Individuell 19", ""},  // 76
    {"Individuell20", "Individuell 20", ""},  // 77
    {"WandlerfuellungX", "Wandlerfüllung", "0...1"},  // 78
    {"LuftpresserAus", "Luftpresser aus", "0/1"},  // 79
}};
