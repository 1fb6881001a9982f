// Every kind of data file the program reads, damaged before its root element
// is complete: empty, its declaration's "?>" broken by one byte, cut inside
// the declaration or right after it, or with a root of another name. Each
// reader says so once, naming the file, and marks it read in part or its
// load failed, so that nothing takes the file for an empty one that may be
// written over. The whole file loads as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include "DemoKopie.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "cab/RovuFuehrerstand.h"
#include "engine3d/Rovu3DFont.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/PIRailDriver.h"
#include "input/RovuJoystick.h"
#include "input/RovuTastatur.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "run/Befehl.h"
#include "run/Buchfahrplan.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "vehicle/RovuFahrzeug.h"

// A namespace of its own: the test sources are compiled in batches.
namespace beschaedigtedateien {

namespace fs = std::filesystem;

// What a load left: its result and the object's mark.
struct Ladung {
  // Stays 0 when the load reports no error or has no result to give. The first test accepts either
  // a nonzero result or the mark below as a sign that the damage was noticed.
  uint32_t ergebnis = 0;
  bool unvollstaendig = false;
};

// The object comes by reference and its mark is read in the body, so after the load that callers
// write as the second argument. Taken by value, the object could be copied before that load ran,
// since the order in which arguments are evaluated is not fixed.
template <class T>
Ladung Von(const T& objekt, uint32_t ergebnis) {
  return {ergebnis, objekt.Unvollstaendig};
}

// The kinds loaded as a plain data file.
template <class T>
Ladung Datei(const std::string& d) {
  // A new object for each call, so a mark left by one load cannot show up in the next.
  T objekt;
  return Von(objekt, objekt.LadenDatei(Datenverzeichnis, d, nullptr));
}

// A load that keeps the object, for its editor's save.
struct Objekt {
  uint32_t ergebnis = 0;
  // Held through the base class, which is what EditorSpeichern takes. A pointer from make_shared
  // of the concrete type still destroys that type.
  std::shared_ptr<TRovuXMLObjekt> objekt;
};

// Like Datei, but the object lives on after the load, because its mark, its message and its save
// are examined afterwards.
template <class T>
Objekt ObjektDatei(const std::string& d) {
  auto o = std::make_shared<T>();
  const uint32_t e = o->LadenDatei(Datenverzeichnis, d, nullptr);
  return {e, o};
}

// One row of the first test. The readers take different arguments to load, so `laden` hides them
// behind one signature that wants only the file's name and gives back what the test compares.
struct Leserart {
  const char* name;
  const char* datei;  // as data files name it, below the data folder
  std::function<Ladung(const std::string&)> laden;
};

// The names are written with backslashes and handed to the readers that way; Pfad turns them into
// a path for the test's own access to the same file. Kinds with the usual LadenDatei call use
// Datei directly, the others bring a function of their own.
const Leserart kLeserarten[] = {
    {"timetable", "Fahrplaene\\Demo\\Demo.fpn", Datei<TStwFahrplan>},
    {"train", "Fahrplaene\\Demo\\Demo\\RB2701.trn",
     [](const std::string& d) {
       TZug z;
       return Von(z, z.Laden(Datenverzeichnis, d));
     }},
    {"route module", "Strecken\\Demo\\Nordheim.st3",
     [](const std::string& d) {
       TStrecke s;
       platform::gfx::Vector3 versatz;
       return Von(s, s.Laden(d, TUTMInfo{}, false, versatz));
     }},
    {"landscape with its geometry file", "Fahrzeuge\\Demo\\Reisezugwagen.ls3",
     [](const std::string& d) {
       TRovu3DRovuLS3Datei o;
       // As the scene loads it: with its geometry file open.
       o.LsbLesenModus1Setzen(true);
       return Von(o, o.Ls3Lesen(Datenverzeichnis, d, nullptr));
     }},
    {"cab", "Fahrzeuge\\Demo\\Elektrolok.ftd",
     [](const std::string& d) {
       TFuehrerstand f;
       bool nurGrafik = false;
       return Von(f, f.LadenDatei(Datenverzeichnis, d, &nurGrafik));
     }},
    {"vehicle", "Fahrzeuge\\Demo\\Elektrolok.fzg", Datei<TFahrzeug>},
    {"signal", "Signale\\Demo\\Hauptsignal.signal.xml",
     [](const std::string& d) {
       TSignal s;
       return Von(s, s.AusDateiLaden(d, platform::gfx::Matrix{}, platform::gfx::Matrix{}, false));
     }},
    {"keyboard layout", "_setup\\input\\Rovu-Demo.keyboard.xml", Datei<TTastatur>},
    {"desk layout", "_setup\\input\\PZBLZB-Trainingsfahrpult.dbfahrpult.xml", Datei<TDB_LZBPZB_Fahrpult>},
    {"booklet", "Fahrplaene\\Demo\\Demo\\RB2701.timetable.xml", Datei<TBuchfahrplan>},
    {"written orders", "Befehle\\Demo\\Demo.authority.xml",
     [](const std::string& d) {
       // This reader returns the loaded object and no result code. With 0 in its place the mark
       // alone decides whether the damage was noticed.
       const auto gelesen = BefehlskonfigurationLesen(Datenverzeichnis, d);
       return Ladung{0, gelesen->Konfiguration.Unvollstaendig};
     }},
    {"cab font", "Fahrzeuge\\Demo\\Fst\\Ziffern.font.xml",
     [](const std::string& d) {
       TD3DRovuFont f;
       return Von(f, f.Laden(d));
     }},
};

// A damage works on a copy of the text and returns the new content; writing it to disk is left to
// the test, which starts from the whole text each time.
struct Schaden {
  const char* name;
  std::function<std::string(std::string)> anrichten;
};

// Replaces every occurrence. The search goes on behind the text just put in, so a `neu` that
// contains `alt` is not replaced again. `alt` must not be empty, as an empty text is found at
// every position and the loop would not end.
std::string Ersetzen(std::string text, const std::string& alt, const std::string& neu) {
  for (size_t pos = text.find(alt); pos != std::string::npos; pos = text.find(alt, pos + neu.size()))
    text.replace(pos, alt.size(), neu);
  return text;
}

// The second damage overwrites only the question mark of "?>", so the bracket stays. Twenty bytes
// are the three of the byte order mark and 17 characters of the declaration, which is at least 21
// long, so the cut falls inside it. The fourth keeps the first line with its line end. The last
// renames both the opening and the closing tag, so that the tags still match and only the name is
// wrong.
const Schaden kSchaeden[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"one byte of the declaration damaged",
     [](std::string t) { return t.replace(t.find("?>"), 1, "\xCA"); }},
    {"cut after 20 bytes", [](const std::string& t) { return t.substr(0, 20); }},
    {"cut right after the declaration", [](const std::string& t) { return t.substr(0, t.find('\n') + 1); }},
    {"a root of another name",
     [](const std::string& t) { return Ersetzen(Ersetzen(t, "<Rovu>", "<Rovo>"), "</Rovu>", "</Rovo>"); }},
};

// Reads in binary mode, so that line ends and the byte order mark come back unchanged: the tests
// write this text back and compare files with it byte for byte. A file that is missing gives an
// empty text.
std::string Lesen(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Turns a data file's name into a path: "Strecken\Demo\Nordheim.st3" becomes
// Strecken/Demo/Nordheim.st3 below `ordner`. With an empty `ordner` the result serves only to take
// the file name or its extension from it.
fs::path Pfad(const fs::path& ordner, std::string name) {
  for (char& c : name) c = c == '\\' ? '/' : c;
  return ordner / name;
}

TEST(BeschaedigteDateien, EveryReaderReportsAFileWithoutACompleteRootOnceAndMarksIt) {
  // The damage is written below demo.path(), while the readers look below Datenverzeichnis. The
  // test holds only as long as both are the same folder.
  testsupport::DemoKopie demo({"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken", "_setup"});
  for (const Leserart& art : kLeserarten) {
    SCOPED_TRACE(art.name);
    const fs::path pfad = Pfad(demo.path(), art.datei);
    const std::string ganz = Lesen(pfad);
    // The damages rely on this start. Without a declaration the search for "?>" would find nothing
    // and replace would throw; a file that could not be read gives an empty text and stops the
    // test here too.
    ASSERT_TRUE(ganz.starts_with("\xEF\xBB\xBF<?xml")) << pfad;
    // The whole file is read whole, as before (a landscape and a font load
    // their pictures too, which wants a graphics device this test has not).
    EXPECT_FALSE(art.laden(art.datei).unvollstaendig);
    // The name without its folders, so the search in the messages does not depend on which slashes
    // they use.
    const std::string kurz = fs::path(pfad).filename().string();
    for (const Schaden& schaden : kSchaeden) {
      SCOPED_TRACE(schaden.name);
      // The stream is a temporary, closed at the end of this statement, so the content is on disk
      // before the reader opens it. The text is made from `ganz` each time, and the damages do not
      // add up.
      std::ofstream(pfad, std::ios::binary | std::ios::trunc) << schaden.anrichten(ganz);
      // Set up before the load and anew for each damage, so that the count below belongs to this
      // one load.
      testsupport::MeldungsMitschnitt meldungen;
      const Ladung l = art.laden(art.datei);
      EXPECT_TRUE(l.ergebnis != 0 || l.unvollstaendig) << "not marked";
      std::string gemeldet;
      size_t warnungen = 0, mitName = 0;
      for (const auto& e : meldungen.Eintraege()) {
        // Only severities 1 and 2 count as reports to the user here; lower and higher ones may
        // appear in any number.
        if (e.schwere < 1 || e.schwere > 2) continue;
        gemeldet += "\n  " + e.text;
        ++warnungen;
        if (e.text.find(kurz) != std::string::npos) ++mitName;
      }
      // Together the two checks say that there was exactly one report and that this one names the
      // file. A second report fails the first check even if it names the file too.
      EXPECT_EQ(warnungen, 1u) << gemeldet;
      EXPECT_EQ(mitName, 1u) << gemeldet;
    }
    // Puts the whole text back, so that a later row that reads this file meets it undamaged.
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << ganz;
  }
}

// Every kind of data file the program reads, damaged inside its root: an
// element or an attribute of its content renamed, a value it cannot read, or
// the whole file that of another kind. The reader reads the rest, says once
// what it refused, naming the file, and marks the file read in part, so that
// an editor's save asks first ("No" the default) and keeps the file.
struct Inhaltsart {
  const char* name;
  const char* datei;
  // This name and the two below are looked for behind the Info element and have to occur there;
  // otherwise the helper that does the damage fails the test. `attribut` and `wert` may be the
  // same, since each damage starts from the whole file.
  const char* element;   // an element of its content, renamed
  const char* attribut;  // an attribute of its content, renamed
  const char* wert;      // an attribute whose value is made unreadable
  const char* fremd;     // a valid file of another kind put in its place
  std::function<Objekt(const std::string&)> laden;
};

// A controller with the three axes of the demo's.
Objekt JoystickLaden(const std::string& d) {
  // Not made with ObjektDatei, because this object needs a constructor argument and its axes
  // before the layout is read. The loop gives the axes the ObjektIndex 0, 1 and 2, the same as
  // their positions.
  auto j = std::make_shared<TJoystick>(platform::input::ControllerInfo{});
  for (int32_t i = 0; i < 3; ++i) {
    j->Achsen.push_back(std::make_unique<TKalibrierung>());
    j->Achsen.back()->ObjektIndex = i;
  }
  const uint32_t e = j->LadenDatei(Datenverzeichnis, d, nullptr);
  return {e, j};
}

// Taking the first row: "<BefehlsKonfiguration" becomes "<BefehlsKonfigurationXx", the attribute
// AnfangsZeit becomes AnfangsZeitXx, its value gets an "x" as its second character, and last the
// train file's text is stored under the timetable's name.
const Inhaltsart kInhaltsarten[] = {
    {"timetable", "Fahrplaene\\Demo\\Demo.fpn", "BefehlsKonfiguration", "AnfangsZeit", "AnfangsZeit",
     "Fahrplaene\\Demo\\Demo\\RB2701.trn", ObjektDatei<TStwFahrplan>},
    {"train", "Fahrplaene\\Demo\\Demo\\RB2701.trn", "FahrzeugVarianten", "Gattung", "Prio",
     "Fahrzeuge\\Demo\\Elektrolok.fzg",
     [](const std::string& d) {
       auto z = std::make_shared<TZug>();
       const uint32_t e = z->Laden(Datenverzeichnis, d);
       return Objekt{e, z};
     }},
    {"route module", "Strecken\\Demo\\Nordheim.st3", "Datei", "Himmelsmodell", "Himmelsmodell",
     "Fahrplaene\\Demo\\Demo.fpn",
     [](const std::string& d) {
       auto s = std::make_shared<TStrecke>();
       platform::gfx::Vector3 versatz;
       const uint32_t e = s->Laden(d, TUTMInfo{}, false, versatz);
       return Objekt{e, s};
     }},
    {"landscape with its geometry file", "Fahrzeuge\\Demo\\Reisezugwagen.ls3", "RenderFlags", "GruppenName",
     "TexVoreinstellung", "Strecken\\Demo\\Nordheim.st3",
     [](const std::string& d) {
       auto o = std::make_shared<TRovu3DRovuLS3Datei>();
       o->LsbLesenModus1Setzen(true);
       const uint32_t e = o->Ls3Lesen(Datenverzeichnis, d, nullptr);
       return Objekt{e, o};
     }},
    {"cab", "Fahrzeuge\\Demo\\Elektrolok.ftd", "Kombischalter", "FedertUnten", "Tastaturzuordnung",
     "Fahrzeuge\\Demo\\Reisezugwagen.ls3",
     [](const std::string& d) {
       auto f = std::make_shared<TFuehrerstand>();
       bool nurGrafik = false;
       const uint32_t e = f->LadenDatei(Datenverzeichnis, d, &nurGrafik);
       return Objekt{e, f};
     }},
    {"vehicle", "Fahrzeuge\\Demo\\Elektrolok.fzg", "FahrzeugGrunddaten", "Masse", "Masse",
     "Fahrzeuge\\Demo\\Elektrolok.ftd", ObjektDatei<TFahrzeug>},
    {"signal", "Signale\\Demo\\Hauptsignal.signal.xml", "KoppelSignal", "BoundingR", "BoundingR",
     "Fahrzeuge\\Demo\\Elektrolok.fzg",
     [](const std::string& d) {
       auto s = std::make_shared<TSignal>();
       const uint32_t e = s->AusDateiLaden(d, platform::gfx::Matrix{}, platform::gfx::Matrix{}, false);
       return Objekt{e, s};
     }},
    {"booklet", "Fahrplaene\\Demo\\Demo\\RB2701.timetable.xml", "FplZeile", "Zuglauf", "Masse",
     "Signale\\Demo\\Hauptsignal.signal.xml", ObjektDatei<TBuchfahrplan>},
    {"written orders", "Befehle\\Demo\\Demo.authority.xml", "Zuordnung", "IDFormular", "IDFormular",
     "Fahrplaene\\Demo\\Demo\\RB2701.timetable.xml", ObjektDatei<TBefehlskonfiguration>},
    {"cab font", "Fahrzeuge\\Demo\\Fst\\Ziffern.font.xml", "FontUV", "FontHoehe", "FontHoehe",
     "Befehle\\Demo\\Demo.authority.xml",
     [](const std::string& d) {
       auto f = std::make_shared<TD3DRovuFont>();
       const uint32_t e = f->Laden(d);
       return Objekt{e, f};
     }},
    // The input layouts are all of one file kind; another device's layout
    // is the other kind met in their place.
    {"keyboard layout", "_setup\\input\\Rovu-Demo.keyboard.xml", "T1", "T0", "T0",
     "_setup\\input\\Rovu-Demo.joystick.xml", ObjektDatei<TTastatur>},
    {"controller layout", "_setup\\input\\Rovu-Demo.joystick.xml", "T1", "T0", "T0",
     "_setup\\input\\P.I.-Raildriver.raildriver.xml", JoystickLaden},
    {"RailDriver layout", "_setup\\input\\P.I.-Raildriver.raildriver.xml", "T1", "RailDriverAusgabeTyp",
     "RailDriverAusgabeTyp", "_setup\\input\\Rovu-Demo.keyboard.xml", ObjektDatei<TPIRailDriver>},
    {"desk layout", "_setup\\input\\PZBLZB-Trainingsfahrpult.dbfahrpult.xml", "T1", "T0", "T0",
     "_setup\\input\\P.I.-Raildriver.raildriver.xml", ObjektDatei<TDB_LZBPZB_Fahrpult>},
};

// Where the content element (the one after the Info) starts.
size_t InhaltAnfang(const std::string& t) { return t.find('<', t.find("</Info>") + 1); }

// Starts one character past the content element's own bracket, so that element is not a match,
// only those inside it. The name is compared as a beginning, without a look at what follows. For
// "<T1" the insertion point is the bracket plus 1 plus 2, which gives "<T1Xx". Only the opening
// tag is changed. If nothing is found, the test fails and the text comes back as it was.
std::string ElementUmbenennen(std::string t, const std::string& name) {
  const size_t pos = t.find("<" + name, InhaltAnfang(t) + 1);
  EXPECT_NE(pos, std::string::npos) << name;
  return pos == std::string::npos ? t : t.insert(pos + 1 + name.size(), "Xx");
}

// The blank in front and the equals sign with its quote behind make the match the full attribute
// name and not part of a longer one. The search begins at the content element itself, whose own
// attributes count here, unlike in ElementUmbenennen.
std::string AttributUmbenennen(std::string t, const std::string& name) {
  const size_t pos = t.find(" " + name + "=\"", InhaltAnfang(t));
  EXPECT_NE(pos, std::string::npos) << name;
  return pos == std::string::npos ? t : t.insert(pos + 1 + name.size(), "Xx");
}

// The value's first character followed by an "x": no number, date or index.
std::string WertVerderben(std::string t, const std::string& name) {
  // From the blank it is one character plus the name plus the equals sign and quote to the value,
  // so name.size() + 3; one more lies behind its first character. A value of 84 becomes 8x4. The
  // value must not be empty, or the "x" would land behind the closing quote.
  const size_t pos = t.find(" " + name + "=\"", InhaltAnfang(t));
  EXPECT_NE(pos, std::string::npos) << name;
  return pos == std::string::npos ? t : t.insert(pos + name.size() + 4, "x");
}

// The editor's save of a file read in part: the question it asks, whether
// "No" is its default, and the file afterwards. The question is answered with
// Enter, as a user who takes the default does.
struct Speicherfrage {
  // Stays false when no message box appears, so a save that asks nothing is told apart from one
  // that asks and is refused.
  bool gefragt = false;
  bool neinVorgabe = false;
  std::string text;
};

Speicherfrage EditorSpeichernMitVorgabe(TRovuXMLObjekt& objekt, const std::string& datei) {
  Speicherfrage frage;
  QTimer zeit;
  // EditorSpeichern does not return while its question is open, so the answer has to come from
  // inside the box's event loop, where this timer still fires. As long as the active window is no
  // visible message box, the function returns and the next tick tries again.
  QObject::connect(&zeit, &QTimer::timeout, [&frage] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    frage.gefragt = true;
    frage.text = box->text().toStdString();
    // The two calls return different pointer types, hence the cast to the common base class before
    // they are compared.
    frage.neinVorgabe = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
    // Sent last, since Enter closes the box and its text and buttons have to be read first. Enter
    // presses the default button, so with another default than "No" the save would go through and
    // the comparison of the file afterwards would show it.
    QTest::keyClick(box, Qt::Key_Return);
  });
  // Has to run before the save is called, which may block at once. If no question comes, the save
  // simply returns and the timer ends with this function, with `gefragt` still false.
  zeit.start(5);
  EditorSpeichern(nullptr, objekt, Datenverzeichnis, datei);
  return frage;
}

TEST(BeschaedigteDateien, EveryReaderMarksAFileFromWhichItRefusedSomethingAndItsEditorKeepsIt) {
  // The timer and the message box of the save need an application object, so it is set up before
  // anything else.
  QtAnwendung();
  testsupport::DemoKopie demo({"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken", "_setup"});
  // The table of the closing note: kind, damage, what the user is told.
  std::string tabelle;
  for (const Inhaltsart& art : kInhaltsarten) {
    SCOPED_TRACE(art.name);
    const fs::path pfad = Pfad(demo.path(), art.datei);
    const std::string ganz = Lesen(pfad);
    {
      // The undamaged file comes first: only if it loads without a mark does a mark after the
      // damage prove anything. The block ends this recording before those of the damages begin.
      testsupport::MeldungsMitschnitt meldungen;
      const Objekt o = art.laden(art.datei);
      EXPECT_FALSE(o.objekt->Unvollstaendig) << o.objekt->Lesemeldung;
      for (const auto& e : meldungen.Eintraege())
        EXPECT_TRUE(e.schwere > 2 || e.text.find("keine Ressourcenlisten") != std::string::npos) << e.text;
    }
    const std::string kurz = fs::path(pfad).filename().string();
    // `text` is the whole content to be written and `verweigert` what the single report has to
    // mention. It is empty for the foreign file, where no one name can be expected.
    struct Inhaltsschaden {
      std::string name, text, verweigert;
    };
    // All four contents are ready before the loop writes the first one, so each is made from the
    // whole file and the foreign file is read as it stands on disk.
    const Inhaltsschaden schaeden[] = {
        {std::string("element <") + art.element + "> renamed", ElementUmbenennen(ganz, art.element),
         std::string(art.element) + "Xx"},
        {std::string("attribute ") + art.attribut + " renamed", AttributUmbenennen(ganz, art.attribut),
         std::string(art.attribut) + "Xx"},
        {std::string("value of ") + art.wert + " unreadable", WertVerderben(ganz, art.wert), "x"},
        {std::string("a valid ") + fs::path(Pfad("", art.fremd)).extension().string() + " in its place",
         Lesen(Pfad(demo.path(), art.fremd)), ""},
    };
    for (const Inhaltsschaden& schaden : schaeden) {
      SCOPED_TRACE(schaden.name);
      std::ofstream(pfad, std::ios::binary | std::ios::trunc) << schaden.text;
      testsupport::MeldungsMitschnitt meldungen;
      const Objekt o = art.laden(art.datei);
      std::vector<std::string> gemeldet;
      // A landscape's meshes want the graphics lists this test has not.
      for (const auto& e : meldungen.Eintraege())
        if (e.schwere >= 1 && e.schwere <= 2 && e.text.find("keine Ressourcenlisten") == std::string::npos)
          gemeldet.push_back(e.text);
      EXPECT_TRUE(o.objekt->Unvollstaendig) << "not marked";
      // Stops the test here, because front() and back() below need at least one entry.
      ASSERT_FALSE(gemeldet.empty());
      // Said once where one thing was refused; another device's layout may
      // hold several things this device has not.
      if (!schaden.verweigert.empty()) {
        EXPECT_EQ(gemeldet.size(), 1u) << gemeldet.back();
        EXPECT_NE(gemeldet.front().find(schaden.verweigert), std::string::npos) << gemeldet.front();
      }
      EXPECT_NE(gemeldet.front().find(kurz), std::string::npos) << gemeldet.front();
      // The object keeps the message as well, not only the recording. The file's name has to be in
      // both.
      EXPECT_NE(o.objekt->Lesemeldung.find(kurz), std::string::npos) << o.objekt->Lesemeldung;

      const Speicherfrage frage = EditorSpeichernMitVorgabe(*o.objekt, art.datei);
      EXPECT_TRUE(frage.gefragt);
      EXPECT_TRUE(frage.neinVorgabe);
      EXPECT_NE(frage.text.find("beschädigt"), std::string::npos) << frage.text;
      // The comparison is with the damaged text and not with `ganz`: after the default answer the
      // file has to stay exactly as it was loaded.
      EXPECT_EQ(Lesen(pfad), schaden.text) << "written over";
      // The row is added whether or not the checks above held, so the table shows failures too.
      // Only the first report is quoted; with three of them the row adds "(+2 more)".
      tabelle += std::string("| ") + art.name + " | " + schaden.name + " | " + gemeldet.front() +
                 (gemeldet.size() > 1 ? " (+" + std::to_string(gemeldet.size() - 1) + " more)" : "") + " | " +
                 (frage.gefragt && frage.neinVorgabe && Lesen(pfad) == schaden.text ? "asks, No default, file kept"
                                                                                    : "WRITES OVER") +
                 " |\n";
    }
    // Later rows need this file whole: the vehicle file damaged in its own row is the foreign file
    // of the signal row after it.
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << ganz;
  }
  // The table is printed only on request, when this environment variable is set to anything.
  if (std::getenv("ROVU_TABELLE")) std::printf("%s", tabelle.c_str());
}

// Sets `attribut` of the first element `element` of the content to `wert`
// (put in behind the element's name where it has none).
std::string AttributSetzen(std::string t, const std::string& element, const std::string& attribut,
                           const std::string& wert) {
  // Unlike ElementUmbenennen, this begins at the content element itself, so that "Zug", "Strecke"
  // or "Signal" can be the one changed.
  size_t pos = InhaltAnfang(t);
  for (pos = t.find("<" + element, pos); pos != std::string::npos; pos = t.find("<" + element, pos + 1)) {
    // The character behind the name has to end it. Without this check "Font" would also match
    // "<FontUV". The loop goes on to the next match until one fits or none is left.
    const char nach = t[pos + 1 + element.size()];
    if (nach == ' ' || nach == '>' || nach == '/') break;
  }
  EXPECT_NE(pos, std::string::npos) << element;
  if (pos == std::string::npos) return t;
  // Limits the search to this one tag. An attribute of the same name in a later element lies
  // behind `ende` and is left alone.
  const size_t ende = t.find('>', pos);
  const size_t a = t.find(" " + attribut + "=\"", pos);
  if (a != std::string::npos && a < ende) {
    // The blank, the equals sign and the quote make 3 characters besides the name, so this is the
    // first character of the value. What lies up to the next quote is replaced, whatever its
    // length: Volt="5" becomes Volt="99" as well as Volt="123" would.
    const size_t anfang = a + attribut.size() + 3;
    return t.replace(anfang, t.find('"', anfang) - anfang, wert);
  }
  // Puts the attribute in first place, as in "<Zug Rekursionstiefe="1001"" followed by the rest of
  // the tag. A row can thus test an attribute that the demo file does not have.
  return t.insert(pos + 1 + element.size(), " " + attribut + "=\"" + wert + "\"");
}

Objekt ZugDatei(const std::string& d) {
  auto z = std::make_shared<TZug>();
  const uint32_t e = z->Laden(Datenverzeichnis, d);
  return {e, z};
}

Objekt StreckeDatei(const std::string& d) {
  auto s = std::make_shared<TStrecke>();
  // Needed only for the call; nothing here reads it afterwards.
  platform::gfx::Vector3 versatz;
  const uint32_t e = s->Laden(d, TUTMInfo{}, false, versatz);
  return {e, s};
}

Objekt SignalDatei(const std::string& d) {
  auto s = std::make_shared<TSignal>();
  const uint32_t e = s->AusDateiLaden(d, platform::gfx::Matrix{}, platform::gfx::Matrix{}, false);
  return {e, s};
}

// As the scene loads it: with its geometry file open.
Objekt LandschaftDatei(const std::string& d) {
  auto o = std::make_shared<TRovu3DRovuLS3Datei>();
  o->LsbLesenModus1Setzen(true);
  const uint32_t e = o->Ls3Lesen(Datenverzeichnis, d, nullptr);
  return {e, o};
}

// The cab's functions, or with `grafik` its pictures and display elements.
template <bool grafik>
Objekt FstDatei(const std::string& d) {
  auto f = std::make_shared<TFuehrerstand>();
  // A variable of its own, because LadenDatei wants an address and a template argument has none.
  // With `grafik` as a template parameter both variants keep the signature the table's `laden`
  // expects.
  bool nurGrafik = grafik;
  const uint32_t e = f->LadenDatei(Datenverzeichnis, d, &nurGrafik);
  return {e, f};
}

Objekt FontDatei(const std::string& d) {
  auto f = std::make_shared<TD3DRovuFont>();
  const uint32_t e = f->Laden(d);
  return {e, f};
}

// Every value a reader of the program refuses (outside its field's range, no
// entry of its table, no boolean, a triangle past the geometry's vertices, an
// element number taken twice...) is said once, naming the file, and marks the
// file read in part, whoever refuses it; its editor's save then asks ("No"
// the default) and keeps the file byte for byte. One row per refusing
// handler.
TEST(BeschaedigteDateien, EveryValueAReaderRefusesMarksItsFileAndItsEditorKeepsIt) {
  QtAnwendung();
  testsupport::DemoKopie demo({"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken", "_setup"});
  // A run's results, as the program writes them.
  {
    TFahrtenschreiber s;
    s.TextEintragHinzufuegen(FahrtTypSifa, "Sifa");
    s.TextEintragHinzufuegen(FahrtTypSifa, "Sifa");
    // Two rows below damage this file and load it, so the test ends here if it could not be
    // written. The recorder is gone at the end of the block, and those rows read only what is on
    // disk.
    ASSERT_EQ(s.SpeichernDatei(Datenverzeichnis, "Demo.result.xml", nullptr), XMLErgebnisOK);
  }
  using Anrichten = std::function<std::string(const std::string&)>;
  // Returns the damage as a function, to be applied once the row's file has been read. It copies
  // the pointers and not the texts, which is enough because the rows pass string literals.
  const auto attribut = [](const char* e, const char* a, const char* w) -> Anrichten {
    return [=](const std::string& t) { return AttributSetzen(t, e, a, w); };
  };
  // Changes the first occurrence only, in contrast to Ersetzen above, and searches the whole file,
  // the Info element included. It serves the rows whose damage is not a single attribute value. If
  // `alt` is missing, the test fails with that text.
  const auto ersetzen = [](const char* alt, const char* neu) -> Anrichten {
    return [=](const std::string& t) {
      std::string r = t;
      const size_t pos = r.find(alt);
      EXPECT_NE(pos, std::string::npos) << alt;
      return pos == std::string::npos ? r : r.replace(pos, std::string_view(alt).size(), neu);
    };
  };
  struct Fall {
    const char* art;      // the handler
    const char* datei;    // the file loaded, as data files name it
    const char* schaden;  // what was done to it
    Anrichten anrichten;
    // A part of the text is enough. The same words have to turn up in the question asked by the
    // save.
    const char* meldung;  // what the one report says
    std::function<Objekt(const std::string&)> laden;
    // Null in the usual case, where the damaged file is the one loaded. The geometry row sets it:
    // the .lsb is damaged, the .ls3 is loaded, and the report has to name the .ls3.
    const char* beschaedigt = nullptr;  // the file damaged, when another than the one loaded
  };
  const char* const zug = "Fahrplaene\\Demo\\Demo\\RB2701.trn";
  const char* const lok = "Fahrzeuge\\Demo\\Elektrolok.fzg";
  const char* const strecke = "Strecken\\Demo\\Nordheim.st3";
  const char* const fst = "Fahrzeuge\\Demo\\Elektrolok.ftd";
  const char* const wagen = "Fahrzeuge\\Demo\\Reisezugwagen.ls3";
  // Most of these values lie past a limit that the expected message states, such as 1001 for 0 to
  // 1000 or 70000 for 0 to 65535. The first two rows differ in where they fail: 1001 is a number
  // out of range, 99999999999 already fails to convert. The geometry row overwrites the two bytes
  // at offset 640 with FF, which is 65535 in either byte order; it depends on the first index
  // lying there, so a changed demo geometry may need a new offset.
  const Fall faelle[] = {
      {"train: search depth", zug, "Rekursionstiefe=\"1001\"", attribut("Zug", "Rekursionstiefe", "1001"),
       "Rekursionstiefe 1001 liegt außerhalb von 0 bis 1000; es bleibt 5", ZugDatei},
      {"train: search depth", zug, "Rekursionstiefe=\"99999999999\"",
       attribut("Zug", "Rekursionstiefe", "99999999999"),
       "Konvertierung von \"99999999999\" in ganze Zahl fehlgeschlagen", ZugDatei},
      {"train: brake position", zug, "Bremsstellung=\"7\"", attribut("Zug", "Bremsstellung", "7"),
       "Bremsstellung 7 liegt außerhalb von 0 bis 4; es gilt 4", ZugDatei},
      {"train: train kind", zug, "Zugtyp=\"300\"", attribut("Zug", "Zugtyp", "300"),
       "Zugtyp 300 liegt außerhalb von 0 bis 255", ZugDatei},
      {"train: boolean", zug, "Gedreht=\"l\"", attribut("FahrzeugInfo", "Gedreht", "l"),
       "Konvertierung von \"l\" in Wahrheitswert (0 oder 1) fehlgeschlagen", ZugDatei},
      {"vehicle: brake cylinder volume", lok, "VolumenZylinder=\"-1\"",
       attribut("BremseLuftDirekt", "VolumenZylinder", "-1"), "VolumenZylinder -1 ist kein gültiges Volumen; es bleibt",
       ObjektDatei<TFahrzeug>},
      {"vehicle: reservoir volume", lok, "VolumenHB=\"0\"", attribut("Luftpresser", "VolumenHB", "0"),
       "VolumenHB 0 ist kein gültiges Volumen", ObjektDatei<TFahrzeug>},
      {"vehicle: electric drive's current system", lok, "Volt=\"99\"",
       attribut("AntriebsmodellElektrischDrehstrom", "Volt", "99"),
       "Unbekanntes Stromsystem des elektrischen Antriebs: Volt 99; es gilt 0", ObjektDatei<TFahrzeug>},
      {"vehicle: electric brake's current system", lok, "Volt=\"99\"",
       attribut("DynbremseElektrDrehstrom", "Volt", "99"), "Volt 99 ist kein bekanntes Stromsystem; es gilt 0",
       ObjektDatei<TFahrzeug>},
      {"vehicle: base data gauge", lok, "Spurweite=\"300\"", attribut("FahrzeugGrunddaten", "Spurweite", "300"),
       "Spurweite 300 liegt außerhalb von 0 bis 255", ObjektDatei<TFahrzeug>},
      {"vehicle: boolean", lok, "HBLVorhanden=\"2\"", attribut("FahrzeugGrunddaten", "HBLVorhanden", "2"),
       "Konvertierung von \"2\" in Wahrheitswert", ObjektDatei<TFahrzeug>},
      {"vehicle: individual value", "Fahrzeuge\\Demo\\Triebwagen.fzg", "PhysikGroesse=\"300\"",
       attribut("FktIndividuell", "PhysikGroesse", "300"), "PhysikGroesse 300 liegt außerhalb von 0 bis 255",
       ObjektDatei<TFahrzeug>},
      {"sound dependency: quantity", lok, "PhysikGroesse=\"200\"", attribut("Abhaengigkeit", "PhysikGroesse", "200"),
       "Physikalische Größe 200 gibt es nicht; es gilt 0", ObjektDatei<TFahrzeug>},
      {"sound dependency: trigger", lok, "Trigger=\"300\"", attribut("Abhaengigkeit", "Trigger", "300"),
       "Trigger 300 liegt außerhalb von 0 bis 255", ObjektDatei<TFahrzeug>},
      {"sound data: boolean", lok, "Loop=\"ja\"", attribut("Sound", "Loop", "ja"),
       "Konvertierung von \"ja\" in Wahrheitswert", ObjektDatei<TFahrzeug>},
      {"route: sky model", strecke, "Himmelsmodell=\"300\"", attribut("Strecke", "Himmelsmodell", "300"),
       "Himmelsmodell 300 liegt außerhalb von 0 bis 255", StreckeDatei},
      {"route: element's current system", strecke, "Volt=\"300\"", attribut("StrElement", "Volt", "300"),
       "Volt 300 liegt außerhalb von 0 bis 255; es gilt 44", StreckeDatei},
      {"route: element's function bits", strecke, "Fkt=\"-1\"", attribut("StrElement", "Fkt", "-1"),
       "Attribut \"Fkt\" = -1 liegt außerhalb 0..4294967295 und wird als 0 gelesen", StreckeDatei},
      {"route: element's connections", strecke, "Anschluss=\"70000\"", attribut("StrElement", "Anschluss", "70000"),
       "Attribut \"Anschluss\" = 70000 liegt außerhalb 0..65535 und wird als 0 gelesen", StreckeDatei},
      {"route: element's link to another module", strecke, "NachNormModul Nr=\"-1\"",
       attribut("NachNormModul", "Nr", "-1"), "Modulverknüpfung mit negativer Referenz-Nr. übergangen", StreckeDatei},
      {"route: boolean", strecke, "StrNorm=\"wahr\"", attribut("ReferenzElemente", "StrNorm", "wahr"),
       "Konvertierung von \"wahr\" in Wahrheitswert", StreckeDatei},
      {"route: element number taken twice", strecke, "StrElement Nr=\"2\" made Nr=\"1\"",
       ersetzen("<StrElement Nr=\"2\" ", "<StrElement Nr=\"1\" "), "Element Nr. 1 kommt mehrfach in der Datei vor!",
       StreckeDatei},
      {"route: reference kind", strecke, "RefTyp=\"300\"", attribut("ReferenzElemente", "RefTyp", "300"),
       "RefTyp 300 liegt außerhalb von 0 bis 255", StreckeDatei},
      {"route: interlocking route's track", strecke, "RglGgl=\"300\"", attribut("Fahrstrasse", "RglGgl", "300"),
       "RglGgl = 300 liegt außerhalb 0..255 und wird als 0 gelesen", StreckeDatei},
      {"route: interlocking route's kind", strecke, "FahrstrTyp=\"TypX\"", attribut("Fahrstrasse", "FahrstrTyp", "TypX"),
       "unbekannter Fahrstraßentyp TypX", StreckeDatei},
      {"route: interlocking route's reference", strecke, "FahrstrStart Ref=\"-1\"",
       attribut("FahrstrStart", "Ref", "-1"), "Referenz-Nr. außerhalb des Wertebereichs", StreckeDatei},
      {"signal file: flags", "Signale\\Demo\\Hauptsignal.signal.xml", "SignalFlags=\"300\"",
       attribut("Signal", "SignalFlags", "300"), "SignalFlags 300 liegt außerhalb von 0 bis 255", SignalDatei},
      {"signal file: route kind of a row", "Signale\\Demo\\Hauptsignal.signal.xml", "FahrstrTyp=\"-1\"",
       attribut("HsigBegriff", "FahrstrTyp", "-1"), "Negativer Fahrstraßentyp -1 wird als 0 gelesen", SignalDatei},
      {"signal file: matrix", "Signale\\Demo\\Hauptsignal.signal.xml", "a matrix entry too many",
       ersetzen("</Signal>", "<MatrixEintrag Signalbild=\"3\"/>\r\n</Signal>"),
       "Signalmatrix ist nicht vollständig", SignalDatei},
      {"cab: controller's function code", fst, "Funktion=\"80\"", attribut("Belegung", "Funktion", "80"),
       "Unbekannte Kombischalter-Funktion \"80\"; es gilt 0", FstDatei<false>},
      {"cab: coupling kind", fst, "Koppelart=\"Quer\"",
       ersetzen("<Belegung ", "<Koppelung NameGekoppelterSchalter=\"Fahrschalter\" Koppelart=\"Quer\"/>\r\n<Belegung "),
       "Unbekannte Koppelungsfunktion \"Quer\"", FstDatei<false>},
      {"cab: command group", fst, "Tastaturzuordnung=\"300\"", attribut("Kombischalter", "Tastaturzuordnung", "300"),
       "Tastaturzuordnung 300 liegt außerhalb von 0 bis 255; es gilt 44", FstDatei<false>},
      {"cab: boolean", fst, "FedertOben=\"ja\"", attribut("Kombischalter", "FedertOben", "ja"),
       "Konvertierung von \"ja\" in Wahrheitswert", FstDatei<false>},
      {"cab: protection parameter", "Fahrzeuge\\Demo\\ElektrolokLZB.ftd", "BRH=\"70000\"",
       attribut("IndusiGrunddaten", "BRH", "70000"), "BRH 70000 liegt außerhalb von 0 bis 65535; es bleibt",
       FstDatei<false>},
      {"cab graphic: quantity of a gauge", fst, "PhysikGroesse=\"103\"",
       attribut("Zeigerinstrument", "PhysikGroesse", "103"), "Physikalische Größe 103 außerhalb Bereich",
       FstDatei<true>},
      {"cab graphic: gauge kind", fst, "Zeigertyp=\"300\"", attribut("Zeigerinstrument", "Zeigertyp", "300"),
       "Zeigertyp 300 liegt außerhalb von 0 bis 255", FstDatei<true>},
      {"cab graphic: texture transparency", fst, "Transparent=\"300\"", attribut("EinzelTextur", "Transparent", "300"),
       "Transparent 300 liegt außerhalb von 0 bis 255", FstDatei<true>},
      {"landscape: subset kind", wagen, "ls3Typ=\"300\"", attribut("SubSet", "ls3Typ", "300"),
       "ls3Typ 300 liegt außerhalb von 0 bis 255", LandschaftDatei},
      {"landscape: render flags", wagen, "ALPHAREF=\"300\"", attribut("RenderFlags", "ALPHAREF", "300"),
       "ALPHAREF 300 liegt außerhalb von 0 bis 255", LandschaftDatei},
      {"landscape geometry: triangle past the vertices", wagen, "first index of the .lsb 65535",
       [](const std::string& t) { return std::string(t).replace(640, 2, "\xFF\xFF"); },
       "LS3: Indizierung paßt nicht zur Vertexanzahl; Index 65535 zu groß", LandschaftDatei,
       "Fahrzeuge\\Demo\\Reisezugwagen.lsb"},
      {"cab font: height", "Fahrzeuge\\Demo\\Fst\\Ziffern.font.xml", "FontHoehe=\"-1\"",
       attribut("Font", "FontHoehe", "-1"), "FontHoehe -1 liegt außerhalb von 0 bis 4294967295", FontDatei},
      {"cab font: scale", "Fahrzeuge\\Demo\\Fst\\Ziffern.font.xml", "FontSkalierungsfaktor=\"-2\"",
       attribut("Font", "FontSkalierungsfaktor", "-2"), "FontSkalierungsfaktor -2 ist kein Faktor; es bleibt 1",
       FontDatei},
      {"booklet: symbol", "Fahrplaene\\Demo\\Demo\\RB2701.timetable.xml", "FplIconNr=\"300\"",
       attribut("FplIcon", "FplIconNr", "300"), "FplIconNr 300 liegt außerhalb von 0 bis 255",
       ObjektDatei<TBuchfahrplan>},
      {"results: entry kind", "Demo.result.xml", "FahrtTyp=\"300\"", attribut("FahrtEintrag", "FahrtTyp", "300"),
       "FahrtTyp 300 liegt außerhalb von 0 bis 255", ObjektDatei<TFahrtenschreiber>},
      {"results: boolean", "Demo.result.xml", "FahrtAutopilot=\"2\"", attribut("FahrtEintrag", "FahrtAutopilot", "2"),
       "Konvertierung von \"2\" in Wahrheitswert", ObjektDatei<TFahrtenschreiber>},
      {"written orders: assignment", "Befehle\\Demo\\Demo.authority.xml", "IDFormular=\"1FF\"",
       attribut("Zuordnung", "IDFormular", "1FF"), "Befehlskonfiguration: Zuordnung wird übergangen (ID über FF)",
       ObjektDatei<TBefehlskonfiguration>},
      {"controller layout: calibration curve", "_setup\\input\\Rovu-Demo.joystick.xml", "PktY=\"5000\"",
       attribut("Pkt", "PktY", "5000"), "Kennlinie mit Stufen von 0 bis 5000 (erlaubt sind -1000 bis 1000)",
       JoystickLaden},
      {"input layout: boolean", "_setup\\input\\Rovu-Demo.keyboard.xml", "Benutzen=\"ja\"",
       attribut("Input", "Benutzen", "ja"), "Konvertierung von \"ja\" in Wahrheitswert", ObjektDatei<TTastatur>},
      {"input layout: a group twice", "_setup\\input\\Rovu-Demo.keyboard.xml", "<T2 made <T1",
       ersetzen("<T2 ", "<T1 "), "Die Gruppe T1 steht ein zweites Mal in der Datei", ObjektDatei<TTastatur>},
      // What the reader's rules pass over, or take another way than it stands.
      {"vehicle: a value in single quotes", lok, "PktY='0.75'", ersetzen("PktY=\"0.75\"", "PktY='0.75'"),
       "Nicht lesbarer Text \"PktY\"", ObjektDatei<TFahrzeug>},
      {"vehicle: a value without its opening quote", lok, "PktY=0.75\"", ersetzen("PktY=\"0.75\"", "PktY=0.75\""),
       "Nicht lesbarer Text \"PktY\"", ObjektDatei<TFahrzeug>},
      {"vehicle: a blank in place of \"=\"", lok, "PktY \"0.75\"", ersetzen("PktY=\"0.75\"", "PktY \"0.75\""),
       "Nicht lesbarer Text \"PktY\"", ObjektDatei<TFahrzeug>},
      {"vehicle: a brake weight twice", lok, "<BremseG made <BremseP", ersetzen("<BremseG", "<BremseP"),
       "Der Knoten \"BremseP\" steht ein zweites Mal", ObjektDatei<TFahrzeug>},
      {"cab graphic: a colour with a digit that is none", fst, "DunkelFarbe=\"0FF1EBE?F\"",
       attribut("Zeigerinstrument", "DunkelFarbe", "0FF1EBE?F"),
       "Konvertierung von \"0FF1EBE?F\" in Hexadezimalzahl fehlgeschlagen", FstDatei<true>},
      // Its left edge moved out of the picture: the load moves it back in, and a save would write it there.
      {"cab graphic: an indicator reaching out of its picture", fst, "<InstrPkt1 X=\"-0.1\"/>",
       ersetzen("<InstrPkt1/>", "<InstrPkt1 X=\"-0.1\"/>"), "Der Melder \"Pult\" reicht über das Bild hinaus",
       FstDatei<true>},
      {"cab graphic: a point twice", fst, "<InstrPkt3 made <InstrPkt2", ersetzen("<InstrPkt3 ", "<InstrPkt2 "),
       "Der Knoten \"InstrPkt2\" steht ein zweites Mal", FstDatei<true>},
      {"landscape: a colour with a digit that is none", wagen, "C=\"0FF1EBE?F\"", attribut("SubSet", "C", "0FF1EBE?F"),
       "Konvertierung von \"0FF1EBE?F\" in Hexadezimalzahl fehlgeschlagen", LandschaftDatei},
  };
  std::string tabelle;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.art) + ", " + f.schaden);
    // The file to be damaged, which is not always the one that is loaded further down.
    const fs::path pfad = Pfad(demo.path(), f.beschaedigt ? f.beschaedigt : f.datei);
    const std::string ganz = Lesen(pfad);
    const std::string beschaedigt = f.anrichten(ganz);
    // A demo file that already held the value would come back unchanged, and the row would test
    // nothing.
    ASSERT_NE(beschaedigt, ganz);
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << beschaedigt;
    testsupport::MeldungsMitschnitt meldungen;
    const Objekt o = f.laden(f.datei);
    std::vector<std::string> gemeldet;
    for (const auto& e : meldungen.Eintraege())
      if (e.schwere >= 1 && e.schwere <= 2 && e.text.find("keine Ressourcenlisten") == std::string::npos)
        gemeldet.push_back(e.text);
    EXPECT_EQ(gemeldet.size(), 1u) << (gemeldet.empty() ? "nothing said" : gemeldet.back());
    // Gives front() something to return, so that a silent load fails its checks but still gets its
    // line in the table and the remaining rows run. The test before this one stops at that point
    // instead.
    if (gemeldet.empty()) gemeldet.push_back("NOTHING SAID");
    EXPECT_NE(gemeldet.front().find(f.meldung), std::string::npos) << gemeldet.front();
    // Taken from the loaded file and not from the damaged one, so a fault in a geometry file has
    // to be reported under the landscape's name.
    const std::string kurz = fs::path(Pfad("", f.datei)).filename().string();
    EXPECT_NE(gemeldet.front().find(kurz), std::string::npos) << gemeldet.front();
    EXPECT_TRUE(o.objekt->Unvollstaendig) << "not marked";

    const Speicherfrage frage = EditorSpeichernMitVorgabe(*o.objekt, f.datei);
    EXPECT_TRUE(frage.gefragt);
    EXPECT_TRUE(frage.neinVorgabe);
    // The user has to see in the question why the file counts as damaged, not only that it does.
    EXPECT_NE(frage.text.find(f.meldung), std::string::npos) << frage.text;
    // Looks at the damaged file, before it is restored below. The result is kept because both the
    // check and the table use it.
    const bool behalten = Lesen(pfad) == beschaedigt;
    EXPECT_TRUE(behalten) << "written over";
    tabelle += std::string("| ") + f.art + " | " + f.schaden + " | " + gemeldet.front() + " | " +
               (o.objekt->Unvollstaendig ? "marked" : "NOT MARKED") + " | " +
               (frage.gefragt && frage.neinVorgabe && behalten ? "asks, No default, file kept" : "WRITES OVER") +
               " |\n";
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << ganz;
  }
  if (std::getenv("ROVU_TABELLE")) std::printf("%s", tabelle.c_str());
}

// Each fault of a file is said once, with its own reason: a cab read when
// the vehicle is loaded and again when it is activated; a landscape whose
// geometry file is cut (its ".ls3" is there); a folder in a train file's
// place. (A failed timetable: FahrplanLaden.AMissingOrDamagedTimetable...)
TEST(BeschaedigteDateien, EachFaultIsSaidOnceWithItsOwnReason) {
  // Only four folders besides the sounds are needed here, and no application object is set up, as
  // this test loads but does not save.
  testsupport::DemoKopie demo({"Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken"});
  struct Fall {
    const char* name;
    // Written with forward slashes, because it is joined to the demo's path directly and does not
    // go through Pfad.
    const char* datei;  // the file the fault is in, below the data folder
    std::function<void(const fs::path&)> anrichten;
    // Returns nothing: each row checks the mark or the result itself, while the loop below looks
    // only at the reports.
    std::function<void()> laden;
    const char* grund;    // what the one report says
    // Rows with nothing to rule out use a control character that no message contains. An empty
    // text would not do, since find reports it in any message.
    const char* falsch;   // what no report may say
  };
  const Fall faelle[] = {
      {"a cab cut short, loaded and then activated", "Fahrzeuge/Demo/Elektrolok.ftd",
       [](const fs::path& p) {
         // Read in a statement of its own before the stream is opened, because opening with trunc
         // empties the file. The cut at half the size leaves the beginning whole and loses the
         // end.
         const std::string ganz = Lesen(p);
         std::ofstream(p, std::ios::binary | std::ios::trunc) << ganz.substr(0, ganz.size() / 2);
       },
       [] {
         TFuehrerstand f;
         // Two reads of the same damaged file by one object. The count of one in the loop below
         // means that the second must not repeat the report of the first.
         f.DateiLaden("Fahrzeuge\\Demo\\Elektrolok.ftd");
         f.Aktivieren();
         EXPECT_TRUE(f.Unvollstaendig);
       },
       "ist unvollständig", "\x01"},
      {"a cab with an element refused, loaded and then activated", "Fahrzeuge/Demo/Elektrolok.ftd",
       [](const fs::path& p) {
         // The same damage as in the content test, but there the cab is read once and here twice.
         const std::string beschaedigt = AttributUmbenennen(Lesen(p), "FedertUnten");
         std::ofstream(p, std::ios::binary | std::ios::trunc) << beschaedigt;
       },
       [] {
         TFuehrerstand f;
         f.DateiLaden("Fahrzeuge\\Demo\\Elektrolok.ftd");
         f.Aktivieren();
         // The activation's read keeps the mark of the first.
         EXPECT_TRUE(f.Unvollstaendig);
       },
       "Unbekanntes xml-Attribut \"FedertUntenXx\"", "\x01"},
      {"a landscape whose geometry file is cut", "Fahrzeuge/Demo/Reisezugwagen.lsb",
       [](const fs::path& p) {
         // Too short for the first block, so it is met before the meshes
         // would want the graphics lists.
         const std::string ganz = Lesen(p);
         std::ofstream(p, std::ios::binary | std::ios::trunc) << ganz.substr(0, 10);
       },
       [] {
         TRovu3DRovuLS3Datei o;
         o.LsbLesenModus1Setzen(true);
         // The .ls3 itself is whole and only the file it draws on is cut, so a report that
         // something was not found would give the wrong reason.
         o.Ls3Lesen(Datenverzeichnis, "Fahrzeuge\\Demo\\Reisezugwagen.ls3", nullptr);
         EXPECT_TRUE(o.Unvollstaendig);
       },
       "Geometriedatei", "nicht gefunden"},
      {"a folder in a train file's place", "Fahrplaene/Demo/Demo/RB2701.trn",
       [](const fs::path& p) {
         // The file has to go first, since a folder cannot be made under a name that is taken.
         // create_directories makes the folder of that name along with the one inside it. The row
         // then expects the system's text for opening a folder and not the one for a missing file.
         fs::remove(p);
         fs::create_directories(p / "drin");
       },
       [] {
         TZug z;
         EXPECT_NE(z.Laden(Datenverzeichnis, "Fahrplaene\\Demo\\Demo\\RB2701.trn"), 0u);
       },
       "Is a directory", "No such file"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const fs::path pfad = demo.path() / f.datei;
    // Read before the damage, since the last row removes the file altogether.
    const std::string ganz = Lesen(pfad);
    f.anrichten(pfad);
    // Begins after the damage is done and covers the whole of `laden`, so the reports of both
    // reads of a cab are counted together.
    testsupport::MeldungsMitschnitt meldungen;
    f.laden();
    std::string gemeldet;
    size_t anzahl = 0;
    for (const auto& e : meldungen.Eintraege()) {
      if (e.schwere < 1 || e.schwere > 2 || e.text.find("keine Ressourcenlisten") != std::string::npos) continue;
      gemeldet += "\n  " + e.text;
      ++anzahl;
      // Checked for each report that counts, while `grund` is looked for below in all of them
      // joined together.
      EXPECT_EQ(e.text.find(f.falsch), std::string::npos) << e.text;
    }
    EXPECT_EQ(anzahl, 1u) << gemeldet;
    EXPECT_NE(gemeldet.find(f.grund), std::string::npos) << gemeldet;
    // The last row leaves a folder with another one in it, which a plain remove would refuse to
    // delete. For the other rows this just removes the file, and the next line writes it anew.
    fs::remove_all(pfad);
    std::ofstream(pfad, std::ios::binary) << ganz;
  }
}

}  // namespace beschaedigtedateien
