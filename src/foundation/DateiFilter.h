#pragma once
// The filter of the program's file dialogs, built from rows of the file-type
// table: bit n of the mask offers row n, and one row is preselected. The text
// is in the form Qt's file dialogs take, so the core stays free of Qt.
#include <cstdint>
#include <string>

struct TDateiFilter {
  // The offered rows in row order, then all files; entries joined by ";;",
  // each "description (patterns)" with the patterns separated by blanks.
  std::string Filter;
  // The entry of the preselected row (the first entry when that row is not
  // offered) and its position, counted from 1.
  std::string Auswahl;
  int32_t FilterIndex = 1;
  // Default extension without the leading point, from the row asked to be
  // preselected; empty for "all files" or a row the table does not have.
  std::string Endung;
};

// `rovuFilter` selects the rows to offer, `rovuFilterStart` the row to
// preselect. Bits beyond the table's rows are ignored.
TDateiFilter FilterAufbauen(uint64_t rovuFilter, uint8_t rovuFilterStart);

// The mask that offers the one row `zeile`.
constexpr uint64_t DateiFilterZeile(unsigned zeile) { return zeile < 64 ? uint64_t{1} << zeile : 0; }
