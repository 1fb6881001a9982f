// The signal placement assistant as a user meets it: page 1's position
// choice and clipboard buttons, and page 2's blocks built from a signal
// file's assistant entries with their previews and answers.
#include "track/ui/SignalassistentForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/Zwischenablage.h"
#include "foundation/ui/FileLabel.h"
#include "foundation/ui/LabeledEditVk.h"

namespace {

// Makes one assistant block. Here art 0 is a place, 1 a radio group, 2 a check list and 3 a text.
// The default is an option index for a radio group but a bit mask for a check list, as is passiv.
// Pictures go with the options by index; options beyond the end of bilder get none.
TSignalAssistentEintrag Eintrag(uint8_t art, const std::string& titel, std::vector<std::string> optionen,
                                int32_t vorbelegung = 0, int32_t passiv = 0, std::vector<std::string> bilder = {}) {
  TSignalAssistentEintrag e;
  e.Art = art;
  e.SigAssiTitel = titel;
  e.SigAssiVorbelegung = vorbelegung;
  e.SigAssiPassiv = passiv;
  for (size_t i = 0; i < optionen.size(); ++i) {
    TEintrag o;
    o.SigAssiBezeichnung = optionen[i];
    if (i < bilder.size()) o.SigAssiBild = bilder[i];
    e.Eintraege.push_back(o);
  }
  return e;
}

TEST(Signalassistent, ThePositionChoiceSwitchesTheEditsAndTheAnchorPasteFollowsTheClipboard) {
  QtAnwendung();
  TFormSignalassistent f;
  SignalassistentSeite1Fuellen(f, {"Nordheim", "Suedtal"}, {"Stw N"}, "@", "", "A1",
                               {Eintrag(0, "Standort", {"Links", "Rechts"})}, true);
  // Two operating points are listed and none is preselected, while the list with a single
  // interlocking shows that entry.
  EXPECT_EQ(f.ComboBoxBetrStelle->currentText(), "");
  EXPECT_EQ(f.ComboBoxStw->currentText(), "Stw N");
  EXPECT_EQ(f.LabeledEditVkSigName->text(), "A1");
  // Two fixed buttons, 0 for typed values and 1 for the anchor, plus the two places of the entry.
  ASSERT_EQ(f.StandortKnoepfe->buttons().size(), 4);
  EXPECT_TRUE(f.StandortKnoepfe->button(1)->isEnabled());
  EXPECT_EQ(f.SignaltypKnoepfe->buttons().size(), 15);

  // Text without a vector, so the paste button for the anchor has nothing to take and stays off
  // even when button 0 is chosen.
  QApplication::clipboard()->setText("kein Anker");
  // With the anchor (1) or a place from the file (3) the position is already given, so the edits
  // and their clipboard buttons are locked.
  for (int wahl : {1, 3}) {
    f.StandortKnoepfe->button(wahl)->click();
    for (QWidget* w : std::initializer_list<QWidget*>{f.LabeledEditVkx, f.LabeledEditVkphiz, f.SpeedButtonPktKopieren,
                                                      f.SpeedButtonPhiEinfuegen, f.SpeedButtonAnker})
      EXPECT_FALSE(w->isEnabled()) << wahl << " " << w->objectName().toStdString();
  }
  f.StandortKnoepfe->button(0)->click();
  EXPECT_TRUE(f.LabeledEditVkx->isEnabled());
  EXPECT_FALSE(f.SpeedButtonAnker->isEnabled());
  QApplication::clipboard()->setText("x=1\ny=2\nz=3\nphix=90\nphiy=0\nphiz=45");
  // The button is already chosen; clicking it again makes the form look at the changed clipboard.
  f.StandortKnoepfe->button(0)->click();
  EXPECT_TRUE(f.SpeedButtonAnker->isEnabled());
  f.SpeedButtonAnker->click();
  EXPECT_EQ(f.LabeledEditVkphix->text(), "90.0000");  // degrees, unconverted
  EXPECT_EQ(f.LabeledEditVkz->text(), "3.0000");
}

TEST(Signalassistent, AnglesGoOverTheClipboardInRadians) {
  QtAnwendung();
  TFormSignalassistent f;
  f.LabeledEditVkphix->setText("90");
  f.LabeledEditVkphiy->setText("0");
  f.LabeledEditVkphiz->setText("0");
  f.SpeedButtonPhiKopieren->click();
  platform::gfx::Vector3 v;
  // VektorAusText reports whether the text held a vector, so v is used only after this check.
  ASSERT_TRUE(VektorAusText(QApplication::clipboard()->text().toStdString(), v));
  EXPECT_NEAR(v.x, 1.5708f, 1e-4);
  EXPECT_EQ(v.y, 0);
  // A different value is put in first, so that the 90 below can come only from the paste, which
  // turns radians back into degrees.
  f.LabeledEditVkphix->setText("1");
  f.SpeedButtonPhiEinfuegen->click();
  EXPECT_EQ(f.LabeledEditVkphix->text(), "90.0000");
  EXPECT_EQ(f.LabeledEditVkphiy->text(), "0.0000");
  // A clipboard without a vector changes nothing.
  QApplication::clipboard()->setText("nichts");
  f.SpeedButtonPktEinfuegen->click();
  // A paste would have written four decimals; the plain "0" shows that the field was not touched.
  EXPECT_EQ(f.LabeledEditVkx->text(), "0");
}

TEST(Signalassistent, PageTwoBuildsNamedBlocksWithPreviewsAndReadsTheAnswers) {
  QtAnwendung();
  testsupport::TempDir daten;
  testsupport::MeldungsMitschnitt meldungen;
  QImage gelb(16, 16, QImage::Format_RGB32);
  gelb.fill(Qt::yellow);
  ASSERT_TRUE(gelb.save(QString::fromStdString((daten / "gelb.png").string())));
  // The file exists but holds no picture, so it is the loading that fails and not the search for
  // it.
  daten.write("kaputt.png", "kein Bild");
  TFormSignalassistent f;
  // Defaults and masks beyond the options are limited to them.
  const TSignalAssistent assistent = {
      Eintrag(0, "Standort", {"Links"}),
      Eintrag(1, "Schirm", {"ohne", "mit", "kaputt"}, 7, 0, {"", "gelb.png", "kaputt.png"}),
      Eintrag(2, "Zusatz", {"Zs1", "Zs3", "Zs7"}, 0x2D, 0x104),
      Eintrag(3, "Hinweis", {"Nur für Hauptgleise"}),
      Eintrag(1, "Mast", {"kurz", "lang"}, -3),
  };
  // Five entries give four blocks, because the place belongs to page one. The result keeps the
  // order of the entries, although the widgets are made in reverse.
  const auto bloecke = SignalassistentSeite2Aufbauen(f, assistent, "Signale\\Demo\\Hs.sig", daten.path().string());
  ASSERT_EQ(bloecke.size(), 4u);
  // Made from the last entry to the first: "Mast" takes Panel_0 (spacer), Panel_1 and Radio_2.
  EXPECT_NE(f.findChild<QGroupBox*>("Radio_2"), nullptr);
  EXPECT_EQ(f.findChild<QGroupBox*>("Radio_2")->title(), "Mast");
  // With three names a block, "Hinweis" takes 3 to 5, "Zusatz" 6 to 8 and "Schirm" 9 to 11, which
  // leaves the counter at 12.
  EXPECT_NE(f.findChild<QLabel*>("Label_5"), nullptr);
  EXPECT_NE(f.findChild<QListWidget*>("Radio_8"), nullptr);
  EXPECT_EQ(f.Namenszaehler, 12);

  EXPECT_EQ(bloecke[0].Radio->checkedId(), 2);  // 7 limited to the last option
  EXPECT_EQ(bloecke[3].Radio->checkedId(), 0);  // -3 limited to the first
  const QListWidget& liste = *bloecke[1].Liste;
  // The mask 0x2D has bits 0, 2, 3 and 5. With three options just bits 0 and 2 count, so the first
  // and third are ticked.
  EXPECT_EQ(liste.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(liste.item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(liste.item(2)->checkState(), Qt::Checked);
  // Of 0x104, bits 2 and 8, only bit 2 falls on an option; the third is locked but keeps its tick.
  EXPECT_FALSE(liste.item(2)->flags() & Qt::ItemIsEnabled);
  EXPECT_EQ(bloecke[2].Text->text(), "Nur für Hauptgleise");

  // Only the group with preview files shows pictures; its default is the broken file.
  ASSERT_EQ(f.Vorschaugruppen.size(), 1u);
  // The default 7 was limited to option 2, whose picture is the unreadable file: the preview stays
  // empty and the failure is reported.
  EXPECT_TRUE(f.Vorschaubilder[0]->pixmap().isNull());
  EXPECT_TRUE(meldungen.Enthaelt("kaputt.png konnte nicht geladen werden"));
  bloecke[0].Radio->button(1)->click();
  EXPECT_EQ(f.Vorschaubilder[0]->pixmap().toImage().pixelColor(8, 8), QColor(Qt::yellow));
  // "ohne" has no picture, so the yellow one must be cleared and not left standing.
  bloecke[0].Radio->button(0)->click();
  EXPECT_TRUE(f.Vorschaubilder[0]->pixmap().isNull());

  bloecke[3].Radio->button(1)->click();
  // A radio group answers with its index, a check list with its mask and a text with 0. The locked
  // third option still counts: 1 + 4 = 5.
  EXPECT_EQ(SignalassistentSeite2Auslesen(bloecke), (std::vector<int32_t>{0, 5, 0, 1}));
  EXPECT_EQ(f.FileLabelDateiInfo->FileName(), "Signale\\Demo\\Hs.sig");
}

}  // namespace
