/*
 * Drives the settings dialog inside the modal loop that DialogZeigen runs and checks what reaches
 * the settings object, the global data folder and a freshly read second object. Each round queues
 * its steps with ImDialog and then calls DialogZeigen. The rounds build on each other: the "Tmp\"
 * stored by the first must survive both the cancelled and the emptied one.
 */
#include "foundation/ui/VerwaltungEinstellungenForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

class Familie : public TBasisEinstellungen {
 public:
  std::string AnwendungsSchluessel() const override { return TRovuRegistry::Editor3D; }
};

// Call this before DialogZeigen, which blocks: the zero timer fires once the dialog's event loop
// runs and the dialog is the active modal widget. The step has to close the dialog, or
// DialogZeigen does not return.
void ImDialog(std::function<void(TFormVerwaltungEinstellungen&)> schritt) {
  QTimer::singleShot(0, [schritt] {
    auto* d = dynamic_cast<TFormVerwaltungEinstellungen*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    schritt(*d);
  });
}

// Clicks near the left edge, because a radio button reacts on its indicator and label, not across
// its whole width.
void Klick(QAbstractButton* knopf) { QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(6, knopf->height() / 2)); }

}  // namespace

TEST(VerwaltungEinstellungenForm, OkStoresTheSharedSettingsAndCancelAfterDefaultsRestoresThem) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  testsupport::TempDir daten;
  // The dialog moves the data folder; it comes back at the end.
  const testsupport::GlobalSetzen<std::string> datenordner(Datenverzeichnis, Datenverzeichnis);
  TFormVerwaltungEinstellungen::AlsDialogEinsetzen();

  Familie e;
  e.Initialisieren();
  e.ArbeitsverzeichnisB = daten.path().string() + "/";
  ImDialog([](TFormVerwaltungEinstellungen& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Einstellungen");
    EXPECT_TRUE(d.RadioTempFestlegen->isChecked());
    EXPECT_FALSE(d.EditSystemTemp->isEnabled());
    EXPECT_EQ(d.EditTempRelativ->text().toStdString(), "Temp\\");
    EXPECT_EQ(d.ComboBoxMenuStil->currentText().toStdString(), "OfficeXP");
    Klick(d.RadioSystemTemp);
    EXPECT_FALSE(d.EditTempRelativ->isEnabled());
    Klick(d.RadioTempFestlegen);
    d.EditTempRelativ->setText("Tmp\\");
    Klick(d.ButtonSetzen[1]);
    QTest::keyClicks(d.EditAutorName, "Erika");
    QTest::keyClicks(d.EditAutorID, "x");  // "0x" is no integer: 0
    Klick(d.ButtonOK);
  });
  e.DialogZeigen();
  EXPECT_EQ(Datenverzeichnis, daten.path().string() + "/");
  EXPECT_EQ(e.TempVerzeichnisRelativ, "Tmp\\");
  EXPECT_EQ(e.AutorName, "Erika");
  EXPECT_EQ(e.AutorID, 0);
  EXPECT_EQ(e.Dialog, nullptr);

  ImDialog([](TFormVerwaltungEinstellungen& d) {
    Klick(d.ButtonStandardwerte);
    EXPECT_EQ(d.EditTempRelativ->text().toStdString(), "Temp\\");
    Klick(d.ButtonAbbrechen);
  });
  e.DialogZeigen();
  EXPECT_EQ(e.TempVerzeichnisRelativ, "Tmp\\");
  EXPECT_EQ(Datenverzeichnis, daten.path().string() + "/");

  ImDialog([](TFormVerwaltungEinstellungen& d) {
    d.EditTempRelativ->clear();
    Klick(d.ButtonOK);
  });
  e.DialogZeigen();
  EXPECT_EQ(e.TempVerzeichnisRelativ, "Tmp\\");  // an emptied edit keeps the folder in use

  // A new object with the same key, so the values expected below come from storage and not from
  // e's memory.
  Familie gelesen;
  gelesen.Initialisieren();
  EXPECT_EQ(gelesen.AutorName, "Erika");
  EXPECT_EQ(gelesen.ArbeitsverzeichnisB, daten.path().string() + "/");

  // Both hooks are static and outlive the test, so they are cleared for whatever runs next.
  TBasisEinstellungen::DialogFabrik = nullptr;
  TBasisEinstellungen::MenuStilAnwenden = nullptr;
}
