// The cab picture in the cab editor, on the demo locomotive's cab: every
// element's preview over the background, a click choosing the element under
// it with its tree node and pages, dragging it moving its points, and the
// pages' values taken back through the element.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "Artefakt.h"
#include "DemoKopie.h"
#include "FstEditorTestHilfen.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/RovuMelderBasis.h"
#include "cab/ui/FstEditorBild.h"
#include "cab/ui/FstEditorForm.h"
#include "cab/ui/FstEditorSeiten.h"
#include "cab/ui/InstrumentFrames.h"
#include "ui/EditorTestHilfen.h"

namespace {

constexpr QRgb kRot = 0xFFFF0000u;
constexpr QRgb kGrund = 0xFF404040u;  // the editor's ground round the picture

class FstEditorBild : public ::testing::Test {
 protected:
  FstEditorBild() {
    EXPECT_TRUE(editor.Laden("Fahrzeuge\\Demo\\Elektrolok.ftd"));
    editor.resize(1000, 1500);
    editor.show();
    QApplication::processEvents();
    grafik = editor.Fuehrerstand->Grafiken.front().get();
    for (const auto& e : grafik->Elemente) {
      if (e->Name == "Hauptschalter") lampe = dynamic_cast<TMelderBasis*>(e.get());
    }
  }

  QImage Bild() { return editor.Bild->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // A picture fraction as a point of the picture widget.
  QPoint Punkt(float x, float y) const {
    const TFstGrafikEinstellungen& e = grafik->Einstellungen;
    return {e.Links + static_cast<int>(std::lround(x * static_cast<float>(e.Breite))),
            e.Oben + static_cast<int>(std::lround(y * static_cast<float>(e.Hoehe)))};
  }
  // The middle of the lamp's rectangle in the widget.
  QPoint LampenMitte() const {
    const auto [l, t] = lampe->Fensterpunkt(lampe->Rechteck.Links, lampe->Rechteck.Oben);
    const auto [r, b] = lampe->Fensterpunkt(lampe->Rechteck.Rechts, lampe->Rechteck.Unten);
    return {(l + r) / 2, (t + b) / 2};
  }
  // Whether a red frame pixel lies on the lamp rectangle's left edge.
  bool Gerahmt(const QImage& bild) const {
    const auto [l, t] = lampe->Fensterpunkt(lampe->Rechteck.Links, lampe->Rechteck.Oben);
    const auto [r, b] = lampe->Fensterpunkt(lampe->Rechteck.Rechts, lampe->Rechteck.Unten);
    return bild.pixel(l, (t + b) / 2) == kRot && bild.pixel(r, (t + b) / 2) == kRot &&
           bild.pixel((l + r) / 2, t) == kRot;
  }
  // A drag as a hand makes it: press, moves of a few pixels, release.
  void Ziehen(QPoint von, QPoint nach) {
    QWidget* w = editor.Bild;
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, von);
    const int schritte = 8;
    for (int i = 1; i <= schritte; ++i) {
      const QPointF p = von + (nach - von) * i / schritte;
      QMouseEvent bewegung(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(w, &bewegung);
    }
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, nach);
  }
  QString Gewaehlt() const { return editor.Baum->currentItem() ? editor.Baum->currentItem()->text(0) : QString(); }

  QApplication& anwendung_ = QtAnwendung();
  testsupport::DemoKopie demo_{"Fahrzeuge"};
  TFormFstEditor editor;
  TFuehrerstandsgrafik* grafik = nullptr;
  TMelderBasis* lampe = nullptr;
};

TEST_F(FstEditorBild, EveryElementIsPreviewedOverTheBackground) {
  ASSERT_NE(lampe, nullptr);
  const QImage bild = Bild();
  bild.save(QString::fromStdString(testsupport::Artefakt("fst_editor_bild.png").string()));
  const QImage pult(QString::fromStdString(Datenverzeichnis + "Fahrzeuge/Demo/Fst/Pult.bmp"));
  const QImage lampeAus(QString::fromStdString(Datenverzeichnis + "Fahrzeuge/Demo/Fst/LampeAus.bmp"));
  ASSERT_FALSE(pult.isNull());
  ASSERT_FALSE(lampeAus.isNull());
  // The background fills the picture: every spot of the desk outside the
  // elements shows the background bitmap's pixel there (or a neighbour's, as
  // the bitmap is scaled and the background reaches a pixel past the picture). The 3D window shows the desk as well, and the
  // desk's key colour (its windows) is left out: the editor's ground shows.
  int geprueft = 0;
  for (float y = 0.02f; y < 1.0f; y += 0.04f) {
    for (float x = 0.02f; x < 1.0f; x += 0.04f) {
      const QPoint p = Punkt(x, y);
      bool belegt = false;
      for (const auto& e : grafik->Elemente) {
        if (e->PhysikGroesse == 40 || e->PhysikGroesse == 22) continue;
        belegt = belegt || e->Auswaehlen(p.x(), p.y(), true, false) || e->Treffer(p.x() - e->VersatzX(), p.y() - e->VersatzY());
      }
      if (belegt) continue;
      const QRgb gezeigt = bild.pixel(p);
      bool gefunden = false;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          const QRgb quelle = pult.pixel(std::clamp(static_cast<int>(x * 512) + dx, 0, 511),
                                         std::clamp(static_cast<int>(y * 384) + dy, 0, 383));
          const QRgb erwartet = (quelle & 0xFFFFFFu) == 0xFF00FFu ? kGrund : quelle | 0xFF000000u;
          gefunden = gefunden || erwartet == gezeigt;
        }
      }
      EXPECT_TRUE(gefunden) << x << "," << y << ": " << std::hex << gezeigt;
      ++geprueft;
    }
  }
  EXPECT_GT(geprueft, 400);
  // The lamp shows its first picture; the key colour of its corners is left
  // out, so the desk shows through there.
  EXPECT_EQ(bild.pixel(LampenMitte()), lampeAus.pixel(8, 8) | 0xFF000000u);
  const QPoint ecke = Punkt(lampe->X1, lampe->Y1) + QPoint(1, 1);
  EXPECT_NE(bild.pixel(ecke), 0xFFFF00FFu);
  EXPECT_NE(bild.pixel(ecke), bild.pixel(LampenMitte()));
  // Nothing is chosen yet: no frame.
  EXPECT_FALSE(Gerahmt(bild));
}

TEST_F(FstEditorBild, AClickChoosesTheElementUnderItWithItsPages) {
  ASSERT_NE(lampe, nullptr);
  QTest::mouseClick(editor.Bild, Qt::LeftButton, Qt::NoModifier, LampenMitte());
  EXPECT_EQ(Gewaehlt(), "Hauptschalter");
  EXPECT_TRUE(lampe->Ausgewaehlt);
  ASSERT_EQ(editor.Seiten->count(), 2);
  EXPECT_EQ(editor.Seiten->tabText(0), "Instrumenten-Grunddaten");
  EXPECT_EQ(editor.Seiten->tabText(1), "Leuchtmelder");
  EXPECT_TRUE(Gerahmt(Bild()));
  // With Ctrl a click on it lets it go again; the background is never chosen.
  QTest::mouseClick(editor.Bild, Qt::LeftButton, Qt::ControlModifier, LampenMitte());
  EXPECT_FALSE(lampe->Ausgewaehlt);
  EXPECT_FALSE(Gerahmt(Bild()));
  QPoint frei = Punkt(0.02f, 0.98f);
  for (float x = 0.02f; editor.Bild->ElementAnPunkt(frei) && x < 1; x += 0.02f) frei = Punkt(x, 0.98f);
  ASSERT_EQ(editor.Bild->ElementAnPunkt(frei), nullptr);
  QTest::mouseClick(editor.Bild, Qt::LeftButton, Qt::NoModifier, frei);
  for (const auto& e : grafik->Elemente) EXPECT_FALSE(e->Ausgewaehlt) << e->Name;
  // Chosen in the tree, it is framed in the picture.
  editor.Baum->setCurrentItem(editor.Baum->topLevelItem(0));
  editor.Baum->setCurrentItem(editor.ElementKnoten(lampe));
  EXPECT_TRUE(Gerahmt(Bild()));
}

TEST_F(FstEditorBild, DraggingMovesTheElementAndItsPageShowsTheNewPoints) {
  ASSERT_NE(lampe, nullptr);
  const float x1 = lampe->X1, y1 = lampe->Y1;
  const float x3 = lampe->Punkte[1].X;
  const QPoint alt = LampenMitte();
  const QRgb farbe = Bild().pixel(alt);
  const QPoint weg(-60, -30);
  Ziehen(alt, alt + weg);
  const float breite = static_cast<float>(grafik->Einstellungen.Breite);
  const float hoehe = static_cast<float>(grafik->Einstellungen.Hoehe);
  // Whole pixels of the laid-out picture (the first step rounds the point).
  EXPECT_NEAR((lampe->X1 - x1) * breite, -60, 0.51);
  EXPECT_NEAR((lampe->Y1 - y1) * hoehe, -30, 0.51);
  EXPECT_NEAR((lampe->Punkte[1].X - x3) * breite, -60, 0.51) << "every point moves";
  // The lamp is drawn where it went, the desk where it was.
  const QImage bild = Bild();
  EXPECT_EQ(bild.pixel(LampenMitte()), farbe);
  EXPECT_LE((LampenMitte() - (alt + weg)).manhattanLength(), 1);
  EXPECT_NE(bild.pixel(alt), farbe);
  EXPECT_TRUE(Gerahmt(bild));
  // Its page shows the point in reference pixels.
  QLineEdit* x = fsteditortest::Eingabe(*editor.Seiten, "Stützpunkt X [Pixel]");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->text().toInt(), std::lround(lampe->X1 * FstReferenzBreite));
  // Saved, the file holds the new place.
  ASSERT_TRUE(editor.Speichern());
  TFormFstEditor wieder;
  ASSERT_TRUE(wieder.Laden("Fahrzeuge\\Demo\\Elektrolok.ftd"));
  for (const auto& e : wieder.Fuehrerstand->Grafiken.front()->Elemente) {
    if (e->Name == "Hauptschalter") {
      EXPECT_NEAR(e->X1, lampe->X1, 1e-4);
    }
  }
}

TEST_F(FstEditorBild, EitherPagesButtonTakesBothPagesBackThroughTheElement) {
  ASSERT_NE(lampe, nullptr);
  QTest::mouseClick(editor.Bild, Qt::LeftButton, Qt::NoModifier, LampenMitte());
  ASSERT_EQ(editor.EditorSeiten->Frames.size(), 2u);
  editor.Seiten->setCurrentIndex(0);
  editortest::Tippen(fsteditortest::Eingabe(*editor.Seiten, "Name"), "Hauptschalter 2");
  editor.Seiten->setCurrentIndex(1);
  editortest::Tippen(fsteditortest::Eingabe(*editor.Seiten, "Vorkomma-Stellen"), "5");
  lampe->MaxBildNr = 7;
  Klick(editor.EditorSeiten->Frames[1]->ButtonUebernehmen);
  EXPECT_EQ(lampe->Name, "Hauptschalter 2");
  EXPECT_EQ(lampe->Vorkomma, 5);
  EXPECT_EQ(lampe->MaxBildNr, static_cast<int32_t>(lampe->Texturen.size()) - 1);
  EXPECT_EQ(Gewaehlt(), "Hauptschalter 2") << "the tree node is renamed";
  EXPECT_TRUE(lampe->TRovuXMLObjekt::Geaendert);
}

}  // namespace
