#pragma once
// The main window with the windows the program body gives it (input devices,
// written orders, train data, viewpoints, train selection, signal box), on
// the demo data and the built program's folder, for tests of a run from the
// main window. `FensterAufbauen` shows the main window in the given size, at
// the given place when one is given. The helpers a run's test shares: a click
// on a train of the list, keys to the focus, a link clicked in a page, the
// run's clock and what the X server shows of the output window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <string>

#include "Artefakt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/BlickpunktAuswahlForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/StelltischForm.h"
#include "app/ui/ZugauswahlForm.h"
#include "cab/RovuFuehrerstand.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "input_sound/ui/EingabegeraeteForm.h"
#include "models/RovuModellArten.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Rovu3Grafik.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/Rovu3DFenster.h"
#include "run/ui/ZugdatenForm.h"

namespace testsupport {

class LaufFensterTest : public ::testing::Test {
 protected:
  void FensterAufbauen(QSize groesse, std::optional<QPoint> ort = {}) {
    QtAnwendung();
    // What the program body sets up before the windows.
    ModellArtenRegistrieren();
    FuehrerstandDiensteEinrichten();
    SimEinstellungen = new TSimEinstellungen;
    fenster = std::make_unique<TFormSimHauptfenster>();
    eingabe = std::make_unique<TFormEingabegeraete>(fenster.get());
    befehl = std::make_unique<TFormBefehl>();
    fenster->FensterSetzen(eingabe.get(), befehl.get());
    blickpunkte = std::make_unique<TFormBlickpunktAuswahl>(fenster.get());
    zugauswahl = std::make_unique<TFormZugauswahl>(fenster.get());
    stelltisch = std::make_unique<TFormStelltisch>(fenster.get());
    fenster->KleineFensterSetzen(blickpunkte.get(), zugauswahl.get(), stelltisch.get());
    zugdaten = std::make_unique<TFormZugdaten>();
    fenster->ZugdatenfensterSetzen(zugdaten.get());
    // The built program's folder: its overlay pictures and booklet library.
    altesProgrammverzeichnis = Programmverzeichnis;
    Programmverzeichnis = ROVU_PROGRAMMORDNER;
    if (ort) fenster->setGeometry(QRect(*ort, groesse));
    else fenster->resize(groesse);
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    Datenverzeichnis = std::string(ROVU_DEMO) + "/";
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
  }
  void TearDown() override {
    if (!fenster) return;
    Programmverzeichnis = altesProgrammverzeichnis;
    fenster->ZugdatenfensterSetzen(nullptr);
    zugdaten.reset();
    befehl.reset();
    eingabe.reset();
    fenster->KleineFensterSetzen(nullptr, nullptr, nullptr);
    stelltisch.reset();
    zugauswahl.reset();
    blickpunkte.reset();
    fenster.reset();
    delete SimEinstellungen;
    SimEinstellungen = nullptr;
  }
  TSpielSteuerung& Steuerung() { return *fenster->Grafik()->Steuerung; }
  // The run's clock in seconds of the day.
  double Simsekunden() { return fenster->Grafik()->Zentrale->Timer->Simzeit() * 86400.0; }
  // A click on the train of the main window's list whose line begins with `zugAnfang`.
  void Klicken(const QString& zugAnfang) {
    const auto treffer = fenster->TreeViewZugauswahl->findItems(zugAnfang, Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_FALSE(treffer.isEmpty());
    QTreeWidget& baum = *fenster->TreeViewZugauswahl;
    QTest::mouseClick(baum.viewport(), Qt::LeftButton, {}, baum.visualItemRect(treffer.front()).center());
  }
  // Whatever part of the window has the focus takes the keys.
  QWidget& Fokus() {
    QWidget* ziel = QApplication::focusWidget();
    return ziel ? *ziel : *fenster;
  }
  // What the X server shows of the run's output window, kept as an artifact under `name`; none offscreen.
  QImage Aufnahme(const std::string& name) {
    if (QGuiApplication::platformName() != "xcb" || !fenster->Ausgabe) return {};
    QWidget& w = *fenster->Ausgabe;
    QImage b = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    b.save(QString::fromStdString(Artefakt(name).string()));
    return b;
  }
  // A click on the link whose text is `link`, where the page shows it.
  static void LinkKlicken(QTextBrowser& browser, const QString& link) {
    // The first occurrence that is a link, the same text elsewhere on the page aside.
    QTextCursor treffer = browser.document()->find(link, 0, QTextDocument::FindCaseSensitively);
    while (!treffer.isNull() && !treffer.charFormat().isAnchor())
      treffer = browser.document()->find(link, treffer, QTextDocument::FindCaseSensitively);
    ASSERT_FALSE(treffer.isNull()) << link.toStdString();
    QTextCursor mitte(browser.document());
    mitte.setPosition((treffer.selectionStart() + treffer.selectionEnd()) / 2);
    browser.setTextCursor(mitte);
    browser.ensureCursorVisible();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(mitte).center());
  }

  ScopedRegistryFolder registry;
  TempDir temp;
  std::unique_ptr<TFormSimHauptfenster> fenster;
  std::unique_ptr<TFormEingabegeraete> eingabe;
  std::unique_ptr<TFormBefehl> befehl;
  std::unique_ptr<TFormZugdaten> zugdaten;
  std::unique_ptr<TFormBlickpunktAuswahl> blickpunkte;
  std::unique_ptr<TFormZugauswahl> zugauswahl;
  std::unique_ptr<TFormStelltisch> stelltisch;
  std::string altesProgrammverzeichnis;
};

}  // namespace testsupport
