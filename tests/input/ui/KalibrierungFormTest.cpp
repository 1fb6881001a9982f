// The calibration window's dead-zone field, typed into as a person does:
// only a whole number of its range reaches the calibration; anything else is
// refused in a box and the axis keeps its dead zone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMessageBox>
#include <QTest>

#include "../../foundation/ui/DialogSchritt.h"
#include "../TestAchsgeraet.h"
#include "QtAnwendung.h"
#include "foundation/ui/LabeledEditVk.h"
#include "input/ui/KalibrierungForm.h"

namespace {

// Leaving the field ends the input (Enter would also press the window's OK).
// The offscreen platform activates no window, so the focus change is
// delivered as the window system would.
void Verlassen(QWidget* feld) {
  QFocusEvent weg(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(feld, &weg);
}

TEST(KalibrierungForm, TheDeadZoneTakesOnlyACheckedWholeNumberOfItsRange) {
  QtAnwendung();
  TestAchsgeraet g;
  g.Achsen[0]->Totbereich = 10;
  TFormKalibrierung form(g, {"X"}, {});
  form.show();
  TFrameKalibrierung& frame = *form.Frames.at(0);
  TLabeledEditVk* feld = frame.EditTotbereich;
  ASSERT_EQ(feld->text(), "10");
  struct Fall {
    const char* getippt;
    int32_t gilt;  // the dead zone afterwards
    bool box;
  } faelle[] = {
      {"abc", 10, true}, {"99999999999", 10, true}, {"1e9", 10, true}, {"", 10, true},
      {"2,5", 10, true}, {"-5", 10, true},          {"25", 25, false}, {"0", 0, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.getippt);
    const int32_t vorher = frame.Kalibrierung.Totbereich;
    feld->setFocus();
    feld->selectAll();
    QTest::keyClicks(feld, f.getippt);
    if (!*f.getippt) QTest::keyClick(feld, Qt::Key_Backspace);
    // Typing alone changes nothing yet.
    EXPECT_EQ(frame.Kalibrierung.Totbereich, vorher);
    bool gezeigt = false;
    if (f.box) ImDialog<QMessageBox>([&gezeigt](QMessageBox& box) {
        gezeigt = true;
        box.accept();
      });
    Verlassen(feld);
    EXPECT_EQ(gezeigt, f.box);
    EXPECT_EQ(frame.Kalibrierung.Totbereich, f.gilt);
    EXPECT_EQ(feld->text(), QString::number(f.gilt));
  }
  // "OK": the axis takes the value the field holds now.
  feld->setFocus();
  feld->selectAll();
  QTest::keyClicks(feld, "40");
  Verlassen(feld);
  form.accept();
  EXPECT_EQ(g.Achsen[0]->Totbereich, 40);
}

}  // namespace
