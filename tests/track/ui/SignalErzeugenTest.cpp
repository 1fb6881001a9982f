// A signal put on a track element from a signal file, with the placement
// assistant answered as a user does: names typed, place and type chosen,
// an option clicked and an addition ticked; the signal takes them over.
#include "track/SignalErzeugen.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../StreckenTestDatei.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/ui/LabeledEditVk.h"
#include "track/Rovu3StreckenElement.h"
#include "track/ui/SignalassistentDialog.h"
#include "track/ui/SignalassistentForm.h"

namespace {

// Puts the given elements into the shell that the test's signal files have in common, so a test
// states just what stands inside the Signal element.
std::string Signaldatei(const std::string& inhalt) {
  return "<?xml version=\"1.0\"?>\n<Rovu>\n<Info DateiTyp=\"Signal\" Version=\"A.1\"/>\n<Signal>\n" + inhalt +
         "\n</Signal>\n</Rovu>\n";
}
std::string Frame(const std::string& datei) { return "<SignalFrame><Datei Dateiname=\"" + datei + "\"/></SignalFrame>"; }
// Builds one answer of an assistant block. An empty datei leaves the Datei element out, so the
// option adds no file to the signal; p is ready-made attribute text for the placement, such as
// X="1" Y="-4", and may be empty.
std::string Option(const std::string& text, const std::string& datei, const std::string& p = "") {
  return "<SigAssiEintrag SigAssiBezeichnung=\"" + text + "\"><SigAssiDateiEintrag>" +
         (datei.empty() ? "" : "<Datei Dateiname=\"" + datei + "\"/>") + "<p " + p +
         "/></SigAssiDateiEintrag></SigAssiEintrag>";
}

// The next modal assistant page, handled by `bedienen` once it is shown.
void Seite(std::function<void(TFormSignalassistent&)> bedienen) {
  // The zero timer fires once an event loop runs, which is the loop of the modal page itself.
  // Seite must therefore be called before whatever opens the page, because that call does not
  // return until the page is closed.
  QTimer::singleShot(0, [bedienen] {
    // The cast gives null both when no modal window is open and when the open one is of another
    // class.
    auto* f = dynamic_cast<TFormSignalassistent*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    bedienen(*f);
  });
}
// A radio button is hit on its mark, not beside its text.
void Anklicken(QAbstractButton* knopf) { QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(8, knopf->height() / 2)); }
// Ctrl+A selects what the field already holds, so the typed text replaces a preset instead of
// being added to it.
void Tippen(QWidget* feld, const QString& text) {
  QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(feld, text);
}

// Gives each test its own data folder, a track element of 100 m along x and an assistant dialog
// reading from that folder. The tests call SignalErzeugen on the element and then look at the
// signal it holds.
class SignalErzeugen : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    // The main file has one mast and four assistant blocks: a place, a radio group, a check list
    // and a text. "ohne" and "Links" name no file, so choosing them adds none.
    daten_.write("haupt.signal.xml",
                 Signaldatei(Frame("mast.ls3") +
                             "<HsigBegriff HsigGeschw=\"0\" FahrstrTyp=\"4\"/><HsigBegriff HsigGeschw=\"-1\" "
                             "FahrstrTyp=\"4\"/><VsigBegriff/><MatrixEintrag Signalbild=\"1\"/><MatrixEintrag "
                             "Signalbild=\"1\" MatrixGeschw=\"-1\"/>"
                             "<SigAssiPosition SigAssiTitel=\"Standort\">" +
                             Option("Links", "", "X=\"1\" Y=\"-4\"") +
                             "</SigAssiPosition><SigAssiRadio SigAssiTitel=\"Schirm\">" + Option("ohne", "") +
                             Option("Zs1", "zs1.signal.xml", "Y=\"-1\"") +
                             "</SigAssiRadio><SigAssiCheck SigAssiTitel=\"Zusatz\">" +
                             Option("Mastschild", "schild.signal.xml") + Option("Vorsignal", "vs.signal.xml") +
                             "</SigAssiCheck><SigAssiText>" + Option("Nur für Hauptgleise", "") + "</SigAssiText>"));
    // Each additional file holds a single frame named after itself, so the list from Dateien()
    // tells which options were taken.
    for (const char* name : {"zs1", "schild", "vs"})
      daten_.write(std::string(name) + ".signal.xml", Signaldatei(Frame(std::string(name) + ".ls3")));
    // The number comes back in the message that the last test looks for.
    element_.Nr = 7;
    element_.g = {0, 0, 0};
    element_.b = {100, 0, 0};
    // The length depends on both ends, so it is computed after g and b are set.
    element_.LaengeBerechnen();
  }
  // The signal in the true direction, or null if that direction has no record or no signal. The
  // element owns it, so fetch the pointer again after another SignalErzeugen, which may replace or
  // remove the signal.
  TSignal* Signal() { return element_.InfoRichtung(true) ? element_.InfoRichtung(true)->Signal.get() : nullptr; }
  // Needs a signal to be present, as the pointer is not checked here. The order of the list
  // counts, since the tests compare it whole.
  std::vector<std::string> Dateien() {
    std::vector<std::string> d;
    Signal()->DateienAuflisten(d);
    return d;
  }

  // The folder is declared before ordner_ and dialog_ because both take its path when they are
  // built; being destroyed last, it also outlives them.
  testsupport::TempDir daten_;
  streckentest::DatenOrdner ordner_{daten_.path().string() + "/"};
  TStreckenelement element_;
  TSignalassistentDialog dialog_{nullptr, daten_.path().string() + "/"};
};

TEST_F(SignalErzeugen, TheAssistantsAnswersEndUpInTheNewSignal) {
  // Handles page one and, nested in it, page two. All checks on the result come after
  // SignalErzeugen has returned, when both pages are closed.
  Seite([](TFormSignalassistent& f) {
    Tippen(f.ComboBoxBetrStelle, "Suedtal");
    Tippen(f.ComboBoxStw, "Stw S");
    Tippen(f.LabeledEditVkSigName, "A");
    Tippen(f.LabeledEditVkx, "2");
    Tippen(f.LabeledEditVky, "3");
    Tippen(f.LabeledEditVkphiz, "90");
    Anklicken(f.SignaltypKnoepfe->button(7));  // "Einfahrsignal"
    // Page two is queued before Weiter is clicked below, so its handler is already waiting when
    // that page opens.
    Seite([](TFormSignalassistent& g) {
      // Blocks are made from the last entry to the first and use up three names each: the text
      // takes 0 to 2, the check list 3 to 5 and the radio group 6 to 8. Hence Radio_8 for "Schirm"
      // and Radio_5 for "Zusatz"; another block in the file would shift these numbers.
      auto* schirm = g.findChild<QGroupBox*>("Radio_8");
      ASSERT_NE(schirm, nullptr);
      ASSERT_EQ(schirm->title(), "Schirm");
      // Index 1 is the second option, "Zs1".
      Anklicken(schirm->findChildren<QRadioButton*>()[1]);
      auto* zusatz = g.findChild<QListWidget*>("Radio_5");
      ASSERT_NE(zusatz, nullptr);
      zusatz->setFocus();
      // The space key ticks the current row, so the row is set first; row 1 is "Vorsignal".
      zusatz->setCurrentRow(1);
      QTest::keyClick(zusatz, Qt::Key_Space);
      QTest::mouseClick(g.BitBtnWeiter, Qt::LeftButton);
    });
    QTest::mouseClick(f.BitBtnWeiter, Qt::LeftButton);
  });
  // The call runs the dialog and returns 0 on success. The names are passed empty, so the ones
  // found below can come only from the typing.
  ASSERT_EQ(element_.SignalErzeugen(true, "", "", "", nullptr, "haupt.signal.xml", {}, &dialog_), 0u);
  TSignal* s = Signal();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->NameBetriebsstelle, "Suedtal");
  EXPECT_EQ(s->Stellwerk, "Stw S");
  EXPECT_EQ(s->Signalname, "A");
  EXPECT_EQ(s->SignalTyp, 7);
  // 2 m beyond the track end, 3 m to its left, turned a quarter.
  EXPECT_NEAR(s->Position.x, 102, 1e-4);
  EXPECT_NEAR(s->Position.y, 3, 1e-4);
  // The 90 degrees typed on the page are stored in radians, as half of pi.
  EXPECT_NEAR(s->Winkel.z, 1.5708f, 1e-4);
  // The file's mast, the chosen screen and the ticked distant signal; the mast plate was not ticked.
  EXPECT_EQ(Dateien(), (std::vector<std::string>{"mast.ls3", "zs1.ls3", "vs.ls3"}));
  // The second file is that of "Zs1", whose option carries Y="-1"; the placement of the option has
  // reached the file.
  EXPECT_NEAR(s->Dateien[1].p.y, -1, 1e-4);
  EXPECT_EQ(s->Zeilen.size(), 2u);
  // All four blocks stay with the signal, the place and the text included.
  EXPECT_EQ(s->SignalAssistent.size(), 4u);
}

// Three signals are put on one element in turn, so the later calls also show which values carry
// over from a signal already there.
TEST_F(SignalErzeugen, EndeOnTheFirstPageKeepsWhatTheFileGaveAndTheChosenPlaceIsTaken) {
  Seite([](TFormSignalassistent& f) { QTest::mouseClick(f.BitBtnEnde, Qt::LeftButton); });
  // The place passed in counts from the track end: 100 + 5 gives x = 105.
  ASSERT_EQ(element_.SignalErzeugen(true, "B", "Stw N", "Nordheim", nullptr, "haupt.signal.xml",
                                    {{5, 0, 0}, {0, 0, 0}}, &dialog_),
            0u);
  EXPECT_EQ(Signal()->Signalname, "B");
  EXPECT_EQ(Signal()->NameBetriebsstelle, "Nordheim");
  EXPECT_NEAR(Signal()->Position.x, 105, 1e-4);
  // Page two was never reached, so no option has added a file.
  EXPECT_EQ(Dateien(), std::vector<std::string>{"mast.ls3"});

  // In the opposite direction the track end is at g and the track looks the other way.
  Seite([](TFormSignalassistent& f) {
    // The signal "B" stands in the other direction, so it gives no name to this one.
    EXPECT_EQ(f.LabeledEditVkSigName->text(), "");
    // Buttons 0 and 1 are the typed place and the anchor; the places from the file follow from 2
    // on.
    Anklicken(f.StandortKnoepfe->button(2));  // "Links"
    QTest::mouseClick(f.BitBtnWeiter, Qt::LeftButton);
    Seite([](TFormSignalassistent& g) { QTest::mouseClick(g.BitBtnEnde, Qt::LeftButton); });
  });
  ASSERT_EQ(element_.SignalErzeugen(false, "", "", "", nullptr, "haupt.signal.xml", {}, &dialog_), 0u);
  const TSignal& gegen = *element_.InfoRichtung(false)->Signal;
  // "Links" is X = 1, Y = -4. Seen from g at the origin with the track turned round, both signs
  // flip, giving -1 and 4.
  EXPECT_NEAR(gegen.Position.x, -1, 1e-4);
  EXPECT_NEAR(gegen.Position.y, 4, 1e-4);

  // A marked anchor point can be chosen; the signal then stands on it.
  Seite([](TFormSignalassistent& f) {
    // The button can be used because an anchor is passed to the call below.
    ASSERT_TRUE(f.StandortKnoepfe->button(1)->isEnabled());
    Anklicken(f.StandortKnoepfe->button(1));
    QTest::mouseClick(f.BitBtnWeiter, Qt::LeftButton);
    Seite([](TFormSignalassistent& g) { QTest::mouseClick(g.BitBtnEnde, Qt::LeftButton); });
  });
  const TSignalStandort anker{{50, 6, 1}, {0, 0, 0.5f}};
  ASSERT_EQ(element_.SignalErzeugen(true, "", "", "", &anker, "haupt.signal.xml", {}, &dialog_), 0u);
  // The anchor is taken over unchanged, not added to the track end, so an exact comparison holds.
  EXPECT_EQ(Signal()->Position, anker.p);
  EXPECT_EQ(Signal()->Winkel, anker.phi);
  // The name was passed empty; "B" comes from the signal that stood in this direction before.
  EXPECT_EQ(Signal()->Signalname, "B");
}

TEST_F(SignalErzeugen, ASignalThatCannotBeRebuiltIsRemoved) {
  // Made before the first call, so that the messages of all three are recorded.
  testsupport::MeldungsMitschnitt meldungen;
  ASSERT_EQ(element_.SignalErzeugen(true, "C", "", "Ort", nullptr, "haupt.signal.xml", {}, nullptr), 0u);
  ASSERT_NE(Signal(), nullptr);
  // Without the assistant a file without a matrix cannot be built in.
  daten_.write("leer.signal.xml", Signaldatei(Frame("x.ls3")));
  // The failed call also costs the element the good signal "C" that it held until then.
  EXPECT_NE(element_.SignalErzeugen(true, "", "", "", nullptr, "leer.signal.xml", {}, nullptr), 0u);
  EXPECT_EQ(Signal(), nullptr);
  EXPECT_TRUE(meldungen.Enthaelt("Signal an Streckenelement 7 war fehlerhaft und wird entfernt."));
  // A file that does not exist gives an error code too, and the element stays without a signal.
  EXPECT_NE(element_.SignalErzeugen(true, "", "", "", nullptr, "fehlt.signal.xml", {}, nullptr), 0u);
  EXPECT_EQ(Signal(), nullptr);
}

}  // namespace
