/*
 * Describes the known events in a constant table and finds a row by its event number. A caller
 * passes the number to EreignisZeile, checks the result for -1 and then reads the row. The value
 * kind in that row decides how RovuEreignisTexte formats a value and whether an entered one is
 * converted. Nothing here changes at run time, so lookups need no setup and no locking.
 */
#pragma once
// The events a track element, a signal cell or a timetable entry can carry.
// Events are named by their number "Er", which the files store; the row
// order is only the order of lists shown to the user.
#include <array>
#include <cstdint>
#include <string_view>

// How an event's value is shown and entered.
enum TEreignisWertArt : int32_t {
  // WertArtVon in RovuEreignisTexte also answers this kind for a number without a row, so unknown
  // events are treated like events without a value.
  ErWert_Keiner = 0,          // the event has no value
  ErWert_Zahl = 1,            // a number with three decimals
  // Used by events 1 and 4000. An entry of 100 km/h is held as 100 / 3.6 = 27.78 and multiplied by
  // 3.6 again for display.
  ErWert_Geschwindigkeit = 2, // held in m/s, shown in km/h
  ErWert_Ganzzahl = 3,
};

// The fields are filled by position, so their order must match the columns of the table below.
struct TEreignisDef {
  // Neither the row index nor sorted: event 3 is in row 2, event 29 in row 31. The full number
  // counts, as 27 and 1000027 are two different events with a row each.
  int32_t Er;
  // Events without a value hold the text "(ohne Funktion)" here, not an empty string, so test
  // WertArt for 0 to learn whether a value is used.
  std::string_view WertBedeutung;  // what the value means ("Er_Sg_" + Er)
  // An int32_t rather than the enum, because the rows give plain numbers and C++ does not convert
  // an integer to an enum implicitly.
  int32_t WertArt;                 // TEreignisWertArt
  // There is no kind field for the text as there is for the value; within a row only the wording
  // "(ohne Funktion)" tells that the text is unused.
  std::string_view TextBedeutung;  // what the text means ("Er_Tx_" + Er)
  int32_t Flags;                   // carried as data, given no meaning
  // EreignisBezeichnung and EreignisNummer ask Mehrsprachig for the key rather than reading this
  // column.
  std::string_view Name;           // display name ("Er_Bz_" + Er)
};

// Rows may be moved or inserted, since they are found by number, but a number must stay with its
// event and occur only once: EreignisZeile would never reach a second row. The array size has to
// match the rows. If it were too large, the blank rows at the end would carry number 0, which
// EreignisNummer uses for "not found".
inline constexpr std::array<TEreignisDef, 58> EreignisDefinitionen{{
    {1, "Geschwindigkeitsangabe", 2, "(ohne Funktion)", 0x2FF, "Signal-Geschwindigkeit"},  // 0
    {1000002, "(ohne Funktion)", 0, "(ohne Funktion)", 0x2FF, "Ende Weichenbereich"},  // 1
    {3, "(ohne Funktion)", 0, "(ohne Funktion)", 0x4FF, "Signalhaltfall"},  // 2
    {4, "(ohne Funktion)", 0, "(ohne Funktion)", 0x4FF, "Fahrstraße auflösen"},  // 3
    {5, "(ohne Funktion)", 0, "(ohne Funktion)", 0x4FF, "Fahrstraße anfordern"},  // 4
    {6, "Wichtigkeit (0, 1, 2)", 3, "Text", 0x4FF, "Buchfahrplaneintrag"},  // 5
    {1000007, "(ohne Funktion)", 0, "Bahnsteigname", 0x3FF, "Bahnsteiganfang rechts"},  // 6
    {1000008, "(ohne Funktion)", 0, "Bahnsteigname", 0x3FF, "Bahnsteigmitte rechts"},  // 7
    {1000009, "(ohne Funktion)", 0, "Bahnsteigname", 0x3FF, "Bahnsteigende rechts"},  // 8
    {1000010, "(ohne Funktion)", 0, "Bahnsteigname", 0x3FF, "Bahnsteiganfang links"},  // 9
    {1000011, "(ohne Funktion)", 0, "Bahnsteigname", 0x3FF, "Bahnsteigmitte links"},  // 10
    {1000012, "(ohne Funktion)", 0, "Bahnsteigname", 0x3FF, "Bahnsteigende links"},  // 11
    {13, "Verzögerung (s)", 1, "(ohne Funktion)", 0x4FF, "Vorher keine Fahrstraße"},  // 12
    {14, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Zwangshalt"},  // 13
    {15, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Abrupthalt"},  // 14
    {16, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Zug entfernen"},  // 15
    {17, "Zusatzweg hinter Hsig", 1, "(ohne Funktion)", 0x2FF, "Fahrt auf Sicht bis zum nächsten Hauptsignal"},  // 16
    {18, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Weiterfahrt nach Halt"},  // 17
    {19, "(ohne Funktion)", 0, "Freier Text", 0x3FF, "Beschreibung"},  // 18
    {20, "(ohne Funktion)", 0, "(ohne Funktion)", 0x2FF, "Vorher keine Vorsignalverknüpfung"},  // 19
    {21, "(ohne Funktion)", 0, "(ohne Funktion)", 0x2FF, "Keine Zug-Fahrstraße einrichten"},  // 20
    {22, "(ohne Funktion)", 0, "(ohne Funktion)", 0x2FF, "Keine Rangier-Fahrstraße einrichten"},  // 21
    {23, "(ohne Funktion)", 0, "(ohne Funktion)", 0x2FF, "Hilfshauptsignal"},  // 22
    {24, "(ohne Funktion)", 0, "(ohne Funktion)", 0x2FF, "Türschließauftrag-Signal"},  // 23
    {25, "(ohne Funktion)", 0, "(ohne Funktion)", 0x2FF, "Abfahrsignal"},  // 24
    {1000027, "Referenz-Nr.", 3, "Moduldatei", 0x3FF, "Bahnübergang öffnen"},  // 25
    {27, "Referenz-Nr.", 3, "Moduldatei", 0x3FF, "Bahnübergang schließen"},  // 26
    {28, "Nr. Signalbegriff", 3, "Streckennummer", 0x2FF, "Gegengleis kennzeichnen"},  // 27
    {39, "(ohne Funktion)", 0, "Streckennummer", 0x2FF, "Regelgleis kennzeichnen"},  // 28
    {40, "(ohne Funktion)", 0, "Streckennummer", 0x2FF, "Eingleisige Strecke kennzeichnen"},  // 29
    {38, "Nr. Signalbegriff", 3, "Buchstabe", 0x2FF, "Richtungsvoranzeiger"},  // 30
    {29, "Nr. Signalbegriff", 3, "Buchstabe", 0x2FF, "Richtungsanzeiger-Ziel"},  // 31
    {30, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Pfeifen"},  // 32
    {31, "Funktionstyp", 3, "Dateiname", 0x3FF, "Streckensound"},  // 33
    {32, ">0: Anhalteabstand für Einblendung", 1, "Dateiname", 0x4FF, "Befehl einblenden"},  // 34
    {33, "Funktionstyp", 3, "(ohne Funktion)", 0x0FF, "Programmfunktion"},  // 35
    {34, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Langsamfahrt Ende (Zuganfang)"},  // 36
    {41, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Hauptschalter ausschalten"},  // 37
    {42, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Hauptschalter einschalten"},  // 38
    {43, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Stromabnehmer senken"},  // 39
    {44, "(ohne Funktion)", 0, "(ohne Funktion)", 0x3FF, "Stromabnehmer heben"},  // 40
    {35, "Referenz-Nr.", 3, "(ohne Funktion)", 0x2FF, "Register in Fahrstraße verknüpfen"},  // 41
    {36, "Referenz-Nr.", 3, "1:Grundstellung; 2:Abzweig", 0x2FF, "Weiche in Fahrstraße verknüpfen"},  // 42
    {37, "Referenz-Nr.", 3, "Hsig-Zeile", 0x2FF, "Signal in Fahrstraße verknüpfen"},  // 43
    {500, "(ohne Funktion)", 0, "(ohne Funktion)", 0x1FF, "Indusi 500 Hz"},  // 44
    {1000, "Auslösegeschwindigkeit", 1, "(ohne Funktion)", 0x1FF, "Indusi 1000 Hz"},  // 45
    {2000, "Auslösegeschwindigkeit", 1, "(ohne Funktion)", 0x1FF, "Indusi 2000 Hz"},  // 46
    {1003001, "(ohne Funktion)", 0, "(ohne Funktion)", 0x1FF, "LZB-Anfang"},  // 47
    {3002, "(ohne Funktion)", 0, "(ohne Funktion)", 0x1FF, "LZB-Ende"},  // 48
    {3050, "(ohne Funktion)", 0, "(ohne Funktion)", 0x108, "Trainguard Automodus"},  // 49
    {3051, "(ohne Funktion)", 0, "(ohne Funktion)", 0x108, "Trainguard CTC-Modus"},  // 50
    {3052, "(ohne Funktion)", 0, "(ohne Funktion)", 0x108, "Trainguard ITC-Modus"},  // 51
    {3053, "Geschwindigkeitsangabe", 1, "(ohne Funktion)", 0x108, "Trainguard-Balise"},  // 52
    {3054, "Bild-Nr.", 3, "(ohne Funktion)", 0x308, "Textmeldung"},  // 53
    {4000, "Geschw.-zuschlag", 2, "(ohne Funktion)", 0x1FF, "GNT-Geschwindigkeit"},  // 54
    {4001, "(ohne Funktion)", 0, "(ohne Funktion)", 0x1FF, "GNT-Anfang"},  // 55
    {4002, "(ohne Funktion)", 0, "(ohne Funktion)", 0x1FF, "GNT-Ende"},  // 56
    {4003, "(ohne Funktion)", 0, "(ohne Funktion)", 0x1FF, "GNT-Indusi-Unterdrückung"},  // 57
}};

// Row of the event with number `er` (the first match), -1 when no row has it.
constexpr int EreignisZeile(int32_t er) {
  // A linear search is needed because the numbers are unsorted (39, 40, 38 and 29 follow one
  // another). For 29 it stops at index 31; for 2 it runs through all 58 rows, as 1000002 is no
  // match.
  for (size_t i = 0; i < EreignisDefinitionen.size(); ++i) {
    if (EreignisDefinitionen[i].Er == er) return static_cast<int>(i);
  }
  // Test for this before using the result as an index: cast to size_t, -1 becomes a huge number.
  return -1;
}
