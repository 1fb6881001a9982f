// Written orders: which template an order number gets, and a template
// composed from an order.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "ZugTestUmgebung.h"
#include "run/Befehl.h"

using namespace zugtest;

namespace {

// The lowest byte of an order number is compared with IDFormular and the next one with IDStart,
// both written in hexadecimal: 0x00001F02 is form 2, start 1F. An attribute left out counts as
// zero and so matches any value.
TEST(Befehlskonfiguration, FirstFittingAssignmentWinsAndZeroMatchesAny) {
  Datenordner d;
  const auto zuordnung = [](const std::string& ids, const std::string& datei) {
    return "<Zuordnung " + ids + "><Datei Dateiname=\"" + datei + "\"/></Zuordnung>";
  };
  d.dir().write("b.authority.xml",
                Datei("authority", "<authority>" + zuordnung("IDFormular=\"2\" IDStart=\"1F\"", "zwei.htm") +
                                       zuordnung("", "alle.htm") + zuordnung("IDFormular=\"3\"", "drei.htm") +
                                       zuordnung("IDFormular=\"100\"", "kaputt.htm") +
                                       "<Signalbezeichnungen><Variante Text=\"Hauptsignal\"/>"
                                       "<Variante Text=\"Sperrsignal\"/></Signalbezeichnungen>"
                                       "<ZugSchlussLaterne Dateiname=\"laterne.ls3\"/></authority>"));
  TBefehlskonfiguration k;
  k.LadenDatei(Datenverzeichnis, "b.authority.xml", nullptr);
  EXPECT_EQ(k.VorlageSuchen(0x00001F02), "zwei.htm");
  EXPECT_EQ(k.VorlageSuchen(0x00000003), "alle.htm");  // the all-zero one stands before "drei"
  // Form 2 fits the first assignment but start 1E does not, so the search goes on to the one
  // without conditions.
  EXPECT_EQ(k.VorlageSuchen(0x00001E02), "alle.htm");
  // Four are written, three are kept: a form of hexadecimal 100 does not fit into one byte.
  EXPECT_EQ(k.Zuordnungen.size(), 3u);
  EXPECT_EQ(k.Signalbezeichnung(1), "Sperrsignal");
  // Indexes count from zero, and one past the end gives an empty text.
  EXPECT_EQ(k.Signalbezeichnung(2), "");
  EXPECT_EQ(k.ZugSchlussLaterne.Dateiname, "laterne.ls3");
}

// Covers the sources a placeholder can be filled from: the order's own parts, fixed texts of a
// block that fits the order, and a blank for what is left over.
TEST(Befehlsvorlage, PartsFillTheirPlaceholdersAndTheRestBecomesBlank) {
  testsupport::TempDir dir;
  const auto pfad = dir.write(
      "v.htm",
      "<html><rovudef ID=\"@ZUG@\"/><rovudef ID=\"@ORT@\"/><rovudef ID=\"@LEER@\"/>\n"
      "<rovubefehl typ=\"1;2\"><eintrag ID=\"@ZUG@\"/><eintrag ID=\"@ORT@\"/>"
      "<textdef ID=\"@GRUND@\" text=\"Signalstörung\"/><formatdef ID=\"x\" format=\"fett\"/></rovubefehl>\n"
      "<rovubefehl typ=\"0\"><textdef ID=\"@WEG@\" text=\"ohne\"/></rovubefehl>\n"
      "<p>Zug @ZUG@ in @ORT@: @GRUND@, <rovu id=\"x\">@LEER@</rovu> @WEG@</p></html>\n");
  TBefehlsvorlage v;
  ASSERT_TRUE(v.VorlageLaden(pfad.string()));
  EXPECT_EQ(v.Platzhalter.size(), 3u);
  ASSERT_EQ(v.Vorlagen.size(), 2u);
  TBefehl b;
  // Form 2 is in the list "1;2", so the first block applies. The block of type 0 applies as well,
  // which is where "ohne" comes from.
  b.Nummer = 0x00000002;
  // Parts go to the "eintrag" elements by position: the first fills @ZUG@, the second @ORT@.
  b.Teile[BefehlFormular] = {"4711", "C:\\Ort\\Feld"};
  const std::string seite = v.Zusammensetzen(b);
  // The first backslash of the place is dropped and the second stays. @LEER@ has no value and
  // turns into a non-breaking space, while the format named "x" becomes the class of the span.
  EXPECT_NE(seite.find("<p>Zug 4711 in C:Ort\\Feld: Signalstörung, <span class=\"fett\">&nbsp;</span> ohne</p>"),
            std::string::npos)
      << seite;
  // A template that does not exist changes nothing.
  EXPECT_FALSE(v.VorlageLaden((dir / "fehlt.htm").string()));
  // The two blocks of the earlier load are still there.
  EXPECT_EQ(v.Vorlagen.size(), 2u);
}

// The search must go on behind the inserted text. Starting again at the front would find @X@
// inside the replacement each time and never end.
TEST(Befehlsvorlage, ValueHoldingItsOwnPlaceholderEnds) {
  std::string t = "a @X@ b @X@";
  AllesErsetzen(t, "@X@", "(@X@)");
  EXPECT_EQ(t, "a (@X@) b (@X@)");
}

}  // namespace
