#include "foundation/DateiFilter.h"

#include <gtest/gtest.h>

TEST(DateiFilter, OffersTheMaskedRowsThenAllFiles) {
  constexpr auto Z = DateiFilterZeile;
  struct Fall {
    uint64_t maske;
    uint8_t start;
    std::string_view filter, auswahl;
    int32_t index;
    std::string_view endung;
  } faelle[] = {
      {Z(16), 16, "dds-Textur (*.dds);;(*)", "dds-Textur (*.dds)", 1, "dds"},
      {Z(16) | Z(50), 50, "dds-Textur (*.dds);;Schriftsatz (*.font.xml);;(*)", "Schriftsatz (*.font.xml)", 2,
       "font.xml"},
      // Several masks per row, with and without blanks after the ";".
      {Z(39) | Z(12) | Z(9), 12,
       "Fahrzeug (*.rv.fzg *.link.txt);;Fahrplan (*.fpn *.fpl);;Weitere 3D-Dateien (*.ls *.x *.b3d);;(*)",
       "Fahrplan (*.fpn *.fpl)", 2, "fpn"},
      // "*.*" would miss files without a point here.
      {Z(43), 43, "Alle Dateien (*);;(*)", "Alle Dateien (*)", 1, ""},
      // A start row that is not offered selects the first entry.
      {Z(37), 48, "Textdatei (*.txt);;(*)", "Textdatei (*.txt)", 1, "result.xml"},
      {0, 200, "(*)", "(*)", 1, ""},
      // Bits beyond the table offer nothing.
      {Z(53) | Z(63), 53, "Zugverband (*.trn.xml);;(*)", "Zugverband (*.trn.xml)", 1, "trn.xml"},
  };
  for (const auto& f : faelle) {
    const TDateiFilter d = FilterAufbauen(f.maske, f.start);
    EXPECT_EQ(d.Filter, f.filter) << f.maske;
    EXPECT_EQ(d.Auswahl, f.auswahl) << f.maske;
    EXPECT_EQ(d.FilterIndex, f.index) << f.maske;
    EXPECT_EQ(d.Endung, f.endung) << f.maske;
  }

  const TDateiFilter alle = FilterAufbauen(~uint64_t{0}, 53);
  EXPECT_EQ(alle.FilterIndex, 54);
  EXPECT_EQ(alle.Filter.rfind("Gleisplan (*.st2);;Strecke (*.st3);;3D-Objekt (*.ls3);;", 0), 0u);
  EXPECT_TRUE(alle.Filter.ends_with(";;Zugverband (*.trn.xml);;(*)"));
}
