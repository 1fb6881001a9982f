// The train-data window and the booklet libraries: our own library loads
// from the program's library folder and draws a page; names that lead
// elsewhere are refused; the window shows, inverts and keeps pictures.
#include "Globale.h"
#include "run/ui/ZugdatenForm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "Artefakt.h"
#include "BuchfahrplanZeilen.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLObjekt.h"
#include "foundation/ui/LabeledEditVk.h"
#include "run/Buchfahrplan.h"
#include "run/BuchfahrplanDll.h"
#include "run/Zug.h"

using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

class Buchfahrplanbibliothek : public ::testing::Test {
 protected:
  Buchfahrplanbibliothek() {
    QtAnwendung();
    XMLObjektUmgebungSetzen({{}, [this] { return (dir_ / "tmp").string() + "/"; }});
  }
  ~Buchfahrplanbibliothek() override {
    XMLObjektUmgebungSetzen({});
  }
  // A raw booklet of `zeilen` named rows.
  std::string Rohdatei(int zeilen) {
    TBuchfahrplan b;
    b.Kopf = {"RB", "2701", "Nordheim - Suedtal", "E 10", 250000, 33.3f};
    for (int i = 0; i < zeilen; ++i) {
      auto& z = *b.Zeilen.emplace_back(std::make_unique<TBuchfahrplanZeile>());
      z.Hinzufuegen<TFplEintrag_km>()->km = 1.0f + static_cast<float>(i);
      z.Hinzufuegen<TFplEintrag_Name>()->FplNameText = "Halt " + std::to_string(i);
      z.Hinzufuegen<TFplEintrag_Abf>()->Zeit = 46000.25 + i / 1440.0;
    }
    const std::string pfad = (dir_ / "RB2701.timetable.xml").string();
    EXPECT_EQ(b.SpeichernDatei("", pfad, nullptr), XMLErgebnisOK);
    return pfad;
  }
  std::string Temp(const std::string& name) const { return (dir_ / "tmp" / name).string(); }

  TempDir dir_;
  testsupport::GlobalSetzen<std::string> programmordner_{Programmverzeichnis, ROVU_PROGRAMM};
  testsupport::Datenordner datenordner_{dir_.path()};
};

TEST_F(Buchfahrplanbibliothek, OurLibraryLoadsFromTheLibraryFolderAndDrawsAPage) {
  const std::string roh = Rohdatei(5);
  for (const std::string name : {"Tabelle.so", "_InstSetup\\lib\\Buchfahrplan\\Tabelle.so", "Tabelle.dll"}) {
    MeldungsMitschnitt m;
    const std::string bild = BuchfahrplanBildErzeugen(roh, name, "RB 2701");
    EXPECT_EQ(bild, Temp("RB 2701.bmp")) << name;
    EXPECT_EQ(m.Anzahl(), 0u) << name;
  }
  QImage seite(QString::fromStdString(Temp("RB 2701.bmp")));
  ASSERT_FALSE(seite.isNull());
  EXPECT_EQ(seite.width(), 420);
  EXPECT_EQ(seite.height(), 56 + 18 * 6 + 4);
  int dunkel = 0;
  for (int y = 0; y < seite.height(); ++y)
    for (int x = 0; x < seite.width(); ++x) dunkel += qGray(seite.pixel(x, y)) < 100;
  EXPECT_GT(dunkel, 500) << "table lines and texts";

  const auto liste = BuchfahrplanDllsAuflisten();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].Datei, "Tabelle.so");
  EXPECT_EQ(liste[0].Text, "Buchfahrplan als Tabelle  Version 1.0 (Rovu)");
}

TEST_F(Buchfahrplanbibliothek, NamesWithAFolderAreRefused) {
  const std::string roh = Rohdatei(1);
  std::filesystem::copy_file(std::string(ROVU_PROGRAMM) + "_InstSetup/lib/Buchfahrplan/Tabelle.so",
                             dir_ / "Tabelle.so");
  for (const std::string& name : {(dir_ / "Tabelle.so").string(), std::string("..\\..\\Tabelle.so"),
                                 std::string("_InstSetup/lib/Tabelle.so"), std::string("C:\\Tabelle.dll")}) {
    MeldungsMitschnitt m;
    EXPECT_EQ(BuchfahrplanBildErzeugen(roh, name, "RB 2701"), "") << name;
    EXPECT_TRUE(m.Enthaelt("abgelehnt")) << name;
  }
  // A library that is not installed gives no picture, and no report.
  MeldungsMitschnitt m;
  EXPECT_EQ(BuchfahrplanBildErzeugen(roh, "Fehlt.so", "RB 2701"), "");
  EXPECT_EQ(m.Anzahl(), 0u);
}

TEST_F(Buchfahrplanbibliothek, OldPictureIsDeletedAndNothingWrittenGivesNoName) {
  std::filesystem::create_directories(dir_ / "tmp");
  {
    std::ofstream alt(Temp("RB2701.bmp"));
    alt << "alt";
  }
  // The library finds no raw file and writes nothing.
  MeldungsMitschnitt m;
  EXPECT_EQ(BuchfahrplanBildErzeugen((dir_ / "fehlt.timetable.xml").string(), "Tabelle.so", "RB2701"), "");
  EXPECT_FALSE(std::filesystem::exists(Temp("RB2701.bmp")));
  EXPECT_TRUE(m.Enthaelt("kein Bild"));
  EXPECT_EQ(BuchfahrplanBildErzeugen("", "Tabelle.so", "RB2701"), "");
}

TEST_F(Buchfahrplanbibliothek, WindowShowsInvertsAndKeepsPictures) {
  TFormZugdaten form;
  EXPECT_EQ(form.windowTitle(), "Zugdaten");
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  const int hoehe = form.height();
  std::string bild;
  // With no library set no picture is made and the window keeps its own.
  form.BuchfahrplanErzeugen(Rohdatei(30), "", "RB 2701", bild);
  EXPECT_EQ(bild, "");
  form.BuchfahrplanErzeugen(Rohdatei(30), "Tabelle.so", "RB 2701", bild);
  ASSERT_FALSE(bild.empty());
  form.ZugdatenAnzeigen(bild, 145, 87, true);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.width(), 420 + 40);
  EXPECT_EQ(form.height(), hoehe);
  EXPECT_EQ(form.LabeledEditVkZuglaenge->text(), "145");
  EXPECT_EQ(form.LabeledEditVkBrH->text(), "87");
  EXPECT_TRUE(form.LabeledEditVkBrH->isReadOnly());

  const QImage erstes = form.Bild;
  form.FarbenInvertieren();
  EXPECT_EQ(form.Bild.pixel(1, 1) & 0xFFFFFF, 0x000000u);
  form.FarbenInvertieren();
  EXPECT_EQ(form.Bild, erstes);

  form.BuchfahrplanLaden(Temp("gibt-es-nicht.bmp"));
  EXPECT_EQ(form.Bild, erstes);

  // The wheel scrolls the booklet by a fifth of its delta.
  form.resize(form.width(), 200);
  QApplication::processEvents();
  QScrollBar* leiste = form.ScrollBox->verticalScrollBar();
  ASSERT_GT(leiste->maximum(), 100);
  leiste->setValue(100);
  QWheelEvent rad(QPointF(10, 10), form.ScrollBox->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(form.ScrollBox->viewport(), &rad);
  EXPECT_EQ(leiste->value(), 76);

  EXPECT_TRUE(form.BuchfahrplanSpeichern((dir_ / "kopie.bmp").string()));
  EXPECT_FALSE(QImage(QString::fromStdString((dir_ / "kopie.bmp").string())).isNull());
  EXPECT_EQ(form.ImageBuchfahrplan->actions().size(), 3);
}

// A full disk, as the writer meets it: writes past a file-size limit fail
// (EFBIG; the signal that would end the process is ignored meanwhile).
class Dateigroessengrenze {
 public:
  explicit Dateigroessengrenze(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &alt_);
    altesSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit neu = alt_;
    neu.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &neu);
  }
  ~Dateigroessengrenze() {
    setrlimit(RLIMIT_FSIZE, &alt_);
    std::signal(SIGXFSZ, altesSignal_);
  }

 private:
  rlimit alt_{};
  void (*altesSignal_)(int) = nullptr;
};

TEST_F(Buchfahrplanbibliothek, ASaveThatCannotBeCompletedKeepsTheOldPictureAndIsReported) {
  TFormZugdaten form;
  form.Bild = QImage(300, 400, QImage::Format_RGB32);
  form.Bild.fill(Qt::white);
  const std::filesystem::path datei = dir_ / "Buchfahrplan.bmp";
  {
    std::ofstream(datei) << "das alte Bild";
  }
  MeldungsMitschnitt meldungen;
  {
    Dateigroessengrenze grenze(4096);
    EXPECT_FALSE(form.BuchfahrplanSpeichern(datei.string()));
  }
  EXPECT_EQ(testsupport::readFile(datei), "das alte Bild");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Buchfahrplan.bmp~"));
  EXPECT_TRUE(meldungen.Enthaelt("Buchfahrplan.bmp")) << meldungen.Anzahl();

  EXPECT_TRUE(form.BuchfahrplanSpeichern(datei.string()));
  EXPECT_EQ(QImage(QString::fromStdString(datei.string())).convertToFormat(QImage::Format_RGB32), form.Bild);
  // A window without a picture has nothing to save.
  EXPECT_FALSE(TFormZugdaten().BuchfahrplanSpeichern(datei.string()));
}

// Every row shows its kilometre to the metre, in the order the train meets
// them: RB 2701 comes into Suedtal over a 25 m switch at 40 km/h and on at
// 60 km/h, both in one hectometre; GZ 4712 leaves Suedtal on a falling line,
// where a row to the hectometre ("13.5") after one to the metre ("13.455")
// read out of order.
TEST_F(Buchfahrplanbibliothek, EveryRowShowsItsKilometreToTheMetre) {
  using Zeilen = std::vector<std::pair<std::string, std::string>>;
  const std::pair<const char*, Zeilen> faelle[] = {
      {"RB2701",
       {{"10.155", "100"}, {"10.255", ""}, {"10.705", "120"}, {"11.005", "80"}, {"11.305", "120"}, {"13.155", "80"},
        {"13.455", "40"}, {"13.480", "60"}, {"13.600", ""}}},
      {"GZ4712",
       {{"13.540", "40"}, {"13.455", ""}, {"13.455", "80"}, {"13.155", "120"}, {"11.305", "80"}, {"11.005", "120"},
        {"10.705", "100"}, {"10.105", "60"}, {"9.985", ""}}},
  };
  for (const auto& [zug, erwartet] : faelle) {
    const std::string roh = std::string(ROVU_DEMO "/Fahrplaene/Demo/Demo/") + zug + ".timetable.xml";
    buchfahrplan::Buchfahrplan b;
    ASSERT_TRUE(buchfahrplan::Lesen(QString::fromStdString(roh), b)) << zug;
    Zeilen zeilen;
    for (const auto& z : b.zeilen) zeilen.emplace_back(z.km.toStdString(), z.vmax.toStdString());
    EXPECT_EQ(zeilen, erwartet) << zug;
    // The page the train-data window shows, kept for a person to look at.
    const std::string bild = BuchfahrplanBildErzeugen(roh, "Tabelle.so", zug);
    ASSERT_FALSE(bild.empty()) << zug;
    const std::string artefakt = "buchfahrplan_" + QString(zug).toLower().toStdString() + ".png";
    EXPECT_TRUE(QImage(QString::fromStdString(bild)).save(QString::fromStdString(testsupport::Artefakt(artefakt).string())));
  }
}

// The picture is drawn when the window first asks for it, not with the
// vehicles, and only once.
TEST_F(Buchfahrplanbibliothek, DemoTrainRendersItsBookletWhenTheWindowAsksForIt) {
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  TZug z;
  ASSERT_EQ(z.Laden(Datenverzeichnis, "Fahrplaene\\Demo\\Demo\\RB2701.trn"), 0u);
  EXPECT_FALSE(std::filesystem::exists(Temp("RB2701.bmp")));
  EXPECT_EQ(z.BuchfahrplanBildPfad(), Temp("RB2701.bmp"));
  std::filesystem::remove(Temp("RB2701.bmp"));
  EXPECT_EQ(z.BuchfahrplanBildPfad(), Temp("RB2701.bmp"));
  EXPECT_FALSE(std::filesystem::exists(Temp("RB2701.bmp")));
  z.FahrzeugeErzeugen(false);
  EXPECT_EQ(z.BuchfahrplanBildPfad(), Temp("RB2701.bmp"));
  QImage seite(QString::fromStdString(z.BuchfahrplanBildPfad()));
  EXPECT_EQ(seite.width(), 420);

  // Setting a library, or asking for the booklet from the route, drops the
  // given booklet files.
  z.BuchfahrplanBMPDatei.Dateiname = "b.bmp";
  z.BuchfahrplanDllSetzen("Anders.so");
  EXPECT_EQ(z.Buchfahrplandll, "Anders.so");
  EXPECT_TRUE(z.BuchfahrplanRohDatei.Dateiname.empty() && z.BuchfahrplanBMPDatei.Dateiname.empty());
  z.BuchfahrplanRohDatei.Dateiname = "a.timetable.xml";
  z.BuchfahrplanEinfach = true;
  z.BuchfahrplanAusStrecke();
  EXPECT_TRUE(z.BuchfahrplanRohDatei.Dateiname.empty());
  EXPECT_FALSE(z.BuchfahrplanEinfach);
}

}  // namespace
