// The train's windows as the main window wires them.
#include "run/ui/ZugFenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "../FahrtenschreiberTestUmgebung.h"
#include "QtAnwendung.h"
#include "foundation/ui/LabeledEditVk.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "run/ui/ErgebnisForm.h"
#include "run/ui/ZugdatenForm.h"

namespace {

TEST(ZugFenster, TakeOverFillsTheTrainDataWindowUnlessHidden) {
  QtAnwendung();
  TFormZugdaten fenster;
  bool ausblenden = true;
  auto rueckruf = ZugdatenfensterRueckruf(fenster, [&] { return ausblenden; });
  rueckruf("", 120, 95);
  EXPECT_FALSE(fenster.isVisible());
  EXPECT_EQ(fenster.LabeledEditVkZuglaenge->text(), "120");
  ausblenden = false;
  rueckruf("", 121, 95);
  EXPECT_TRUE(fenster.isVisible());
}

TEST(ZugFenster, ResultsWindowOfThePlayersRun) {
  QtAnwendung();
  runtest::SimzeitUmgebung u;
  TZug z;
  z.Gattung = "RB";
  z.Nummer = "2701";
  runtest::Messung(*z.Fahrtenschreiber, u, 0, 0.0f, 10.0f);
  runtest::Messung(*z.Fahrtenschreiber, u, 600, 5000.0f, 10.0f);
  z.Fahrtenschreiber->Grunddaten.Energiebedarf = 98000.0;
  QString titel;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TFormErgebnis*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    titel = form->windowTitle();
    EXPECT_GT(form->Ergebnis.Verbrauch, 0.0f);
    EXPECT_NEAR(form->Ergebnis.Fahrzeit, 600.0 / 86400.0, 1e-9);
    form->done(2);
  });
  EXPECT_EQ(FahrtergebnisZeigen(z, nullptr), 2);
  EXPECT_EQ(titel, "RB 2701");
}

}  // namespace
