/*
 * Drives the curve editor panel with synthetic mouse and key events, then compares the curve
 * object with the widgets that show it. Aufbau makes a curve, a host window and a panel bound to
 * the curve's Editor pointer; Maus, Ziehen and ZelleTippen supply the input. Expected pixels come
 * from the panel's own model, so the tests do not rest on a fixed graph layout. The last tests
 * cover the order in which panel and curve are freed and the modal form that gives its changes
 * back on OK.
 */
#include "foundation/ui/Kennfeld2DFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

#include "DialogSchritt.h"
#include "QtAnwendung.h"

namespace {

// sendEvent delivers at once, so the effects are in place when this returns. p is in w's own
// coordinates. knopf is the button that caused the event and knoepfe the buttons held after it: a
// press names the button in both, a drag move only in knoepfe, a release only in knopf.
void Maus(QWidget* w, QEvent::Type art, TPixelPunkt p, Qt::MouseButton knopf, Qt::MouseButtons knoepfe) {
  const QPointF lokal(p.x, p.y);
  QMouseEvent e(art, lokal, w->mapToGlobal(lokal), knopf, knoepfe, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Drags with the left button from one graph pixel to another in a few moves.
void Ziehen(QWidget* graph, TPixelPunkt von, TPixelPunkt nach) {
  Maus(graph, QEvent::MouseButtonPress, von, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 4; ++i) {
    // Multiplying by i before dividing by 4 makes the last step land on nach even where the
    // distance is no multiple of 4. From y 100 to 60 the steps are 90, 80, 70 and 60.
    const TPixelPunkt p{von.x + (nach.x - von.x) * i / 4, von.y + (nach.y - von.y) * i / 4};
    Maus(graph, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
  }
  Maus(graph, QEvent::MouseButtonRelease, nach, Qt::LeftButton, Qt::NoButton);
}

// Types into a table cell as a user does: open the editor, replace, Enter.
void ZelleTippen(QTableWidget* t, int zeile, int spalte, const char* text) {
  t->setCurrentCell(zeile, spalte);
  t->editItem(t->item(zeile, spalte));
  // The open cell editor is a line edit below the table. A failed ASSERT leaves this helper but
  // not the test that called it.
  auto* editor = t->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The table takes the typed text over in a queued call.
  QApplication::processEvents();
}

// Searches the 3 by 3 block around p, which absorbs a rounding difference of one pixel. The colour
// must be pure blue, so a blended edge pixel does not count.
bool BlauNahe(const QImage& bild, TPixelPunkt p) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (bild.pixelColor(p.x + dx, p.y + dy) == QColor(0, 0, 255)) return true;
    }
  }
  return false;
}

// The member order matters: app comes before fenster because a widget needs a running
// QApplication, and k exists before the constructor body fills it. Destruction runs backwards, so
// fenster goes before k.
struct Aufbau {
  explicit Aufbau(bool festeStufen = false) {
    // Filled before the panel is made, so the panel starts with two points on the line y = x / 2
    // and one step.
    k->Punkte = {{0, 0}, {100, 50}};
    k->Stufen = {1.0f};
    fenster.resize(800, 420);
    rahmen = TFrameRovuKennfeld2D::FrameErzeugen(*k, &fenster, festeStufen, "Zugkraft", {}, {});
    fenster.show();
    QApplication::processEvents();
  }
  QApplication& app = QtAnwendung();
  std::unique_ptr<TKennfeld2D> k = std::make_unique<TKennfeld2D>("km/h", "kN", 1.0f, 1.0f);
  QWidget fenster;
  TFrameRovuKennfeld2D* rahmen;
};

}  // namespace

TEST(Kennfeld2DFrame, EditingACellChangesTheCurveAndTheGraph) {
  Aufbau a;
  EXPECT_EQ(a.k->Editor, static_cast<TKennfeld2DEditor*>(a.rahmen));
  QTableWidget* t = a.rahmen->TabellePunkte;
  // Row 0 holds the units, so point i stands in row i + 1, with x in column 1 and y in column 2.
  // Cell (2, 2) is therefore Punkte[1].y.
  EXPECT_EQ(t->item(0, 1)->text().toStdString(), "km/h");
  EXPECT_EQ(t->item(2, 2)->text().toStdString(), "50.000");
  EXPECT_EQ(a.rahmen->EditAnsicht[3]->text().toStdString(), "50.000");
  // FrameErzeugen got no function to propose a curve from, so the button stays disabled.
  EXPECT_FALSE(a.rahmen->ButtonVorschlagen->isEnabled());

  ZelleTippen(t, 2, 2, "40");
  EXPECT_FLOAT_EQ(a.k->Punkte[1].y, 40);
  // The graph shows the new line: its middle lies at (50, 20).
  const TPixelPunkt mitte = a.rahmen->Modell().Pixel(50, 20);
  const QImage bild = a.rahmen->Graph->grab().toImage();
  EXPECT_TRUE(BlauNahe(bild, mitte));
  // (50, 25) lay on the old line from (0, 0) to (100, 50). A miss here shows that the old line is
  // gone, not just drawn over.
  EXPECT_FALSE(BlauNahe(bild, a.rahmen->Modell().Pixel(50, 25)));

  // No Enter and no change of focus follows: the typing alone has to reach the curve.
  QTest::keyClicks(a.rahmen->EditBezeichnung, "Kurve");
  EXPECT_EQ(a.k->Beschreibung, "Kurve");
}

TEST(Kennfeld2DFrame, NamingAnEmptyCurveAddsNoPointAndNoStep) {
  QtAnwendung();
  TKennfeld2D k;
  // Makes the step list empty whatever the constructor put there, so a step found at the end could
  // only come from the panel.
  k.Stufen.clear();
  QWidget fenster;
  TFrameRovuKennfeld2D* rahmen = TFrameRovuKennfeld2D::FrameErzeugen(k, &fenster, false, "leer", {}, {});
  fenster.show();
  QApplication::processEvents();
  QTest::keyClicks(rahmen->EditBezeichnung, "Bremse");
  EXPECT_EQ(k.Beschreibung, "Bremse");
  EXPECT_TRUE(k.Punkte.empty());
  EXPECT_TRUE(k.Stufen.empty());
}

TEST(Kennfeld2DFrame, DraggingAPointMovesItAndPanningMovesTheView) {
  Aufbau a;
  QWidget* graph = a.rahmen->Graph;
  // A reference to the panel's live model, so the checks below see its state after each action.
  const TKennfeld2DEditorModell& m = a.rahmen->Modell();
  a.rahmen->AktionPunktVerschieben->trigger();
  const TPixelPunkt von = m.PunktPixel(1);
  // A move without a button only marks the point.
  Maus(graph, QEvent::MouseMove, von, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(m.Markiert, (std::vector<bool>{false, true}));
  double x0, y0, x1, y1;
  // The point may lie between two pixels, so the test compares how far it moved, not where it
  // landed. Both curve values are read before the drag, under the scale with which it starts.
  m.Kurvenwert(von, x0, y0);
  const TPixelPunkt nach{von.x - 40, von.y + 40};
  m.Kurvenwert(nach, x1, y1);
  Ziehen(graph, von, nach);
  EXPECT_NEAR(a.k->Punkte[1].x, 100 + (x1 - x0), 0.01);
  EXPECT_NEAR(a.k->Punkte[1].y, 50 + (y1 - y0), 0.01);
  EXPECT_EQ(a.rahmen->TabellePunkte->item(2, 1)->text().toStdString(),
            TKennfeld2DEditorModell::Anzeige(a.k->Punkte[1].x));

  a.rahmen->AktionVerschieben->trigger();
  const auto vorher = m.Ansicht;
  Ziehen(graph, {100, 100}, {100, 60});
  // The drag keeps x at 100, so the left bound must not change at all.
  EXPECT_DOUBLE_EQ(m.Ansicht[0], vorher[0]);
  EXPECT_LT(m.Ansicht[2], vorher[2]);  // dragged up: the view moves down
  EXPECT_EQ(a.rahmen->EditAnsicht[2]->text().toStdString(), TKennfeld2DEditorModell::Anzeige(m.Ansicht[2]));
  a.rahmen->AktionGlobaleAnsicht->trigger();
  // The global view fits the points again: its right bound is the x of the moved point 1, its
  // lower bound the 0 of the first point.
  EXPECT_DOUBLE_EQ(m.Ansicht[1], a.k->Punkte[1].x);
  EXPECT_DOUBLE_EQ(m.Ansicht[2], 0);
}

TEST(Kennfeld2DFrame, FixedStepsHideTheStepTableAndReadOnlyLocksEditing) {
  Aufbau a(true);
  EXPECT_EQ(a.k->Stufen, std::vector<float>{1.0f});
  EXPECT_FALSE(a.rahmen->TabelleStufen->isVisible());
  EXPECT_EQ(a.rahmen->EditStufenanzahl->text().toStdString(), "1");
  a.k->SetzeBearbeitbar(false);
  EXPECT_FALSE(a.rahmen->TabellePunkte->isEnabled());
  EXPECT_FALSE(a.rahmen->AktionNeuerPunkt->isEnabled());
  // The action is disabled, so mode and tick are set by hand. The press then shows that the graph
  // itself leaves a locked curve at its 2 points.
  a.rahmen->AktionNeuerPunkt->setChecked(true);
  a.rahmen->Modell().Modus = TKennfeldModus::NeuerPunkt;
  Maus(a.rahmen->Graph, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(a.k->Punkte.size(), 2u);
}

TEST(Kennfeld2DFrame, PresetAndSparingRefreshThePanel) {
  Aufbau a;
  a.k->Vorauswahl = [](float& start, float& ende, int32_t& punkte, int32_t& stufen) {
    start = 0;
    ende = 10;
    punkte = 3;
    stufen = 2;
    return true;
  };
  // The second call names the same curve and parent, and its result is not kept. The checks go on
  // with a.rahmen, so the existing panel must take over the function and the preset.
  TFrameRovuKennfeld2D::FrameErzeugen(*a.k, &a.fenster, false, "Zugkraft", [](float x) { return x * x; },
                                      a.k->Vorauswahl);
  ASSERT_TRUE(a.rahmen->ButtonVorschlagen->isEnabled());
  Klick(a.rahmen->ButtonVorschlagen);
  // Three points and two steps, each with a heading row, give 4 and 3 rows. The last point, x =
  // 10, yields 10 * 10 = 100 as the upper bound of the view.
  EXPECT_EQ(a.rahmen->TabellePunkte->rowCount(), 4);
  EXPECT_EQ(a.rahmen->TabelleStufen->rowCount(), 3);
  EXPECT_EQ(a.rahmen->EditAnsicht[3]->text().toStdString(), "100.000");
  a.rahmen->AktionPunktSparen->trigger();
  EXPECT_EQ(a.rahmen->TabellePunkte->rowCount(), 3);
}

TEST(Kennfeld2DFrame, PanelAndCurveMayBeFreedInEitherOrder) {
  {
    Aufbau a;
    // The panel's end must clear the curve's back pointer; otherwise the next call on the curve
    // would reach a deleted panel.
    delete a.rahmen;
    EXPECT_EQ(a.k->Editor, nullptr);
    a.k->SetzeBearbeitbar(false);  // no panel: nothing to do
  }
  Aufbau a;
  // The other order: the panel outlives its curve and disables itself. The press and the repaint
  // below must not touch the freed curve.
  a.k.reset();
  EXPECT_FALSE(a.rahmen->isEnabled());
  Maus(a.rahmen->Graph, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  a.rahmen->Graph->grab();
}

TEST(Kennfeld2DFrame, AxisCurveFormCopiesBackOnlyOnOk) {
  QtAnwendung();
  TKennfeld2D achse;
  achse.Punkte = {{-1000, -1000}, {1000, 1000}};
  // Cancel comes first, so the second round still starts from 1000 and the 500 can only come from
  // its OK.
  for (const bool ok : {false, true}) {
    ImDialog<TFormAchsenKennlinie>([ok](TFormAchsenKennlinie& f) {
      EXPECT_EQ(f.windowTitle().toStdString(), "Kennlinie");
      auto* rahmen = dynamic_cast<TFrameRovuKennfeld2D*>(f.Kennfeld().Editor);
      ASSERT_NE(rahmen, nullptr);
      ZelleTippen(rahmen->TabellePunkte, 2, 2, "500");
      Klick(ok ? f.ButtonOK : f.ButtonAbbrechen);
    });
    EXPECT_EQ(TFormAchsenKennlinie::Bearbeiten(achse), ok);
    EXPECT_FLOAT_EQ(achse.Punkte[1].y, ok ? 500 : 1000);
  }
  EXPECT_EQ(achse.Stufen, std::vector<float>{1.0f});
  // The panel was bound to the form's own Kennfeld(), so no pointer to it may remain in the
  // caller's curve.
  EXPECT_EQ(achse.Editor, nullptr);
}
