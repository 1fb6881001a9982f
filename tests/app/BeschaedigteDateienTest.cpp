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
  uint32_t ergebnis = 0;
  bool unvollstaendig = false;
};

template <class T>
Ladung Von(const T& objekt, uint32_t ergebnis) {
  return {ergebnis, objekt.Unvollstaendig};
}

// The kinds loaded as a plain data file.
template <class T>
Ladung Datei(const std::string& d) {
  T objekt;
  return Von(objekt, objekt.LadenDatei(Datenverzeichnis, d, nullptr));
}

// A load that keeps the object, for its editor's save.
struct Objekt {
  uint32_t ergebnis = 0;
  std::shared_ptr<TRovuXMLObjekt> objekt;
};

template <class T>
Objekt ObjektDatei(const std::string& d) {
  auto o = std::make_shared<T>();
  const uint32_t e = o->LadenDatei(Datenverzeichnis, d, nullptr);
  return {e, o};
}

struct Leserart {
  const char* name;
  const char* datei;  // as data files name it, below the data folder
  std::function<Ladung(const std::string&)> laden;
};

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
       const auto gelesen = BefehlskonfigurationLesen(Datenverzeichnis, d);
       return Ladung{0, gelesen->Konfiguration.Unvollstaendig};
     }},
    {"cab font", "Fahrzeuge\\Demo\\Fst\\Ziffern.font.xml",
     [](const std::string& d) {
       TD3DRovuFont f;
       return Von(f, f.Laden(d));
     }},
};

struct Schaden {
  const char* name;
  std::function<std::string(std::string)> anrichten;
};

std::string Ersetzen(std::string text, const std::string& alt, const std::string& neu) {
  for (size_t pos = text.find(alt); pos != std::string::npos; pos = text.find(alt, pos + neu.size()))
    text.replace(pos, alt.size(), neu);
  return text;
}

const Schaden kSchaeden[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"one byte of the declaration damaged",
     [](std::string t) { return t.replace(t.find("?>"), 1, "\xCA"); }},
    {"cut after 20 bytes", [](const std::string& t) { return t.substr(0, 20); }},
    {"cut right after the declaration", [](const std::string& t) { return t.substr(0, t.find('\n') + 1); }},
    {"a root of another name",
     [](const std::string& t) { return Ersetzen(Ersetzen(t, "<Rovu>", "<Rovo>"), "</Rovu>", "</Rovo>"); }},
};

std::string Lesen(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

fs::path Pfad(const fs::path& ordner, std::string name) {
  for (char& c : name) c = c == '\\' ? '/' : c;
  return ordner / name;
}

TEST(BeschaedigteDateien, EveryReaderReportsAFileWithoutACompleteRootOnceAndMarksIt) {
  testsupport::DemoKopie demo({"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken", "_setup"});
  for (const Leserart& art : kLeserarten) {
    SCOPED_TRACE(art.name);
    const fs::path pfad = Pfad(demo.path(), art.datei);
    const std::string ganz = Lesen(pfad);
    ASSERT_TRUE(ganz.starts_with("\xEF\xBB\xBF<?xml")) << pfad;
    // The whole file is read whole, as before (a landscape and a font load
    // their pictures too, which wants a graphics device this test has not).
    EXPECT_FALSE(art.laden(art.datei).unvollstaendig);
    const std::string kurz = fs::path(pfad).filename().string();
    for (const Schaden& schaden : kSchaeden) {
      SCOPED_TRACE(schaden.name);
      std::ofstream(pfad, std::ios::binary | std::ios::trunc) << schaden.anrichten(ganz);
      testsupport::MeldungsMitschnitt meldungen;
      const Ladung l = art.laden(art.datei);
      EXPECT_TRUE(l.ergebnis != 0 || l.unvollstaendig) << "not marked";
      std::string gemeldet;
      size_t warnungen = 0, mitName = 0;
      for (const auto& e : meldungen.Eintraege()) {
        if (e.schwere < 1 || e.schwere > 2) continue;
        gemeldet += "\n  " + e.text;
        ++warnungen;
        if (e.text.find(kurz) != std::string::npos) ++mitName;
      }
      EXPECT_EQ(warnungen, 1u) << gemeldet;
      EXPECT_EQ(mitName, 1u) << gemeldet;
    }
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
  const char* element;   // an element of its content, renamed
  const char* attribut;  // an attribute of its content, renamed
  const char* wert;      // an attribute whose value is made unreadable
  const char* fremd;     // a valid file of another kind put in its place
  std::function<Objekt(const std::string&)> laden;
};

// A controller with the three axes of the demo's.
Objekt JoystickLaden(const std::string& d) {
  auto j = std::make_shared<TJoystick>(platform::input::ControllerInfo{});
  for (int32_t i = 0; i < 3; ++i) {
    j->Achsen.push_back(std::make_unique<TKalibrierung>());
    j->Achsen.back()->ObjektIndex = i;
  }
  const uint32_t e = j->LadenDatei(Datenverzeichnis, d, nullptr);
  return {e, j};
}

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

std::string ElementUmbenennen(std::string t, const std::string& name) {
  const size_t pos = t.find("<" + name, InhaltAnfang(t) + 1);
  EXPECT_NE(pos, std::string::npos) << name;
  return pos == std::string::npos ? t : t.insert(pos + 1 + name.size(), "Xx");
}

std::string AttributUmbenennen(std::string t, const std::string& name) {
  const size_t pos = t.find(" " + name + "=\"", InhaltAnfang(t));
  EXPECT_NE(pos, std::string::npos) << name;
  return pos == std::string::npos ? t : t.insert(pos + 1 + name.size(), "Xx");
}

// The value's first character followed by an "x": no number, date or index.
std::string WertVerderben(std::string t, const std::string& name) {
  const size_t pos = t.find(" " + name + "=\"", InhaltAnfang(t));
  EXPECT_NE(pos, std::string::npos) << name;
  return pos == std::string::npos ? t : t.insert(pos + name.size() + 4, "x");
}

// The editor's save of a file read in part: the question it asks, whether
// "No" is its default, and the file afterwards. The question is answered with
// Enter, as a user who takes the default does.
struct Speicherfrage {
  bool gefragt = false;
  bool neinVorgabe = false;
  std::string text;
};

Speicherfrage EditorSpeichernMitVorgabe(TRovuXMLObjekt& objekt, const std::string& datei) {
  Speicherfrage frage;
  QTimer zeit;
  QObject::connect(&zeit, &QTimer::timeout, [&frage] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    frage.gefragt = true;
    frage.text = box->text().toStdString();
    frage.neinVorgabe = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
    QTest::keyClick(box, Qt::Key_Return);
  });
  zeit.start(5);
  EditorSpeichern(nullptr, objekt, Datenverzeichnis, datei);
  return frage;
}

TEST(BeschaedigteDateien, EveryReaderMarksAFileFromWhichItRefusedSomethingAndItsEditorKeepsIt) {
  QtAnwendung();
  testsupport::DemoKopie demo({"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken", "_setup"});
  // The table of the closing note: kind, damage, what the user is told.
  std::string tabelle;
  for (const Inhaltsart& art : kInhaltsarten) {
    SCOPED_TRACE(art.name);
    const fs::path pfad = Pfad(demo.path(), art.datei);
    const std::string ganz = Lesen(pfad);
    {
      testsupport::MeldungsMitschnitt meldungen;
      const Objekt o = art.laden(art.datei);
      EXPECT_FALSE(o.objekt->Unvollstaendig) << o.objekt->Lesemeldung;
      for (const auto& e : meldungen.Eintraege())
        EXPECT_TRUE(e.schwere > 2 || e.text.find("keine Ressourcenlisten") != std::string::npos) << e.text;
    }
    const std::string kurz = fs::path(pfad).filename().string();
    struct Inhaltsschaden {
      std::string name, text, verweigert;
    };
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
      ASSERT_FALSE(gemeldet.empty());
      // Said once where one thing was refused; another device's layout may
      // hold several things this device has not.
      if (!schaden.verweigert.empty()) {
        EXPECT_EQ(gemeldet.size(), 1u) << gemeldet.back();
        EXPECT_NE(gemeldet.front().find(schaden.verweigert), std::string::npos) << gemeldet.front();
      }
      EXPECT_NE(gemeldet.front().find(kurz), std::string::npos) << gemeldet.front();
      EXPECT_NE(o.objekt->Lesemeldung.find(kurz), std::string::npos) << o.objekt->Lesemeldung;

      const Speicherfrage frage = EditorSpeichernMitVorgabe(*o.objekt, art.datei);
      EXPECT_TRUE(frage.gefragt);
      EXPECT_TRUE(frage.neinVorgabe);
      EXPECT_NE(frage.text.find("beschädigt"), std::string::npos) << frage.text;
      EXPECT_EQ(Lesen(pfad), schaden.text) << "written over";
      tabelle += std::string("| ") + art.name + " | " + schaden.name + " | " + gemeldet.front() +
                 (gemeldet.size() > 1 ? " (+" + std::to_string(gemeldet.size() - 1) + " more)" : "") + " | " +
                 (frage.gefragt && frage.neinVorgabe && Lesen(pfad) == schaden.text ? "asks, No default, file kept"
                                                                                    : "WRITES OVER") +
                 " |\n";
    }
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << ganz;
  }
  if (std::getenv("ROVU_TABELLE")) std::printf("%s", tabelle.c_str());
}

// Each fault of a file is said once, with its own reason: a cab read when
// the vehicle is loaded and again when it is activated; a landscape whose
// geometry file is cut (its ".ls3" is there); a folder in a train file's
// place. (A failed timetable: FahrplanLaden.AMissingOrDamagedTimetable...)
TEST(BeschaedigteDateien, EachFaultIsSaidOnceWithItsOwnReason) {
  testsupport::DemoKopie demo({"Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken"});
  struct Fall {
    const char* name;
    const char* datei;  // the file the fault is in, below the data folder
    std::function<void(const fs::path&)> anrichten;
    std::function<void()> laden;
    const char* grund;    // what the one report says
    const char* falsch;   // what no report may say
  };
  const Fall faelle[] = {
      {"a cab cut short, loaded and then activated", "Fahrzeuge/Demo/Elektrolok.ftd",
       [](const fs::path& p) {
         const std::string ganz = Lesen(p);
         std::ofstream(p, std::ios::binary | std::ios::trunc) << ganz.substr(0, ganz.size() / 2);
       },
       [] {
         TFuehrerstand f;
         f.DateiLaden("Fahrzeuge\\Demo\\Elektrolok.ftd");
         f.Aktivieren();
         EXPECT_TRUE(f.Unvollstaendig);
       },
       "ist unvollständig", "\x01"},
      {"a cab with an element refused, loaded and then activated", "Fahrzeuge/Demo/Elektrolok.ftd",
       [](const fs::path& p) {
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
         o.Ls3Lesen(Datenverzeichnis, "Fahrzeuge\\Demo\\Reisezugwagen.ls3", nullptr);
         EXPECT_TRUE(o.Unvollstaendig);
       },
       "Geometriedatei", "nicht gefunden"},
      {"a folder in a train file's place", "Fahrplaene/Demo/Demo/RB2701.trn",
       [](const fs::path& p) {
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
    const std::string ganz = Lesen(pfad);
    f.anrichten(pfad);
    testsupport::MeldungsMitschnitt meldungen;
    f.laden();
    std::string gemeldet;
    size_t anzahl = 0;
    for (const auto& e : meldungen.Eintraege()) {
      if (e.schwere < 1 || e.schwere > 2 || e.text.find("keine Ressourcenlisten") != std::string::npos) continue;
      gemeldet += "\n  " + e.text;
      ++anzahl;
      EXPECT_EQ(e.text.find(f.falsch), std::string::npos) << e.text;
    }
    EXPECT_EQ(anzahl, 1u) << gemeldet;
    EXPECT_NE(gemeldet.find(f.grund), std::string::npos) << gemeldet;
    fs::remove_all(pfad);
    std::ofstream(pfad, std::ios::binary) << ganz;
  }
}

}  // namespace beschaedigtedateien
