/*
 * Turns a bit mask of file-type rows into the filter text, preselected entry and default extension
 * of a file dialog. Rows are visited in table order, each mask list is rewritten as
 * blank-separated patterns, and an entry for all files closes the text.
 */
#include "foundation/DateiFilter.h"

#include <string_view>

#include "foundation/RovuDateiTypen.h"

namespace {

// The table keeps the Windows form "(label)|mask; mask". Qt derives the
// patterns from the parentheses and separates them by blanks, and on this
// system "*.*" would miss files without a point, so it becomes "*".
std::string Muster(std::string_view filter) {
  // Without a '|' the whole text counts as masks. "(Bilder)|*.bmp; *.*" gives "*.bmp *".
  const size_t strich = filter.find('|');
  std::string_view masken = strich == std::string_view::npos ? filter : filter.substr(strich + 1);
  std::string muster;
  while (!masken.empty()) {
    const size_t ende = masken.find(';');
    std::string_view maske = masken.substr(0, ende);
    masken = ende == std::string_view::npos ? std::string_view() : masken.substr(ende + 1);
    while (!maske.empty() && maske.front() == ' ') maske.remove_prefix(1);
    while (!maske.empty() && maske.back() == ' ') maske.remove_suffix(1);
    // Skips the empty parts that doubled or trailing semicolons leave.
    if (maske.empty()) continue;
    if (!muster.empty()) muster += ' ';
    muster += maske == "*.*" ? std::string_view("*") : maske;
  }
  return muster;
}

}  // namespace

TDateiFilter FilterAufbauen(uint64_t rovuFilter, uint8_t rovuFilterStart) {
  TDateiFilter f;
  int32_t position = 0;
  for (size_t zeile = 0; zeile < DateiTypen.size(); ++zeile) {
    // Rows from 64 on get an empty mask and are not offered.
    if ((rovuFilter & DateiFilterZeile(static_cast<unsigned>(zeile))) == 0) continue;
    const TDateiTypensDef& typ = DateiTypen[zeile];
    const std::string eintrag = std::string(typ.Beschreibung) + " (" + Muster(typ.Filter) + ")";
    f.Filter += eintrag + ";;";
    ++position;
    if (zeile == rovuFilterStart) {
      f.Auswahl = eintrag;
      // Counts offered rows, not table rows: with bits 2 and 5 set and row 5 preselected, the
      // index is 2.
      f.FilterIndex = position;
    }
  }
  const std::string alle = "(*)";
  f.Filter += alle;
  // When no row is offered, no ";;" is found and the choice becomes "(*)".
  if (f.Auswahl.empty()) f.Auswahl = f.Filter.substr(0, f.Filter.find(";;"));
  // The extension comes from the requested row even when the mask does not offer it.
  if (rovuFilterStart < DateiTypen.size() && DateiTypen[rovuFilterStart].Endung != "*") {
    f.Endung = DateiTypen[rovuFilterStart].Endung;
  }
  return f;
}
