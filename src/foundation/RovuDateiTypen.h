/*
 * Provides one compile-time table that ties a file ending to its dialog filter, version strings
 * and element name. The rows are constants whose texts view string literals, so there is nothing
 * to load, free or lock, and the inline definition is shared by the source files that include it.
 * Code that knows a row number can index the data directly, while a search by ending or element
 * name has to allow for several rows that fit.
 */
#pragma once
// The file kinds the program knows. A row's index is part of the stored
// formats: it is the number of the language key "Datei_" + index and the bit
// of the file dialogs' 64-bit selection masks, so rows are never moved.
#include <array>
#include <cstdint>
#include <string_view>

// Rows are filled by position, so the field order here must match the column order of the table.
// The text fields share one type, so two swapped columns would still compile.
struct TDateiTypensDef {
  // Endings overlap: "a.lod1.ls3" ends in both "ls3" (row 2) and "lod1.ls3" (row 5), and
  // "signal.xml" also ends in "xml". Finding the specific kind takes the longest matching ending,
  // not the first. The "*" of row 43 is a wildcard rather than an ending.
  std::string_view Endung;        // without the leading point
  // Not unique, so unfit as a key: rows 30 and 32 are both "Joysticklayout".
  std::string_view Beschreibung;  // German description; the same text as the key "Datei_" + index
  // The pattern may hold several masks separated by semicolons, with or without a following space
  // (rows 41 and 12). The label need not name them all: row 9 shows only "*.rv.fzg" but also lets
  // "*.link.txt" through.
  std::string_view Filter;        // dialog filter: label, "|", pattern
  // Empty, together with MinDateiVersion, for kinds that carry no such version: rows 16 to 20, 35
  // to 43, 51 and 52.
  std::string_view DateiVersion;
  // Does not exceed DateiVersion in any row; the two are equal in rows 13, 14, 15 and 26.
  std::string_view MinDateiVersion;
  // Set independently of DateiVersion: row 13 pairs "A.0" with "A.1" here, row 29 the reverse.
  // Only rows 42 and 43 leave it empty.
  std::string_view ExeDateiVersion;
  // Several kinds share an element name, for example "Landschaft" in rows 2 to 7 and "Gleisplan"
  // in rows 0 and 21, so the name alone does not identify a row.
  std::string_view DateiTyp;      // name of the element that follows "Info"
  int32_t Flags;                  // carried as data, given no meaning
};

// A new kind is appended as row 54 and the array size raised with it: a surplus row fails to
// compile, but a size set too high silently leaves blank rows at the end. Offering rows 1 and 2 in
// a dialog gives the mask 2 + 4 = 6. Rows from 32 on need a 64-bit one for the shift, and index 63
// is the last that a mask can hold.
inline constexpr std::array<TDateiTypensDef, 54> DateiTypen{{
    {"st2", "Gleisplan", "(*.st2)|*.st2", "A.1", "A.0", "A.1", "Gleisplan", 0x5D01},  // 0
    {"st3", "Strecke", "(*.st3)|*.st3", "A.1", "A.0", "A.1", "Strecke", 0x7D01},  // 1
    {"ls3", "3D-Objekt", "(*.ls3)|*.ls3", "A.1", "A.0", "A.1", "Landschaft", 0x7F01},  // 2
    {"lod.ls3", "3D-LOD-Objekt", "(*.lod.ls3)|*.lod.ls3", "A.1", "A.0", "A.1", "Landschaft", 0x7F01},  // 3
    {"lod0.ls3", "3D-Objekt (LOD0)", "(*.lod0.ls3)|*.lod0.ls3", "A.1", "A.0", "A.1", "Landschaft", 0x7F01},  // 4
    {"lod1.ls3", "3D-Objekt (LOD1)", "(*.lod1.ls3)|*.lod1.ls3", "A.1", "A.0", "A.1", "Landschaft", 0x7F01},  // 5
    {"lod2.ls3", "3D-Objekt (LOD2)", "(*.lod2.ls3)|*.lod2.ls3", "A.1", "A.0", "A.1", "Landschaft", 0x7F01},  // 6
    {"lod3.ls3", "3D-Objekt (LOD3)", "(*.lod3.ls3)|*.lod3.ls3", "A.1", "A.0", "A.1", "Landschaft", 0x7F01},  // 7
    {"ftd", "Führerstand", "(*.ftd)|*.ftd", "A.1", "A.0", "A.1", "Fuehrerstand", 0x1D01},  // 8
    {"rv.fzg", "Fahrzeug", "(*.rv.fzg)|*.rv.fzg; *.link.txt", "A.1", "A.0", "A.1", "Fahrzeug", 0x1D01},  // 9
    {"fzg", "Fahrzeugkomponente", "(*.fzg)|*.fzg; *.link.txt", "A.1", "A.0", "A.1", "Fahrzeug", 0x1D01},  // 10
    {"trn", "Zug", "(*.trn)|*.trn", "A.1", "A.0", "A.1", "Zug", 0x1D01},  // 11
    {"fpn", "Fahrplan", "(*.fpn)|*.fpn;*.fpl", "A.1", "A.0", "A.1", "Fahrplan", 0x3D01},  // 12
    {"rovuup", "Programmupdate", "(*.rovuup)|*.rovuup", "A.0", "A.0", "A.1", "rovuup", 0x7D00},  // 13
    {"mfa", "MFA", "(*.mfa)|*.mfa", "A.1", "A.1", "A.1", "mfa", 0x1501},  // 14
    {"xml", "xml-Datei", "(*.xml)|*.xml", "A.0", "A.0", "A.0", "xml", 0x7F01},  // 15
    {"dds", "dds-Textur", "(*.dds)|*.dds", "", "", "A.0", "dds", 0x7F00},  // 16
    {"wav", "wav-Sound", "(*.wav)|*.wav", "", "", "A.0", "wav", 0x7F00},  // 17
    {"dem", "Gelände-Höhenmodell", "(*.dem)|*.dem", "", "", "A.0", "dem", 0x7F00},  // 18
    {"trf", "Georeferenziertes Bild", "(*.trf)|*.trf", "", "", "A.0", "trf", 0x7F00},  // 19
    {"png", "png-Grafik", "(*.png)|*.png", "", "", "A.0", "png", 0x7F00},  // 20
    {"turnout.xml", "Weiche", "(*.turnout.xml)|*.turnout.xml", "A.1", "A.0", "A.1", "Gleisplan", 0x5D01},  // 21
    {"signal.xml", "Signal", "(*.signal.xml)|*.signal.xml", "A.1", "A.0", "A.1", "Signal", 0x7D01},  // 22
    {"shape.xml", "Formkurve", "(*.shape.xml)|*.shape.xml", "A.1", "A.0", "A.1", "Formkurve", 0x7D01},  // 23
    {"platform.xml", "Bahnsteig", "(*.platform.xml)|*.platform.xml", "A.1", "A.0", "A.1", "Platform", 0x7D01},  // 24
    {"retainingwall.xml", "Stützmauer", "(*.retainingwall.xml)|*.retainingwall.xml", "A.1", "A.0", "A.1", "RetainingWall", 0x7D01},  // 25
    {"forest.xml", "Wald", "(*.forest.xml)|*.forest.xml", "A.1", "A.1", "A.1", "Forest", 0x7D01},  // 26
    {"material.xml", "Material", "(*.material.xml)|*.material.xml", "A.1", "A.0", "A.1", "Material", 0x7D01},  // 27
    {"switchgen.xml", "Weichengenerator", "(*.switchgen.xml)|*.switchgen.xml", "A.1", "A.0", "A.1", "switchgen", 0x7D01},  // 28
    {"input.xml", "Tastaturlayout", "(*.input.xml)|*.input.xml", "A.1", "A.0", "A.0", "Input", 0x3D01},  // 29
    {"joystick.xml", "Joysticklayout", "(*.joystick.xml)|*.joystick.xml", "A.1", "A.0", "A.0", "Joystick", 0x3D01},  // 30
    {"raildriver.xml", "Raildriver-Layout", "(*.raildriver.xml)|*.raildriver.xml", "A.1", "A.0", "A.0", "Raildriver", 0x3D01},  // 31
    {"editorjoystick.xml", "Joysticklayout", "(*.editorjoystick.xml)|*.editorjoystick.xml", "A.1", "A.0", "A.0", "EditorJoystick", 0x3D01},  // 32
    {"script.xml", "Verwaltungs-Script", "(*.script.xml)|*.script.xml", "A.1", "A.0", "A.1", "VerwaltungsScript", 0x7D01},  // 33
    {"rovu2files.xml", "Rovu 2-Massentausch", "(*.rovu2files.xml)|*.rovu2files.xml", "A.1", "A.0", "A.1", "Rovu2Tausch", 0x7D01},  // 34
    {"exe", "Anwendung", "(*.exe)|*.exe", "", "", "A.0", "exe", 0x7D00},  // 35
    {"link.txt", "Rovu-Link", "(*.link.txt)|*.link.txt", "", "", "A.0", "link.txt", 0x7D00},  // 36
    {"txt", "Textdatei", "(*.txt)|*.txt", "", "", "A.0", "link.txt", 0x7D00},  // 37
    {"x", "x-Datei", "(*.x)|*.x", "", "", "A.0", "x", 0x7F00},  // 38
    {"ls", "Weitere 3D-Dateien", "(*.ls; *.x; *.b3d)|*.ls; *.x; *.b3d", "", "", "A.0", "ls", 0x7D00},  // 39
    {"csv", "Textdatei mit Tabulator", "(*.csv)|*.csv", "", "", "A.0", "csv", 0x7D00},  // 40
    {"tga", "DirectX-kompatible Textur", "(*.tga; *.bmp; *.png; *.dib; *.jpg)|*.tga; *.bmp; *.png; *.dib; *.jpg", "", "", "A.0", "dds", 0x7F00},  // 41
    {"htm", "html-Datei", "(*.htm; *.html)|*.htm; *.html", "", "", "", "htm", 0x7F00},  // 42
    {"*", "Alle Dateien", "(*.*)|*.*", "", "", "", "*", 0x7F00},  // 43
    {"dbfahrpult.xml", "DB-Fahrpult-Layout", "(*.dbfahrpult.xml)|*.dbfahrpult.xml", "A.1", "A.0", "A.0", "DBFahrpult", 0x3D01},  // 44
    {"levelcrossing.xml", "Bahnübergang", "(*.levelcrossing.xml)|*.levelcrossing.xml", "A.1", "A.0", "A.1", "levelcrossing", 0x7D01},  // 45
    {"timetable.xml", "Buchfahrplan", "(*.timetable.xml)|*.timetable.xml", "A.1", "A.0", "A.1", "Buchfahrplan", 0x7F01},  // 46
    {"authority.xml", "Befehlskonfiguration", "(*.authority.xml)|*.authority.xml", "A.1", "A.0", "A.1", "authority", 0x7F01},  // 47
    {"result.xml", "Fahrtergebnis", "(*.result.xml)|*.result.xml", "A.1", "A.0", "A.1", "result", 0x7F01},  // 48
    {"gpa.xml", "GPA-Konfiguration", "(*.gpa.xml)|*.gpa.xml", "A.1", "A.0", "A.1", "GPA", 0x7F01},  // 49
    {"font.xml", "Schriftsatz", "(*.font.xml)|*.font.xml", "A.1", "A.0", "A.1", "Font", 0x7F01},  // 50
    {"bmp", "bmp-Grafik", "(*.bmp)|*.bmp", "", "", "A.0", "bmp", 0x7F00},  // 51
    {"lsb", "Binäre ls3-Daten", "(*.lsb)|*.lsb", "", "", "A.0", "lsb", 0x7F00},  // 52
    {"trn.xml", "Zugverband", "(*.trn.xml)|*.trn.xml", "A.1", "A.0", "A.1", "FahrzeugVarianten", 0x7F01},  // 53
}};
