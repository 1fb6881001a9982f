/*
 * Turns small numbers into German display texts through constant arrays fixed at compile time, so
 * nothing has to be initialised or freed. A reader takes the number as the index; operator[] does
 * not check it, so a number that comes from outside must be compared with size() first. Position
 * carries the meaning: an entry inserted or removed in the middle gives every later number another
 * text, while one added at the end leaves the existing numbers alone. Two tables also spell their
 * number out, animation functions have an enum running parallel to their texts, and anchor kinds
 * refer to anchor categories by number.
 */
#pragma once
// The small enumerations whose values the files store. Each entry's index is
// the stored value and the number in its language key (given with each table).
#include <array>
#include <cstdint>
#include <string_view>

// Anchor categories ("AnkerKategorie_" + number).
struct TAnkerKategorieDef {
  // Equals the entry's position in the table. As an 8-bit type it acts as a character when
  // streamed or appended to a string, so convert it to int or use std::to_string when building a
  // key from it.
  uint8_t Nr;
  std::string_view Name;
};
// The declared size must grow with the list: too many entries fail to compile, but too few are
// filled up silently with number 0 and an empty name.
inline constexpr std::array<TAnkerKategorieDef, 3> AnkerKategorien{{
    {0, "Allgemein"},
    {1, "Fahrleitung"},
    {2, "Markerfähnchen"},
}};

// "LOD_" + index.
inline constexpr std::array<std::string_view, 4> LODStufen{{
    "Level 0 (Vitrinenmodus)",  // 0
    "Level 1",  // 1
    "Level 2",  // 2
    "Level 3",  // 3
}};

// "Fahrl_Typ_" + index.
inline constexpr std::array<std::string_view, 7> FahrleitungsTypen{{
    "ohne",  // 0
    "unbestimmt",  // 1
    "15 kV, 16,7 Hz",  // 2
    "25 kV, 50 Hz",  // 3
    "1500 V, Gleichstrom",  // 4
    "1200 V, Gleichstrom (Stromschiene)",  // 5
    "3 kV, Gleichstrom",  // 6
}};

// "Beleuchtung_Typ_" + index.
inline constexpr std::array<std::string_view, 3> BeleuchtungsTypen{{
    "Schattenwurf",  // 0
    "Schatten-Empfang",  // 1
    "Licht-Empfang",  // 2
}};

// "SigFlag_" + index.
inline constexpr std::array<std::string_view, 4> SignalFlags{{
    "Fahrwegsignal wirkt auf beide Fahrtrichtungen",  // 0
    "Fahrwegsignal ist Weichenanimation",  // 1
    "Rangiersignal bei Zugfahrstraße umstellen",  // 2
    "Signal enthält Bahnübergangssteuerung",  // 3
}};

// "SigTyp_" + index.
inline constexpr std::array<std::string_view, 15> SignalTypen{{
    "Unbestimmt",  // 0
    "Tafel",  // 1
    "Weiche",  // 2
    "Gleissperre",  // 3
    "Bahnübergang",  // 4
    "Rangiersignal",  // 5
    "Vorsignal",  // 6
    "Einfahrsignal",  // 7
    "Zwischensignal",  // 8
    "Ausfahrsignal",  // 9
    "Blocksignal",  // 10
    "Deckungssignal",  // 11
    "LZB-Block",  // 12
    "Hilfshauptsignal",  // 13
    "Sonstiges",  // 14
}};

// "ls3_Typ_" + index.
inline constexpr std::array<std::string_view, 25> Ls3Typen{{
    "Nicht näher spezifiziert",  // 0
    "Geländeformer-generiert",  // 1
    "Bahndamm",  // 2
    "Stützmauer",  // 3
    "Gleisbett",  // 4
    "Schulter",  // 5
    "Randweg",  // 6
    "Gleiszwischenraum",  // 7
    "Schiene",  // 8
    "Radlenker",  // 9
    "Bahnsteig",  // 10
    "Strasse",  // 11
    "Wasser",  // 12
    "Tunnel",  // 13
    "Fahrleitung",  // 14
    "Dummy (im Simulator unsichtbar)",  // 15
    "Schiene 2D",  // 16
    "Radlenker 2D",  // 17
    "Wald",  // 18
    "Hintergrund",  // 19
    "Terrain",  // 20
    "Spitzenlicht vorne",  // 21
    "Schlusslicht vorne",  // 22
    "Spitzenlicht hinten",  // 23
    "Schlusslicht hinten",  // 24
}};

// "GF_Typ_" + index.
inline constexpr std::array<std::string_view, 9> GelaendeformerTypen{{
    "Ignorieren",  // 0
    "Standard",  // 1
    "Anschluß oben",  // 2
    "Tunnel",  // 3
    "Oberbau",  // 4
    "Nicht spezifiziert",  // 5
    "Grundplatte",  // 6
    "Hintergrund",  // 7
    "Wald",  // 8
}};

// "SG_Typ_" + index.
inline constexpr std::array<std::string_view, 9> SchwierigkeitsgradOptionen{{
    "Keine Ersatzsignale",  // 0
    "Kein LZB-vSoll-Nullstellungszwang",  // 1
    "Kein restriktiver Modus der PZB90 ",  // 2
    "Automatische LZB-Ende-Quittierung",  // 3
    "Kein Türschließverfahren",  // 4
    "Kein Fahrschalternullstellungszwang",  // 5
    "Automatisches Freidrücken bei Indusi-Zwangshalt",  // 6
    "Kein Schleudern",  // 7
    "Automatische Indusi-Wachsambedienung",  // 8
}};

// "Tuer_Typ_" + index.
inline constexpr std::array<std::string_view, 6> TuerSysteme{{
    "Ohne",  // 0
    "SAT (Selbstabfertigung)",  // 1
    "TB0",  // 2
    "TAV",  // 3
    "SST",  // 4
    "ICE",  // 5
}};

// "StrFlag_Typ_" + index.
inline constexpr std::array<std::string_view, 5> StreckenFlags{{
    "Tunnel",  // 0
    "Keine Gleisfunktion",  // 1
    "Weichenbausatz",  // 2
    "Keine Schulter rechts",  // 3
    "Keine Schulter links",  // 4
}};

// What drives an animation of a landscape file ("AniFkt_" + value).
enum TAnimationsFktID : int32_t {
  // Also stands for animations driven by signals, as its text says, so 0 does not by itself mean a
  // missing or faulty setting.
  AniFkt_Undefiniert = 0,
  AniFkt_Zeit = 1,
  // Values 2 to 5 are four separate speed sources: driven and braked, braked only, driven only,
  // and speed without either qualifier.
  AniFkt_GeschwindigkeitAntriebBremsen = 2,
  AniFkt_GeschwindigkeitBremsen = 3,
  AniFkt_GeschwindigkeitAntrieb = 4,
  AniFkt_Geschwindigkeit = 5,
  // Curvature is told apart by the place on the vehicle, here its front and in the next value its
  // end.
  AniFkt_KruemmungAnfg = 6,
  AniFkt_KruemmungEnde = 7,
  // The four pantographs are consecutive, so this value plus 0 to 3 selects A to D: 8 + 2 = 10 is
  // AniFkt_StromabnC.
  AniFkt_StromabnA = 8,
  AniFkt_StromabnB = 9,
  AniFkt_StromabnC = 10,
  AniFkt_StromabnD = 11,
  AniFkt_TuerenLinks = 12,
  AniFkt_TuerenRechts = 13,
  // The highest value; the text array needs this plus one entries, 15. The fixed underlying type
  // lets a cast produce numbers beyond it, so a cast alone proves no valid index.
  AniFkt_Neigetechnik = 14,
};
// Indexed directly by the enum value, which works because the values run from 0 to 14 without a
// gap: AniFkt_TuerenLinks is 12 and finds "Türen links". Enum and texts must be changed together,
// since the compiler does not compare their order.
inline constexpr std::array<std::string_view, 15> AnimationsFunktionen{{
    "undefiniert/signalgesteuert",  // AniFkt_Undefiniert
    "zeitlich kontinuierlich",  // AniFkt_Zeit
    "Geschwindigkeit (angetrieben, gebremst)",  // AniFkt_GeschwindigkeitAntriebBremsen
    "Geschwindigkeit (gebremst)",  // AniFkt_GeschwindigkeitBremsen
    "Geschwindigkeit (angetrieben)",  // AniFkt_GeschwindigkeitAntrieb
    "Geschwindigkeit",  // AniFkt_Geschwindigkeit
    "Gleiskrümmung Fahrzeuganfang",  // AniFkt_KruemmungAnfg
    "Gleiskrümmung Fahrzeugende",  // AniFkt_KruemmungEnde
    "Stromabnehmer A",  // AniFkt_StromabnA
    "Stromabnehmer B",  // AniFkt_StromabnB
    "Stromabnehmer C",  // AniFkt_StromabnC
    "Stromabnehmer D",  // AniFkt_StromabnD
    "Türen links",  // AniFkt_TuerenLinks
    "Türen rechts",  // AniFkt_TuerenRechts
    "Neigetechnik",  // AniFkt_Neigetechnik
}};

// Items desks and network clients can request ("PrgrmDaten_" + index).
struct TProgrammdatenDef {
  std::string_view Name;
  // Explains the values or the format of the item; empty where the name says enough, so a display
  // must cope with no text.
  std::string_view Bemerkung;
};
// Entries hold no number of their own, so the order alone decides which item a request gets: 3 is
// the loading pause, whose value 0 means active and 1 paused.
inline constexpr std::array<TProgrammdatenDef, 5> Programmdaten{{
    {"keine Funktion", "Nicht sinnvoll zu verwenden"},  // 0
    {"Aktuelle Zugdatei", ""},  // 1
    {"Aktuelle Zugnummer", ""},  // 2
    {"Status Ladepause", "0: Aktiv, 1: Pause"},  // 3
    {"Transfer der Buchfahrplandatei", "Serialisierte xml-Datei"},  // 4
}};

// "Sound_" + index.
inline constexpr std::array<std::string_view, 6> Rechenoperationen{{
    "Addition",  // 0
    "Subtraktion",  // 1
    "Multiplikation",  // 2
    "Division",  // 3
    "Logisches ODER",  // 4
    "Logisches UND",  // 5
}};

// "JoyEdit_" + index.
inline constexpr std::array<std::string_view, 11> EditorJoystickAchsen{{
    "Vor/zurück",  // 0
    "Seitlich",  // 1
    "Neigung",  // 2
    "Höhe",  // 3
    "Drehen",  // 4
    "Auf Gleis vor/zurück",  // 5
    "Auf Gleis rechts/links",  // 6
    "Auf Gleis wenden",  // 7
    "Maus rechts/links",  // 8
    "Maus rauf/runter",  // 9
    "Mausklick",  // 10
}};

// Anchor kinds ("Anker_" + kind) with their category.
struct TAnkerDef {
  // The Nr of an entry in AnkerKategorien. It cannot be derived from a range of kinds: 13 and 15
  // belong to category 1, 14 between them to category 0.
  uint8_t Kategorie;
  uint8_t Nr;
  std::string_view Name;
};
// Nr repeats the position, 0 to 18, and both must stay equal for lookups by index and by Nr to
// agree. The list is ordered by kind, not by category, so collecting one category means going
// through all entries: category 0 has the kinds 0, 14, 16, 17 and 18.
inline constexpr std::array<TAnkerDef, 19> AnkerTypen{{
    {0, 0, "Allgemein"},
    {1, 1, "Fahrdraht"},
    {1, 2, "Tragseil"},
    {1, 3, "Anbindung Y-Seil"},
    {1, 4, "Unteres Richtseil (Quertragwerk)"},
    {1, 5, "Oberes Richtseil (Quertragwerk)"},
    {1, 6, "Tragseil (Quertragwerk)"},
    {1, 7, "Ausfädelung Fahrdraht"},
    {1, 8, "Ausfädelung Tragseil"},
    {1, 9, "Abspannung Fahrdraht"},
    {1, 10, "Abspannung Tragseil"},
    {1, 11, "Anbaupunkt Radspanner"},
    {1, 12, "Anbaupunkt Ausleger"},
    {1, 13, "Anbaupunkt Anker"},
    {0, 14, "Anbaupunkt Hektometertafel"},
    {1, 15, "Anbaupunkt Speiseleitung"},
    {0, 16, "Anbaupunkt Stelldraht"},
    {0, 17, "Anbaupunkt Telegrafenleitung"},
    {0, 18, "Anbaupunkt Stromleitung"},
}};
