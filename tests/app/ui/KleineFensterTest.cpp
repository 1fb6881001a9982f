// The shell's small windows driven as a person would, offscreen: the track
// plan's zoom, hand and overview tools with the trains on it, the signal-box
// window on the demo route's boxes, the viewpoint and train selections, the
// object tree, the diagnostics, the info and the help window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Artefakt.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ProgrammInfo.h"
#include "app/ui/BlickpunktAuswahlForm.h"
#include "app/ui/FehlersucheForm.h"
#include "app/ui/HilfeForm.h"
#include "app/ui/InfoForm.h"
#include "app/ui/ObjektBaumForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/StelltischForm.h"
#include "app/ui/Streckenplan2DForm.h"
#include "app/ui/StreckenplanZeichnen.h"
#include "app/ui/ZugauswahlForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/SimEinstellungenForm.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "input/ui/EingabegeraeteForm.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "track/Register.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"

namespace {

// The demo route's two modules merged and linked, with their signal boxes.
class DemoStrecke : public ::testing::Test {
 protected:
  // googletest's fatal assertions cannot be used in a constructor, so a module that fails to load
  // is recorded with EXPECT and the set-up runs on to its end.
  DemoStrecke() {
    QtAnwendung();
    // The register list outlives a single test. It is emptied here and again in the destructor, so
    // that no test starts with registers left by another route.
    Registerliste.clear();
    strecke.UTMSetzen({5500, 501, 32, "U"});
    // The paths are relative to the demo data folder, which `datenordner_` has already set: member
    // initialisers run before this body. The order of the two modules matters as well, since the
    // viewpoint test expects Nordheim first.
    for (const char* modul : {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"}) {
      platform::gfx::Vector3 versatz;
      std::string landschaft;
      float radius = 0;
      EXPECT_EQ(strecke.ModulHinzufuegen(modul, true, {}, {}, versatz, landschaft, radius,
                                         [this](const std::string& m, const std::vector<const TStandort*>& s) {
                                           // Keeps each module's name with plain pointers to its
                                           // viewpoints. The route owns the viewpoints, so the
                                           // pointers hold only as long as `strecke` lives.
                                           standorte.emplace_back(m, s);
                                         }),
                0u);
    }
    // Runs once, after both modules are in. The signal boxes are built from the finished route, so
    // `Aufbauen` has to come last.
    strecke.Init();
    stellwerke = std::make_unique<TStwStellwerksVerwaltung>();
    stellwerke->Aufbauen(strecke);
  }
  ~DemoStrecke() override {
    // The boxes go before the register list is emptied and, as a member destructor would run only
    // after this body, they are freed by hand.
    stellwerke.reset();
    Registerliste.clear();
  }

  // The order of these members matters: the data folder is built first and destroyed last, and the
  // signal boxes, declared after the route they were built from, go before it.
  testsupport::Datenordner datenordner_{ROVU_DEMO};
  TStrecke strecke;
  std::unique_ptr<TStwStellwerksVerwaltung> stellwerke;
  std::vector<std::pair<std::string, std::vector<const TStandort*>>> standorte;
};

// ---- the track plan ----

class Streckenplan : public DemoStrecke {
 protected:
  Streckenplan() {
    // The routine captures `this` and reads `spieler` and `fahrplan` at each drawing, not now. A
    // test can therefore add trains or change the player later, and the next drawing uses them.
    fenster.Zeichenroutine = [this](QImage& bild, TStreckenplanAnsicht& ansicht) {
      StreckenplanMitZuegenZeichnen(bild, ansicht, &strecke, &fahrplan, spieler);
    };
    fenster.resize(700, 600);
    fenster.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
  }
  QWidget& Flaeche() { return *fenster.LabelPaintVkGrafik; }
  // Finds the button by its object name. A missing button ends only this helper, not the calling
  // test, which goes on with the failure recorded.
  void Klicken(const char* knopf) {
    auto* b = fenster.findChild<QToolButton*>(QString::fromLatin1(knopf));
    ASSERT_NE(b, nullptr) << knopf;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Turns the wheel by whole notches, 120 units each in Qt, with the pointer at the middle of the
  // paint area. A positive count zooms in, a negative one out. `sendEvent` delivers at once, so
  // the new bounds can be read right after the call.
  void Rad(int schritte) {
    const QPointF mitte = QRectF(Flaeche().rect()).center();
    QWheelEvent e(mitte, Flaeche().mapToGlobal(mitte), {}, {0, 120 * schritte}, Qt::NoButton, {}, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(&Flaeche(), &e);
  }
  // The bounds of every track element: what "the whole route" shows.
  std::array<double, 4> Netz() const {
    // The order is x min, x max, y min, y max, as in `Grenzen`. Each minimum starts at plus
    // infinity and each maximum at minus infinity, so the first point replaces all four.
    std::array<double, 4> g{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (int32_t n = 0; n < strecke.ElementAnzahl(); ++n) {
      const TStreckenelement* e = strecke.Element(n);
      if (!e) continue;
      for (const auto* p : {&e->g, &e->b}) {
        g[0] = std::min<double>(g[0], p->x), g[1] = std::max<double>(g[1], p->x);
        g[2] = std::min<double>(g[2], p->y), g[3] = std::max<double>(g[3], p->y);
      }
    }
    return g;
  }
  // The pixel of a route point in the picture last drawn.
  QPoint Pixel(const platform::gfx::Vector3& p) const {
    const TStreckenplanAnsicht& a = fenster.AnsichtKopie;
    const double w = fenster.Bild.width(), h = fenster.Bild.height();
    // Route y grows upwards and picture y downwards, hence the subtraction from the height. With a
    // picture of 700 by 500 and bounds 0 to 1400 and 0 to 1000, the point (350, 250) gives pixel
    // (175, 375). The point must lie inside the bounds, or the result falls outside the picture.
    return QPoint(static_cast<int>((p.x - a.xMin) / (a.xMax - a.xMin) * w),
                  static_cast<int>(h - (p.y - a.yMin) / (a.yMax - a.yMin) * h));
  }

  TStwFahrplan fahrplan;
  // Not owned: either null or a train inside `fahrplan.Zuege`.
  TZug* spieler = nullptr;
  // Declared last and so destroyed first, while the timetable and the player pointer its drawing
  // routine reads still exist.
  TFormStreckenplan2D fenster;
};

// Takes the overview's bounds as the reference `ganz`, then resizes and zooms and compares each
// result with it.
TEST_F(Streckenplan, TheOverviewFitsTheRouteAndZoomingInAndOutReturnsTheBounds) {
  Klicken("ButtonGlobalansicht");
  const std::array<double, 4> ganz = fenster.Grenzen(), netz = Netz();
  // The box holds every element and has the paint area's shape.
  EXPECT_LE(ganz[0], netz[0] + 1e-3);
  EXPECT_GE(ganz[1], netz[1] - 1e-3);
  EXPECT_LE(ganz[2], netz[2] + 1e-3);
  EXPECT_GE(ganz[3], netz[3] - 1e-3);
  // Width to height of the box must equal that of the paint area, otherwise the plan would be
  // drawn with unequal scales in x and y.
  EXPECT_NEAR((ganz[1] - ganz[0]) / (ganz[3] - ganz[2]),
              static_cast<double>(Flaeche().width()) / Flaeche().height(), 1e-3);
  // Black track lies in the picture.
  int schwarz = 0;
  // Each comparison adds 0 or 1, so the sum counts the pixels darker than grey level 100.
  for (int y = 0; y < fenster.Bild.height(); ++y)
    for (int x = 0; x < fenster.Bild.width(); ++x) schwarz += qGray(fenster.Bild.pixel(x, y)) < 100;
  EXPECT_GT(schwarz, 100);
  fenster.Bild.save(QString::fromStdString(testsupport::Artefakt("streckenplan_ganz.png").string()));

  // A resized window draws at its new size and keeps the box, widened to the new shape.
  fenster.resize(500, 700);
  // Lets the pending resize and paint events run; the picture only has its new size after them.
  QApplication::processEvents();
  EXPECT_EQ(fenster.Bild.size(), Flaeche().size());
  const std::array<double, 4> hoch = fenster.Grenzen();
  EXPECT_LE(hoch[0], ganz[0] + 1e-3);
  EXPECT_GE(hoch[1], ganz[1] - 1e-3);
  EXPECT_LE(hoch[2], ganz[2] + 1e-3);
  EXPECT_GE(hoch[3], ganz[3] - 1e-3);
  fenster.resize(700, 600);
  QApplication::processEvents();
  // Widening to another shape is not undone by resizing back, so the overview is chosen again. The
  // zoom checks below need exactly the reference bounds, hence the ASSERT.
  Klicken("ButtonGlobalansicht");
  ASSERT_EQ(fenster.Grenzen(), ganz);

  for (const int schritte : {1, 3}) {
    SCOPED_TRACE(schritte);
    for (int i = 0; i < schritte; ++i) Rad(1);
    const std::array<double, 4> nah = fenster.Grenzen();
    // Each notch divides the width by 1.1, so three divide it by 1.331: a view 1331 wide becomes
    // 1000 wide.
    EXPECT_NEAR(nah[1] - nah[0], (ganz[1] - ganz[0]) / std::pow(1.1, schritte), 1e-2);
    // The sum of both bounds is twice the centre. If it stays the same, the zoom has kept the
    // centre in place.
    EXPECT_NEAR(nah[0] + nah[1], ganz[0] + ganz[1], 1e-3);
    for (int i = 0; i < schritte; ++i) Rad(-1);
    const std::array<double, 4> zurueck = fenster.Grenzen();
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(zurueck[i], ganz[i], 1e-4) << i;
  }
}

// Goes through the mouse tools in turn: no tool, hand, zoom click, zoom box, and last the typed
// bounds. Each part starts from the view the one before it left.
TEST_F(Streckenplan, TheHandPansByTheDragAndAZoomClickFitsTheWholeRoute) {
  Klicken("ButtonGlobalansicht");
  const std::array<double, 4> ganz = fenster.Grenzen();
  // Dragging does nothing before a tool is chosen.
  QTest::mousePress(&Flaeche(), Qt::LeftButton, {}, {200, 200});
  QTest::mouseMove(&Flaeche(), {300, 200});
  QTest::mouseRelease(&Flaeche(), Qt::LeftButton, {}, {300, 200});
  EXPECT_EQ(fenster.Grenzen(), ganz);

  Klicken("ButtonHand");
  EXPECT_TRUE(fenster.ActionHand->isChecked());
  EXPECT_FALSE(fenster.ActionZoom->isChecked());
  EXPECT_EQ(Flaeche().cursor().shape(), Qt::OpenHandCursor);
  QTest::mousePress(&Flaeche(), Qt::LeftButton, {}, {200, 200});
  {
    // The move is built by hand so that it carries the left button as held down. The changing
    // button is `NoButton`, because a move is caused by none.
    QMouseEvent ziehen(QEvent::MouseMove, QPointF(300, 200), Flaeche().mapToGlobal(QPointF(300, 200)), Qt::NoButton,
                       Qt::LeftButton, {});
    QApplication::sendEvent(&Flaeche(), &ziehen);
  }
  QTest::mouseRelease(&Flaeche(), Qt::LeftButton, {}, {300, 200});
  const std::array<double, 4> verschoben = fenster.Grenzen();
  // The plan follows the hand, so the view shifts against the drag. With an area 700 pixels wide
  // and bounds 0 to 1400, 100 pixels to the right are 200 units, and the bounds become -200 to
  // 1200.
  const double dx = 100.0 / Flaeche().width() * (ganz[1] - ganz[0]);
  EXPECT_NEAR(verschoben[0], ganz[0] - dx, 1e-3);
  EXPECT_NEAR(verschoben[1], ganz[1] - dx, 1e-3);
  EXPECT_NEAR(verschoben[2], ganz[2], 1e-3);
  EXPECT_NEAR(verschoben[3], ganz[3], 1e-3);

  // A click without moving in zoom mode is an empty box: the whole route again.
  Klicken("ButtonZoom");
  EXPECT_TRUE(fenster.ActionZoom->isChecked());
  EXPECT_FALSE(fenster.ActionHand->isChecked());
  QTest::mouseClick(&Flaeche(), Qt::LeftButton, {}, {150, 150});
  const std::array<double, 4> wieder = fenster.Grenzen();
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(wieder[i], ganz[i], 1e-2) << i;

  // A dragged box becomes the view.
  QTest::mousePress(&Flaeche(), Qt::LeftButton, {}, {100, 100});
  // No move event comes between press and release; the two corners alone, 200 by 150 pixels apart,
  // define the box.
  QTest::mouseRelease(&Flaeche(), Qt::LeftButton, {}, {300, 250});
  // It is shown whole, widened to the paint area's shape about its centre.
  const std::array<double, 4> box = fenster.Grenzen();
  const double breite = 200.0 / Flaeche().width() * (wieder[1] - wieder[0]);
  const double hoehe = 150.0 / Flaeche().height() * (wieder[3] - wieder[2]);
  const double mitteX = wieder[0] + 200.0 / Flaeche().width() * (wieder[1] - wieder[0]);
  // The box's centre is pixel (200, 175). Its row is counted from the top, so it is taken from the
  // height before it is scaled to route units.
  const double mitteY = wieder[2] + (Flaeche().height() - 175.0) / Flaeche().height() * (wieder[3] - wieder[2]);
  EXPECT_NEAR((box[0] + box[1]) / 2, mitteX, 1e-2);
  EXPECT_NEAR((box[2] + box[3]) / 2, mitteY, 1e-2);
  EXPECT_GE(box[1] - box[0], breite - 1e-2);
  EXPECT_GE(box[3] - box[2], hoehe - 1e-2);
  // Only one direction may be widened, so the other keeps its dragged size. In a square paint area
  // the 200 by 150 box would keep its width and grow in height to 200.
  EXPECT_TRUE(std::fabs(box[1] - box[0] - breite) < 1e-2 || std::fabs(box[3] - box[2] - hoehe) < 1e-2);

  // Typed bounds and Enter take them as they stand.
  fenster.LabeledEditVkxMin->setText(QStringLiteral("0"));
  // The field takes a decimal comma: "1000,5" is read as 1000.5.
  fenster.LabeledEditVkxMax->setText(QStringLiteral("1000,5"));
  QTest::keyClick(fenster.LabeledEditVkxMax, Qt::Key_Return);
  EXPECT_FLOAT_EQ(fenster.Ansicht.xMax, 1000.5f);
  EXPECT_TRUE(fenster.Ansicht.Raster);
}

TEST_F(Streckenplan, ThePlayersTrainIsDrawnWhereItIs) {
  // Two trains on the track: the player's in red, the other in blue.
  const TStreckenelement* a = nullptr;
  const TStreckenelement* b = nullptr;
  // Takes the first element there is and then the first one more than 800 units away from it in
  // the plane, so that the two trains do not cover each other's pixels. The search stops once both
  // are found.
  for (int32_t n = 0; n < strecke.ElementAnzahl() && !b; ++n) {
    const TStreckenelement* e = strecke.Element(n);
    if (!e) continue;
    if (!a) a = e;
    else if (std::hypot(e->b.x - a->b.x, e->b.y - a->b.y) > 800) b = e;
  }
  ASSERT_TRUE(a && b);
  for (const TStreckenelement* e : {a, b}) {
    // A train here has nothing but the positions of its two ends, which is enough for it to be
    // drawn.
    auto zug = std::make_unique<TZug>();
    zug->Spitze = std::make_unique<TGleisPosition>();
    zug->Spitze->Punkt = e->b;
    zug->Schluss = std::make_unique<TGleisPosition>();
    zug->Schluss->Punkt = e->g;
    fahrplan.Zuege.push_back(std::move(zug));
  }
  // The timetable owns the trains through unique pointers, so this address stays valid even if the
  // vector grows.
  spieler = fahrplan.Zuege[0].get();
  Klicken("ButtonGlobalansicht");
  EXPECT_EQ(fenster.Bild.pixel(Pixel(a->b)), PlanFarbeSpieler);
  EXPECT_EQ(fenster.Bild.pixel(Pixel(b->b)), PlanFarbeZug);
  fenster.Bild.save(QString::fromStdString(testsupport::Artefakt("streckenplan_zuege.png").string()));
  // The player's train moves on: the next drawing shows it at its new place.
  spieler->Spitze->Punkt = b->b;
  spieler->Schluss->Punkt = b->g;
  // Without its front position the other train is no longer drawn, so it cannot colour the spot
  // the player's train has just taken.
  fahrplan.Zuege[1]->Spitze.reset();
  fenster.Neuzeichnen();
  EXPECT_EQ(fenster.Bild.pixel(Pixel(b->b)), PlanFarbeSpieler);
  EXPECT_NE(fenster.Bild.pixel(Pixel(a->b)), PlanFarbeSpieler);
}

// ---- the signal-box window ----

TEST_F(DemoStrecke, TheSignalBoxWindowListsABoxAndForgetsItWhenItIsFreed) {
  TFormStelltisch fenster;
  // The window asks for the boxes through this function instead of keeping a pointer. Once
  // `stellwerke` is reset it receives null, which the last part of the test relies on. It is set
  // before `show`, as the list is expected to be filled right after it.
  fenster.Verwaltung = [this] { return stellwerke.get(); };
  fenster.show();
  ASSERT_GT(fenster.ComboBox1->count(), 0);
  EXPECT_EQ(fenster.ComboBox1->count(), static_cast<int>(stellwerke->Stellwerke.size()));

  // A name no box has: nothing chosen, both lists empty.
  fenster.ComboBox1->setEditText(QStringLiteral("gibt es nicht"));
  EXPECT_EQ(fenster.Stellwerk(), nullptr);
  EXPECT_EQ(fenster.ListBoxFahrstr->count(), 0);
  EXPECT_EQ(fenster.ListBoxZuege->count(), 0);

  // The box with routes: its routes, and the registers of the selected one.
  int mitFahrstrassen = -1;
  // Looks each listed name up in the administration and keeps the index of the first box that has
  // routes; -1 means none was found.
  for (int i = 0; i < fenster.ComboBox1->count() && mitFahrstrassen < 0; ++i) {
    TStwStellwerk* s = stellwerke->Stellwerk(fenster.ComboBox1->itemText(i).toStdString(), false);
    if (s && !s->Fahrstrassen.empty()) mitFahrstrassen = i;
  }
  ASSERT_GE(mitFahrstrassen, 0);
  fenster.ComboBox1->setCurrentIndex(mitFahrstrassen);
  TStwStellwerk* box = fenster.Stellwerk();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(fenster.ListBoxFahrstr->count(), static_cast<int>(box->Fahrstrassen.size()));
  fenster.ListBoxFahrstr->setCurrentRow(0);
  // The trailing underscore is needed because `register` is a reserved word in C++. The list holds
  // route 0's registers before the route is set, for comparison with `gestellt`.
  std::vector<std::string> register_;
  box->RegisterAuflisten(0, register_);
  EXPECT_EQ(fenster.ListBoxReg->count(), static_cast<int>(register_.size()));
  QTest::mouseClick(fenster.ButtonStellen, Qt::LeftButton);
  std::vector<std::string> gestellt;
  box->RegisterAuflisten(0, gestellt);
  EXPECT_NE(gestellt, register_);
  QTest::mouseClick(fenster.ButtonAufloesen, Qt::LeftButton);

  // The route is freed: the window holds no box, and its buttons do nothing.
  stellwerke.reset();
  EXPECT_EQ(fenster.Stellwerk(), nullptr);
  QTest::mouseClick(fenster.ButtonStellen, Qt::LeftButton);
  // Selecting the row that is already current sends no signal. Clearing the selection first makes
  // the window really handle row 0 again, now without a box.
  fenster.ListBoxFahrstr->setCurrentRow(-1);
  fenster.ListBoxFahrstr->setCurrentRow(0);
  EXPECT_EQ(fenster.ListBoxReg->count(), 0);
  // Refilling asks `Verwaltung` again, which now returns null, so the names of the freed boxes
  // disappear too.
  QTest::mouseClick(fenster.ButtonAktualisieren, Qt::LeftButton);
  EXPECT_EQ(fenster.ComboBox1->count(), 0);
}

// ---- viewpoint and train selection ----

TEST_F(DemoStrecke, TheViewpointSelectionOffersEachModulesViewpoints) {
  TFormBlickpunktAuswahl dialog;
  for (const auto& [modul, liste] : standorte) dialog.StandorteHinzufuegen(modul, liste);
  ASSERT_EQ(dialog.TreeViewBlickpunkte->topLevelItemCount(), 2);
  QTreeWidgetItem* nordheim = dialog.TreeViewBlickpunkte->topLevelItem(0);
  // The node shows the file name only, without the folders of the path it was loaded from.
  EXPECT_EQ(nordheim->text(0).toStdString(), "Nordheim.st3");
  ASSERT_EQ(nordheim->childCount(), 2);
  EXPECT_EQ(nordheim->child(0)->text(0).toStdString(), "Bahnhof Nordheim");

  // A module node carries no viewpoint: a double click does not close.
  QTimer::singleShot(0, [&] {
    // This runs inside the dialog's own event loop: `exec` blocks until the dialog closes, so the
    // clicks have to be queued before it is called.
    QTreeWidget& baum = *dialog.TreeViewBlickpunkte;
    const auto doppelklick = [&](QTreeWidgetItem* k) {
      // The item's rectangle is given in viewport coordinates, which is why the clicks go to the
      // viewport and not to the tree itself.
      const QPoint p = baum.visualItemRect(k).center();
      QTest::mouseClick(baum.viewport(), Qt::LeftButton, {}, p);
      QTest::mouseDClick(baum.viewport(), Qt::LeftButton, {}, p);
    };
    doppelklick(nordheim);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GewaehlterStandort(), nullptr);
    // A child of a collapsed node has no rectangle on screen, so the node is opened before its
    // child is clicked.
    nordheim->setExpanded(true);
    doppelklick(nordheim->child(1));
    // A dialog the clicks did not close fails here rather than waiting for ever.
    if (dialog.isVisible()) dialog.reject();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  // Nordheim was loaded first, so its second viewpoint is also number 1 in the route's own list.
  EXPECT_EQ(dialog.GewaehlterStandort(), strecke.Standorte[1].get());
  dialog.Leeren();
  EXPECT_EQ(dialog.GewaehlterStandort(), nullptr);
}

TEST(Zugauswahl, GroupNodesCarryNoTrainAndTheLegendShowsTheFourStates) {
  QtAnwendung();
  TFormZugauswahl dialog;
  ASSERT_EQ(dialog.TreeViewLegende->topLevelItemCount(), 4);
  EXPECT_EQ(dialog.TreeViewLegende->topLevelItem(3)->text(0).toStdString(), "Fahrt bereits beendet");
  EXPECT_EQ(dialog.TreeViewLegende->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // The tree given as parent takes ownership of the item.
  auto* gruppe = new QTreeWidgetItem(dialog.TreeViewZugauswahl, {QStringLiteral("Gruppe")});
  dialog.TreeViewZugauswahl->setCurrentItem(gruppe);
  EXPECT_EQ(dialog.GewaehlterZug(), nullptr);
  // "Zug löschen" answers with its own result.
  QTimer::singleShot(0, [&] { QTest::mouseClick(dialog.ButtonZugLoeschen, Qt::LeftButton); });
  EXPECT_EQ(dialog.exec(), TFormZugauswahl::ErgebnisZugLoeschen);
}

// ---- object tree, diagnostics, info, help ----

TEST(ObjektBaum, TheFilterBitsFollowTheCheckBoxesAndAChangeAsksForANewTree) {
  QtAnwendung();
  TFormObjektBaum dialog;
  EXPECT_EQ(dialog.Filter(), 7);
  // The cases build on each other, since every click leaves its box unchecked for the next. From 7
  // the filter drops by 4 to 3, by 2 to 1 and by 1 to 0.
  const struct {
    QCheckBox* kasten;
    uint8_t danach;
  } faelle[] = {{dialog.CheckBoxGerenderte, 3}, {dialog.CheckBoxGeladene, 1}, {dialog.CheckBoxSonstige, 0}};
  for (const auto& f : faelle) {
    QTimer::singleShot(0, [&] { QTest::mouseClick(f.kasten, Qt::LeftButton); });
    // Clicking a check box closes the dialog with this result, so `exec` runs once for each box.
    EXPECT_EQ(dialog.exec(), TFormObjektBaum::ErgebnisNeuAufbauen);
    EXPECT_EQ(dialog.Filter(), f.danach);
  }
  // Nothing passes an empty filter.
  dialog.Fuellen(nullptr, {0, 0, 0});
  EXPECT_EQ(dialog.TreeViewObjekte->topLevelItemCount(), 0);
  // Saved as text: one node per line, a tab per level.
  auto* a = new QTreeWidgetItem(dialog.TreeViewObjekte, {QStringLiteral("Wurzel")});
  new QTreeWidgetItem(new QTreeWidgetItem(a, {QStringLiteral("Kind")}), {QStringLiteral("Enkel")});
  EXPECT_EQ(dialog.BaumText().toStdString(), "Wurzel\r\n\tKind\r\n\t\tEnkel\r\n");
  testsupport::TempDir temp;
  ASSERT_TRUE(dialog.Speichern(QString::fromStdString((temp / "baum.txt").string())));
}

TEST(Fehlersuche, WithoutARunOnlyTheTrainPagesStayEmpty) {
  QtAnwendung();
  TFormFehlersuche dialog;
  TStwFahrplan fahrplan;
  fahrplan.Zuege.push_back(std::make_unique<TZug>());
  dialog.Fuellen(nullptr, &fahrplan);
  EXPECT_TRUE(dialog.LabelZugdaten->text().isEmpty());
  EXPECT_TRUE(dialog.MemoFahrplan->toPlainText().isEmpty());
  // An empty text document still counts one block, so 1 is the smallest value possible here.
  EXPECT_EQ(dialog.MemoZuguebersicht->blockCount(), 1);
  EXPECT_EQ(dialog.MemoPhys->blockCount(), 103);
  EXPECT_EQ(dialog.PageControl->count(), 8);
  EXPECT_EQ(dialog.PageControl->currentIndex(), 0);
  // Each line starts with the number in decimal and then in two upper-case hex digits, so 10 gives
  // "10 (x0A)". Only this beginning is compared, cut to the length of the expected text.
  const struct {
    int n;
    const char* zeile;
  } faelle[] = {{0, "0 (x00)  keine Funktion"}, {1, "1 (x01)  Geschwindigkeit"}, {10, "10 (x0A)  "}};
  for (const auto& f : faelle)
    EXPECT_EQ(TFormFehlersuche::PhysikZeile(f.n).left(static_cast<int>(strlen(f.zeile))).toStdString(), f.zeile);
}

TEST(Info, VersionTextsOfTheProgramAndTheSystem) {
  // The text begins with a blank, which the info window's version label keeps.
  EXPECT_EQ(VersionText(3, 0, 2, 0), " 3.0.2.0");
  // NT and Linux pad the minor number to two digits, the 9x texts do not. For Windows 98 only the
  // low 16 bits of the build count: 0x0A0A07CE gives 0x07CE, which is 1998. An unlisted platform
  // gives an empty text.
  const struct {
    TSystemVersion v;
    const char* text;
  } faelle[] = {
      {{TSystemVersion::WindowsNT, 5, 1, 2600}, "Microsoft Windows NT Version 5.01.2600"},
      {{TSystemVersion::Windows9x, 4, 10, 0x0A0A07CE}, "Windows 98 - Version 4.10.1998"},
      {{TSystemVersion::Windows9x, 4, 0, 950}, "Windows 95 - Version 4.0 Build 950"},
      {{TSystemVersion::Linux, 6, 1, 55}, "Linux - Version 6.01.55"},
      {{TSystemVersion::Unlesbar, 0, 0, 0}, "Fehler bei GetversionEx()!"},
      {{TSystemVersion::Andere, 1, 2, 3}, ""},
  };
  for (const auto& f : faelle) EXPECT_EQ(WindowsVersion(f.v), f.text);
  // Uncut, this would be 29 characters of words and 27 of numbers and dots, 56 in all; the result
  // has to be shortened to 51 at most.
  EXPECT_LE(WindowsVersion({TSystemVersion::WindowsNT, 2147483647, 2147483647, 65535}).size(), 51u);
  EXPECT_EQ(SystemVersionLesen().Plattform, TSystemVersion::Linux);
}

TEST(Info, TheWindowShowsTitleFoldersAndTheGraphicsInGerman) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  TFormInfo dialog;
  // Queued before `exec`, which does not return until the dialog is closed.
  QTimer::singleShot(0, [&] { QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton); });
  dialog.exec();
  EXPECT_EQ(dialog.LabelInstallpfad->text().toStdString(), "Programminstallation: " + Programmverzeichnis);
  EXPECT_EQ(dialog.LabelDatenpfad->text().toStdString(), "Daten: " + Datenverzeichnis);
  EXPECT_EQ(dialog.LabelDirectXVersion->text().toStdString(), "Grafik: OpenGL");
  EXPECT_TRUE(dialog.LabelProgrammVersion->text().startsWith(' '));
  // The card's name appears once the dialog is shown again, added after a comma; while it was
  // unset, the label ended at "OpenGL".
  dialog.Grafikkarte = "llvmpipe";
  QTimer::singleShot(0, [&] { dialog.accept(); });
  dialog.exec();
  EXPECT_EQ(dialog.LabelDirectXVersion->text().toStdString(), "Grafik: OpenGL, llvmpipe");
}

TEST(Hilfe, TheManualLoadsOnceAndAMissingOneIsReportedOnEveryTry) {
  QtAnwendung();
  testsupport::MeldungsMitschnitt meldungen;
  {
    TFormHilfe fenster;
    fenster.HilfedateiLaden("/gibt/es/nicht.pdf");
    fenster.HilfedateiLaden("/gibt/es/nicht.pdf");
    EXPECT_FALSE(fenster.Geladen());
    // A failed load is not remembered, so the second call tries again and reports again.
    EXPECT_EQ(meldungen.Anzahl(), 2u);
    EXPECT_TRUE(meldungen.Enthaelt("Hilfedatei /gibt/es/nicht.pdf konnte nicht geladen werden"));
  }
  // The program's own manual, built beside the program.
  TFormHilfe fenster;
  fenster.show();
  // The two parts are joined without a separator, so the folder has to end in one.
  fenster.HilfedateiLaden(std::string(ROVU_PROGRAMMORDNER) + "_Docu/RovuDoku_Deutsch.pdf");
  // The lines below use `Leser`, so the test stops here if the manual did not load.
  ASSERT_TRUE(fenster.Geladen()) << fenster.LeserFehler;
  EXPECT_GE(fenster.Leser->Seitenzahl(), 1);
  EXPECT_EQ(fenster.Leser->Titel(), "Rovu Fahrsimulator - Handbuch");
  // Loaded once: a second call reads nothing again.
  fenster.HilfedateiLaden("/gibt/es/nicht.pdf");
  // The path in the second call does not exist; had it been read, the load would have failed.
  EXPECT_TRUE(fenster.Geladen());
  QTest::mouseClick(fenster.ButtonSchliessen, Qt::LeftButton);
  EXPECT_FALSE(fenster.isVisible());
}

// ---- the German interface ----

// Every text a user reads in the main window, its menus, the input devices,
// the settings, the network window, the info window and the track plan is
// German: none of the English or Windows words that stood there before.
TEST(Oberflaeche, TheWindowsSpeakGermanWithoutWindowsWords) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  TSimEinstellungen einstellungen;
  TFormSimHauptfenster haupt;
  TFormEingabegeraete eingabe;
  TFormSimEinstellungen grafik(einstellungen);
  TFormRovuNetzwerk netzwerk;
  TFormInfo info;
  TFormStreckenplan2D plan;
  std::vector<std::string> texte;
  const auto nehmen = [&texte](const QString& t) { texte.push_back(t.toStdString()); };
  for (QWidget* fenster : std::initializer_list<QWidget*>{&haupt, &eingabe, &grafik, &netzwerk, &info, &plan}) {
    // These two are shown briefly first, so that texts filled in on showing are collected as well.
    if (fenster == &info || fenster == &netzwerk) {
      fenster->show();
      fenster->hide();
    }
    nehmen(fenster->windowTitle());
    for (QLabel* l : fenster->findChildren<QLabel*>()) nehmen(l->text());
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>()) nehmen(b->text());
    for (QAction* a : fenster->findChildren<QAction*>()) nehmen(a->text());
    // Tab titles and combo box entries are not widgets of their own, so they are asked for by
    // index.
    for (QTabWidget* t : fenster->findChildren<QTabWidget*>())
      for (int i = 0; i < t->count(); ++i) nehmen(t->tabText(i));
    for (QComboBox* c : fenster->findChildren<QComboBox*>())
      for (int i = 0; i < c->count(); ++i) nehmen(c->itemText(i));
  }
  // Guards against a test that passes because hardly any texts were collected.
  ASSERT_GT(texte.size(), 100u);
  for (const std::string& t : texte) {
    // Each word is searched for as a case-sensitive part of the text, so it is also found inside a
    // longer one.
    for (const char* wort : {"running", "stopped", "unknown", "DirectX", "DirectInput", "D3D", "Gobal"})
      EXPECT_EQ(t.find(wort), std::string::npos) << t;
  }
}

}  // namespace
