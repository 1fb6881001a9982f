// The number fields whose value sizes a list (the steps of a curve proposal,
// the notches of a controller proposal), typed into as a person does and
// confirmed with "OK": only a whole number of the field's range is taken;
// anything else is refused in a box that names the field, and the value the
// field held is kept.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

#include "../../foundation/ui/DialogSchritt.h"
#include "QtAnwendung.h"
#include "cab/ui/KombischalterVorschlagForm.h"
#include "foundation/ui/LabeledEditVk.h"
#include "input/RovuKalibrierung.h"
#include "input/ui/KalibrierungForm.h"

namespace {

QPushButton* OkKnopf(QDialog& d) {
  if (auto* leiste = d.findChild<QDialogButtonBox*>()) return leiste->button(QDialogButtonBox::Ok);
  for (QPushButton* k : d.findChildren<QPushButton*>()) {
    if (k->text() == "OK") return k;
  }
  return nullptr;
}

// A dialog run to its end: `fuehren` runs it (its own exec) and gives back
// the value the field's number became.
struct TFeld {
  const char* name;  // the field's object name, also its label
  std::function<int32_t()> fuehren;
};

int32_t Kalibrierung(bool oben) {
  TKalibrierung k;
  k.StufenAnzahlSetzen(5, 10);
  if (!StufenAbfragen(k, nullptr)) return -1;
  return oben ? k.StufenOben : k.StufenUntenAnzahl();
}

int32_t Kombischalter(bool oben) {
  TFormKombischalterVorschlagen d({});
  if (d.exec() != QDialog::Accepted) return -1;
  return oben ? d.Vorschlag().AnzahlOben : d.Vorschlag().AnzahlUnten;
}

TEST(Stufenfelder, ACountFieldTakesOnlyAWholeNumberOfItsRangeAndSaysWhyInABox) {
  QtAnwendung();
  const TFeld felder[] = {
      {"Anzahl Stufen oben", [] { return Kalibrierung(true); }},
      {"Anzahl Stufen unten", [] { return Kalibrierung(false); }},
      {"Anzahl Stufen 1. Bereich", [] { return Kombischalter(false); }},
      {"Anzahl Stufen 2. Bereich", [] { return Kombischalter(true); }},
  };
  struct Fall {
    int feld;
    const char* getippt;
    int32_t gilt;  // -2: the value the field held
    bool box;
  } faelle[] = {
      {0, "1000000000", -2, true}, {0, "400000000", -2, true}, {0, "99999999999", -2, true},
      {0, "1001", -2, true},       {0, "-1", -2, true},        {0, "abc", -2, true},
      {0, "1000", 1000, false},    {0, "12", 12, false},       {1, "1000000000", -2, true},
      {1, "1001", -2, true},       {1, "1000", 1000, false},   {2, "1000000000", -2, true},
      {2, "500", -2, true},        {2, "-3", -2, true},        {2, "499", 499, false},
      {3, "1000000000", -2, true}, {3, "2,5", -2, true},       {3, "7", 7, false},
  };
  // The values each field starts from.
  const int32_t vorher[] = {10, 5, 0, 10};
  for (const Fall& f : faelle) {
    const TFeld& feld = felder[f.feld];
    SCOPED_TRACE(std::string(feld.name) + ": " + f.getippt);
    QString titel;
    bool gezeigt = false;
    ImDialog<QDialog>([&](QDialog& d) {
      // Each field names itself: by object name, or by its label.
      TLabeledEditVk* e = nullptr;
      for (QLineEdit* l : d.findChildren<QLineEdit*>()) {
        auto* z = dynamic_cast<TLabeledEditVk*>(l);
        if (z && (z->objectName() == feld.name || z->EditLabel()->text() == feld.name)) e = z;
      }
      QPushButton* ok = OkKnopf(d);
      if (!e || !ok) {
        ADD_FAILURE() << "no field or no OK";
        d.reject();
        return;
      }
      e->setFocus();
      e->selectAll();
      QTest::keyClicks(e, f.getippt);
      if (f.box) ImDialog<QMessageBox>([&](QMessageBox& box) {
          gezeigt = true;
          titel = box.windowTitle();
          box.accept();
        });
      Klick(ok);
      // Refused: the dialog stays with the field's old value; "OK" again takes it.
      if (d.isVisible()) {
        EXPECT_EQ(e->text(), QString::number(vorher[f.feld]));
        Klick(ok);
      }
      if (d.isVisible()) d.reject();
    });
    const int32_t genommen = feld.fuehren();
    EXPECT_EQ(genommen, f.gilt == -2 ? vorher[f.feld] : f.gilt);
    EXPECT_EQ(gezeigt, f.box);
    if (f.box) {
      EXPECT_EQ(titel.toStdString(), feld.name);
    }
    // A box not shown leaves its step waiting: run it out here.
    if (f.box && !gezeigt) QApplication::processEvents();
  }
}

}  // namespace
