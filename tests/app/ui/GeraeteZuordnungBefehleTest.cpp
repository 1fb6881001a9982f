// The main window's two assignment commands with two game controllers: both
// are offered, the automatic one runs the board check, the manual one the
// quick assignment while the simulation clock stands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "VirtuellerJoystick.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "input/ui/AutozuordnungForm.h"
#include "input/ui/EingabegeraeteForm.h"
#include "input/ui/SchnellzuordnungForm.h"

namespace {

namespace fs = std::filesystem;

QWidget* Fenster(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

TEST(GeraeteZuordnungBefehle, BothCommandsAreOfferedAndRunTheirAssignment) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  testsupport::TempDir daten;
  const testsupport::Datenordner datenordner(daten.path());
  TSimEinstellungen einstellungen;
  const testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen(SimEinstellungen, &einstellungen);
  {
    VirtuellerJoystick a(1, 1), b(1, 1);
    TFormSimHauptfenster fenster;
    TFormEingabegeraete eingabe(&fenster);
    eingabe.ZuordnungWartefaktor = 0.02;
    fenster.FensterSetzen(&eingabe, nullptr);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
    // The window's start chose its data folder; the layouts go to ours.
    const testsupport::Datenordner unserOrdner(daten.path());
    fenster.AktionenFreigeben();
    QAction* automatisch = fenster.Aktion("Action_Konfig_AutoZuordnung");
    QAction* manuell = fenster.Aktion("Action_Konfig_ManuelleZuordnung");
    ASSERT_TRUE(automatisch && manuell);
    EXPECT_TRUE(automatisch->isVisible() && automatisch->isEnabled());
    EXPECT_TRUE(manuell->isVisible() && manuell->isEnabled());

    // Without board axes the check finds nothing wrong and writes nothing.
    bool gesehen = false;
    QTimer spaeher;
    spaeher.setInterval(5);
    QObject::connect(&spaeher, &QTimer::timeout, [&] { gesehen = gesehen || Fenster("FormAutozuordnung"); });
    spaeher.start();
    automatisch->trigger();
    spaeher.stop();
    EXPECT_TRUE(gesehen);
    EXPECT_FALSE(fs::exists(daten.path() / "_setup"));

    // The quick assignment: the user works a button until every layout is
    // placed; each found layout is saved.
    bool gedrueckt = false;
    QTimer bediener;
    bediener.setInterval(20);
    QObject::connect(&bediener, &QTimer::timeout, [&] { a.Taste(0, gedrueckt = !gedrueckt); });
    bediener.start();
    manuell->trigger();
    bediener.stop();
    EXPECT_EQ(Fenster("FormSchnellzuordnung"), nullptr);
    EXPECT_TRUE(fs::exists(daten.path() / "_setup/input/individuell0.joystick.xml"));
    fenster.FensterSetzen(nullptr, nullptr);
  }
}

}  // namespace
