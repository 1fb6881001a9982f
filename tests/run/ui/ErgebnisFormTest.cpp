#include "run/ui/ErgebnisForm.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "Globale.h"
#include "../FahrtenschreiberTestUmgebung.h"
#include "Druckdialog.h"
#include "EditorSpeichern.h"
#include "PdfSeiten.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Zug.h"
#include "run/ui/FahrtErgebnis.h"

using runtest::Messung;
using runtest::SimzeitUmgebung;
using testsupport::TempDir;

namespace {

class ErgebnisForm : public ::testing::Test {
 protected:
  void SetUp() override {
    Messung(s, u, 0, 0.0f, 10.0f, 20.0f);
    Messung(s, u, 100, 2000.0f, 20.0f, 30.0f);
    Messung(s, u, 200, 4000.0f, 10.0f, 20.0f);
    form.Binden(s);
    form.show();
    QApplication::processEvents();
  }
  QLineEdit* Feld(const char* name) { return form.findChild<QLineEdit*>(QString::fromLatin1(name)); }
  float Wert(const char* name) { return Feld(name)->text().toFloat(); }
  QPushButton* Knopf(const QString& text) {
    for (auto* b : form.findChildren<QPushButton*>())
      if (b->text() == text || b->objectName() == text) return b;
    return nullptr;
  }
  QWidget* Grafik() { return form.findChild<QWidget*>(QStringLiteral("LabelPaintVkGrafik")); }
  void Ziehen(int von, int bis) {
    QTest::mousePress(Grafik(), Qt::LeftButton, {}, QPoint(von, 20));
    QTest::mouseMove(Grafik(), QPoint(bis, 30));
    QTest::mouseRelease(Grafik(), Qt::LeftButton, {}, QPoint(bis, 30));
  }

  QApplication& app = QtAnwendung();  // before the window
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  TFormErgebnis form;
};

TEST_F(ErgebnisForm, OpensOnTheWholeRunAndZoomsByDraggingEitherWay) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Ergebnis"));
  EXPECT_EQ(Feld("LabeledEditVkxMin")->text(), QStringLiteral("0.0000"));
  EXPECT_EQ(Feld("LabeledEditVkxMax")->text(), QStringLiteral("4050.0000"));
  EXPECT_EQ(Feld("LabeledEditVkyMax")->text(), QStringLiteral("120.0000"));
  EXPECT_EQ(form.Ansicht.Kurven, 15);
  ASSERT_FALSE(form.Grafik.isNull());
  EXPECT_EQ(form.Grafik.size(), Grafik()->size());

  const double w = Grafik()->width();
  Ziehen(100, 300);
  EXPECT_NEAR(Wert("LabeledEditVkxMin"), 4050 / w * 100, 0.01);
  EXPECT_NEAR(Wert("LabeledEditVkxMax"), 4050 / w * 300, 0.01);
  const float links = Wert("LabeledEditVkxMin"), rechts = Wert("LabeledEditVkxMax");

  QTest::mouseClick(Knopf(QStringLiteral("ButtonGesamtansicht")), Qt::LeftButton);
  EXPECT_EQ(Feld("LabeledEditVkxMax")->text(), QStringLiteral("4050.0000"));
  Ziehen(300, 100);
  EXPECT_FLOAT_EQ(Wert("LabeledEditVkxMin"), links);
  EXPECT_FLOAT_EQ(Wert("LabeledEditVkxMax"), rechts);

  // A click without movement asks for the automatic distance range.
  Ziehen(150, 150);
  EXPECT_EQ(Feld("LabeledEditVkxMax")->text(), QStringLiteral("4050.0000"));
}

TEST_F(ErgebnisForm, RangeEditsArrowsAndLegendRedraw) {
  Feld("LabeledEditVkxMin")->setText(QStringLiteral("1000"));
  Feld("LabeledEditVkxMax")->setText(QStringLiteral("2000"));
  QTest::keyClick(Feld("LabeledEditVkxMax"), Qt::Key_Return);
  EXPECT_EQ(form.Ansicht.XMin, 1000.0f);
  EXPECT_EQ(Feld("LabeledEditVkxMin")->text(), QStringLiteral("1000.0000"));

  QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("ButtonRechts")), Qt::LeftButton);
  EXPECT_EQ(form.Ansicht.XMin, 1800.0f);
  EXPECT_EQ(form.Ansicht.XMax, 2800.0f);
  QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("ButtonLinks")), Qt::LeftButton);
  EXPECT_EQ(form.Ansicht.XMin, 1000.0f);

  auto* legende = form.findChild<QListWidget*>(QStringLiteral("CheckListBoxLegende"));
  ASSERT_EQ(legende->count(), 4);
  EXPECT_EQ(legende->item(3)->text(), QStringLiteral("Zugsicherung"));
  legende->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(form.Ansicht.Kurven, 14);
  EXPECT_EQ(form.Ansicht.Beschriftungen[1], "Streckengeschwindigkeit");
}

TEST_F(ErgebnisForm, SavesAndOpensResultFiles) {
  TempDir dir;
  const std::string pfad = (dir / "fahrt.result.xml").string();
  form.DateiSpeichern(pfad);

  TFahrtenschreiber leer;
  TFormErgebnis zweites;
  zweites.Binden(leer);
  zweites.show();
  QApplication::processEvents();
  EXPECT_EQ(zweites.findChild<QLineEdit*>(QStringLiteral("LabeledEditVkxMax"))->text(), QStringLiteral("50.0000"));
  zweites.DateiOeffnen(pfad);
  EXPECT_EQ(leer.Eintraege.size(), 3u);
  EXPECT_EQ(zweites.findChild<QLineEdit*>(QStringLiteral("LabeledEditVkxMax"))->text(),
            QStringLiteral("4050.0000"));

  // A file damaged before its root is written over only when the user agrees.
  const std::string beschaedigt = (dir / "leer.result.xml").string();
  dir.write("leer.result.xml", "");
  zweites.DateiOeffnen(beschaedigt);
  QString frage;
  testsupport::BoxBeantworten(QMessageBox::No, frage);
  zweites.DateiSpeichern(beschaedigt);
  EXPECT_TRUE(frage.contains("beschädigt")) << frage.toStdString();
  EXPECT_EQ(testsupport::readFile(beschaedigt), "");
}

TEST_F(ErgebnisForm, ResultGoesIntoTheBestListAndTheButtonsCloseWithTheirResults) {
  TempDir dir;
  TBestenliste liste;
  BestenlisteLaden(liste, dir.write("Bestenliste.txt", "50\tAnna\t0.1\t46000\r\n").string());
  form.BestenlisteSetzen(&liste);
  form.ErgebnisSetzen({42.4f, "", 0.05, 46001});
  form.findChild<QLineEdit*>(QStringLiteral("LabeledEditVkName"))->setText(QStringLiteral("Bert"));
  QTest::mouseClick(Knopf(QStringLiteral("BitBtnErgebnisSpeichern")), Qt::LeftButton);
  EXPECT_EQ(form.result(), 1);
  ASSERT_EQ(liste.Eintraege.size(), 2u);
  EXPECT_EQ(liste.Eintraege[0].Name, "Bert");
  EXPECT_EQ(testsupport::readFile(liste.Dateiname).rfind("42.4\tBert\t", 0), 0u);

  form.show();
  QTest::mouseClick(Knopf(QStringLiteral("BitBtnErgebnisVerwerfen")), Qt::LeftButton);
  EXPECT_EQ(form.result(), 2);
  form.show();
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), 1);
}

// A best list that cannot be written says so in a box, and the window stays
// with the result and the name typed; once the way is free, the same button
// writes the entry, once, with the name typed then.
TEST_F(ErgebnisForm, AFailedBestListWriteShowsABoxAndKeepsTheWindowAndItsEntry) {
  TempDir dir;
  // The list was read; then the way to its file is barred.
  const auto datei = dir.write("Energiebestenliste/Bestenliste.txt", "50\tAnna\t0.1\t46000\r\n");
  TBestenliste liste;
  BestenlisteLaden(liste, datei.string());
  std::filesystem::rename(dir / "Energiebestenliste", dir / "weg");
  dir.write("Energiebestenliste", "a file where the folder should be");
  form.BestenlisteSetzen(&liste);
  form.ErgebnisSetzen({42.4f, "", 0.05, 46001});
  form.setResult(0);
  auto* name = form.findChild<QLineEdit*>(QStringLiteral("LabeledEditVkName"));
  name->setText(QStringLiteral("Bert"));
  QString box;
  testsupport::BoxBeantworten(QMessageBox::Ok, box);
  QTest::mouseClick(Knopf(QStringLiteral("BitBtnErgebnisSpeichern")), Qt::LeftButton);
  EXPECT_TRUE(box.contains(QStringLiteral("konnte nicht geschrieben werden"))) << box.toStdString();
  EXPECT_TRUE(box.contains(QStringLiteral("Bestenliste.txt"))) << box.toStdString();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), 0);
  EXPECT_EQ(name->text(), QStringLiteral("Bert"));
  EXPECT_NE(form.findChild<QLabel*>(QStringLiteral("LabelTopTenName"))->text().indexOf(QStringLiteral("Bert")), -1);

  std::filesystem::remove(dir / "Energiebestenliste");
  std::filesystem::rename(dir / "weg", dir / "Energiebestenliste");
  name->setText(QStringLiteral("Bertha"));
  QTest::mouseClick(Knopf(QStringLiteral("BitBtnErgebnisSpeichern")), Qt::LeftButton);
  EXPECT_EQ(form.result(), 1);
  EXPECT_FALSE(form.isVisible());
  ASSERT_EQ(liste.Eintraege.size(), 2u);
  EXPECT_EQ(testsupport::readFile(liste.Dateiname), "42.4\tBertha\t0.05\t46001\r\n50\tAnna\t0.1\t46000\r\n");
}

// A run the autopilot drove in part shows its whole consumption and the
// computer's share, and stays out of the best list, though it would top it.
TEST_F(ErgebnisForm, ARunTheAutopilotDroveIsShownButKeptOutOfTheBestList) {
  TempDir dir;
  TBestenliste liste;
  liste.Dateiname = (dir / "Bestenliste.txt").string();
  liste.Eintraege = {{50.0f, "Anna", 0.1, 46000}};
  form.BestenlisteSetzen(&liste);
  TBesteneintrag e{4.4f, "", 0.05, 46001};
  e.Computeranteil = 0.87f;
  form.ErgebnisSetzen(e);
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LabelEnergieverbrauch"))->text().toStdString(), "4.4 l Diesel");
  auto* anteil = form.findChild<QLabel*>(QStringLiteral("LabelComputeranteil"));
  ASSERT_NE(anteil, nullptr);
  EXPECT_FALSE(anteil->isHidden());
  EXPECT_NE(anteil->text().indexOf(QStringLiteral("87 %")), -1) << anteil->text().toStdString();
  EXPECT_NE(anteil->text().indexOf(QStringLiteral("nicht")), -1) << anteil->text().toStdString();
  QPushButton* speichern = Knopf(QStringLiteral("BitBtnErgebnisSpeichern"));
  EXPECT_FALSE(speichern->isEnabled());
  EXPECT_FALSE(Knopf(QStringLiteral("BitBtnUrkundeDrucken"))->isEnabled());
  QTest::mouseClick(speichern, Qt::LeftButton);
  EXPECT_EQ(liste.Eintraege.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(liste.Dateiname));

  // The player's own run next in the same window: the list takes it.
  form.ErgebnisSetzen({42.4f, "", 0.05, 46002});
  EXPECT_TRUE(anteil->isHidden());
  EXPECT_TRUE(speichern->isEnabled());
}

// Two results windows open at once on one data folder (two programs of one
// user): each read the list as it opened, and each save adds its entry to
// what the file holds then, so neither loses the other's. The window that
// saved last shows both.
TEST_F(ErgebnisForm, TwoWindowsOpenAtOnceKeepBothEntries) {
  TempDir dir;
  const testsupport::Datenordner datenordner(dir.path());
  dir.write("Energiebestenliste/Bestenliste.txt", "50\tAlt\t0.1\t46000\r\n");
  TBestenliste erste, zweite;
  BestenlisteLaden(erste);
  BestenlisteLaden(zweite);
  form.BestenlisteSetzen(&erste);
  form.ErgebnisSetzen({42.0f, "", 0.05, 46001});
  TFormErgebnis andere;
  andere.Binden(s);
  andere.show();
  andere.BestenlisteSetzen(&zweite);
  andere.ErgebnisSetzen({30.0f, "", 0.04, 46002});
  const auto speichern = [&](TFormErgebnis& f, const char* name) {
    f.findChild<QLineEdit*>(QStringLiteral("LabeledEditVkName"))->setText(QString::fromLatin1(name));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("BitBtnErgebnisSpeichern")), Qt::LeftButton);
    EXPECT_EQ(f.result(), 1) << name;
  };
  speichern(andere, "Bzwei");
  speichern(form, "Aeins");
  TBestenliste gelesen;
  BestenlisteLaden(gelesen);
  EXPECT_EQ(testsupport::readFile(gelesen.Dateiname),
            "30\tBzwei\t0.04\t46002\r\n42\tAeins\t0.05\t46001\r\n50\tAlt\t0.1\t46000\r\n");
  EXPECT_EQ(erste.Eintraege.size(), 3u);
}

// A line of the user's list that is no entry (a file cut short) would be
// lost by a save: the window asks first. "No" leaves the file as it is and
// the window open; "Yes" writes the list without it. A list read whole is
// saved without a question.
TEST_F(ErgebnisForm, AListWithALineThatIsNoEntryIsOnlyWrittenOverWhenAgreed) {
  TempDir dir;
  const std::string abgeschnitten = "50\tAnna\t0.1\t46000\r\n60\tCar";
  const auto datei = dir.write("Bestenliste.txt", abgeschnitten);
  TBestenliste liste;
  BestenlisteLaden(liste, datei.string());
  form.BestenlisteSetzen(&liste);
  form.ErgebnisSetzen({42.0f, "Bert", 0.05, 46001});
  form.setResult(0);
  QString frage;
  testsupport::BoxBeantworten(QMessageBox::No, frage);
  QTest::mouseClick(Knopf(QStringLiteral("BitBtnErgebnisSpeichern")), Qt::LeftButton);
  EXPECT_TRUE(frage.contains(QStringLiteral("Zeile 2"))) << frage.toStdString();
  EXPECT_TRUE(frage.contains(QStringLiteral("Bestenliste.txt"))) << frage.toStdString();
  EXPECT_EQ(testsupport::readFile(datei), abgeschnitten);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), 0);

  testsupport::BoxBeantworten(QMessageBox::Yes, frage);
  QTest::mouseClick(Knopf(QStringLiteral("BitBtnErgebnisSpeichern")), Qt::LeftButton);
  EXPECT_EQ(form.result(), 1);
  EXPECT_EQ(testsupport::readFile(datei), "42\tBert\t0.05\t46001\r\n50\tAnna\t0.1\t46000\r\n");

  testsupport::BoxAntwort keine(QMessageBox::No);
  TFormErgebnis wieder;
  wieder.Binden(s);
  wieder.show();
  TBestenliste ganz;
  BestenlisteLaden(ganz, datei.string());
  wieder.BestenlisteSetzen(&ganz);
  wieder.ErgebnisSetzen({45.0f, "Carla", 0.05, 46002});
  QTest::mouseClick(wieder.findChild<QPushButton*>(QStringLiteral("BitBtnErgebnisSpeichern")), Qt::LeftButton);
  EXPECT_EQ(wieder.result(), 1);
  EXPECT_TRUE(keine.Texte.empty());
  EXPECT_NE(testsupport::readFile(datei).find("Carla"), std::string::npos);
}

// A diesel train's result in litres, an electric one's in kWh beside the
// litres the best list compares.
TEST_F(ErgebnisForm, TheResultIsToldInTheUnitOfTheTrainsPower) {
  auto* label = form.findChild<QLabel*>(QStringLiteral("LabelEnergieverbrauch"));
  ASSERT_NE(label, nullptr);
  TBesteneintrag e{42.4f, "", 0.05, 46001};
  form.ErgebnisSetzen(e);
  EXPECT_EQ(label->text().toStdString(), "42.4 l Diesel");
  e.Elektrisch = true;
  form.ErgebnisSetzen(e);
  EXPECT_EQ(label->text().toStdString(), "415.5 kWh (= 42.4 l Diesel)");
}

TEST_F(ErgebnisForm, PrintsTheRunAndTheCertificate) {
  TempDir dir;
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setOutputFileName(QString::fromStdString((dir / "fahrt.pdf").string()));
  drucker.setPageOrientation(QPageLayout::Landscape);
  form.DruckenAuf(drucker);
  EXPECT_EQ(drucker.docName(), QStringLiteral("Rovu"));
  EXPECT_EQ(PdfSeiten((dir / "fahrt.pdf").string()), 1);

  // The certificate's picture comes from the best-list folder of the data folder.
  const testsupport::Datenordner datenordner(dir.path());
  QImage rot(40, 60, QImage::Format_RGB32);
  rot.fill(Qt::red);
  std::filesystem::create_directories(dir / "Energiebestenliste");
  ASSERT_TRUE(rot.save(QString::fromStdString((dir / "Energiebestenliste" / "Urkunde.bmp").string())));
  QPrinter urkunde(QPrinter::HighResolution);
  urkunde.setOutputFormat(QPrinter::PdfFormat);
  urkunde.setOutputFileName(QString::fromStdString((dir / "urkunde.pdf").string()));
  UrkundeDruckenAuf(urkunde, {42.4f, "Bert", 0.05, 46001});
  EXPECT_EQ(urkunde.docName(), QStringLiteral("Urkunde Bert"));
  EXPECT_EQ(urkunde.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(PdfSeiten((dir / "urkunde.pdf").string()), 1);
}

// "Drucken..." and "Urkunde drucken" with "Print to File (PDF)" chosen in the
// print dialog write their PDF, whether or not the machine has a printer.
TEST_F(ErgebnisForm, PrintingIntoAFileWritesThePdf) {
  TempDir dir;
  const QString fahrt = QString::fromStdString((dir / "fahrt.pdf").string());
  bool gesehen = false;
  testsupport::DruckdialogInDatei(fahrt, gesehen);
  QTest::mouseClick(Knopf(QStringLiteral("Drucken...")), Qt::LeftButton);
  EXPECT_TRUE(gesehen);
  EXPECT_EQ(PdfSeiten(fahrt.toStdString()), 1);

  // Without a printer the certificate offers the print dialog too (with one
  // it goes to the default printer, which a test must not use).
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  const QString urkunde = QString::fromStdString((dir / "urkunde.pdf").string());
  testsupport::DruckdialogInDatei(urkunde, gesehen);
  QTest::mouseClick(Knopf(QStringLiteral("BitBtnUrkundeDrucken")), Qt::LeftButton);
  EXPECT_TRUE(gesehen);
  EXPECT_EQ(PdfSeiten(urkunde.toStdString()), 1);
}

TEST_F(ErgebnisForm, CertificateStretchesThePictureAndCentresTheLines) {
  QImage seite(600, 800, QImage::Format_RGB32);
  seite.fill(Qt::white);
  QImage rot(30, 40, QImage::Format_RGB32);
  rot.fill(Qt::red);
  {
    QPainter p(&seite);
    UrkundeZeichnen(p, seite.rect(), {42.6f, "Bert", 0.05, 46001}, rot);
  }
  EXPECT_EQ(seite.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(seite.pixel(599, 799), qRgb(255, 0, 0));
  // Each line lies centred below its fraction of the page height.
  for (const double anteil : {0.403, 0.588, 0.722, 0.84}) {
    const int oben = static_cast<int>(800 * anteil);
    int links = 600, rechts = -1;
    for (int y = oben; y < oben + 40; ++y)
      for (int x = 0; x < 600; ++x)
        if (seite.pixel(x, y) == qRgb(128, 128, 128)) {
          links = std::min(links, x);
          rechts = std::max(rechts, x);
        }
    ASSERT_LE(links, rechts) << anteil;
    EXPECT_NEAR((links + rechts) / 2.0, 300, 4) << anteil;
    EXPECT_GT(rechts - links, 30) << anteil;
    for (int x = 0; x < 600; ++x) EXPECT_NE(seite.pixel(x, oben - 2), qRgb(128, 128, 128)) << anteil;
  }
}

}  // namespace

namespace {

// The end of the player's run opens the window modally over the train's
// recorder, titled with the train and its route, with the best list beside.
TEST(FahrtErgebnis, ShowsTheTrainsRecorderModally) {
  QtAnwendung();
  TempDir dir;
  const testsupport::Datenordner datenordner(dir.path());
  SimzeitUmgebung u;
  TZug zug;
  zug.Gattung = "RB";
  zug.Nummer = "2701";
  zug.Zuglauf = "Suedtal - Nordheim";
  Messung(*zug.Fahrtenschreiber, u, 0, 0.0f, 10.0f, 20.0f);
  Messung(*zug.Fahrtenschreiber, u, 100, 2000.0f, 20.0f, 30.0f);
  QString titel;
  bool modal = false, gebunden = false;
  QTimer::singleShot(0, [&] {
    auto* f = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    titel = f->windowTitle();
    modal = f->isModal();
    gebunden = static_cast<bool>(f->ZeichnenMethode);
    f->reject();
  });
  FahrtErgebnisZeigen(zug);
  EXPECT_EQ(titel, QStringLiteral("RB 2701 Suedtal - Nordheim"));
  EXPECT_TRUE(modal);
  EXPECT_TRUE(gebunden);
}

// A run that ran into the end of the track did not finish at its last stop:
// the results say so, in the title and, for a display without a window
// manager that shows no title, beside the buttons; a run that did not shows no such line.
TEST(FahrtErgebnis, ARunThatRanIntoTheEndOfTheTrackSaysSo) {
  QtAnwendung();
  TempDir dir;
  const testsupport::Datenordner datenordner(dir.path());
  SimzeitUmgebung u;
  for (bool ende : {false, true}) {
    TZug zug;
    zug.Gattung = "RB";
    zug.Nummer = "2701";
    zug.Zuglauf = "Nordheim - Suedtal";
    zug.StreckenendeAngefahren = ende;
    Messung(*zug.Fahrtenschreiber, u, 0, 0.0f, 10.0f, 20.0f);
    QString titel, hinweis;
    bool sichtbar = false;
    QTimer::singleShot(0, [&] {
      auto* f = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      titel = f->windowTitle();
      hinweis = f->Hinweis();
      auto* label = f->findChild<QLabel*>(QStringLiteral("LabelHinweis"));
      sichtbar = label && label->isVisible();
      f->reject();
    });
    FahrtErgebnisZeigen(zug);
    EXPECT_EQ(titel.contains(QStringLiteral("Streckenende")), ende) << titel.toStdString();
    EXPECT_EQ(hinweis.contains(QStringLiteral("Streckenende")), ende) << hinweis.toStdString();
    EXPECT_EQ(sichtbar, ende);
  }
}

}  // namespace
