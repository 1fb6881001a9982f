#pragma once
// The category trees of the data folder ("_Setup\categories.txt" for file
// categories, "_Setup\colouring.txt" for colourings): one node per line, the
// number of leading tabs is the node's depth, the rest of the line its text.
#include <string>
#include <string_view>
#include <vector>

struct TKategorieKnoten {
  std::string Text;
  std::vector<TKategorieKnoten> Kinder;
  bool operator==(const TKategorieKnoten&) const = default;
};
using TKategorieBaum = std::vector<TKategorieKnoten>;

// Which file of "_Setup" the category dialog loads.
inline constexpr int KategorieDateiFarben = 1;      // "colouring.txt"
inline constexpr int KategorieDateiKategorien = 2;  // "categories.txt"

// The stored name of that file ("_Setup\categories.txt" ...); empty for any other number.
std::string KategorieDateiName(int art);

// Builds the tree from a file's contents. A line deeper than one level below
// the line before is reported (with `dateiname` and the line number) and kept
// one level below it; wholly empty lines are passed over; lines that are not
// UTF-8 are read as Windows-1252.
TKategorieBaum KategorienAusText(std::string_view inhalt, const std::string& dateiname);
// The file form: one line per node, depth-first, ended by CR LF. Tabs and line
// breaks inside a text become blanks, so the file reads back as the same tree.
std::string KategorienAlsText(const TKategorieBaum& baum);

// Reads the file (a stored name, relative to `datenordner`); a file that
// cannot be read is reported and gives false with `baum` unchanged.
bool KategorieDateiLaden(const std::string& datenordner, const std::string& dateiname, TKategorieBaum& baum);
// Replaces the file by the tree (through the "~" file); false, reported, when
// it cannot be written, and the old file stays.
bool KategorieDateiSpeichern(const std::string& datenordner, const std::string& dateiname, const TKategorieBaum& baum);

// The category text of a path of node texts from the top down: each part
// preceded by a backslash ("\Gebäude\Bahnhof").
std::string KategoriePfad(const std::vector<std::string>& teile);
