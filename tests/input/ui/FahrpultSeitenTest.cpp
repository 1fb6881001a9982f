// The desks' pages of the input-device window and the two assignment
// windows, used as a person would: a RailDriver, a serial desk and the
// sample plug-in on the "Fahrpulte" page, capturing a desk's button into
// the grid, and the board check and quick assignment over two virtual
// controllers. Pictures of the pages are kept as artifacts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "Globale.h"
#include "../EingabeTestTabelle.h"
#include "Artefakt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "foundation/ui/StringGridVk.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/PIRailDriver.h"
#include "input/RovuFahrpultDll.h"
#include "input/ui/AutozuordnungForm.h"
#include "input/ui/EingabegeraeteForm.h"
#include "input/ui/FrameDBFahrpult.h"
#include "input/ui/FrameFahrpultDll.h"
#include "input/ui/KalibrierungForm.h"
#include "input/ui/FramePIRaildriver.h"
#include "input/ui/SchnellzuordnungForm.h"
#include "platform/dynlib/DynamicLibrary.h"
#include "platform/input/HidFake.h"
#include "platform/input/SerialFake.h"

namespace {

namespace fs = std::filesystem;

// How many pixels of `bild` are near `farbe`.
int Pixel(const QImage& bild, QColor farbe) {
  int n = 0;
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x) {
      const QColor c = bild.pixelColor(x, y);
      if (std::abs(c.red() - farbe.red()) < 40 && std::abs(c.green() - farbe.green()) < 40 &&
          std::abs(c.blue() - farbe.blue()) < 40)
        ++n;
    }
  return n;
}

// The first shown top-level window of that object name.
QWidget* Fenster(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

class FahrpultSeitenTest : public ::testing::Test {
 protected:
  FahrpultSeitenTest() {
    QtAnwendung();
    // The program's key exists, as after any earlier start.
    TRovuRegistry r(false, true);
    r.OpenKey("Software", true);
    r.OpenKey("Rovu3", true);
  }
  testsupport::TempDir daten;
  testsupport::Datenordner datenordner_{daten.path()};
  testsupport::GlobalSetzen<std::string> programmordner_{Programmverzeichnis, ROVU_PROGRAMM};
  testsupport::ScopedRegistryFolder registry;
};

TEST_F(FahrpultSeitenTest, DeskPagesShowTheirDesksAndCaptureTheirInputs) {
  platform::input::FakeHidBackend hid;
  platform::input::FakeHidState& pult = hid.add(RailDriverHersteller, RailDriverProdukt, 12);
  platform::input::FakeSerialBackend serial;
  serial.addPort("ttyS0", false);
  serial.addPort("ttyS1", true)->inputs = {2048, 1024, 0, 0, 0, 0, 0, 0};

  TFormEingabegeraete f;
  ASSERT_EQ(f.FahrpultSeiten->count(), 3);
  EXPECT_EQ(f.FahrpultSeiten->tabText(0), "P.I.-Raildriver");
  EXPECT_EQ(f.FahrpultSeiten->tabText(1), "PZB/LZB-Trainingsfahrpult");
  EXPECT_EQ(f.FahrpultSeiten->tabText(2), "Beispielpult");
  auto* rdSeite = f.FahrpultSeiten->widget(0)->findChild<TFramePIRaildriver*>("FrmPIRaildriver");
  auto* dbSeite = f.FahrpultSeiten->widget(1)->findChild<TFrameDB_LZBPZB_Fahrpult*>("FrmDBPult");
  auto* dllSeite = f.FahrpultSeiten->widget(2)->findChild<TFrameFahrpultDll*>("FrmFahrpult0");
  ASSERT_TRUE(rdSeite && dbSeite && dllSeite);
  EXPECT_EQ(f.FahrpultSeiten->widget(0)->objectName(), "TabPIRaildriver");
  EXPECT_EQ(f.FahrpultSeiten->widget(2)->objectName(), "TabFahrpult0");
  EXPECT_EQ(rdSeite->Digitalanzeige->count(), 103);
  EXPECT_FALSE(rdSeite->Digitalanzeige->isEnabled());
  EXPECT_EQ(rdSeite->Gitter->Cell(1, 1), "Auf: ");
  EXPECT_EQ(dbSeite->Anschluss->currentText(), "ttyS1");
  EXPECT_EQ(dbSeite->Anschluss->count(), 2);

  // Capture on the RailDriver's page: "Button  9" pressed while the power
  // controller's cell is marked.
  f.PageControl->setCurrentIndex(2);
  f.resize(900, 700);
  f.show();
  f.CheckFahrpultErfassen->setChecked(true);
  f.FahrpultSeiten->setCurrentIndex(0);
  rdSeite->Gitter->setCurrentCell(1, 1);
  pult.send({0, 0, 255, 128, 128, 128, 128, 128, 0, 1, 0, 0, 0, 0, 0, 0});
  f.ZuordnungErfassen();
  EXPECT_EQ(rdSeite->Gitter->Cell(1, 1), "Auf: Button  9");
  EXPECT_TRUE(rdSeite->Digitalanzeige->isEnabled());
  EXPECT_EQ(rdSeite->Hebel[0]->value(), 255);  // the reverser at raw 0, shown inverted
  QApplication::processEvents();
  const QImage bild = f.grab().toImage();
  bild.save(QString::fromStdString(testsupport::Artefakt("fahrpult_raildriver.png").string()));
  QLabel* lampe = rdSeite->Lampen[31];
  const QImage lampenBild = lampe->grab().toImage();
  EXPECT_GT(Pixel(lampenBild, QColor(255, 0, 0)), lampenBild.width() * lampenBild.height() / 2);
  EXPECT_EQ(Pixel(rdSeite->Lampen[32]->grab().toImage(), QColor(255, 0, 0)), 0);

  // "Eigenschaften...": the levers' calibration, named after their inputs,
  // with the raw values the desk reads.
  {
    auto& rd = dynamic_cast<TPIRailDriver&>(*f.Verwaltung.Fahrpulte[0]);
    TFormKalibrierung k(rd, rd.AchsNamen(), {});
    ASSERT_EQ(k.Frames.size(), 7u);
    k.Aktualisieren();
    EXPECT_EQ(k.Frames[1]->LabelAchsenname->text(), "Throttle/Dyn.brake");
    EXPECT_EQ(k.Frames[1]->LabelWert->text(), "255");
    k.reject();
  }

  // The serial desk's page shows its levers.
  f.FahrpultSeiten->setCurrentIndex(1);
  f.ZuordnungErfassen();
  EXPECT_EQ(dbSeite->LabelFbV->text(), "250");
  EXPECT_EQ(dbSeite->LabelFahrschalter->text(), "500");  // 1000 - 500, upside down
  f.grab().toImage().save(QString::fromStdString(testsupport::Artefakt("fahrpult_dbpult.png").string()));

  // The plug-in's page: its path, name and use flag, off until ticked.
  ASSERT_TRUE(dllSeite->CheckBenutzen && dllSeite->LabelText && dllSeite->LabelPfad);
  EXPECT_TRUE(dllSeite->LabelPfad->text().endsWith("Beispielpult.so"));
  EXPECT_EQ(dllSeite->LabelText->text(), "Beispielpult 1.0 (Rovu-Entwickler)");
  EXPECT_FALSE(dllSeite->CheckBenutzen->isChecked());
  f.FahrpultSeiten->setCurrentIndex(2);
  QApplication::processEvents();
  QTest::mouseClick(dllSeite->CheckBenutzen, Qt::LeftButton, {}, QPoint(5, dllSeite->CheckBenutzen->height() / 2));
  EXPECT_TRUE(f.Verwaltung.Fahrpulte[2]->Benutzen);
  // "Eigenschaften..." opens the library's own configuration.
  platform::DynamicLibrary beispiel;
  ASSERT_TRUE(beispiel.open(std::string(ROVU_PROGRAMM) + "_InstSetup/lib/Fahrpult/Beispielpult.so"));
  const auto stand = beispiel.function<int32_t (*)(int32_t)>("BeispielpultStand");
  ASSERT_NE(stand, nullptr);
  const int32_t konfiguriert = stand(4);
  QTest::mouseClick(dllSeite->ButtonEigenschaften, Qt::LeftButton);
  EXPECT_EQ(stand(4), konfiguriert + 1);

  // Closing keeps the desk's layout for the next start.
  f.close();
  EXPECT_TRUE(fs::exists(daten.path() / "_setup/input/P.I.-Raildriver.raildriver.xml"));
  // A name with a slash names no folder.
  EXPECT_TRUE(fs::exists(daten.path() / "_setup/input/PZBLZB-Trainingsfahrpult.dbfahrpult.xml"));
  // Unticking the desks drops them and their pages.
  f.CheckFahrpulte->click();
  EXPECT_EQ(f.FahrpultSeiten->count(), 0);
  EXPECT_TRUE(f.Verwaltung.Fahrpulte.empty());
}

TEST_F(FahrpultSeitenTest, BoardCheckShowsRedThenGreenBandsAndQuickAssignmentCanBeCancelled) {
  VirtuellerJoystick a(1, 1), b(1, 1);
  a.Achse(0, 32767);
  b.Achse(0, -32768);
  TFormEingabegeraete f;
  f.ZuordnungWartefaktor = 0.05;
  auto& js = f.Verwaltung.Joysticks;
  ASSERT_GE(js.size(), 2u);
  const size_t n0 = js.size() - 2;
  // Each layout sits on the other board (see the assignment's own tests).
  for (auto [j, stelle] : {std::pair{js[n0].get(), -1000}, std::pair{js[n0 + 1].get(), 1000}}) {
    TKalibrierung& k = *j->Achsen[0];
    k.Platinenzuordnung = k.Kennlinienmodus = true;
    k.Kennlinie->Punkte = {{-1000.0f, stelle < 0 ? 1.0f : 3.0f}, {1000.0f, stelle < 0 ? 3.0f : 1.0f}};
    k.StufenAusKennlinie();
  }
  // The window's picture under each heading, taken while it is shown.
  std::vector<QImage> bilder(2);
  QTimer greifer;
  greifer.setInterval(10);
  QObject::connect(&greifer, &QTimer::timeout, [&] {
    auto* w = dynamic_cast<TFormAutozuordnung*>(Fenster("FormAutozuordnung"));
    if (!w || w->Baender.size() != js.size()) return;
    QImage& bild = bilder[w->LabelAusgangszustand->isVisible() ? 0 : 1];
    if (bild.isNull()) bild = w->grab().toImage();
  });
  greifer.start();
  f.Autozuordnung();
  greifer.stop();
  ASSERT_FALSE(bilder[0].isNull() || bilder[1].isNull());
  bilder[0].save(QString::fromStdString(testsupport::Artefakt("autozuordnung_vorher.png").string()));
  bilder[1].save(QString::fromStdString(testsupport::Artefakt("autozuordnung_ergebnis.png").string()));
  EXPECT_GT(Pixel(bilder[0], QColor(255, 0, 0)), 100);
  EXPECT_EQ(Pixel(bilder[0], QColor(0, 255, 0)), 0);
  EXPECT_GT(Pixel(bilder[1], QColor(0, 255, 0)), 100);
  EXPECT_EQ(Pixel(bilder[1], QColor(255, 0, 0)), 0);
  EXPECT_EQ(Fenster("FormAutozuordnung"), nullptr);
  EXPECT_TRUE(fs::exists(daten.path() / "_setup/input/individuell0.joystick.xml"));

  // The quick assignment: "Abbrechen" pressed while the first layout is
  // shown stops it; nothing is saved.
  fs::remove_all(daten.path() / "_setup");
  QString geraet;
  QTimer::singleShot(30, [&] {
    auto* w = dynamic_cast<TFormSchnellzuordnung*>(Fenster("FormSchnellzuordnung"));
    ASSERT_NE(w, nullptr);
    geraet = w->LabelGeraet->text();
    QTest::mouseClick(w->ButtonAbbrechen, Qt::LeftButton);
  });
  f.Schnellzuordnung();
  EXPECT_EQ(geraet, QString::fromStdString(js[0]->Bezeichnung()));
  EXPECT_EQ(Fenster("FormSchnellzuordnung"), nullptr);
  EXPECT_FALSE(fs::exists(daten.path() / "_setup/input/individuell0.joystick.xml"));
}

}  // namespace
