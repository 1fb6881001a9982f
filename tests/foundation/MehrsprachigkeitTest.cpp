/*
 * Pins down the table of program texts: its size and order, lookup by key, export to a text file
 * and use from several threads. No test has to build the table before its first lookup. Keys are
 * either whole names or a prefix plus a number, and an unknown key gives an empty text instead of
 * an error. Texts may hold placeholders, which lookup returns untouched and TextFormatieren fills
 * in a separate step.
 */
#include "foundation/Mehrsprachigkeit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/Zeichensatz.h"
#include "platform/Result.h"

namespace {

// The generated key of an entry without its number ("phys_17" -> "phys_"),
// or the entry's own key for the fixed and bare-word pairs.
std::string Familie(const std::string& schluessel) {
  // Steps back over the trailing digits: "phys_17" stops after "phys_". A key without digits, or
  // with another character before them, such as "Tast_Individuell07", gives the empty string, so
  // all of those are counted together under "".
  size_t ende = schluessel.size();
  while (ende > 0 && std::isdigit(static_cast<unsigned char>(schluessel[ende - 1]))) --ende;
  return ende < schluessel.size() && ende > 0 && schluessel[ende - 1] == '_' ? schluessel.substr(0, ende)
                                                                             : std::string();
}

}  // namespace

TEST(Mehrsprachigkeit, TableHasItsFamiliesInBuildOrder) {
  TMehrsprachig tabelle;
  const auto eintraege = tabelle.Eintraege();
  // The listed families add up to 557, and 557 + 80 + 387 = 1024, so a key family missing from the
  // list below would upset one of the counts.
  ASSERT_EQ(eintraege.size(), 1024u);

  std::map<std::string, int> anzahl;
  for (const auto& e : eintraege) ++anzahl[Familie(e.Schluessel)];
  const std::map<std::string, int> erwartet = {
      {"Er_Sg_", 58}, {"Er_Tx_", 58},       {"Er_Bz_", 58},     {"AnkerKategorie_", 3}, {"Anker_", 19},
      {"ls3_Typ_", 25}, {"GF_Typ_", 9},     {"SG_Typ_", 9},     {"Tuer_Typ_", 6},       {"Fahrl_Typ_", 7},
      {"Beleuchtung_Typ_", 3}, {"SigFlag_", 4}, {"SigTyp_", 15}, {"StrFlag_Typ_", 5},  {"AniFkt_", 15},
      {"phys_", 103}, {"PrgrmDaten_", 5},   {"Datei_", 54},     {"Sound_", 6},          {"JoyEdit_", 11},
      {"Param_", 80}, {"LOD_", 4},
  };
  // The index operator creates a missing family with the count 0, so an absent one fails here as
  // well.
  for (const auto& [familie, n] : erwartet) EXPECT_EQ(anzahl[familie], n) << familie;
  // The rest: 80 notch-function names and the 387 fixed pairs.
  EXPECT_EQ(anzahl[""], 80 + 387);

  // Order at the seams of the families.
  EXPECT_EQ(eintraege[0].Schluessel, "Er_Sg_1");
  // The number in a key is an event number and not a position: the fourth entry is already
  // 1000002.
  EXPECT_EQ(eintraege[3].Schluessel, "Er_Sg_1000002");
  // Each seam is the sum of the families before it: three event families of 58 make 174. From 473
  // on, 80 names and 80 Param_ entries lead to LOD_0 at 633.
  EXPECT_EQ(eintraege[174].Schluessel, "AnkerKategorie_0");
  EXPECT_EQ(eintraege[456].Schluessel, "Sound_0");
  EXPECT_EQ(eintraege[473].Schluessel, "Nichts");
  EXPECT_EQ(eintraege[474].Schluessel, "Param_0");
  EXPECT_EQ(eintraege[633].Schluessel, "LOD_0");
  EXPECT_EQ(eintraege[637].Schluessel, "Rovu3Grafik.CreateDevice");
  EXPECT_EQ(eintraege[1023].Schluessel, "Rovu3DDEM.UnbekanntesDEM");
}

TEST(Mehrsprachigkeit, LookupIgnoresCaseAndGivesEmptyForUnknownKeys) {
  TMehrsprachig tabelle;
  const std::string nichtRovu = tabelle.Text("RovuXML.NichtRovu");
  EXPECT_EQ(nichtRovu, "Keine Rovu-Datei (\"%s\")");
  EXPECT_EQ(tabelle.Text("rovuxml.nichtrovu"), nichtRovu);
  EXPECT_EQ(tabelle.Text("ROVUXML.NICHTROVU"), nichtRovu);

  EXPECT_EQ(tabelle.Text(""), "");
  EXPECT_EQ(tabelle.Text("RovuXML.GibtEsNicht"), "");
  EXPECT_EQ(tabelle.Text("RovuXML.NichtRovu "), "");  // no trimming
}

TEST(Mehrsprachigkeit, GeneratedKeysGiveTheirTableTexts) {
  TMehrsprachig tabelle;
  struct Fall {
    std::string_view praefix;
    int64_t nummer;
    std::string_view text;
  } faelle[] = {
      {"Er_Bz_", 1000002, "Ende Weichenbereich"},
      {"Er_Bz_", 2, ""},  // no event has that number
      {"Er_Sg_", 1, "Geschwindigkeitsangabe"},
      {"Er_Tx_", 6, "Text"},
      {"Er_Bz_", 4003, "GNT-Indusi-Unterdrückung"},
      {"phys_", 0, "keine Funktion"},
      {"phys_", 17, "Uhrzeit Minute"},
      {"phys_", 102, "Status Türen"},
      {"phys_", 103, ""},
      {"Datei_", 12, "Fahrplan"},
      {"Datei_", 34, "Rovu 2-Massentausch"},
      {"Datei_", 36, "Rovu-Link"},
      {"Datei_", 53, "Zugverband"},
      {"Anker_", 15, "Anbaupunkt Speiseleitung"},
      {"SG_Typ_", 2, "Kein restriktiver Modus der PZB90 "},
      {"Param_", 0, ""},  // the key exists, its row has no parameter
      {"Param_", 78, "0...1"},
      {"LOD_", 3, "Level 3"},
  };
  // Prefix and number are joined to form the key. An empty result has two meanings, either no such
  // key, as for phys_103, or a key whose text is empty, as for Param_0. The trailing blank in the
  // SG_Typ_2 text belongs to the text and is compared too.
  for (const auto& f : faelle) EXPECT_EQ(tabelle.Text(f.praefix, f.nummer), f.text) << f.praefix << f.nummer;

  EXPECT_EQ(tabelle.Text("Nichts"), "Nichts");
  EXPECT_EQ(tabelle.Text("HllFuellen"), "Hll Füllen");
  EXPECT_EQ(tabelle.Text("Tast_Individuell07"), "Individuell 07");
}

TEST(Mehrsprachigkeit, FixedPairsCarryTheirTexts) {
  TMehrsprachig tabelle;
  struct Fall {
    std::string_view schluessel, text;
  } faelle[] = {
      {"Rovu3Grafik.CreateDevice", "CreateDevice fehlgeschlagen"},
      {"RovuFstFunktionalitaetBasis_NoMelder", "Angegebenes Bedienelement (\"%s\") ist nicht vom Typ Melder"},
      {"RovuFstFunktionalitaetKombiRasteBelegung.ParserRastenbelegung", "Unbekannte Kombischalter-Funktion \"%s\""},
      {"Rovu3Strecke.FahrstrSignale", "Fahrstraße \"%s\" enthält ungültige Signalelement-Nr. %d (Modul %s)"},
      {"Koppelart_Nichts", "Keine Koppelung"},
      {"RovuSound.Trig_Beide", "Beide Richtungen an"},
      {"RovuAllgStandardoperationen.TM_Kompass", "Kompaß"},
      {"Rovu3DDEM.UnbekanntesDEM", "Unbekannte DEM-Version (\"%s\" statt \"*MICRODEM DEM\" oder \"*MICRODEM v.2\")"},
      // Keys that no text has been written for yet.
      {"RovuStreckeneditor3Form.Zirkel", ""},
      {"Rovu3Strecke.FileNotFound", ""},
  };
  for (const auto& f : faelle) EXPECT_EQ(tabelle.Text(f.schluessel), f.text) << f.schluessel;
}

TEST(Mehrsprachigkeit, DirectXFehlerTextKnowsTwoCodes) {
  TMehrsprachig tabelle;
  EXPECT_EQ(tabelle.DirectXFehlerText(0x8876017Cu), "Kein Grafikartenspeicher mehr frei");
  EXPECT_EQ(tabelle.DirectXFehlerText(0x88760827u), "Schwerwiegender Fehler im Grafiktreiber");
  // Codes without a text of their own give an empty string and no general message, even the plain
  // failure code, so a caller must supply its own wording.
  for (uint32_t code : {0u, platform::kFail, 0x88760868u}) EXPECT_EQ(tabelle.DirectXFehlerText(code), "") << code;
}

TEST(Mehrsprachigkeit, ExportWritesTheTemplateInWindows1252) {
  testsupport::TempDir dir;
  const auto datei = dir / "sprache.txt";
  // The file exists beforehand, so the exact line count below also shows that the export replaces
  // its contents.
  dir.write("sprache.txt", "old contents");
  TMehrsprachig tabelle;
  // The extra lines follow the table as given, and even an empty one becomes a line: 1024 + 2 =
  // 1026.
  ASSERT_TRUE(tabelle.Exportieren(datei.string(), {"FormHaupt.ButtonOK.Caption = Übernehmen", ""}));

  const std::string inhalt = testsupport::readFile(datei);
  EXPECT_FALSE(IstUtf8(inhalt));  // umlauts are single Windows-1252 bytes
  const std::string utf8 = Windows1252NachUtf8(inhalt);
  std::vector<std::string> zeilen;
  size_t start = 0;
  for (size_t p; (p = utf8.find("\r\n", start)) != std::string::npos; start = p + 2) {
    zeilen.push_back(utf8.substr(start, p - start));
  }
  // The loop stops at the last CR LF and leaves start just behind it. Any text after that point
  // would make start smaller than the size.
  EXPECT_EQ(start, utf8.size()) << "every line ends with CR LF";
  ASSERT_EQ(zeilen.size(), 1026u);
  EXPECT_EQ(zeilen[0], "Er_Sg_1 = Geschwindigkeitsangabe");
  // An entry without a text is still exported with its separator, so a translator sees that the
  // key exists.
  EXPECT_EQ(zeilen[474], "Param_0 = ");
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for the beginning of the line.
  EXPECT_EQ(zeilen[1023].rfind("Rovu3DDEM.UnbekanntesDEM = Unbekannte DEM-Version (", 0), 0u);
  EXPECT_EQ(zeilen[1022], "Rovu3DDEM.HeaderMeter = DEM ist nicht der Einheit in Meter erstellt");
  EXPECT_EQ(zeilen[1024], "FormHaupt.ButtonOK.Caption = Übernehmen");
  EXPECT_EQ(zeilen[1025], "");
  for (size_t i = 0; i < 1024; ++i) EXPECT_NE(zeilen[i].find(" = "), std::string::npos) << i;
}

TEST(Mehrsprachigkeit, ExportToAnUnwritablePlaceIsReported) {
  testsupport::TempDir dir;
  testsupport::MeldungsMitschnitt mitschnitt;
  TMehrsprachig tabelle;
  // The folder "fehlt" is not created, so the file cannot be opened for writing.
  const auto datei = dir / "fehlt" / "sprache.txt";
  EXPECT_FALSE(tabelle.Exportieren(datei.string()));
  EXPECT_TRUE(mitschnitt.Enthaelt("sprache.txt"));
  ASSERT_EQ(mitschnitt.Anzahl(), 1u);
  EXPECT_EQ(mitschnitt.Eintraege()[0].schwere, 2);
}

TEST(Mehrsprachigkeit, ConcurrentFirstLookupsAndRebuildsAgree) {
  TMehrsprachig tabelle;
  std::vector<std::thread> threads;
  // Sized before the threads start. Each thread writes only its own element and the vector never
  // grows, so the results themselves need no lock.
  std::vector<std::string> ergebnisse(8);
  for (size_t t = 0; t < ergebnisse.size(); ++t) {
    // t is captured by value because the loop variable changes while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        // Thread 0 rebuilds the table at rounds 0, 50, 100 and 150 while the other seven keep
        // reading.
        if (t == 0 && i % 50 == 0) tabelle.Aufbauen();
        ergebnisse[t] = tabelle.Text("phys_", 1);
        // Leaving at once keeps the wrong text for the check after the join; the next round would
        // overwrite it.
        if (ergebnisse[t] != "Geschwindigkeit") return;
      }
    });
  }
  for (auto& th : threads) th.join();
  for (const auto& e : ergebnisse) EXPECT_EQ(e, "Geschwindigkeit");
}

TEST(Mehrsprachigkeit, GlobalTableServesTheProgram) {
  EXPECT_EQ(Mehrsprachig.Text("rovu3grafik.present"), "Present fehlgeschlagen");
}

// Placeholders are filled from the given texts only: a text with more
// placeholders than arguments (a translation, a stray "%s" in a file name)
// keeps the rest as written instead of reading beyond its arguments.
TEST(Mehrsprachigkeit, TextFormatierenFillsOnlyWhatItIsGiven) {
  struct Fall {
    const char* muster;
    // An initializer_list does not own its elements. They live as long as the array faelle, which
    // is initialised in braces, so a Fall must not be kept beyond it.
    std::initializer_list<std::string_view> argumente;
    const char* ergebnis;
  };
  const Fall faelle[] = {
      {"Datei %s fehlt", {"a.ls3"}, "Datei a.ls3 fehlt"},
      {"%d von %s", {"3", "x"}, "3 von x"},
      {"%s und %s und %s", {"a"}, "a und %s und %s"},
      {"100%% %f", {"1,5"}, "100% 1,5"},
      {"%x %n %s%", {"a"}, "%x %n a%"},
      {"ohne Platzhalter", {"überzählig"}, "ohne Platzhalter"},
  };
  // The letter after the percent sign does not convert anything: %s, %d and %f each insert the
  // next text as it is. %% becomes one percent sign. %x, %n and a lone % at the end stay as
  // written and use up no argument, and surplus arguments are ignored.
  for (const Fall& f : faelle) EXPECT_EQ(TextFormatieren(f.muster, f.argumente), f.ergebnis) << f.muster;
}
