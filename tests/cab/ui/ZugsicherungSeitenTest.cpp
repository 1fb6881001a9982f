// The train-protection pages of the cab editor: which pages each kind shows,
// what they show of the file, the buzzer frames, and the relay kinds' buzzer
// frame that has nothing to take.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>

#include "Artefakt.h"
#include "DemoKopie.h"
#include "FstEditorTestHilfen.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "cab/ui/FstEditorForm.h"
#include "cab/ui/FstEditorSeiten.h"
#include "sound/RovuSoundDaten.h"
#include "sound/ui/SounddatenFrame.h"
#include "ui/EditorTestHilfen.h"

namespace {

class ZugsicherungSeiten : public ::testing::Test {
 protected:
  ZugsicherungSeiten() {
    std::filesystem::copy_file(std::string(ROVU_FIXTURES) + "/ftd/zugsicherung_editor.ftd",
                               demo_.path() / "Fahrzeuge/Demo/zugsicherung_editor.ftd");
  }

  // Selects the function or element whose tree caption is `name`.
  void Waehlen(const QString& name) {
    const auto treffer = editor_.Baum->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(treffer.size(), 1) << name.toStdString();
    editor_.Baum->setCurrentItem(treffer.front());
  }
  QStringList Reiter() const {
    QStringList r;
    for (int i = 0; i < editor_.Seiten->count(); ++i) r << editor_.Seiten->tabText(i);
    return r;
  }
  template <class T>
  T* Funktion() {
    for (const auto& f : editor_.Fuehrerstand->Funktionen) {
      if (auto* t = dynamic_cast<T*>(f.get())) return t;
    }
    return nullptr;
  }
  // The sound frame of the group `titel` on the current pages.
  TFrameSounddaten* SoundFrame(const QString& titel) {
    auto* gruppe = editor_.Seiten->findChild<QGroupBox*>(titel);
    return gruppe ? editortest::Kind<TFrameSounddaten>(*gruppe) : nullptr;
  }
  // The frame on the page titled `titel`.
  TKomponentenFrame* Frame(const QString& titel) {
    for (int i = 0; i < editor_.Seiten->count(); ++i) {
      if (editor_.Seiten->tabText(i) != titel) continue;
      for (TKomponentenFrame* f : editor_.EditorSeiten->Frames) {
        if (editor_.Seiten->widget(i)->isAncestorOf(f)) return f;
      }
    }
    return nullptr;
  }
  QString Text(const QString& feld) {
    QLineEdit* e = fsteditortest::Eingabe(*editor_.Seiten, feld);
    return e ? e->text() : QStringLiteral("<kein Feld>");
  }

  // The application comes before the window.
  bool qt_ = (QtAnwendung(), true);
  testsupport::DemoKopie demo_{"Fahrzeuge", "Sound"};
  TFormFstEditor editor_;
};

TEST_F(ZugsicherungSeiten, ComputerControlledPZBShowsItsLampsSubstituteDataAndBuzzer) {
  ASSERT_TRUE(editor_.Laden("Fahrzeuge\\Demo\\zugsicherung_editor.ftd"));
  editor_.show();
  Waehlen("Indusi I60R");
  EXPECT_EQ(Reiter(), (QStringList{"Grunddaten", "PZB Leuchtmelder"}));
  EXPECT_EQ(Text("Melder 500Hz"), "L5");
  EXPECT_EQ(Text("Melder Befehl"), "LB");
  EXPECT_EQ(Text("Ersatzzugdaten BRH"), "85");
  auto* bra = editor_.Seiten->findChild<QSpinBox*>("Ersatzzugdaten BRA");
  ASSERT_NE(bra, nullptr);
  EXPECT_EQ(bra->value(), 9);
  // The element choices offer the cab's display elements.
  auto* melder = editor_.Seiten->findChild<QComboBox*>("Melder Zugart O");
  ASSERT_NE(melder, nullptr);
  EXPECT_GE(melder->findText("H"), 0);
  // The buzzer is taken over: its volume moved to 30 % reaches the function.
  TFrameSounddaten* schnarre = SoundFrame("Schnarre");
  ASSERT_NE(schnarre, nullptr);
  EXPECT_TRUE(schnarre->isEnabled());
  EXPECT_EQ(schnarre->EditSounddatei->text(), "Sound\\Demo\\SifaHupe.wav");
  schnarre->TrackBarLautstaerke->setValue(30);
  TKomponentenFrame* frame = Frame("PZB Leuchtmelder");
  ASSERT_NE(frame, nullptr);
  Klick(frame->ButtonUebernehmen);
  auto* pzb = Funktion<TIndusiI60R>();
  ASSERT_NE(pzb, nullptr);
  ASSERT_NE(pzb->Schnarre, nullptr);
  EXPECT_FLOAT_EQ(pzb->Schnarre->Sounddaten.Lautstaerke, 0.3f);
  // An emptied file field removes the buzzer.
  editortest::Tippen(schnarre->EditSounddatei, "");
  Klick(frame->ButtonUebernehmen);
  EXPECT_EQ(pzb->Schnarre, nullptr);
}

TEST_F(ZugsicherungSeiten, LZB80ShowsItsThreePagesWithDataInstrumentsAndOwnLamps) {
  ASSERT_TRUE(editor_.Laden("Fahrzeuge\\Demo\\zugsicherung_editor.ftd"));
  editor_.resize(1000, 1100);
  editor_.show();
  Waehlen("LZB80/I80");
  EXPECT_EQ(Reiter(), (QStringList{"Grunddaten", "LZB-Leuchtmelder", "LZB80-Leuchtmelder"}));
  const std::pair<const char*, const char*> gezeigt[] = {
      {"Name", "LZB80/I80"},          {"Melder Zugart U", "U"},        {"Melder 1000Hz", "L"},
      {"Melder H", "H"},              {"Melder Ü", "Ue"},              {"Melder Prüfen", "P"},
      {"LZB/AFB-Sollgeschw.", "A"},   {"Melder LZB-Zielweg", "W"},     {"Grunddaten BRH", "150"},
      {"Grunddaten BRA", "12"},       {"Grunddaten VMZ", "160"},       {"Grunddaten ZL", "350"},
      {"Ersatzzugdaten BRH", "85"},   {"Ersatzzugdaten VMZ", "100"},   {"Ersatzzugdaten ZL", "400"},
      {"Melder Befehl", "LB"},        {"Melder 500Hz", "L5"},          {"Melder Ende", "E"}};
  for (const auto& [feld, wert] : gezeigt) EXPECT_EQ(Text(QString::fromUtf8(feld)), QString::fromUtf8(wert)) << feld;
  // Only the computer-controlled PZB's page has speech output.
  EXPECT_EQ(editor_.Seiten->findChild<QCheckBox*>("Sprachausgabe benutzen"), nullptr);
  // The LZB page as a person sees it, kept for a look: the lamp choices and
  // the buzzer frame hold text.
  editor_.Seiten->setCurrentIndex(1);
  QApplication::processEvents();
  const QImage bild = editor_.grab().toImage();
  EXPECT_TRUE(bild.save(QString::fromStdString(testsupport::Artefakt("fst_editor_lzb.png").string())));
  auto* h = editor_.Seiten->findChild<QComboBox*>("Melder H");
  ASSERT_NE(h, nullptr);
  const QRect feld(h->mapTo(&editor_, QPoint(0, 0)), h->size());
  bool gemischt = false;
  for (int x = feld.left() + 2; x < feld.right() - 2 && !gemischt; ++x) {
    gemischt = bild.pixel(x, feld.center().y()) != bild.pixel(feld.left() + 2, feld.center().y());
  }
  EXPECT_TRUE(gemischt);
  // The buzzer volume reaches the LZB with the page's take-over.
  TFrameSounddaten* schnarre = SoundFrame("Schnarre");
  ASSERT_NE(schnarre, nullptr);
  schnarre->TrackBarLautstaerke->setValue(80);
  TKomponentenFrame* frame = Frame("LZB-Leuchtmelder");
  ASSERT_NE(frame, nullptr);
  Klick(frame->ButtonUebernehmen);
  auto* lzb = Funktion<TLZB80_I80>();
  ASSERT_NE(lzb, nullptr);
  ASSERT_NE(lzb->Schnarre, nullptr);
  EXPECT_FLOAT_EQ(lzb->Schnarre->Sounddaten.Lautstaerke, 0.8f);
}

TEST_F(ZugsicherungSeiten, RelayKindShowsABuzzerFrameThatCannotBeEdited) {
  ASSERT_TRUE(editor_.Laden("Fahrzeuge\\Demo\\Elektrolok.ftd"));
  editor_.show();
  Waehlen("Indusi I60");
  EXPECT_EQ(Reiter(), (QStringList{"Grunddaten", "PZB Leuchtmelder"}));
  editor_.Seiten->setCurrentIndex(1);
  QApplication::processEvents();
  TFrameSounddaten* schnarre = SoundFrame("Schnarre");
  ASSERT_NE(schnarre, nullptr);
  EXPECT_TRUE(schnarre->isVisible());
  EXPECT_FALSE(schnarre->isEnabled());
  EXPECT_TRUE(schnarre->EditSounddatei->text().isEmpty());
  // The fields of the computer-controlled kind are not there.
  for (const char* feld : {"Melder 500Hz", "Melder Befehl", "Ersatzzugdaten BRH", "Ersatzzugdaten BRA"}) {
    EXPECT_EQ(fsteditortest::Eingabe(*editor_.Seiten, feld), nullptr) << feld;
  }
  EXPECT_EQ(editor_.Seiten->findChild<QCheckBox*>("Sprachausgabe benutzen"), nullptr);
}

}  // namespace
