// The train-data window behind the train's take-over hook.
#include "run/ui/ZugFenster.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "QtAnwendung.h"
#include "foundation/ui/LabeledEditVk.h"
#include "run/ui/ZugdatenForm.h"

namespace {

TEST(ZugFenster, TakeOverFillsTheTrainDataWindowUnlessHidden) {
  QtAnwendung();
  TFormZugdaten fenster;
  bool ausblenden = true;
  auto rueckruf = ZugdatenfensterRueckruf(fenster, [&] { return ausblenden; });
  // Hiding holds back only the window itself: the length field must still read 120 afterwards.
  rueckruf("", 120, 95);
  EXPECT_FALSE(fenster.isVisible());
  EXPECT_EQ(fenster.LabeledEditVkZuglaenge->text(), "120");
  // The lambda captures this flag by reference, so the same callback sees the change on its next
  // call.
  ausblenden = false;
  rueckruf("", 121, 95);
  EXPECT_TRUE(fenster.isVisible());
}

}  // namespace
