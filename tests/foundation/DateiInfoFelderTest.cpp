/*
 * The info block of a file is turned into the fields of a dialog and back, and the whole edit is
 * run with a function in place of the dialog. Fields are edited on a copy and reach the info block
 * only when the dialog returns true, which also marks the object as changed.
 */
#include "foundation/DateiInfoFelder.h"

#include <gtest/gtest.h>

#include "foundation/RovuXMLObjekt.h"

namespace {

TInfo BeispielInfo() {
  TInfo info;
  info.DateiTyp = "Landschaft";
  info.Dateiname = "Objekte\\Haus.ls3";
  info.Version = "A.1";
  info.MinVersion = "A.0";
  info.Autoren = {{7, "Erika", "erika@example.org", 1.5f, "Modell"}};
  info.ObjektID = 12;
  info.Lizenz = 1;
  info.EinsatzAb = 45000.75;
  info.Beschreibung = "Erste Zeile;Zweite Zeile;";
  info.DateiKategorie = "\\Gebäude\\Haus";
  return info;
}

// Stands in for the window layer's dialog.
class DialogAttrappe {
 public:
  // The dialog stays installed for the lifetime of this object, so each test step puts it in a
  // scope of its own. The final check relies on the destructor having removed it.
  explicit DialogAttrappe(std::function<bool(TDateiInfoFelder&)> f) { InfoDialogSetzen(std::move(f)); }
  ~DialogAttrappe() { InfoDialogSetzen({}); }
};

}  // namespace

TEST(DateiInfoFelder, DescriptionSplitsIntoLinesAndJoinsBackWithSemicolons) {
  const TDateiInfoFelder f = DateiInfoFelderAusInfo(BeispielInfo());
  // The semicolon at the end closes the last line and does not open an empty third one.
  EXPECT_EQ(f.Beschreibung, (std::vector<std::string>{"Erste Zeile", "Zweite Zeile"}));
  EXPECT_EQ(f.Version, "A.1");
  EXPECT_EQ(f.Dateiname, "Objekte\\Haus.ls3");

  TDateiInfoFelder neu = f;
  // A semicolon typed within a line comes back as a comma, or "a;b" would be split in two at the
  // next reading.
  neu.Beschreibung = {"a;b", "c"};
  neu.Lizenz = 3;
  neu.ObjektID = 99;
  neu.EinsatzBis = 46000;
  neu.Kategorie = "\\X";
  neu.Autoren.push_back({8, "Max", "", 0, ""});
  neu.Version = "Z.9";  // shown only: never taken back
  TInfo info = BeispielInfo();
  DateiInfoFelderInInfo(neu, info);
  EXPECT_EQ(info.Beschreibung, "a,b;c;");
  EXPECT_EQ(info.Lizenz, 3);
  EXPECT_EQ(info.ObjektID, 99);
  EXPECT_EQ(info.EinsatzAb, 45000.75);
  EXPECT_EQ(info.EinsatzBis, 46000);
  EXPECT_EQ(info.DateiKategorie, "\\X");
  EXPECT_EQ(info.Autoren.size(), 2u);
  EXPECT_EQ(info.Version, "A.1");
  EXPECT_EQ(info.DateiTyp, "Landschaft");
}

TEST(DateiInfoFelder, AuthorLineHasTwoDecimalsInTheUsersFormat) {
  const TAutor a{7, "Erika", "erika@example.org", 1.5f, "Modell"};
  EXPECT_EQ(AutorZeile(a, ','), "ID: 7; Aufwand: 1,50; Erika (erika@example.org) Modell");
  // Empty texts keep their separators, hence the two blanks before the brackets and the one after.
  EXPECT_EQ(AutorZeile(TAutor{}, '.'), "ID: 0; Aufwand: 0.00;  () ");
}

TEST(DateiInfoFelder, AnUnchangedDayKeepsTheStoredTimeOfDay) {
  // The day is the stored value rounded down, not cut towards zero: -1.5 belongs to day -2, so
  // choosing -2 keeps it. A different day replaces the value entirely: 45000.75 with day 45001
  // becomes 45001, without the .75.
  struct Fall {
    double bisher;
    int64_t tag;
    double erwartet;
  } faelle[] = {{45000.75, 45000, 45000.75}, {45000.75, 45001, 45001}, {0, 0, 0}, {-1.5, -2, -1.5}, {0, 45000, 45000}};
  for (const Fall& f : faelle) EXPECT_EQ(DatumUebernehmen(f.bisher, f.tag), f.erwartet) << f.bisher << " " << f.tag;
}

TEST(InfoBearbeiten, OkTakesTheFieldsAndSetsChangedCancelLeavesAllAsItWas) {
  TRovuXMLObjekt objekt;
  objekt.InfoSetzen(BeispielInfo());
  objekt.Geaendert = false;
  {
    DialogAttrappe dialog([](TDateiInfoFelder& f) {
      f.ObjektID = 5;
      f.Beschreibung = {"neu"};
      return false;
    });
    EXPECT_FALSE(objekt.InfoBearbeiten());
    EXPECT_EQ(objekt.Info.ObjektID, 12);
    EXPECT_EQ(objekt.Info.Beschreibung, "Erste Zeile;Zweite Zeile;");
    EXPECT_FALSE(objekt.Geaendert);
  }
  {
    DialogAttrappe dialog([](TDateiInfoFelder& f) {
      // Both original lines are back, so nothing from the cancelled run has stuck.
      EXPECT_EQ(f.Beschreibung.size(), 2u);
      f.ObjektID = 5;
      f.Beschreibung = {"neu"};
      return true;
    });
    EXPECT_TRUE(objekt.InfoBearbeiten());
    EXPECT_EQ(objekt.Info.ObjektID, 5);
    EXPECT_EQ(objekt.Info.Beschreibung, "neu;");
    EXPECT_EQ(objekt.Info.Dateiname, "Objekte\\Haus.ls3");
    EXPECT_TRUE(objekt.Geaendert);
  }
  // The accepted edit set the flag; without clearing it the last check would prove nothing.
  objekt.Geaendert = false;
  EXPECT_FALSE(objekt.InfoBearbeiten());  // no dialog installed
  EXPECT_FALSE(objekt.Geaendert);
}
