/*
 * Runs the simulator settings dialog on a settings object with fixed device lists and checks that
 * values pass both ways. SeitenFuellen carries the settings to the pages, SeiteUebernehmen takes
 * one page back, and DialogZeigen runs the dialog modally with its OK and cancel buttons. A modal
 * dialog blocks its caller, so a test queues its clicks with WennGezeigt before it opens one. The
 * autostart tests also start real processes and follow them by their process id.
 */
#include "foundation/ui/SimEinstellungenForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>

#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/ui/AutostartParameterForm.h"

namespace {

// Runs `schritt` on the modal dialog of type T as soon as it is shown.
template <typename T>
void WennGezeigt(std::function<void(T&)> schritt) {
  // A zero timer fires once an event loop runs, here the loop of the dialog that the caller opens
  // next. Call this directly before opening it: events processed in between would fire the timer
  // with no dialog up. schritt is copied because this function has returned by then.
  QTimer::singleShot(0, [schritt] {
    auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    schritt(*dialog);
  });
}

// Clicks near the left edge, where a check box has its box and text even
// when the layout stretches it.
void Klick(QAbstractButton* knopf) {
  QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(6, knopf->height() / 2));
}

class SimEinstellungenFormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    // The factory must be in place before SimDialog() asks for a dialog. It is static, so TearDown
    // clears it for the tests that follow.
    TFormSimEinstellungen::AlsDialogEinsetzen();
    einstellungen_ = std::make_unique<TSimEinstellungen>();
    auto& g = einstellungen_->Geber;
    // Fixed answers make the tests independent of the machine. Adapter 0 offers one mode and
    // adapter 1 two, so the current mode, index 1, exists only on adapter 1.
    g.Adapter = [] { return std::vector<std::string>{"Karte A", "Karte B"}; };
    g.Devices = [](int32_t a) { return std::vector<std::string>{"HAL " + std::to_string(a)}; };
    g.Aufloesungen = [](int32_t a) {
      return a == 0 ? std::vector<std::string>{"800 x 600"} : std::vector<std::string>{"1024 x 768", "1920 x 1080"};
    };
    g.Multisampling = [](int32_t, int32_t, int32_t) { return std::vector<std::string>{"keins", "2", "4"}; };
    g.zBuffer = [](int32_t, int32_t, int32_t) { return std::vector<std::string>{"D24S8", "D16"}; };
    g.AktuelleAufloesung = [] { return 1; };
    g.MaxAnisotropie = [] { return 16u; };
    // The order counts: the settings load first, then the dialog is made, and SeitenFuellen shows
    // the loaded values in it.
    einstellungen_->Initialisieren();
    dialog_ = dynamic_cast<TFormSimEinstellungen*>(einstellungen_->SimDialog());
    ASSERT_NE(dialog_, nullptr);
    einstellungen_->SeitenFuellen();
  }
  void TearDown() override { TSimEinstellungen::SimDialogFabrik = nullptr; }

  TSimEinstellungen& e() { return *einstellungen_; }
  void Uebernehmen(TSimEinstellungenSeite s) { dialog_->SeiteUebernehmen(s); }

  // Declared before einstellungen_, so it is there before the settings are made and goes after
  // them. dialog_ is a borrowed pointer that the tests do not delete.
  testsupport::ScopedRegistryFolder registry_;
  std::unique_ptr<TSimEinstellungen> einstellungen_;
  TFormSimEinstellungen* dialog_ = nullptr;
};

}  // namespace

TEST_F(SimEinstellungenFormFixture, TheDialogShowsTheDefaultsAndTheDeviceLists) {
  EXPECT_EQ(dialog_->windowTitle().toStdString(), "Simulator-Einstellungen");
  EXPECT_FALSE(dialog_->Seiten->isTabVisible(5));  // "DLR"
  // Loaded before the dialog existed: 1000 stays, the list shows its last entry.
  EXPECT_EQ(e().Multisampling, 1000);
  // The list has three entries, so the stored index 1000 falls back to the third.
  EXPECT_EQ(dialog_->ComboBoxMultisampling->currentText().toStdString(), "4");
  EXPECT_EQ(dialog_->ComboBoxLOD->currentText().toStdString(), "1");  // LOD 7
  EXPECT_EQ(dialog_->SliderZoom->value(), 38);  // 25 x 1.5 = 37.5, to the even neighbour
  EXPECT_EQ(dialog_->SliderHorizont->value(), 1700);
  EXPECT_EQ(dialog_->SpinAnisotropie->value(), 16);  // "Automatisch maximal"
  EXPECT_TRUE(dialog_->CheckBoxHelligkeitAuto->isChecked());
  EXPECT_EQ(dialog_->EditSendeIntervall->text().toStdString(), "1.0000");
  EXPECT_TRUE(dialog_->RadioVollbild[0]->isChecked());
  EXPECT_TRUE(dialog_->RadioBreit[0]->isChecked());   // 98 = 0x40 | 0x20 | 0x02
  EXPECT_TRUE(dialog_->RadioSchmal[1]->isChecked());
  EXPECT_TRUE(dialog_->CheckBoxSkalierungBehalten->isChecked());
  EXPECT_EQ(dialog_->GridAutostart->rowCount(), 1);
  EXPECT_TRUE(dialog_->ComboBoxMonitor->currentText().endsWith(" (Primary)"));

  // Choosing the other adapter refills devices and modes and selects the
  // current mode.
  dialog_->ComboBoxAdapter->setFocus();
  // A key press counts as the user's choice and emits activated, which setCurrentIndex would not
  // do.
  QTest::keyClick(dialog_->ComboBoxAdapter, Qt::Key_Down);
  EXPECT_EQ(dialog_->ComboBoxAdapter->currentIndex(), 1);
  EXPECT_EQ(dialog_->ComboBoxDevice->currentText().toStdString(), "HAL 1");
  // Index 1 from AktuelleAufloesung picks the second mode of adapter 1.
  EXPECT_EQ(dialog_->ComboBoxAufloesung->currentText().toStdString(), "1920 x 1080");
  EXPECT_EQ(dialog_->ComboBoxzBuffer->currentIndex(), 0);
  Uebernehmen(TSimEinstellungenSeite::GrafikInit);
  EXPECT_EQ(e().Adapter, 1u);
  EXPECT_EQ(e().Aufloesung, 1u);
}

TEST_F(SimEinstellungenFormFixture, ValuesSetOnThePagesReachTheSettings) {
  dialog_->SliderHorizont->setValue(2500);
  QTest::keyClick(dialog_->SliderLODFaktor, Qt::Key_End);
  dialog_->ComboBoxLOD->setCurrentIndex(0);
  Klick(dialog_->CheckBoxFps);
  Klick(dialog_->CheckBoxFramebremse);  // off: no limit
  Klick(dialog_->RadioVollbild[2]);
  Klick(dialog_->RadioSchmal[2]);
  Klick(dialog_->CheckBoxHelligkeitAuto);
  dialog_->SliderHelligkeit->setValue(30);
  Klick(dialog_->CheckBoxNebelAuto);
  dialog_->EditNebelsichtweite->clear();
  // A decimal comma has to be read as well: 750,5 becomes 750.5.
  QTest::keyClicks(dialog_->EditNebelsichtweite, "750,5");
  Klick(dialog_->CheckBoxSimulation[1]);
  dialog_->SpinPuffer->clear();
  QTest::keyClicks(dialog_->SpinPuffer, "0");  // no room: the box refuses it
  dialog_->EditSendeIntervall->setText("0.5");
  for (auto s : {TSimEinstellungenSeite::GrafikInit, TSimEinstellungenSeite::Grafik,
                 TSimEinstellungenSeite::Umgebung, TSimEinstellungenSeite::Simulation,
                 TSimEinstellungenSeite::Sonstiges}) {
    Uebernehmen(s);
  }
  EXPECT_EQ(e().Horizont, 2500);
  EXPECT_EQ(e().VorladeSichtweite, 5500);
  EXPECT_EQ(e().LODSichtweitenFaktor, 5.0f);
  // The list position is not the stored value: the first entry stands for 15, while the default 7
  // was shown as "1".
  EXPECT_EQ(e().LOD, 15);
  EXPECT_TRUE(e().fpsAnzeige);
  EXPECT_EQ(e().Framebremse, 0);
  EXPECT_EQ(e().VollbildModus, 2);
  // The choice swaps 0x02 for 0x01 and leaves the other two bits alone, so 98 becomes 97.
  EXPECT_EQ(e().Skalierungsmodus, 0x40 | 0x20 | 0x01);
  // The slider counts in hundredths: 30 becomes 0.3.
  EXPECT_FLOAT_EQ(e().Zwangshelligkeit, 0.3f);
  EXPECT_FLOAT_EQ(e().Nebelsichtweite(), 750.5f);
  // Nobody moved this slider, but taking the page over stores what it shows. The 1.5 had been
  // rounded to 38 and so comes back as 1.52.
  EXPECT_FLOAT_EQ(e().LokfuehrerZoom, 1.52f);  // 38 / 25
  EXPECT_TRUE(e().KeineFstGrafik);
  // The refused 0 must not arrive. Which value the box keeps instead is left open.
  EXPECT_GE(e().NetzwerkFiFoPuffer, 1);
  // The field shows seconds and the settings hold days, so 0.5 is divided by 86400.
  EXPECT_DOUBLE_EQ(e().NetzwerkSendeIntervall, 0.5 / 86400);
}

TEST_F(SimEinstellungenFormFixture, DifficultyPresetsTickTheirItems) {
  // Packs the ticks into a number with item i as bit i: 0x1FF means that items 0 to 8 are ticked,
  // 7 that items 0 to 2 are.
  auto ticks = [&] {
    uint32_t bits = 0;
    for (int i = 0; i < dialog_->ListeSchwierigkeitsgrad->count(); ++i) {
      if (dialog_->ListeSchwierigkeitsgrad->item(i)->checkState() == Qt::Checked) bits |= 1u << i;
    }
    return bits;
  };
  EXPECT_EQ(dialog_->ListeSchwierigkeitsgrad->item(7)->text().toStdString(), "Kein Schleudern");
  Klick(dialog_->ButtonAnfaenger);
  EXPECT_EQ(ticks(), 0x1FFu);
  Klick(dialog_->ButtonFortgeschritten);
  EXPECT_EQ(ticks(), 7u);
  Klick(dialog_->ButtonProfi);
  EXPECT_EQ(ticks(), 0u);
  dialog_->ListeSchwierigkeitsgrad->item(5)->setCheckState(Qt::Checked);
  Uebernehmen(TSimEinstellungenSeite::Simulation);
  EXPECT_TRUE(e().SchwierigkeitsgradAktiv(5));
  // The button before cleared all ticks, so item 5 alone gives 1 << 5 = 0x20.
  EXPECT_EQ(e().Schwierigkeitsgrade, 0x20u);
}

TEST_F(SimEinstellungenFormFixture, OkStoresAndCancelAfterDefaultsRestoresTheStoredValues) {
  WennGezeigt<TFormSimEinstellungen>([](TFormSimEinstellungen& d) {
    d.SliderChaos->setValue(20);
    d.Seiten->setCurrentIndex(4);
    Klick(d.CheckBoxTempLeeren);
    Klick(d.ButtonOK);
  });
  e().DialogZeigen();
  EXPECT_FLOAT_EQ(e().Chaos, 0.2f);
  EXPECT_TRUE(e().TempLeeren);

  WennGezeigt<TFormSimEinstellungen>([](TFormSimEinstellungen& d) {
    Klick(d.ButtonStandardwerteAlle);
    // The defaults reach the pages at once, but cancel has to bring back the 0.2 that the OK above
    // stored.
    EXPECT_EQ(d.SliderChaos->value(), 5);
    Klick(d.ButtonAbbrechen);
  });
  e().DialogZeigen();
  EXPECT_FLOAT_EQ(e().Chaos, 0.2f);
  EXPECT_TRUE(e().TempLeeren);

  // A page's own defaults touch only that page.
  dialog_->SliderReibung->setValue(90);
  dialog_->SliderChaos->setValue(70);
  Klick(dialog_->ButtonStandardwerte[2]);  // "Umgebung"
  // Reibung belongs to the page that was reset and falls back to 40; Chaos sits on another page
  // and keeps its 70.
  EXPECT_EQ(dialog_->SliderReibung->value(), 40);
  EXPECT_EQ(dialog_->SliderChaos->value(), 70);

  // A second settings object reads what was stored. It finds the 0.2 from OK, because the 70 on
  // the slider was never taken over.
  TSimEinstellungen gelesen;
  gelesen.Initialisieren();
  EXPECT_FLOAT_EQ(gelesen.Chaos, 0.2f);
}

// On a first start nothing is stored: "Abbrechen" after "Anfänger" gives the
// values back that the dialog began with, here the defaults.
TEST_F(SimEinstellungenFormFixture, CancelOnAFirstStartPutsBackTheValuesTheDialogBeganWith) {
  ASSERT_EQ(e().Schwierigkeitsgrade, 0u);
  WennGezeigt<TFormSimEinstellungen>([](TFormSimEinstellungen& d) {
    d.Seiten->setCurrentIndex(3);
    Klick(d.ButtonAnfaenger);
    Klick(d.ButtonAbbrechen);
  });
  e().DialogZeigen();
  EXPECT_EQ(e().Schwierigkeitsgrade, 0u);
  // The button had ticked items 0 to 8, so item 7 shows whether the query went back along with the
  // number.
  EXPECT_FALSE(e().SchwierigkeitsgradAktiv(7));
  // Shown again, no item is ticked.
  WennGezeigt<TFormSimEinstellungen>([](TFormSimEinstellungen& d) {
    for (int i = 0; i < d.ListeSchwierigkeitsgrad->count(); ++i) {
      EXPECT_NE(d.ListeSchwierigkeitsgrad->item(i)->checkState(), Qt::Checked) << i;
    }
    Klick(d.ButtonAbbrechen);
  });
  e().DialogZeigen();
}

// Parameters given without a program made a row the take-over dropped
// without a word: the entry's OK refuses them until a program is named.
TEST_F(SimEinstellungenFormFixture, AnAutostartEntryWithoutAProgramIsRefusedUntilOneIsNamed) {
  QString meldung;
  bool nochOffen = false;
  WennGezeigt<TFormAutostartParameter>([&](TFormAutostartParameter& p) {
    QTest::keyClicks(p.EditParameter, "30");
    // The click on OK below blocks in the message box, so the step that closes the box has to be
    // queued before it.
    WennGezeigt<QMessageBox>([&meldung](QMessageBox& box) {
      meldung = box.text();
      box.accept();
    });
    Klick(p.ButtonOK);
    // Reached once the box is closed: the entry dialog must still be up, so that the second OK can
    // succeed.
    nochOffen = p.isVisible();
    QTest::keyClicks(p.EditAnwendung, "sleep");
    Klick(p.ButtonOK);
  });
  // Returns after the entry dialog has closed, so the locals captured by reference are still alive
  // while the steps run.
  Klick(dialog_->ButtonAutostartNeu);
  EXPECT_TRUE(meldung.startsWith("Es ist keine Anwendung angegeben")) << meldung.toStdString();
  EXPECT_TRUE(nochOffen);
  Uebernehmen(TSimEinstellungenSeite::Sonstiges);
  ASSERT_EQ(e().Autostart.size(), 1u);
  EXPECT_EQ(e().Autostart[0].Anwendung, "sleep");
  EXPECT_EQ(e().Autostart[0].Parameter, "30");
}

TEST_F(SimEinstellungenFormFixture, AutostartRowsAreEditedInTheirDialogAndRunningProgramsStay) {
  // A new row through "Autostart-Parameter".
  WennGezeigt<TFormAutostartParameter>([](TFormAutostartParameter& p) {
    QTest::keyClicks(p.EditAnwendung, "sleep");
    QTest::keyClicks(p.EditParameter, "30");
    Klick(p.ButtonOK);
  });
  Klick(dialog_->ButtonAutostartNeu);
  WennGezeigt<TFormAutostartParameter>([](TFormAutostartParameter& p) {
    QTest::keyClicks(p.EditAnwendung, "/bin/true");
    Klick(p.CheckBoxPassiv);
    Klick(p.ButtonOK);
  });
  Klick(dialog_->ButtonAutostartNeu);
  ASSERT_EQ(dialog_->GridAutostart->rowCount(), 2);
  // Column 3 shows the passive flag as 1.
  EXPECT_EQ(dialog_->GridAutostart->item(1, 3)->text().toStdString(), "1");
  Uebernehmen(TSimEinstellungenSeite::Sonstiges);
  ASSERT_EQ(e().Autostart.size(), 2u);
  EXPECT_EQ(e().Autostart[0].Parameter, "30");
  EXPECT_TRUE(e().Autostart[1].Passiv);

  e().AutostartStarten();
  // sleep 30 lasts long enough to be watched. The passive entry beside it must start no process.
  const pid_t pid = e().Autostart[0].Prozess.Pid();
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(e().Autostart[1].Prozess.Vorhanden());

  // OK with the row unchanged keeps the program; deleting the row ends it.
  e().SeitenFuellen();
  Uebernehmen(TSimEinstellungenSeite::Sonstiges);
  EXPECT_EQ(e().Autostart[0].Prozess.Pid(), pid);
  // Signal 0 delivers nothing and just asks whether the process exists.
  EXPECT_EQ(kill(pid, 0), 0);

  dialog_->GridAutostart->setCurrentCell(0, 1);
  Klick(dialog_->ButtonAutostartLoeschen);
  EXPECT_EQ(dialog_->GridAutostart->rowCount(), 1);
  // The remaining row moves up and carries the number 0.
  EXPECT_EQ(dialog_->GridAutostart->item(0, 0)->text().toStdString(), "0");
  Uebernehmen(TSimEinstellungenSeite::Sonstiges);
  ASSERT_EQ(e().Autostart.size(), 1u);
  EXPECT_EQ(e().Autostart[0].Anwendung, "/bin/true");
  // An ended child that has not been waited for still answers with 0, so -1 shows that the process
  // was ended and collected as well.
  EXPECT_EQ(kill(pid, 0), -1);
}
