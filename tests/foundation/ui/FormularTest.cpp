/*
 * Checks that a window's placement and the state of its controls survive saving to the registry
 * and loading into another window of the same name. The object names connect the two sides: the
 * window's name forms the registry key, and a control's name forms the value name. The tests use a
 * ScopedRegistryFolder as the store, save from one Dialog and load into a fresh one. Further cases
 * cover a fixed-size window, a window without a name, missing keys, the manual's window hook and
 * scaled margins.
 */
#include "foundation/ui/Formular.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/registry/Registry.h"

namespace {

// A dialog with a check box, a group of two radio buttons and an edit.
struct Dialog {
  // The controls are named like those of a real form because the names serve as keys. The radio
  // buttons stay unnamed: their state is stored once, under the group's name.
  Dialog() {
    fenster.setObjectName("FormTest");
    auto* layout = new QVBoxLayout(&fenster);
    box = new QCheckBox("Box", &fenster);
    box->setObjectName("CheckBoxNebel");
    eins = new QRadioButton("eins", &fenster);
    zwei = new QRadioButton("zwei", &fenster);
    gruppe = new QButtonGroup(&fenster);
    gruppe->setObjectName("RadioGroupArt");
    gruppe->addButton(eins);
    gruppe->addButton(zwei);
    feld = new QLineEdit(&fenster);
    feld->setObjectName("LabeledEditName");
    for (QWidget* w : std::initializer_list<QWidget*>{box, eins, zwei, feld}) layout->addWidget(w);
  }
  QWidget fenster;
  QCheckBox* box;
  QRadioButton *eins, *zwei;
  QButtonGroup* gruppe;
  QLineEdit* feld;
};

}  // namespace

TEST(Formular, PlacementAndControlsRoundTrip) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  {
    Dialog d;
    d.fenster.setGeometry(40, 50, 320, 240);
    d.box->setChecked(true);
    d.zwei->setChecked(true);
    d.feld->setText("Zug ü");
    // A fresh store has "Software", so the first save is kept.
    FormularSpeichern(&d.fenster, false);
  }
  platform::Registry roh(platform::RegistryRoot::CurrentUser);
  // zwei is the second button, so index 1 is stored. It is the position in the group, not the Qt
  // id, which is negative for buttons added without one.
  EXPECT_EQ(roh.value("Software\\Rovu3\\3DEditor\\Formular\\FormTest", "RadioGroupArt.ItemIndex"),
            platform::RegistryValue{int32_t{1}});

  Dialog d;
  // Opposite to the saved state, so a ticked box can only come from loading.
  d.box->setChecked(false);
  FormularLaden(&d.fenster, false);
  EXPECT_EQ(d.fenster.pos(), QPoint(40, 50));
  EXPECT_EQ(d.fenster.size(), QSize(320, 240));
  EXPECT_TRUE(d.box->isChecked());
  EXPECT_TRUE(d.zwei->isChecked());
  EXPECT_EQ(d.feld->text(), "Zug ü");

  Dialog fest;
  fest.fenster.setFixedSize(200, 100);
  FormularLaden(&fest.fenster, false);
  EXPECT_EQ(fest.fenster.pos(), QPoint(40, 50));
  EXPECT_EQ(fest.fenster.size(), QSize(200, 100));  // only resizable windows take the size

  // A window without a name has no key of its own: it neither saves over
  // another's placement nor takes one.
  Dialog namenlos;
  namenlos.fenster.setObjectName("");
  namenlos.fenster.setGeometry(1, 2, 300, 200);
  FormularSpeichern(&namenlos.fenster, false);
  // With an empty name the path would end at the parent key, so this looks for values written
  // directly there.
  EXPECT_TRUE(platform::Registry(platform::RegistryRoot::CurrentUser)
                  .valueNames("Software\\Rovu3\\3DEditor\\Formular")
                  .empty());
  // Moved away from the position at saving, so a load that took any placement would show.
  namenlos.fenster.move(3, 4);
  FormularLaden(&namenlos.fenster, false);
  EXPECT_EQ(namenlos.fenster.pos(), QPoint(3, 4));
}

TEST(Formular, MissingKeysChangeNothingAndTheManualGoesToTheHelpWindow) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  Dialog d;
  d.feld->setText("bleibt");
  d.fenster.move(7, 8);
  FormularLaden(&d.fenster, false);
  EXPECT_EQ(d.feld->text(), "bleibt");
  EXPECT_EQ(d.fenster.pos(), QPoint(7, 8));

  std::string gezeigt;
  // The handler refers to the local gezeigt, so it is removed again right after the call, before
  // that string goes out of scope.
  HandbuchFensterSetzen([&](const std::string& pfad) { gezeigt = pfad; });
  HandbuchOeffnen();
  HandbuchFensterSetzen({});
  EXPECT_EQ(gezeigt, Programmverzeichnis + "_Docu/RovuDoku_Deutsch.pdf");

  FormularSkalieren(&d.fenster, 6);
  // The step of 6 becomes the margin on all four sides.
  EXPECT_EQ(d.fenster.contentsMargins(), QMargins(6, 6, 6, 6));
}
