#include "foundation/RovuXML.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "XmlMitschrift.h"
#include "foundation/RovuParsen.h"

using testsupport::MeldungsMitschnitt;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::XmlMitschrift;

namespace {

// Writes the content of the golden file: every value kind, omitted neutral
// values, an empty element and an element with children.
bool GoldenSchreiben(TRovuXML& x) {
  x.ElementSchreiben("Info", nullptr, [&x](void*) {
    x.AttributSchreiben("DateiTyp", "Strecke");
    x.AttributSchreiben("Version", "A.1");
    x.AttributSchreiben("Leer", "");
    x.ElementSchreiben("AutorEintrag", nullptr, [&x](void*) {
      x.AttributSchreiben("AutorName", "A <B> \"C\" & D ü");
      return false;
    });
    // A text that is not UTF-8 in memory is written as Windows-1252, so the
    // line stays UTF-8 for the reader.
    x.ElementSchreiben("AutorEintrag", nullptr, [&x](void*) {
      x.AttributSchreiben("AutorName", "M\xFCller");
      return false;
    });
    return true;
  });
  x.ElementSchreiben("Strecke", nullptr, [&x](void*) {
    x.SchreibeInteger("Ganz", -5);
    x.SchreibeInteger("Null", 0);
    x.SchreibeInt64("Gross", 1234567890123);
    x.SchreibeFarbe("Farbe", 0x00A0B0C1);
    x.SchreibeSingle("Eineinhalb", 1.5f);
    x.SchreibeSingle("Zwei", 2.0f);
    x.SchreibeSingle("Winzig", 1e-5f);
    x.SchreibeSingle("NullKomma", 0.0f);
    x.SchreibeSingle("Zehntel", 0.1f);
    x.SchreibeSingleGenau("Drittel", 1.0f / 3.0f);
    x.SchreibeBoolean("Ja", true);
    x.SchreibeBoolean("Nein", false);
    x.SchreibeDatumZeit("Tag", 45000.0);
    x.SchreibeDatumZeit("Mittag", 45000.5);
    x.SchreibeDatumZeit("KeinDatum", 0.0);
    x.ElementSchreiben("Gruppe", nullptr, [&x](void*) {
      x.ElementSchreiben("Leer", nullptr, {});
      return true;
    });
    return true;
  });
  return true;
}

std::string Lesen(const std::filesystem::path& datei, XmlMitschrift& m) {
  TRovuXML x;
  m.xml = &x;
  EXPECT_TRUE(x.Laden(datei.parent_path().string(), datei.filename().string(), nullptr, m.Handler()));
  m.markiert = x.Abgelehnt() || x.Unvollstaendig();
  return m.text;
}

// Reads `inhalt` as the file "t.xml".
std::string InhaltLesen(const std::string& inhalt, XmlMitschrift& m) {
  TempDir dir;
  dir.write("t.xml", inhalt);
  return Lesen(dir / "t.xml", m);
}

}  // namespace

TEST(RovuXML, WritesTheGoldenFileByteForByteAndReadsItBack) {
  TempDir dir;
  TRovuXML x;
  ASSERT_TRUE(x.Speichern(dir.path().string(), "golden.xml", nullptr, [&x](void*) { return GoldenSchreiben(x); }));
  const std::string golden = readFile(std::string(ROVU_FIXTURES) + "/xml/golden.xml");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(readFile(dir / "golden.xml"), golden);
  EXPECT_FALSE(std::filesystem::exists(dir / "golden.xml~"));

  XmlMitschrift m;
  MeldungsMitschnitt mitschnitt;
  EXPECT_EQ(Lesen(dir / "golden.xml", m),
            "?xml\n  version=1.0\n  encoding=UTF-8\n"
            "Rovu\n"
            "  Info\n    DateiTyp=Strecke\n    Version=A.1\n"
            "    AutorEintrag\n      AutorName=A <B> \"C\" & D ü\n"
            "    AutorEintrag\n      AutorName=Müller\n"
            "  Strecke\n    Ganz=-5\n    Gross=1234567890123\n    Farbe=000A0B0C1\n    Eineinhalb=1.5\n"
            "    Zwei=2\n    Winzig=0\n    Zehntel=0.1\n    Drittel=0.333333\n    Ja=1\n    Tag=2023-03-15\n"
            "    Mittag=2023-03-15 12:00:00\n"
            "    Gruppe\n      Leer\n");
  // What the writer writes is read whole, without a word.
  EXPECT_FALSE(m.markiert);
  EXPECT_EQ(mitschnitt.Anzahl(), 0u);
}

TEST(RovuXML, ValueTexts) {
  EXPECT_EQ(TRovuXML::SingleText(1.5f), "1.5");
  EXPECT_EQ(TRovuXML::SingleText(2.0f), "2");
  EXPECT_EQ(TRovuXML::SingleText(1e-5f), "0");
  EXPECT_EQ(TRovuXML::SingleText(-1e-5f), "0");
  EXPECT_EQ(TRovuXML::SingleText(0.1f), "0.1");
  EXPECT_EQ(TRovuXML::SingleText(-2.25f), "-2.25");
  EXPECT_EQ(TRovuXML::SingleText(0.03125f), "0.0313");  // an exact half rounds away from zero
  EXPECT_EQ(TRovuXML::SingleText(9.99996f), "10");
  EXPECT_EQ(TRovuXML::SingleText(123456.789f), "123456.7891");
  EXPECT_EQ(TRovuXML::SingleText(98765432.0f), "98765432");
  EXPECT_EQ(TRovuXML::SingleText(1e13f), "9999999827968");  // all integer digits kept
  EXPECT_EQ(TRovuXML::SingleGenauText(0.1f), "0.1");
  EXPECT_EQ(TRovuXML::SingleGenauText(1.0f / 3.0f), "0.333333");
  EXPECT_EQ(TRovuXML::SingleGenauText(1234567.125f), "1234567.125");

  EXPECT_EQ(TRovuXML::FarbeText(0), "000000000");
  EXPECT_EQ(TRovuXML::FarbeText(0xFFFFFFFF), "0FFFFFFFF");
  EXPECT_EQ(TRovuXML::FarbeText(0x1), "000000001");
  EXPECT_EQ(TRovuXML::IntegerText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(TRovuXML::Int64Text(-9000000000LL), "-9000000000");
  EXPECT_EQ(TRovuXML::BooleanText(false), "0");

  EXPECT_EQ(TRovuXML::DatumZeitText(2.0), "1900-01-01");
  EXPECT_EQ(TRovuXML::DatumZeitText(45000.75 + 30.0 / 86400), "2023-03-15 18:00:30");
  EXPECT_EQ(TRovuXML::DatumZeitText(45000.0 + 86399.9996 / 86400), "2023-03-16");
  EXPECT_EQ(TRovuXML::DatumZeitText(-1.25), "1899-12-29 06:00:00");
  EXPECT_EQ(TRovuXML::DatumZeitText(1e300), "");

  EXPECT_EQ(TRovuXML::NullenKuerzen("2.5000"), "2.5");
  EXPECT_EQ(TRovuXML::NullenKuerzen("3.0000"), "3");
  EXPECT_EQ(TRovuXML::NullenKuerzen("300"), "300");
}

// The GUI toolkit sets the process locale from the user's environment; files
// written under a comma locale must still be the files of the C locale.
TEST(RovuXML, NumberTextsIgnoreACommaLocale) {
  struct LocaleZurueck {
    std::string alt = std::setlocale(LC_ALL, nullptr);
    ~LocaleZurueck() { std::setlocale(LC_ALL, alt.c_str()); }
  } zurueck;
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8")) {
    GTEST_SKIP() << "no German locale installed";
  }
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  const std::pair<float, std::string> einfach[] = {
      {1.5f, "1.5"}, {2.0f, "2"}, {-12.25f, "-12.25"}, {0.03125f, "0.0313"}, {9.99996f, "10"}, {1e13f, "9999999827968"}};
  for (const auto& [wert, text] : einfach) EXPECT_EQ(TRovuXML::SingleText(wert), text) << wert;
  EXPECT_EQ(TRovuXML::SingleGenauText(1.0f / 3.0f), "0.333333");
  EXPECT_EQ(TRovuXML::SingleGenauText(1234567.125f), "1234567.125");
  EXPECT_EQ(ReadSingle("1.5"), 1.5f);

  TempDir dir;
  TRovuXML x;
  ASSERT_TRUE(x.Speichern(dir.path().string(), "golden.xml", nullptr, [&x](void*) { return GoldenSchreiben(x); }));
  EXPECT_EQ(readFile(dir / "golden.xml"), readFile(std::string(ROVU_FIXTURES) + "/xml/golden.xml"));
}

TEST(RovuXML, UnknownItemsAreReportedWithLineAndCharacterCounts) {
  struct Fall {
    std::string inhalt, ablehnen, meldung;
  } faelle[] = {
      // 21 + 6 + 7 characters, then "<Fremd a": the handler sees the element
      // after the character past its name.
      {"<?xml version=\"1.0\"?>\n<Rovu>\n<Info/>\n<Fremd a=\"1\"/>\n</Rovu>\n", "Fremd",
       "Unbekannter xml-Knoten \"Fremd\" in Datei \"t.xml\", Zeile 4 (42. Zeichen)"},
      // An umlaut is one character; the handler sees the attribute at its closing quote.
      {"<Rovu>\r\n<A zz=\"\xC3\xBC" "b\"/>\r\n</Rovu>\r\n", "zz",
       "Unbekanntes xml-Attribut \"zz\" in Datei \"t.xml\", Zeile 2 (16. Zeichen)"},
      // Empty lines count as lines but deliver nothing.
      {"<Rovu>\n\n\n<B/>\n</Rovu>", "B", "Unbekannter xml-Knoten \"B\" in Datei \"t.xml\", Zeile 4 (9. Zeichen)"},
      {"<Rovu>\r\n<A/>\r\n\r\n<B/>\r\n</Rovu>\r\n", "B",
       "Unbekannter xml-Knoten \"B\" in Datei \"t.xml\", Zeile 4 (13. Zeichen)"},
  };
  for (const auto& f : faelle) {
    TempDir dir;
    dir.write("t.xml", f.inhalt);
    MeldungsMitschnitt mitschnitt;
    XmlMitschrift m;
    m.ablehnen = {f.ablehnen};
    Lesen(dir / "t.xml", m);
    ASSERT_EQ(mitschnitt.Anzahl(), 1u) << f.inhalt;
    EXPECT_EQ(mitschnitt.Eintraege()[0].text, f.meldung);
    EXPECT_EQ(mitschnitt.Eintraege()[0].schwere, 2);
  }
}

TEST(RovuXML, CountsHoldOverLongConvertedAndJoinedLines) {
  struct Fall {
    const char* name;
    std::string inhalt, ablehnen, meldung;
  } faelle[] = {
      {"a line longer than any block the reader takes at once",
       "<Rovu>\n<A lang=\"" + std::string(70, 'x') + "\" zz=\"1\"/>\n</Rovu>\n", "zz",
       "Unbekanntes xml-Attribut \"zz\" in Datei \"t.xml\", Zeile 2 (93. Zeichen)"},
      {"each Windows-1252 byte of a converted line is one character",
       "<Rovu>\n<A n=\"M\xFC\x80r\"\nzz=\"1\"/>\n</Rovu>\n", "zz",
       "Unbekanntes xml-Attribut \"zz\" in Datei \"t.xml\", Zeile 3 (23. Zeichen)"},
      {"a value running over a line end, after multi-byte characters",
       "<Rovu>\r\n<A n=\"\xE2\x82\xAC\xC3\xBC\" w=\"ein\r\nzwei\" zz=\"1\"/>\r\n</Rovu>\r\n", "zz",
       "Unbekanntes xml-Attribut \"zz\" in Datei \"t.xml\", Zeile 3 (34. Zeichen)"},
      {"empty lines inside an element", "<Rovu>\n\n<A n=\"1\"\n\n/><Fremd\n/>\n</Rovu>", "Fremd",
       "Unbekannter xml-Knoten \"Fremd\" in Datei \"t.xml\", Zeile 6 (23. Zeichen)"},
  };
  for (const auto& f : faelle) {
    TempDir dir;
    dir.write("t.xml", f.inhalt);
    MeldungsMitschnitt mitschnitt;
    XmlMitschrift m;
    m.ablehnen = {f.ablehnen};
    Lesen(dir / "t.xml", m);
    ASSERT_EQ(mitschnitt.Anzahl(), 1u) << f.name;
    EXPECT_EQ(mitschnitt.Eintraege()[0].text, f.meldung) << f.name;
  }
}

TEST(RovuXML, ALineIsWindows1252WhereverItsByteStands) {
  // Lines are split many bytes at a time: a byte that is not UTF-8 must turn
  // its own line to Windows-1252 at every place in a block, and never the
  // next line's.
  for (size_t vorne = 0; vorne < 40; ++vorne) {
    TempDir dir;
    const std::string x(vorne, 'x');
    dir.write("t.xml", "<R n=\"" + x + "\xFC\"/>\n<S n=\"" + x + "\xC3\xA4\"/>\n<T n=\"" + x + "\"/>");
    XmlMitschrift m;
    EXPECT_EQ(Lesen(dir / "t.xml", m), "R\n  n=" + x + "ü\nS\n  n=" + x + "ä\nT\n  n=" + x + "\n") << vorne;
  }
}

TEST(RovuXML, NamesAndValuesOfEveryLengthFollowEachOther) {
  // One name and one value are reused per level: each item must come out
  // whole after longer and shorter ones.
  std::string inhalt = "<R";
  std::string erwartet = "R\n";
  for (const size_t laenge : {1, 3, 2, 8, 5, 16, 7, 17, 4, 0, 12, 9, 24, 1, 15, 11}) {
    const std::string name = "n" + std::string(laenge, static_cast<char>('a' + laenge % 26));
    const std::string wert(laenge, static_cast<char>('A' + laenge % 26));
    inhalt += " " + name + "=\"" + wert + "\"";
    erwartet += "  " + name + "=" + wert + "\n";
  }
  TempDir dir;
  dir.write("t.xml", inhalt + "/>");
  XmlMitschrift m;
  EXPECT_EQ(Lesen(dir / "t.xml", m), erwartet);
}

TEST(RovuXML, ValuesOfEveryLengthAroundTheQuickLooksComeOutWhole) {
  // The writer's attributes are taken from one look at the bytes after the
  // name; an entity or a line end anywhere in that stretch, or its end
  // coming near the file's end, must leave the value to the slower ways,
  // which give the same item.
  std::string inhalt = "<R";
  std::string erwartet = "R\n";
  for (const size_t namenLaenge : {1, 2, 5, 13, 14, 15, 16}) {
    for (size_t laenge = 0; laenge <= 40; ++laenge) {
      for (const int art : {0, 1, 2}) {
        const std::string name = "n" + std::string(namenLaenge - 1, 'a');
        std::string wert(laenge, static_cast<char>('A' + laenge % 26));
        std::string geschrieben = wert;
        const size_t stelle = laenge * 7 % (laenge + 1);
        if (art == 1) {
          wert.insert(stelle, "<");
          geschrieben.insert(stelle, "&lt;");
        } else if (art == 2) {
          // A line end inside a file's value is no character.
          geschrieben.insert(stelle, "\r\n");
        }
        inhalt += " " + name + "=\"" + geschrieben + "\"";
        erwartet += "  " + name + "=" + wert + "\n";
      }
    }
  }
  TempDir dir;
  dir.write("t.xml", inhalt + "/>");
  XmlMitschrift m;
  EXPECT_EQ(Lesen(dir / "t.xml", m), erwartet);
}

TEST(RovuXML, AnItemsTextsHoldWhileItsHandlerRuns) {
  // Names and values are views into the lines read, or the reader's buffer
  // where they had to be joined or unescaped. An element's name must still
  // be whole after its content was read, also where its own line was
  // converted from Windows-1252 and the content's lines were converted since,
  // and an attribute's name must be whole when its value stands on a later
  // converted line.
  TempDir dir;
  dir.write("t.xml",
            "<R\xFC a=\"x &lt;\n y\">\n<K n=\"\xE4\"/>\n<Lan\ng v=\"&quot;1&quot;\"/>\n<M w=\"\xF6\"/>\n"
            "<N\xE4 lang\xE4 \n= \"\xF6\"/></R\xFC>");
  TRovuXML x;
  std::string text;
  std::function<bool(const TParse&, void*)> handler = [&](const TParse& p, void*) {
    if (!IstKnoten(p)) {
      text += p.Name + "=" + p.Wert + "|";
      return true;
    }
    x.Parsen(nullptr, "t.xml", handler);
    text += "/" + p.Name + "|";
    return true;
  };
  EXPECT_TRUE(x.Laden(dir.path().string(), "t.xml", nullptr, handler));
  EXPECT_EQ(text, "a=x < y|n=ä|/K|v=\"1\"|/Lang|w=ö|/M|langä=ö|/Nä|/Rü|");
}

TEST(RovuXML, EntitiesAreReplacedOnceLeftToRight) {
  TempDir dir;
  dir.write("t.xml", "<R v=\"&&lt;|&lt;gt;|&quo&quot;t;|&gt|&amp;quot;|&quot;&quot;\"/>");
  XmlMitschrift m;
  EXPECT_EQ(Lesen(dir / "t.xml", m), "R\n  v=&<|<gt;|&quo\"t;|&gt|&quot;|\"\"\n");
}

// Common XML tools write a letter beyond ASCII by its number, a '&' as
// "&amp;" and the declaration in single quotes: such a file reads as it
// means, unmarked. The program wrote a '&' as it stood until its writer
// escaped one that begins a reference: in a file that begins as the
// program's own, a reference other than the writer's escapes stays as
// written and the file is marked with a word that names it.
TEST(RovuXML, ReferencesReadAsTheFileMeansThem) {
  const std::string programm = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  struct Fall {
    const char* name;
    std::string inhalt, erwartet;
    std::string wort;  // in the one report, empty when none
  } faelle[] = {
      {"another tool's file", "<R a=\"G&#252;terzug\" b=\"rot-wei&#223;\" c=\"&#xE4;&#Xe4;&#x00e4;|&amp;|&apos;|&#10;\"/>",
       "R\n  a=Güterzug\n  b=rot-weiß\n  c=ä&#Xe4;ä|&|'|\n\n", ""},
      {"what no reference is stays as written", "<R v=\"R&B|&#;|&#x;|&#65|&#0;|&#xD800;|&#1114112;|&nbsp;|&AMP;\"/>",
       "R\n  v=R&B|&#;|&#x;|&#65|&#0;|&#xD800;|&#1114112;|&nbsp;|&AMP;\n", ""},
      {"the declaration in single quotes", "<?xml version='1.0' encoding='utf-8'?>\n<R v=\"G&#252;terzug\"/>",
       "?xml\n  version=1.0\n  encoding=utf-8\nR\n  v=Güterzug\n", ""},
      {"single quotes elsewhere are no value", "<R a='x' b=\"1\"/>", "R\n  b=1\n", "Nicht lesbarer Text \"a\""},
      {"the program's form: its own escapes", programm + "<R v=\"&lt;b&gt; &quot;R&B&quot; &amp;#252; &amp;amp;\"/>",
       "?xml\n  version=1.0\n  encoding=UTF-8\nR\n  v=<b> \"R&B\" &#252; &amp;\n", ""},
      {"the program's form: other references as written, marked once",
       programm + "<R a=\"G&#252;terzug &amp; mehr\"/>\r\n<S b=\"&#xE4;\"/>",
       "?xml\n  version=1.0\n  encoding=UTF-8\nR\n  a=G&#252;terzug &amp; mehr\nS\n  b=&#xE4;\n",
       "\"&#252;\": die Datei hat die Form, in der dieses Programm schreibt, und es schrieb ein \"&\" bisher, wie "
       "es dastand; darum gelesen, wie es dasteht, nicht als \"ü\""},
  };
  for (const auto& f : faelle) {
    MeldungsMitschnitt mitschnitt;
    XmlMitschrift m;
    EXPECT_EQ(InhaltLesen(f.inhalt, m), f.erwartet) << f.name;
    EXPECT_EQ(mitschnitt.Anzahl(), f.wort.empty() ? 0u : 1u) << f.name;
    EXPECT_EQ(m.markiert, !f.wort.empty()) << f.name;
    if (!f.wort.empty()) {
      EXPECT_TRUE(mitschnitt.Enthaelt(f.wort)) << f.name;
    }
  }
}

// Whatever a value holds, the writer's file means it again when read.
TEST(RovuXML, WrittenValuesReadBackAsTheyWere) {
  const std::vector<std::string> werte = {"&#252;", "&#xE4;", "&amp;", "&amp;amp;", "&lt;b&gt;", "&quot;", "&apos;",
                                          "R&B", "&&amp;", "&", "a&#;", "&#65", "ü & <ä> \"ö\" '&#223;'"};
  TempDir dir;
  TRovuXML x;
  ASSERT_TRUE(x.Speichern(dir.path().string(), "t.xml", nullptr, [&](void*) {
    x.ElementSchreiben("W", nullptr, [&](void*) {
      for (size_t i = 0; i < werte.size(); ++i) x.AttributSchreiben("v" + std::to_string(i), werte[i]);
      return false;
    });
    return true;
  }));
  // A '&' the program always wrote as it stood is still so written.
  EXPECT_NE(readFile(dir / "t.xml").find("v7=\"R&B\""), std::string::npos);
  std::string erwartet = "?xml\n  version=1.0\n  encoding=UTF-8\nRovu\n  W\n";
  for (size_t i = 0; i < werte.size(); ++i) erwartet += "    v" + std::to_string(i) + "=" + werte[i] + "\n";
  MeldungsMitschnitt mitschnitt;
  XmlMitschrift m;
  EXPECT_EQ(Lesen(dir / "t.xml", m), erwartet);
  EXPECT_FALSE(m.markiert);
  EXPECT_EQ(mitschnitt.Anzahl(), 0u);
}

// Input the writer never produces is read by the reader's rules. Where a
// rule passes over a text or takes one that cannot be what was meant (a
// value without its double quotes, text between elements, a value that ran
// on over the elements after it, a line mixing UTF-8 with other bytes...),
// the read is marked, once for each run of such text, so that an editor
// asks before it writes over the file. What the rules read unchanged in
// meaning (a byte-order mark, a line break, a line all Windows-1252) is not.
TEST(RovuXML, ReadsInputTheWriterNeverProducesAndMarksWhatItPassesOver) {
  struct Fall {
    const char* name;
    std::string inhalt, erwartet;
    size_t gesagt;  // reports, each a mark
  } faelle[] = {
      {"text before the first '<' and the declaration",
       "Vorspann <?xml version=\"1.0\"?><Rovu a=\"1\"/>", "?xml\n  version=1.0\nRovu\n  a=1\n", 0},
      {"entities and character references", "<R v=\"&lt;&gt;&quot;&amp;&#65;&amp;lt;\"/>", "R\n  v=<>\"&A&lt;\n", 0},
      {"a '>' and a '&' in a value", "<R v=\"a > b & c\"/>", "R\n  v=a > b & c\n", 0},
      {"a line break after a quoted value is harmless", "<R a=\"1\"\n b=\"2\"/>", "R\n  a=1\n  b=2\n", 0},
      // The attribute's "=" then follows the element's name and is passed
      // over, and with it the attribute.
      {"a line break after the element name joins it with the attribute name", "<Element\nattr=\"1\"/>",
       "Elementattr\n", 1},
      {"single quotes and values without quotes are passed over, said once for the run",
       "<R a='1' b=2 c=\"3\"/>", "R\n  c=3\n", 1},
      {"a blank in place of '='", "<Pkt PktY \"0.8\" PktX=\"1\"/>", "Pkt\n  PktX=1\n", 1},
      {"the opening quote missing", "<R a=1\" b=\"2\"/>", "R\n  b=2\n", 1},
      {"text between tags is passed over", "<R>Text zwischen <K/> Tags</R>", "R\n  K\n", 2},
      {"a damaged closing quote runs the value on over the next element", "<R><K a=\"x/>\r\n<L b=\"y\"/></R>",
       "R\n  K\n    a=x/><L b=\n", 1},
      {"an attribute twice: its handler gets both", "<R a=\"1\" a=\"2\"/>", "R\n  a=1\n  a=2\n", 1},
      {"names alike in length and first letter are two", "<R COLORARG1=\"1\" COLORARG2=\"2\" C=\"3\" D=\"4\"/>",
       "R\n  COLORARG1=1\n  COLORARG2=2\n  C=3\n  D=4\n", 0},
      // The first name is put together over a line join, and another after
      // it in the same buffer.
      {"an attribute twice whose first name ran over a line end", "<R a\nb=\"1\" c\nd=\"2\" ab=\"3\"/>",
       "R\n  ab=1\n  cd=2\n  ab=3\n", 1},
      {"characters between '/' and '>'", "<R><K a=\"1\"/x><L/></R>", "R\n  K\n    a=1\n  L\n", 1},
      {"a stray '>'", "<R><K/>><L/></R>", "R\n  K\n  L\n", 1},
      {"a closing tag holding more than a name", "<R><K></K x=\"1\"><L/></R>", "R\n  K\n  L\n", 1},
      {"an element inside a start tag", "<R a=\"1\"<K/></R>", "R\n  a=1\n  K\n", 1},
      // The skip runs to A's closing tag, so C lands inside A.
      {"a comment is refused and the rest of its element is lost",
       "<Rovu><A><!-- Kommentar --><B/></A><C/></Rovu>", "Rovu\n  A\n    C\n", 2},
      {"a missing closing tag ends at the end of the file", "<R><K a=\"1\">", "R\n  K\n    a=1\n", 1},
      {"a line that is not UTF-8 is read as Windows-1252", "<R n=\"M\xFCller \x80\"/>\n<S n=\"\xC3\xA4\"/>",
       "R\n  n=Müller €\nS\n  n=ä\n", 0},
      {"a line mixing UTF-8 with a Latin-1 letter is read as Windows-1252 all the same",
       "<R n=\"G\xC3\xBCterzug, zuf\xE4llig\"/>\n<S n=\"\xC3\xA4\"/>", "R\n  n=GÃ¼terzug, zufällig\nS\n  n=ä\n", 1},
      {"a CR ends a line only before a LF or at the file's end, empty lines are nothing",
       "<R a=\"x\ry\" b=\"u\r\n\r\n\nv\" c\r\n=\"w\r\r\"/>\r", "R\n  a=x\ry\n  b=uv\n  c=w\r\r\n", 0},
  };
  for (const auto& f : faelle) {
    MeldungsMitschnitt mitschnitt;
    XmlMitschrift m;
    m.ablehnen = {"!--"};
    EXPECT_EQ(InhaltLesen(f.inhalt, m), f.erwartet) << f.name;
    EXPECT_EQ(mitschnitt.Anzahl(), f.gesagt) << f.name;
    EXPECT_EQ(m.markiert, f.gesagt > 0) << f.name;
    for (const auto& e : mitschnitt.Eintraege()) EXPECT_NE(e.text.find("\"t.xml\""), std::string::npos) << e.text;
  }
}

TEST(RovuXML, LineEndsAfterATagReadAsEveryOtherLineEnd) {
  // The writer's "\r\n" after a tag is taken at once; every other ending
  // must still read as line ends read anywhere. An attribute after its start
  // tag and text between elements are read by the rules as before and said,
  // once for each run.
  struct Fall {
    const char* name;
    std::string inhalt, erwartet;
    size_t gesagt = 0;
  } faelle[] = {
      {"the writer's form", "<R>\r\n<K a=\"1\"/>\r\n<L/>\r\n</R>\r\n", "R\n  K\n    a=1\n  L\n"},
      {"empty lines between", "<R>\r\n\r\n<K a=\"1\"/>\r\n\r\n\n<L/>\r\n\r\n</R>", "R\n  K\n    a=1\n  L\n"},
      {"a LF after the line end", "<R a=\"1\">\r\n\nb=\"2\"<K/>\r\n\n<L c=\"3\"/>\r\n\n</R>",
       "R\n  a=1\n  b=2\n  K\n  L\n    c=3\n", 1},
      {"a CR before a line end is a character", "<R>\r\r\n<K/>\r\r\n<L/>\r</R>", "R\n  K\n  L\n"},
      {"LF alone", "<R>\n<K a=\"1\"/>\n</R>\n<S/>", "R\n  K\n    a=1\nS\n"},
      {"text after the line end", "<R>\r\nx<K/>\r\ny</R>\r\n<S/>", "R\n  K\nS\n", 2},
      {"the file ends after the line end", "<R a=\"1\"/>\r\n", "R\n  a=1\n"},
      {"the file ends inside the line end", "<R a=\"1\"/>\r", "R\n  a=1\n"},
      {"the file ends after a second line end", "<R><K/></R>\r\n\n", "R\n  K\n"},
  };
  for (const auto& f : faelle) {
    MeldungsMitschnitt mitschnitt;
    XmlMitschrift m;
    EXPECT_EQ(InhaltLesen(f.inhalt, m), f.erwartet) << f.name;
    EXPECT_EQ(mitschnitt.Anzahl(), f.gesagt) << f.name;
  }
}

TEST(RovuXML, ARefusedCommentIsReported) {
  TempDir dir;
  dir.write("t.xml", "<Rovu><A><!-- x --><B/></A></Rovu>");
  MeldungsMitschnitt mitschnitt;
  XmlMitschrift m;
  m.ablehnen = {"!--"};
  Lesen(dir / "t.xml", m);
  EXPECT_TRUE(mitschnitt.Enthaelt("Unbekannter xml-Knoten \"!--\""));
}

TEST(RovuXML, AMissingFileIsReportedAndEmbeddedContentsWin) {
  TempDir dir;
  MeldungsMitschnitt mitschnitt;
  TRovuXML x;
  EXPECT_FALSE(x.Laden(dir.path().string(), "fehlt.xml", nullptr, {}));
  EXPECT_TRUE(mitschnitt.Enthaelt("nicht gefunden"));
  EXPECT_TRUE(mitschnitt.Enthaelt("fehlt.xml"));

  // Contents registered from one folder are found under another letter case
  // after the file itself is gone; an 8-bit line is converted, not dropped.
  dir.write("Daten/Eingebettet.xml", "<R a=\"1\"/>\r\n<S b=\"\xE4\"/>\r\n");
  TDateiEingebunden registry;
  registry.ArbeitsverzeichnisDaten = (dir / "Daten").string();
  registry.DateinamenSetzen({"Eingebettet.xml"});
  EXPECT_EQ(registry.Dateinamen()[0], "EINGEBETTET.XML");
  std::filesystem::remove(dir / "Daten/Eingebettet.xml");
  DateiEingebundenSetzen(&registry);
  XmlMitschrift m;
  TRovuXML y;
  m.xml = &y;
  EXPECT_TRUE(y.Laden(dir.path().string(), "eingebettet.XML", nullptr, m.Handler()));
  DateiEingebundenSetzen(nullptr);
  EXPECT_EQ(m.text, "R\n  a=1\nS\n  b=ä\n");
}

TEST(RovuXML, HostileNestingIsCutOffAndReported) {
  std::string tief = "<Rovu><Vorher a=\"1\"/>";
  for (int i = 0; i < 100000; ++i) tief += "<x>";
  for (const bool ablehnen : {false, true}) {
    TempDir dir;
    dir.write("t.xml", tief);
    MeldungsMitschnitt mitschnitt;
    XmlMitschrift m;
    if (ablehnen) m.ablehnen = {"x"};
    Lesen(dir / "t.xml", m);
    EXPECT_EQ(m.text.rfind("Rovu\n  Vorher\n    a=1\n", 0), 0u);
    EXPECT_TRUE(mitschnitt.Enthaelt("Zu tief verschachtelte xml-Knoten"));
  }
}

TEST(RovuXML, AFailedSaveLeavesTheOldFileAndReturnsFalse) {
  TempDir dir;
  const auto wurzel = [](void*) { return false; };
  // The "~" file cannot be created: a folder of that name is in the way.
  dir.write("alt.xml", "alter Inhalt");
  dir.write("alt.xml~/blockiert", "");
  // The rename fails: the target is a folder with content.
  dir.write("ordner.xml/inhalt", "bleibt");
  for (const char* name : {"alt.xml", "ordner.xml"}) {
    MeldungsMitschnitt mitschnitt;
    TRovuXML x;
    EXPECT_FALSE(x.Speichern(dir.path().string(), name, nullptr, wurzel)) << name;
    EXPECT_TRUE(mitschnitt.Enthaelt("konnte nicht gespeichert werden")) << name;
  }
  EXPECT_EQ(readFile(dir / "alt.xml"), "alter Inhalt");
  EXPECT_EQ(readFile(dir / "ordner.xml/inhalt"), "bleibt");
  EXPECT_FALSE(std::filesystem::exists(dir / "ordner.xml~"));
}

TEST(RovuXML, SavingCleansTheFileNameButNotTheFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Ordner:ä");
  TRovuXML x;
  EXPECT_TRUE(x.Speichern(dir.path().string(), "Ordner:ä\\Müller:1.st3", nullptr, [](void*) { return false; }));
  EXPECT_EQ(readFile(dir / "Ordner:ä/Mueller1.st3"),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Rovu/>\r\n");
}

TEST(RovuXML, AnEmptyFunctionAsHandlerSkipsItsLevelWithoutReport) {
  // A handler refers to its callable; an empty std::function handed on
  // through it must still read as "no handler", not be called.
  TempDir dir;
  dir.write("t.xml", "<R><A x=\"1\"><B y=\"2\"/></A><C z=\"3\"/></R>");
  MeldungsMitschnitt mitschnitt;
  TRovuXML x;
  const std::function<bool(const TParse&, void*)> keiner;
  std::string text;
  const auto handler = [&](const TParse& p, void*) {
    text += p.Name;
    text += "|";
    if (p.Name == "A") x.Parsen(nullptr, "t.xml", keiner);
    else if (IstKnoten(p)) x.Parsen(nullptr, "t.xml", TXMLLeseHandler(nullptr));
    return true;
  };
  EXPECT_TRUE(x.Laden(dir.path().string(), "t.xml", nullptr, handler));
  EXPECT_EQ(text, "R|");
  const auto aussen = [&](const TParse& p, void*) {
    if (p.Name == "R") return x.Parsen(nullptr, "t.xml", handler);
    return false;
  };
  text.clear();
  EXPECT_TRUE(x.Laden(dir.path().string(), "t.xml", nullptr, aussen));
  EXPECT_EQ(text, "A|C|");
  EXPECT_TRUE(mitschnitt.Eintraege().empty());
}

// Every data file of the demo, passed through the XML tools people edit
// data files with, reads as the program's own file does: the same elements
// and values, and no mark. ElementTree at its defaults writes every letter
// beyond ASCII by its number and no declaration; asked for one, in single
// quotes. xmllint indents, or takes the line ends out.
TEST(RovuXML, DemoFilesPassedThroughCommonXMLToolsReadAsBefore) {
  std::vector<std::filesystem::path> dateien;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ROVU_DEMO)) {
    if (e.is_regular_file() && readFile(e.path()).find("<Rovu>") != std::string::npos) dateien.push_back(e.path());
  }
  ASSERT_GE(dateien.size(), 40u);
  const auto mitschrift = [](const std::filesystem::path& datei, bool& markiert) {
    XmlMitschrift m;
    const std::string text = Lesen(datei, m);
    markiert = m.markiert;
    // The declaration is each tool's own.
    std::string ohne;
    std::istringstream zeilen(text);
    bool inDeklaration = false;
    for (std::string zeile; std::getline(zeilen, zeile);) {
      if (zeile == "?xml") inDeklaration = true;
      else if (!zeile.starts_with("  ")) inDeklaration = false;
      if (!inDeklaration) ohne += zeile + "\n";
    }
    return ohne;
  };
  // Each tool is started once for all files: a Python takes seconds to
  // start on a loaded machine.
  const auto quoten = [](const std::filesystem::path& p) { return "'" + p.string() + "'"; };
  struct Werkzeug {
    const char* name;
    std::string befehl;  // applied to the pairs of files read and written
    bool einmal;         // one command for all pairs, else one per pair
  } werkzeuge[] = {
      {"ElementTree",
       "python3 -c 'import sys, xml.etree.ElementTree as E\n"
       "for a, b in zip(sys.argv[1::2], sys.argv[2::2]): E.parse(a).write(b)'",
       true},
      {"ElementTree with its declaration",
       "python3 -c 'import sys, xml.etree.ElementTree as E\n"
       "for a, b in zip(sys.argv[1::2], sys.argv[2::2]): "
       "E.parse(a).write(b, encoding=\"utf-8\", xml_declaration=True)'",
       true},
      {"xmllint --format", "xmllint --format", false},
      {"xmllint --noblanks", "xmllint --noblanks", false},
  };
  TempDir dir;
  int nummer = 0;
  for (const auto& w : werkzeuge) {
    std::string befehl = w.einmal ? w.befehl : "true";
    std::vector<std::filesystem::path> ziele;
    ++nummer;
    for (size_t i = 0; i < dateien.size(); ++i) {
      ziele.push_back(dir / (std::to_string(nummer) + "_" + std::to_string(i) + dateien[i].extension().string()));
      befehl += w.einmal ? " " + quoten(dateien[i]) + " " + quoten(ziele.back())
                         : " && " + w.befehl + " " + quoten(dateien[i]) + " > " + quoten(ziele.back());
    }
    ASSERT_EQ(std::system(befehl.c_str()), 0) << w.name;
    for (size_t i = 0; i < dateien.size(); ++i) {
      bool vorherMarkiert = false, nachherMarkiert = false;
      const std::string vorher = mitschrift(dateien[i], vorherMarkiert);
      EXPECT_EQ(mitschrift(ziele[i], nachherMarkiert), vorher) << w.name << ": " << dateien[i];
      EXPECT_FALSE(vorherMarkiert) << dateien[i];
      EXPECT_FALSE(nachherMarkiert) << w.name << ": " << dateien[i];
    }
  }
}
