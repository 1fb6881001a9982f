// The input-device window, driven as a person would: choosing layouts,
// capturing keys, a game-controller page, calibration and the printout.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPdfWriter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "Globale.h"
#include "../EingabeTestTabelle.h"
#include "Druckdialog.h"
#include "EditorSpeichern.h"
#include "PdfSeiten.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "Warten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "foundation/ui/StringGridVk.h"
#include "input/PIRailDriver.h"
#include "input/ui/EingabegeraeteForm.h"
#include "input/ui/FramePIRaildriver.h"
#include "input/ui/FrameJoystick.h"
#include "input/ui/KalibrierungForm.h"
#include "input/ui/TastaturDrucken.h"
#include "input/ui/Tastenfeld.h"
#include "platform/input/HidFake.h"

namespace {

using platform::input::KeyboardFeed;

class EingabeFensterTest : public ::testing::Test {
 protected:
  EingabeFensterTest() {
    QtAnwendung();
    KeyboardFeed::focusLost();
  }
  ~EingabeFensterTest() override {
    KeyboardFeed::focusLost();
  }
  TTastenLabel* Taste(TFormEingabegeraete& f, int sc) {
    return TastenlabelSuchen(&f, sc);
  }
  testsupport::TempDir daten;
  testsupport::Datenordner datenordner_{daten.path()};
  testsupport::ScopedRegistryFolder registry;
};

TEST_F(EingabeFensterTest, TastaturlayoutWaehlenUndTastenErfassen) {
  TFormEingabegeraete f;
  EXPECT_EQ(Tastenlabels(&f).size(), 105);  // and no other label counts as a key
  ASSERT_NE(Taste(f, 2), nullptr);
  EXPECT_EQ(Taste(f, 84), nullptr);
  // Layout 0 is shown: numeric keypad 8 is in the controller's colour.
  EXPECT_EQ(Taste(f, 72)->Farbe(), TastaturzuordnungFarbe(1));
  EXPECT_EQ(f.TastaturGitter->Cell(1, 1), "Auf: Num 8");
  EXPECT_FALSE(f.TastaturGitter->isEnabled());

  f.Vorauswahl->setCurrentIndex(VorauswahlKeineTastatur);
  EXPECT_FALSE(f.Verwaltung.TastaturBenutzen);
  EXPECT_EQ(f.TastaturGitter->Cell(1, 1), "");
  EXPECT_EQ(Taste(f, 72)->Farbe(), 0xC0C0C0u);

  // Individual: the grid takes the key held while its cell is marked.
  f.Vorauswahl->setCurrentIndex(VorauswahlIndividuell);
  EXPECT_TRUE(f.TastaturGitter->isEnabled());
  f.TastaturGitter->setCurrentCell(12, 1);  // Pfeife
  KeyboardFeed::scanCode(38, true);         // L
  f.ZuordnungErfassen();
  EXPECT_EQ(f.TastaturGitter->Cell(1, 12), "Ein/Aus: L");
  // "Individuell" started from layout 3, where L lowers the pantograph.
  EXPECT_NE(f.LabelBericht->text().indexOf("L doppelt belegt (Pfeife und Stromabnehmer)"), -1);
  // Keys pressed in the grid do not move its selection.
  QTest::keyClick(f.TastaturGitter, Qt::Key_Down);
  EXPECT_EQ(f.TastaturGitter->CurrentRow(), 12);
  // Clicking a coloured key lists its colour's groups.
  QTest::mouseClick(Taste(f, 38), Qt::LeftButton);
  EXPECT_NE(f.LabelBericht->text().indexOf("Stromabnehmer: Senken: L"), -1);

  // Closing saves the individual layout and the choice.
  f.show();
  f.close();
  EXPECT_TRUE(std::filesystem::exists(daten.path() / "_setup/input/individuell.keyboard.xml"));
  TFormEingabegeraete wieder;
  EXPECT_EQ(wieder.Vorauswahl->currentIndex(), VorauswahlIndividuell);
  EXPECT_EQ(wieder.Verwaltung.Tastatur->Zuordnungen[12][0].Taste, 38);
}

// A key is drawn in the colour of its group, and again in silver once the
// keyboard is not used.
TEST_F(EingabeFensterTest, KeysAreDrawnInTheColourOfTheirGroup) {
  TFormEingabegeraete f;
  f.show();
  const auto farbeInDerEcke = [&](int sc) {
    const QImage bild = Taste(f, sc)->grab().toImage();
    return bild.pixel(2, 2) & 0xFFFFFFu;  // inside the frame, clear of the centred name
  };
  EXPECT_EQ(farbeInDerEcke(72), TastaturzuordnungFarbe(1) & 0xFFFFFFu);
  f.Vorauswahl->setCurrentIndex(VorauswahlKeineTastatur);
  EXPECT_EQ(farbeInDerEcke(72), 0xC0C0C0u);
}

// Every key of the keyboard picture shows its whole name: wrapped between its
// words and in a smaller font where the key is small.
TEST_F(EingabeFensterTest, EveryKeyShowsItsWholeName) {
  TFormEingabegeraete f;
  f.show();
  int mitNamen = 0;
  for (TTastenLabel* t : Tastenlabels(&f)) {
    if (t->text().isEmpty()) continue;
    ++mitNamen;
    const QRect innen = t->contentsRect();
    const QRect text = QFontMetrics(t->font()).boundingRect(innen, Qt::AlignCenter | Qt::TextWordWrap, t->text());
    EXPECT_TRUE(innen.contains(text)) << t->text().toStdString() << ": " << text.width() << " x " << text.height()
                                      << " in " << innen.width() << " x " << innen.height();
    EXPECT_TRUE(t->wordWrap());
  }
  EXPECT_GT(mitNamen, 100);
}

// The program's first start on a data folder that brings its own layout.
TEST_F(EingabeFensterTest, ErsterStartMitDemBelegungsvorschlagDesDatenordners) {
  std::filesystem::create_directories(daten.path() / "_setup" / "input");
  {
    TTastatur t;
    t.TasteSetzen(12, 0, 25);  // P: whistle
    ASSERT_EQ(t.SpeichernDatei(Datenverzeichnis, TEingabegeraeteVerwaltung::TastaturLayoutName, nullptr), 0u);
  }
  TFormEingabegeraete f;
  EXPECT_EQ(f.Vorauswahl->currentIndex(), VorauswahlIndividuell);
  EXPECT_TRUE(f.TastaturGitter->isEnabled());
  EXPECT_EQ(f.TastaturGitter->Cell(1, 12), "Ein/Aus: P");
  EXPECT_EQ(Taste(f, 25)->Farbe(), TastaturzuordnungFarbe(12));
}

// A right click on the grid's cell and the input `eingang` chosen from the
// pop-up menu that opens there, as a user picks it.
void AusDemMenueWaehlen(TStringGridVk& gitter, int zeile, int spalte, const std::string& eingang) {
  bool gewaehlt = false;
  QTimer::singleShot(0, [&] {
    auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menue, nullptr);
    for (QAction* a : menue->actions()) {
      if (a->text().toStdString() != eingang + " ") continue;
      menue->setActiveAction(a);
      QTest::keyClick(menue, Qt::Key_Return);
      gewaehlt = true;
      return;
    }
    menue->close();
  });
  gitter.scrollToItem(gitter.item(zeile, spalte));
  const QRect zelle = gitter.visualItemRect(gitter.item(zeile, spalte));
  QTest::mouseClick(gitter.viewport(), Qt::RightButton, {}, zelle.center());
  EXPECT_TRUE(gewaehlt) << eingang;
}

// A key, a controller's lever and a desk's input changed with the window
// closed after it, then set back to what their files held at the start and
// the window closed again: the files hold what the user set last, and the
// next start drives with it, not with the step in between.
TEST_F(EingabeFensterTest, ALayoutChangedAndChangedBackHoldsAtTheNextStart) {
  DemoLayoutsKopieren(daten.path(),
                     {"individuell.keyboard.xml", "P.I.-Raildriver.raildriver.xml", "Rovu-Demo.joystick.xml"});
  VirtuellerJoystick pad(3, 14);  // the axes and buttons the demo's controller layout names
  platform::input::FakeHidBackend hid;
  hid.add(RailDriverHersteller, RailDriverProdukt, 12);
  // No box is asked or shown on the way: each would be answered "No" and kept.
  testsupport::BoxAntwort boxen(QMessageBox::No);

  // Group 4 "Lösen" on the key R; group 1 "Auf" on the controller's X axis;
  // the desk's group 15 "Befehl" on its input 25.
  struct Stand {
    int16_t taste, hebel, pult;
  };
  const auto stand = [](TFormEingabegeraete& f) {
    return Stand{f.Verwaltung.Tastatur->Zuordnungen[4][0].Taste, f.Verwaltung.Joysticks.at(0)->Zuordnungen[1][0].Taste,
                 f.Verwaltung.Fahrpulte.at(0)->Zuordnungen[15][0].Taste};
  };
  const auto gelesen = [&] {
    TTastatur t;
    TJoystick j(platform::input::ControllerInfo{});
    TPIRailDriver p;
    t.LadenDatei(Datenverzeichnis, TEingabegeraeteVerwaltung::TastaturLayoutName, nullptr);
    j.LadenDatei(Datenverzeichnis, TEingabegeraeteVerwaltung::JoystickLayoutName(0), nullptr);
    p.LadenDatei(Datenverzeichnis, p.LayoutDatei(), nullptr);
    return Stand{t.Zuordnungen[4][0].Taste, j.Zuordnungen[1][0].Taste, p.Zuordnungen[15][0].Taste};
  };
  // Sets all three as a user does: the key captured in the keyboard's grid
  // by the window's own timer, the lever and the desk's input picked from
  // their grids' pop-up menus; then "Schließen".
  const auto setzen = [](TFormEingabegeraete& f, uint8_t scancode, const char* achse, int32_t pultEingang) {
    f.show();
    f.PageControl->setCurrentIndex(0);
    f.TastaturGitter->setCurrentCell(4, 1);
    KeyboardFeed::scanCode(scancode, true);
    EXPECT_TRUE(testsupport::Warten([&] {
      QApplication::processEvents();
      return f.Verwaltung.Tastatur->Zuordnungen[4][0].Taste == scancode;
    }));
    KeyboardFeed::scanCode(scancode, false);
    f.PageControl->setCurrentIndex(1);
    AusDemMenueWaehlen(*f.JoystickFrames.at(0)->Gitter, 1, 1, achse);
    f.PageControl->setCurrentIndex(2);
    auto* seite = f.FahrpultSeiten->widget(0)->findChild<TFramePIRaildriver*>("FrmPIRaildriver");
    ASSERT_NE(seite, nullptr);
    AusDemMenueWaehlen(*seite->Gitter, 15, 1, RailDriverEingangNamen().at(static_cast<size_t>(pultEingang)));
    f.ButtonSchliessen->click();
  };

  {
    auto f = std::make_unique<TFormEingabegeraete>();
    ASSERT_EQ(f->Vorauswahl->currentIndex(), VorauswahlIndividuell);
    const Stand start = stand(*f);
    ASSERT_EQ(start.taste, 19);  // R
    ASSERT_EQ(start.hebel, 0);   // X axis
    ASSERT_EQ(start.pult, 25);
    setzen(*f, 20, "Y Axis", 30);  // T, the Y axis, input 30
    const Stand geaendert = gelesen();
    EXPECT_EQ(geaendert.taste, 20);
    EXPECT_EQ(geaendert.hebel, 1);
    EXPECT_EQ(geaendert.pult, 30);
    setzen(*f, 19, "X Axis", 25);  // back to what the files held when the program started
    const Stand zurueck = gelesen();
    EXPECT_EQ(zurueck.taste, 19);
    EXPECT_EQ(zurueck.hebel, 0);
    EXPECT_EQ(zurueck.pult, 25);
  }
  // The next start.
  TFormEingabegeraete f;
  const Stand neu = stand(f);
  EXPECT_EQ(neu.taste, 19);
  EXPECT_EQ(neu.hebel, 0);
  EXPECT_EQ(neu.pult, 25);
  for (const QString& t : boxen.Texte) ADD_FAILURE() << t.toStdString();
}

// Two windows open at once on one data folder (two programs of one user),
// each with the individual layout read as it opened. The one closed first
// puts the whistle on L, the one closed last the brake's release on T: the
// file holds both, as does the next start, and the window closed last shows
// what it wrote. A third, closed after them without a change, writes
// nothing. No box is asked on the way.
TEST_F(EingabeFensterTest, TwoWindowsOpenAtOnceKeepBothChanges) {
  DemoLayoutsKopieren(daten.path(), {"individuell.keyboard.xml"});
  testsupport::BoxAntwort boxen(QMessageBox::No);
  auto erste = std::make_unique<TFormEingabegeraete>();
  auto zweite = std::make_unique<TFormEingabegeraete>();
  auto dritte = std::make_unique<TFormEingabegeraete>();
  ASSERT_EQ(erste->Vorauswahl->currentIndex(), VorauswahlIndividuell);
  ASSERT_EQ(erste->Verwaltung.Tastatur->Zuordnungen[4][0].Taste, 19);  // R
  ASSERT_NE(erste->Verwaltung.Tastatur->Zuordnungen[12][0].Taste, 38);
  const auto setzen = [](TFormEingabegeraete& f, int gruppe, uint8_t scancode) {
    f.show();
    f.PageControl->setCurrentIndex(0);
    f.TastaturGitter->setCurrentCell(gruppe, 1);
    f.ZuordnungErfassen();  // the window's look at the keyboard as it gets the focus
    KeyboardFeed::scanCode(scancode, true);
    f.ZuordnungErfassen();
    KeyboardFeed::scanCode(scancode, false);
    KeyboardFeed::focusLost();
    EXPECT_EQ(f.Verwaltung.Tastatur->Zuordnungen[static_cast<size_t>(gruppe)][0].Taste, scancode);
    f.ButtonSchliessen->click();
  };
  setzen(*zweite, 12, 38);  // Pfeife: L
  setzen(*erste, 4, 20);    // Lösen: T
  const std::filesystem::path datei = daten.path() / "_setup/input/individuell.keyboard.xml";
  const std::string geschrieben = testsupport::readFile(datei);
  dritte->show();
  dritte->ButtonSchliessen->click();
  EXPECT_EQ(testsupport::readFile(datei), geschrieben);

  TFormEingabegeraete neu;
  EXPECT_EQ(neu.Verwaltung.Tastatur->Zuordnungen[12][0].Taste, 38);
  EXPECT_EQ(neu.Verwaltung.Tastatur->Zuordnungen[4][0].Taste, 20);
  EXPECT_EQ(erste->Verwaltung.Tastatur->Zuordnungen[12][0].Taste, 38);
  for (const QString& t : boxen.Texte) ADD_FAILURE() << t.toStdString();
}

// A layout that cannot be written as the window closes is named in a box;
// the keyboard keeps it for this run and no file is left half written.
TEST_F(EingabeFensterTest, ALayoutThatCannotBeSavedOnClosingIsNamedInABox) {
  namespace fs = std::filesystem;
  // Its "~" file cannot be made: a folder of that name is in the way.
  fs::create_directories(daten.path() / "_setup/input/individuell.keyboard.xml~/x");
  TFormEingabegeraete f;
  f.Vorauswahl->setCurrentIndex(VorauswahlIndividuell);
  f.show();
  f.TastaturGitter->setCurrentCell(12, 1);
  KeyboardFeed::scanCode(38, true);  // L
  f.ZuordnungErfassen();
  KeyboardFeed::focusLost();
  QString box;
  testsupport::BoxBeantworten(QMessageBox::Ok, box);
  f.ButtonSchliessen->click();
  EXPECT_TRUE(box.contains(QStringLiteral("individuell.keyboard.xml"))) << box.toStdString();
  EXPECT_EQ(f.Verwaltung.Tastatur->Zuordnungen[12][0].Taste, 38);
  EXPECT_FALSE(fs::exists(daten.path() / "_setup/input/individuell.keyboard.xml"));
}

TEST_F(EingabeFensterTest, ControllerSeiteKalibrierenUndLoeschen) {
  VirtuellerJoystick pad(2, 6);
  TFormEingabegeraete f;
  ASSERT_GE(f.JoystickSeiten->count(), 1);
  ASSERT_FALSE(f.JoystickFrames.empty());
  EXPECT_NE(f.JoystickSeiten->findChild<QWidget*>("Tab0"), nullptr);
  TFrameJoystick* frame = f.JoystickFrames[0];
  TJoystick& j = *f.Verwaltung.Joysticks[0];
  EXPECT_EQ(frame->Gitter->Cell(1, 1), "Auf: ");

  // Capture from the controller's page while the box is ticked.
  f.PageControl->setCurrentIndex(1);
  f.show();
  f.CheckJoystickErfassen->setChecked(true);
  frame->Gitter->setCurrentCell(16, 1);  // Sifa
  j.ZustandLesen();
  pad.Taste(2, true);
  f.ZuordnungErfassen();
  EXPECT_EQ(frame->Gitter->Cell(1, 16), "Ein/Aus: Button 2");
  // The Delete key clears the cell.
  QTest::keyClick(frame->Gitter, Qt::Key_Delete);
  EXPECT_EQ(j.Zuordnungen[16][0].Taste, -1);

  // Calibration: the upper end is taken from the live raw value.
  {
    TFormKalibrierung k(j, {"X Axis", "Y Axis"}, {});
    ASSERT_EQ(k.Frames.size(), 2u);
    pad.Achse(0, 29491);  // raw 900
    k.Aktualisieren();
    EXPECT_EQ(k.Frames[0]->LabelWert->text(), "900");
    EXPECT_EQ(k.Frames[0]->Balken->value(), -900);
    k.Frames[0]->ButtonOben->click();
    k.Frames[0]->CheckKennlinienmodus->setChecked(true);
    EXPECT_FALSE(k.Frames[0]->ButtonOben->isEnabled());
    k.Frames[0]->CheckKennlinienmodus->setChecked(false);
    k.accept();
  }
  EXPECT_EQ(j.Achsen[0]->Oben, 900);
  EXPECT_EQ(j.Achsen[0]->KalibrierFrame, nullptr);

  // Saved and loaded through the page's dialogs, proposed under the
  // device's name in the layout folder.
  std::filesystem::create_directories(daten.path() / "_setup/input");
  QString vorgeschlagen;
  frame->DialogZeigen = [&](QFileDialog& d) {
    vorgeschlagen = d.selectedFiles().value(0);
    d.selectFile(QString::fromStdString((daten.path() / "_setup/input/mein.joystick.xml").string()));
    return true;
  };
  j.TasteSetzen(15, 1, 5);
  frame->ButtonSpeichern->click();
  EXPECT_TRUE(vorgeschlagen.endsWith(".joystick.xml"));
  EXPECT_NE(vorgeschlagen.indexOf("_setup/input/"), -1);
  j.TasteSetzen(15, 1, -1);
  frame->ButtonOeffnen->click();
  EXPECT_EQ(j.Zuordnungen[15][1].Taste, 5);
  // A save that fails is said in a box that names the file. (The file on
  // disk is made to differ from the layout: one that holds it already is not
  // written again.)
  std::ofstream(daten.path() / "_setup/input/mein.joystick.xml", std::ios::binary | std::ios::app) << "\r\n";
  std::filesystem::create_directories(daten.path() / "_setup/input/mein.joystick.xml~/x");
  QString box;
  testsupport::BoxBeantworten(QMessageBox::Ok, box);
  frame->ButtonSpeichern->click();
  EXPECT_TRUE(box.contains("mein.joystick.xml")) << box.toStdString();
  std::filesystem::remove_all(daten.path() / "_setup/input/mein.joystick.xml~");
  EXPECT_EQ(frame->Gitter->Cell(2, 15), "Frei: Button 3");

  frame->LoeschenBestaetigen = [] { return true; };
  j.TasteSetzen(1, 0, 0);
  frame->ButtonLoeschen->click();
  EXPECT_EQ(j.Zuordnungen[1][0].Taste, -1);

  f.close();
  EXPECT_TRUE(std::filesystem::exists(daten.path() / "_setup/input/individuell0.joystick.xml"));
  // Unticking the family drops the controllers and their pages.
  f.CheckJoysticks->click();
  EXPECT_EQ(f.JoystickSeiten->count(), 0);
  EXPECT_EQ(f.Verwaltung.AnzahlJoysticks(), 0);
}

// The window made at the program's start has no controller pages until the
// controllers are fetched, at the latest when it shows.
TEST_F(EingabeFensterTest, SpaeterEingerichteteControllerBringenIhreSeitenBeimZeigen) {
  VirtuellerJoystick pad(2, 6);
  TFormEingabegeraete f(nullptr, {}, true);
  EXPECT_EQ(f.JoystickSeiten->count(), 0);
  EXPECT_TRUE(f.Verwaltung.GeraeteAusstehend());
  f.show();
  ASSERT_GE(f.JoystickSeiten->count(), 1);
  EXPECT_EQ(static_cast<size_t>(f.JoystickSeiten->count()), f.Verwaltung.Joysticks.size());
  f.close();
}

TEST_F(EingabeFensterTest, DruckZeigtTastenUndLegende) {
  TFormEingabegeraete f;
  const auto pdf = daten.path() / "tastatur.pdf";
  {
    QPdfWriter w(QString::fromStdString(pdf.string()));
    TastaturDrucken(*f.Verwaltung.Tastatur, &f, w);
  }
  const std::string inhalt = testsupport::readFile(pdf);
  EXPECT_GT(inhalt.size(), 2000u);
  EXPECT_NE(inhalt.find("/Type /Page"), std::string::npos);
}

// "Drucken..." as a user prints: "Print to File (PDF)" in the print dialog
// writes the layout's PDF, also on a machine without a printer.
TEST_F(EingabeFensterTest, DruckenInEineDateiSchreibtDasPdf) {
  TFormEingabegeraete f;
  f.show();
  const auto pdf = daten.path() / "knopf.pdf";
  bool gesehen = false;
  testsupport::DruckdialogInDatei(QString::fromStdString(pdf.string()), gesehen);
  f.ButtonDrucken->click();
  EXPECT_TRUE(gesehen);
  // The legend's length, and so the page count, follows the layout loaded.
  EXPECT_GE(PdfSeiten(pdf.string()), 1);
}

}  // namespace
