// The sound editor frames and the dependency dialog, driven as a user does.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "DialogSchritt.h"
#include "QtAnwendung.h"
#include "SoundMessung.h"
#include "Globale.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuAllgSound.h"
#include "sound/ui/AllgSoundAbhaengigkeitForm.h"
#include "sound/ui/SoundBearbeitenFrame.h"
#include "sound/ui/SounddatenFrame.h"

namespace {

// Puts a 22050 Hz, 16 bit mono wave file at Sound/t.wav, the file both editing tests name as
// "Sound\t.wav". dir must be declared before datenordner, whose initializer already uses its path.
struct Datenordner {
  Datenordner() {
    const auto f = testsupport::PcmFormat(22050, 16, 1);
    const auto bytes = platform::sound::buildWave(f, testsupport::Ton(f, {{1.5, 0.5}}));
    dir.write("Sound/t.wav", std::string(bytes.begin(), bytes.end()));
  }
  testsupport::TempDir dir;
  testsupport::Datenordner datenordner{dir.path()};
};

}  // namespace

TEST(SoundFrames, SoundDataGoesIntoTheFrameAndBackWithTheFileChecked) {
  // Qt widgets need a running QApplication, so this comes before the first frame is built.
  QtAnwendung();
  Datenordner ordner;
  TFrameSounddaten frame;
  TSoundDatenKlasse daten;
  daten.Sounddaten.Datei.Dateiname = "Sound\\t.wav";
  daten.Sounddaten.Lautstaerke = 0.37f;
  daten.Sounddaten.PosAnlauf = 4410;
  frame.FrameFuellen(daten);
  // The slider counts in whole percent: 0.37 becomes 37, and a slider at 80 goes back as 0.8.
  EXPECT_EQ(frame.TrackBarLautstaerke->value(), 37);
  EXPECT_EQ(frame.LabelLautstaerke->text(), QStringLiteral("37 %"));
  EXPECT_EQ(frame.EditAnlaufEnde->text(), QStringLiteral("4410"));

  frame.TrackBarLautstaerke->setValue(80);
  EXPECT_EQ(frame.LabelLautstaerke->text(), QStringLiteral("80 %"));
  frame.EditAuslaufAnfang->setText(QStringLiteral("30001"));
  QString gezeigt;
  // Set up before FrameUebernehmen, because the box opens inside that call and has to be answered
  // there for the call to return.
  ImDialog<QMessageBox>([&](QMessageBox& box) {
    gezeigt = box.text();
    box.accept();
  });
  frame.FrameUebernehmen(daten);
  EXPECT_FLOAT_EQ(daten.Sounddaten.Lautstaerke, 0.8f);
  EXPECT_EQ(daten.Sounddaten.PosAuslauf, 30001) << "taken over all the same";
  // The warning names the field, the value and the file without its folder.
  EXPECT_TRUE(gezeigt.contains(QStringLiteral("Auslauf-Anfang (30001 in t.wav)"))) << gezeigt.toStdString();

  // The properties button describes the file.
  ImDialog<QMessageBox>([&](QMessageBox& box) {
    gezeigt = box.text();
    box.accept();
  });
  Klick(frame.BitBtnEigenschaften);
  EXPECT_TRUE(gezeigt.contains(QStringLiteral("nSamplesPerSec : 22050"))) << gezeigt.toStdString();
}

TEST(SoundFrames, TheDependencyListIsEditedThroughTheFrameAndTheDialog) {
  QtAnwendung();
  Datenordner ordner;
  TRovuAllgSound sound;
  sound.Sounddaten->Sounddaten.Datei.Dateiname = "Sound\\t.wav";
  sound.Sounddaten->Sounddaten.MaxRadius = 250.5f;
  {
    // The frame lives in an inner block, so it is destroyed before the sound and the last check
    // can see that the sound lost its Editor.
    TFrameSoundBearbeiten frame;
    frame.FrameFuellen(sound);
    EXPECT_EQ(sound.Editor, &frame);
    EXPECT_EQ(frame.EditMaxRadius->text(), QStringLiteral("250.5"));
    EXPECT_FALSE(frame.CheckBoxAbhaengigkeiten->isChecked());
    EXPECT_FALSE(frame.ButtonNeu->isEnabled());
    // Row 0 holds no dependency: dependency i stands in row i + 1. An empty list still has two
    // rows, and two dependencies make three.
    EXPECT_EQ(frame.Gitter->rowCount(), 2);
    Klick(frame.CheckBoxAbhaengigkeiten);
    EXPECT_TRUE(frame.ButtonNeu->isEnabled());
    Klick(frame.ButtonNeu);
    Klick(frame.ButtonNeu);
    ASSERT_EQ(sound.AnzahlAbhaengigkeiten(), 2);
    EXPECT_EQ(frame.Gitter->rowCount(), 3);
    // The operator joins a dependency to the one after it, and a new one starts with "+".
    EXPECT_EQ(frame.Gitter->item(1, 2)->text(), QStringLiteral("+"));
    EXPECT_EQ(frame.Gitter->item(2, 2), nullptr) << "the last row shows no operator";

    // The dialog: a trigger on quantity 19 at 0.5, joined by "x".
    frame.Gitter->setCurrentCell(2, 1);
    ImDialog<TFormRovuAllgSoundAbhaengigkeit>([](TFormRovuAllgSoundAbhaengigkeit& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Soundabhängigkeit"));
      // The quantities run from 0 to 102, which is why 103 is refused when a file is read.
      EXPECT_EQ(d.ComboBoxPhysik->count(), 103);
      Klick(static_cast<QAbstractButton*>(d.RadioGroupWirkung->button(0)));
      EXPECT_TRUE(d.ComboBoxTrigger->isEnabled());
      d.ComboBoxPhysik->setCurrentIndex(19);
      d.ComboBoxTrigger->setCurrentIndex(TriggerSteigendAn);
      // The dialog accepts a decimal comma: "0,5" is stored as 0.5.
      d.EditTriggerGrenze->setText(QStringLiteral("0,5"));
      Klick(static_cast<QAbstractButton*>(d.RadioGroupOperator->button(OperatorMal)));
      Klick(d.ButtonOK);
    });
    Klick(frame.ButtonBearbeiten);
    // A reference, not a copy, so the check after the cancelled dialog reads the dependency in its
    // current state.
    const auto& a = *sound.Abhaengigkeiten[1];
    EXPECT_EQ(a.PhysikGroesse, 19);
    EXPECT_EQ(a.Trigger, TriggerSteigendAn);
    EXPECT_FLOAT_EQ(a.TriggerGrenze, 0.5f);
    EXPECT_EQ(a.SoundOperator, OperatorMal);
    EXPECT_TRUE(frame.Gitter->item(2, 1)->text().endsWith(QStringLiteral("(Trigger)")));

    // Choosing the volume again clears the trigger; cancel keeps everything.
    ImDialog<TFormRovuAllgSoundAbhaengigkeit>([](TFormRovuAllgSoundAbhaengigkeit& d) {
      // Button 2 is the volume effect and button 0 the trigger. The change shows in the dialog at
      // once but reaches the dependency through OK alone.
      Klick(static_cast<QAbstractButton*>(d.RadioGroupWirkung->button(2)));
      EXPECT_EQ(d.ComboBoxTrigger->currentIndex(), 0);
      EXPECT_FALSE(d.EditTriggerGrenze->isEnabled());
      Klick(d.ButtonAbbrechen);
    });
    Klick(frame.ButtonBearbeiten);
    EXPECT_EQ(a.Trigger, TriggerSteigendAn);

    // Moves the selected dependency from index 1 to 0, which puts quantity 19 first. Deleting row
    // 1 afterwards removes that one and leaves a single dependency.
    Klick(frame.ButtonHoch);
    EXPECT_EQ(sound.Abhaengigkeiten[0]->PhysikGroesse, 19);
    frame.Gitter->setCurrentCell(1, 0);
    Klick(frame.ButtonLoeschen);
    EXPECT_EQ(sound.AnzahlAbhaengigkeiten(), 1);

    // Taking the data back.
    Klick(frame.CheckBoxDreiD);
    frame.EditMinRadius->setText(QStringLiteral("12"));
    bool geaendert = false;
    // The button announces the change through this callback, and the callback takes the data over,
    // as the owner of the sound would.
    frame.Geaendert = [&] {
      geaendert = true;
      frame.FrameUebernehmen(sound);
    };
    Klick(frame.ButtonUebernehmen);
    EXPECT_TRUE(geaendert);
    EXPECT_TRUE(sound.Sounddaten->Sounddaten.dreiD);
    EXPECT_EQ(sound.Sounddaten->Sounddaten.MinRadius, 12.0f);
  }
  EXPECT_EQ(sound.Editor, nullptr) << "a frame that goes unbinds itself";
}

// A sound deleted while a frame shows it (the owner's list lost it) leaves the
// frame unbound: its list buttons do nothing and the next sound binds as
// usual. A copy of the shown sound is shown by no frame. The deleted case
// reads freed memory without the unbinding, which AddressSanitizer reports.
TEST(SoundFrames, ASoundDeletedWhileShownLeavesTheFrameUnbound) {
  QtAnwendung();
  TFrameSoundBearbeiten frame;
  // Held by pointer, so the test can delete the sound while the frame still shows it.
  auto weg = std::make_unique<TRovuAllgSound>();
  frame.FrameFuellen(*weg);
  // Switches the list buttons on; the clicks after the deletion would otherwise meet disabled
  // buttons and prove nothing.
  Klick(frame.CheckBoxAbhaengigkeiten);
  {
    TRovuAllgSound kopie;
    // Copying must not take over Editor: the copy is destroyed at the end of this block and would
    // otherwise unbind the frame from the original.
    kopie.Kopieren(*weg);
    EXPECT_EQ(kopie.Editor, nullptr);
  }
  EXPECT_EQ(weg->Editor, &frame) << "a copy that goes leaves the original bound";
  weg.reset();
  Klick(frame.ButtonNeu);
  Klick(frame.ButtonLoeschen);
  TRovuAllgSound naechster;
  frame.FrameFuellen(naechster);
  EXPECT_EQ(naechster.Editor, &frame);
  // Filling the frame with a sound that has no dependencies clears the check box, so this click
  // switches the list on again. Were it still checked, the click would disable ButtonNeu and the
  // count would stay 0.
  Klick(frame.CheckBoxAbhaengigkeiten);
  Klick(frame.ButtonNeu);
  EXPECT_EQ(naechster.AnzahlAbhaengigkeiten(), 1);
}
