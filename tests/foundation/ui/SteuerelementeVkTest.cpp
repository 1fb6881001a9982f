// The program's own control variants, used as a person would use them.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "DialogSchritt.h"
#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/EditVk.h"
#include "foundation/ui/FileLabel.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "foundation/ui/StringGridVk.h"
#include "foundation/ui/TreeViewCheckBox.h"

namespace {

// Widgets need a QApplication, so it is made before a test body builds the first one.
struct SteuerelementeVkTest : ::testing::Test {
  SteuerelementeVkTest() { QtAnwendung(); }
};

// Row 0 is the heading and counts in GetRowCount, so the data begin at row 1.
QStringList Spalte(const TStringGridVk& g, int spalte) {
  QStringList l;
  for (int z = 1; z < g.GetRowCount(); ++z) l << g.Cell(spalte, z);
  return l;
}

// Closes the box that refuses a number field's text and keeps its text.
void BoxSchliessen(QString& text) {
  ImDialog<QMessageBox>([&text](QMessageBox& box) {
    text = box.text();
    box.accept();
  });
}

TEST_F(SteuerelementeVkTest, GitterZeilenoperationen) {
  TStringGridVk g;
  g.SetColCount(2);
  g.SetRowCount(4);
  // Only the addresses matter. Each one marks a row, so the test can see whether an object moves
  // along with its cells.
  int marken[3];
  for (int z = 1; z <= 3; ++z) {
    g.SetCell(0, z, QString::number(z));
    g.SetCell(1, z, QStringList{"b", "", "a"}[z - 1]);
    g.SetObject(z, &marken[z - 1]);
  }
  // The new row goes below row 1 and its index is returned. It has no object, and the marker of
  // the old row 3 moves on to row 4.
  EXPECT_EQ(g.ZeileEinfuegen(1), 2);
  EXPECT_EQ(Spalte(g, 1), (QStringList{"b", "", "", "a"}));
  EXPECT_EQ(g.Object(2), nullptr);
  EXPECT_EQ(g.Object(4), &marken[2]);
  EXPECT_TRUE(g.ZeileLoeschen(2));
  EXPECT_EQ(g.GetRowCount(), 4);
  // Text sort: the empty key of row 2 is never chosen, "a" moves up.
  g.Sortieren(1, false);
  // Row 1 exchanges b for a, the smaller text. In row 2 the b below is not smaller than the empty
  // text, so the empty row stays in the middle.
  EXPECT_EQ(Spalte(g, 1), (QStringList{"a", "", "b"}));
  EXPECT_EQ(Spalte(g, 0), (QStringList{"3", "2", "1"}));  // fixed column moves with its row
  EXPECT_EQ(g.Object(1), &marken[2]);
  g.setCurrentCell(3, 1);
  // With -1 the current row is the one that moves. It goes from 3 to 2 and stays current.
  g.ZeileNachOben(-1);
  EXPECT_EQ(g.CurrentRow(), 2);
  EXPECT_EQ(Spalte(g, 1), (QStringList{"a", "b", ""}));

  // Numeric: an empty key in the row being filled counts 0, so only a
  // negative number passes it.
  TStringGridVk n;
  n.SetColCount(2);
  n.SetRowCount(4);
  for (int z = 1; z <= 3; ++z) n.SetCell(1, z, QStringList{"", "5", "-2"}[z - 1]);
  n.Sortieren(1, true);
  // Against the empty key of row 1, which counts 0, the 5 does not pass but -2 does, and the two
  // rows change places. Row 2 then keeps its 5, since the empty key is not chosen.
  EXPECT_EQ(Spalte(n, 1), (QStringList{"-2", "5", ""}));

  TStringGridVk eine;
  eine.SetColCount(2);
  eine.SetCell(1, 1, "x");
  // The last data row cannot go: its cells are emptied, the row count stays at 2 and the result is
  // false.
  EXPECT_FALSE(eine.ZeileLoeschen(1));
  EXPECT_EQ(eine.GetRowCount(), 2);
  EXPECT_EQ(eine.Cell(1, 1), "");
}

TEST_F(SteuerelementeVkTest, EditMitFaktor) {
  QWidget fenster;
  auto* e = new TEditVk(&fenster);
  auto* anderes = new QLineEdit(&fenster);
  fenster.show();
  e->SetInhalt(TInhalt::ZahlSingle);
  e->SetFaktor(3.6);
  e->SetValue(10);
  // The field shows the value divided by the factor and multiplies what is typed: 10 / 3.6 is
  // shown as 2.77777778, and a typed 20 becomes 20 * 3.6 = 72.
  EXPECT_EQ(e->text(), QString::number(10 / 3.6, 'f', 8));
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, "20");
  // Leaving the edit (the offscreen platform activates no window, so the
  // focus change is delivered as the window system would).
  QFocusEvent weg(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(e, &weg);
  anderes->setFocus();
  EXPECT_DOUBLE_EQ(e->Value(), 72.0);
  EXPECT_EQ(e->ValueInt(), 72);
  // Accepted text stays as typed and is not rewritten with eight decimals.
  EXPECT_EQ(e->text(), "20");
  // What is no number leaves the value as it was (it used to become 0).
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, "abc");
  QString meldung;
  // The box blocks inside sendEvent, so the step that closes it has to be queued first.
  BoxSchliessen(meldung);
  QApplication::sendEvent(e, &weg);
  EXPECT_DOUBLE_EQ(e->Value(), 72.0);
  // The refused text gives way to the kept value, written in the field's own format: 72 / 3.6 with
  // eight decimals.
  EXPECT_EQ(e->text(), QString::number(72 / 3.6, 'f', 8));
  EXPECT_TRUE(meldung.contains("keine Zahl")) << meldung.toStdString();
}

TEST_F(SteuerelementeVkTest, EinZahlenfeldNimmtNurZahlenSeinesBereichs) {
  QWidget fenster;
  auto* prio = new TLabeledEditVk("Zug-Priorität [m]", &fenster);
  auto* anderes = new QLineEdit(&fenster);
  prio->EditLabel()->setBuddy(prio);
  prio->SetInteger(1500);
  prio->Bereich(1, 1000000);
  fenster.show();
  // The cases share one field and build on each other: the 2000 taken in the fifth is what the
  // sixth must leave standing.
  struct Fall {
    const char* getippt;
    const char* bleibt;
    const char* meldung;  // empty: taken
  } faelle[] = {
      {"abc", "1500", "\"abc\" ist keine ganze Zahl."},
      {"-500", "1500", "-500 liegt außerhalb des erlaubten Bereichs von 1 bis 1000000."},
      {"12.5", "1500", "keine ganze Zahl"},
      {"", "1500", "keine ganze Zahl"},
      {"2000", "2000", ""},
      {"1e9", "2000", "keine ganze Zahl"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.getippt);
    prio->setFocus();
    prio->selectAll();
    QTest::keyClicks(prio, f.getippt);
    // An empty string sends no keys, so Backspace has to delete the selected text.
    if (!*f.getippt) QTest::keyClick(prio, Qt::Key_Backspace);  // the field emptied
    QString meldung;
    // Queued only where a message is due; otherwise the step would meet no box.
    if (*f.meldung) BoxSchliessen(meldung);
    QTest::keyClick(prio, Qt::Key_Return);  // Enter ends the input as leaving the field does
    EXPECT_EQ(prio->text(), f.bleibt);
    EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << meldung.toStdString();
  }
  // A number field for decimals in km/h.
  auto* v = new TLabeledEditVk("v", &fenster);
  // The setter takes metres per second and the field shows km/h: 10 * 3.6 = 36.
  v->SetGeschwindigkeit(10.0f);
  v->Bereich(0, 1000);
  // Qt's number conversion reads nan and inf as numbers, so being convertible is not enough for a
  // text to be taken.
  for (const char* falsch : {"-50", "1e9", "nan", "inf"}) {
    SCOPED_TRACE(falsch);
    v->setFocus();
    v->selectAll();
    QTest::keyClicks(v, falsch);
    QString meldung;
    BoxSchliessen(meldung);
    anderes->setFocus();
    QFocusEvent weg(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(v, &weg);
    EXPECT_EQ(v->text(), "36");
    EXPECT_FALSE(meldung.isEmpty());
  }
  v->selectAll();
  QTest::keyClicks(v, "72,5");
  // The typed 72,5 has seen neither Enter nor a change of focus. Checking the window's number
  // fields takes it over, and the value comes back as 72.5 / 3.6 metres per second.
  EXPECT_TRUE(ZahlenfelderPruefen(&fenster));
  EXPECT_FLOAT_EQ(v->GetGeschwindigkeit(), 72.5f / 3.6f);
  // Text the program showed stands, whatever it is.
  prio->setText("-");
  EXPECT_TRUE(prio->Pruefen());
  EXPECT_EQ(prio->text(), "-");
}

TEST_F(SteuerelementeVkTest, EinZahlenfeldDesGittersLaesstDieZelleBeiFalscherEingabe) {
  TStringGridVk g;
  g.SetColCount(3);
  g.SetRowCount(2);
  TZahlenBereich ganz;
  ganz.Ganz = true;
  // Restricts column 2 to whole numbers; column 1 goes on taking text.
  g.ZahlenSpalten(2, 2, ganz);
  g.SetCell(1, 1, "Text");
  g.SetCell(2, 1, "7");
  g.show();
  const auto tippen = [&g](int spalte, const char* text) {
    g.setCurrentCell(1, spalte);
    // The editor of the last cell, closed, goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g.editItem(g.item(1, spalte));
    // findChild returns the first line edit it meets. An old editor still waiting for deletion
    // could be taken for the new one, which is why the pending deletions ran first.
    auto* editor = g.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  };
  // The table takes what was typed in a queued call: the box comes then.
  tippen(2, "abc");
  QString meldung;
  BoxSchliessen(meldung);
  QApplication::processEvents();
  EXPECT_EQ(g.Cell(2, 1), "7");
  EXPECT_TRUE(meldung.contains("keine ganze Zahl")) << meldung.toStdString();
  tippen(2, "12");
  QApplication::processEvents();
  EXPECT_EQ(g.Cell(2, 1), "12");
  tippen(1, "abc");  // a text column takes text
  QApplication::processEvents();
  EXPECT_EQ(g.Cell(1, 1), "abc");
}

TEST_F(SteuerelementeVkTest, BeschriftetesEditRechnetEinheitenUm) {
  TLabeledEditVk e("Wert");
  e.setText("36");
  EXPECT_FLOAT_EQ(e.GetGeschwindigkeit(), 10.0f);
  e.setText("-1");
  // -1 comes back unchanged and is not converted to -1 / 3.6 = -0.28.
  EXPECT_FLOAT_EQ(e.GetGeschwindigkeit(), -1.0f);
  e.setText("180");
  EXPECT_FLOAT_EQ(e.GetWinkel(), 3.14159265f);
  e.setText("1,5");
  e.FloatFaktor = 2.0f;
  // The comma is read as a decimal point and the factor applied: 1.5 * 2 = 3. SetSingle goes the
  // other way and writes 3 / 2 with four decimals.
  EXPECT_FLOAT_EQ(e.GetSingle(), 3.0f);
  e.SetSingle(3.0f);
  EXPECT_EQ(e.text(), "1.5000");
  e.SetHex(0xff00);
  EXPECT_EQ(e.text(), "FF00");
  EXPECT_EQ(e.GetHex(), 0xff00u);
  e.SetGeschwindigkeit(10.0f);
  EXPECT_EQ(e.text(), "36");
  EXPECT_EQ(GetControlInteger(&e), 36);
  QLabel l("x");
  // A control that holds no number gives 0.
  EXPECT_EQ(GetControlInteger(&l), 0);
}

TEST_F(SteuerelementeVkTest, DateipfadWirdGekuerzt) {
  // One unit per character keeps the widths plain.
  auto breite = [](const QString& s) { return static_cast<int>(s.size()); };
  const QString pfad = "C:\\Daten\\Strecken\\Demo\\Bahnhof.st3";
  EXPECT_EQ(PfadKuerzen(pfad, "\\", TFileLabelRichtung::drFromLeft, 100, breite), pfad);
  // The path has 34 characters. With Daten replaced by dots it has exactly 32 and fits; at 31
  // Strecken goes too, which leaves 23.
  EXPECT_EQ(PfadKuerzen(pfad, "\\", TFileLabelRichtung::drFromLeft, 32, breite), "C:\\...\\Strecken\\Demo\\Bahnhof.st3");
  EXPECT_EQ(PfadKuerzen(pfad, "\\", TFileLabelRichtung::drFromLeft, 31, breite), "C:\\...\\Demo\\Bahnhof.st3");
  // Shortening from the other side keeps the folders next to the drive. With Strecken it would
  // take 33 characters, one too many, so only Daten stays.
  EXPECT_EQ(PfadKuerzen(pfad, "\\", TFileLabelRichtung::drFromRight, 32, breite), "C:\\Daten\\...\\Bahnhof.st3");
  // The dots and the name take 15 characters. They are used at 16, but at 15 the bare name is
  // given.
  EXPECT_EQ(PfadKuerzen(pfad, "\\", TFileLabelRichtung::drFromLeft, 16, breite), "...\\Bahnhof.st3");
  EXPECT_EQ(PfadKuerzen(pfad, "\\", TFileLabelRichtung::drFromLeft, 15, breite), "Bahnhof.st3");
  // The name has 11 characters and is returned whole even where 8 are allowed.
  EXPECT_EQ(PfadKuerzen(pfad, "\\", TFileLabelRichtung::drFromLeft, 8, breite), "Bahnhof.st3");

  TFileLabel label;
  label.resize(40, 20);
  label.SetFileName(pfad);
  EXPECT_TRUE(label.text().endsWith("Bahnhof.st3"));
  EXPECT_LT(label.text().size(), pfad.size());
}

TEST_F(SteuerelementeVkTest, BaumMitKontrollkaestchen) {
  TTreeViewCheckBox baum;
  auto* frei = new QTreeWidgetItem(&baum, {"frei"});
  auto* fest = new QTreeWidgetItem(&baum, {"fest"});
  auto* ohne = new QTreeWidgetItem(&baum, {"ohne"});
  // State 1 is an empty box, 2 a ticked one and 3 a ticked one that cannot be changed. ohne gets
  // no state here and counts as not ticked.
  TTreeViewCheckBox::ZustandSetzen(frei, 1);
  TTreeViewCheckBox::ZustandSetzen(fest, 3);
  EXPECT_EQ(baum.Angekreuzt(ohne), 0);
  EXPECT_EQ(baum.Angekreuzt(fest), 1);
  baum.show();
  // A click on the box toggles it; a fixed box stays.
  auto klicken = [&baum](QTreeWidgetItem* k) {
    QStyleOptionViewItem opt;
    opt.initFrom(baum.viewport());
    opt.rect = baum.visualItemRect(k);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    // The style says where it puts the box, so the click hits it under any style. Without
    // HasCheckIndicator the style would lay out no box.
    const QRect box = baum.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &baum);
    QTest::mouseClick(baum.viewport(), Qt::LeftButton, {}, box.center());
  };
  klicken(frei);
  EXPECT_EQ(TTreeViewCheckBox::Zustand(frei), 2);
  klicken(frei);
  EXPECT_EQ(TTreeViewCheckBox::Zustand(frei), 1);
  klicken(fest);
  EXPECT_EQ(TTreeViewCheckBox::Zustand(fest), 3);
  // The fixed state holds against the program's own call as well as against the mouse.
  baum.AnkreuzenSetzen(fest, false);
  EXPECT_EQ(TTreeViewCheckBox::Zustand(fest), 3);
  baum.AnkreuzenSetzen(ohne, true);
  EXPECT_EQ(TTreeViewCheckBox::Zustand(ohne), 2);
}

TEST_F(SteuerelementeVkTest, LinkdateiOeffnetDenDialogImGenanntenOrdner) {
  testsupport::TempDir dir;
  const testsupport::Datenordner datenordner(dir.path());
  dir.write("Strecken/Demo/a.st3", "x");
  // The first line names the target folder, relative to the data folder and with backslashes. The
  // second line must not disturb the reading.
  const auto link = dir.write("Verweise/demo.link.txt", "Strecken\\Demo\r\nRest\r\n");
  TOpenDialogVk d;
  d.RovuFilter = DateiFilterZeile(1) | DateiFilterZeile(36);
  d.RovuFilterStart = 36;
  d.DateiSetzen(QString::fromStdString((dir.path() / "Verweise" / "x.st3").string()));
  QStringList ordner;
  int runde = 0;
  // Takes the place of showing the dialog and notes the folder it opens in. The first round picks
  // the link file, so Execute has to ask again in the linked folder; the second round picks the
  // real file there.
  d.Zeigen = [&](QFileDialog& f) {
    ordner << QDir(f.directory()).absolutePath();
    f.selectFile(runde++ == 0 ? QString::fromStdString(link.string())
                              : QString::fromStdString((dir.path() / "Strecken/Demo/a.st3").string()));
    return true;
  };
  ASSERT_TRUE(d.Execute());
  ASSERT_EQ(ordner.size(), 2);
  EXPECT_TRUE(ordner[1].endsWith("Strecken/Demo"));
  EXPECT_TRUE(d.FileName.endsWith("a.st3"));
  EXPECT_EQ(d.FilterIndex, 1);
}

// The file dialog's list shows sizes, types and dates whole.
TEST_F(SteuerelementeVkTest, DerDateidialogZeigtTypUndDatumGanz) {
  testsupport::TempDir dir;
  dir.write("Ordner mit langem Namen/a.fpn", "x");
  dir.write("Fahrplan mit langem Namen.fpn", "x");
  TOpenDialogVk d;
  d.RovuFilter = DateiFilterZeile(12);
  d.InitialDir = QString::fromStdString(dir.path().string());
  bool geprueft = false;
  d.Zeigen = [&](QFileDialog& f) {
    f.setViewMode(QFileDialog::Detail);
    f.show();
    auto* liste = f.findChild<QTreeView*>(QStringLiteral("treeView"));
    EXPECT_NE(liste, nullptr);
    // An ASSERT cannot be used in a lambda that returns a value, so the null case leaves by hand.
    if (!liste) return false;
    // The file system model fills its rows in the background. Widths mean something once both
    // entries, the folder and the file, have arrived.
    EXPECT_TRUE(QTest::qWaitFor([liste] { return liste->model()->rowCount(liste->rootIndex()) == 2; }, 30000));
    QApplication::processEvents();
    for (int spalte = 1; spalte < 4; ++spalte) {
      SCOPED_TRACE(spalte);
      // sizeHintForColumn is protected in QTreeView but public in its base class, hence the cast.
      EXPECT_GE(liste->header()->sectionSize(spalte), static_cast<QAbstractItemView*>(liste)->sizeHintForColumn(spalte));
    }
    geprueft = true;
    return false;
  };
  d.Execute();
  // Shows that the step ran to its end; the step returns false on success too, so the result of
  // Execute would not tell.
  EXPECT_TRUE(geprueft);
}

TEST_F(SteuerelementeVkTest, FreigabefarbeUndLinkaussehen) {
  TComboBoxVk c;
  // The expected colours come from the application's palette, so the test holds under any colour
  // scheme.
  const QColor fenster = QApplication::palette(&c).color(QPalette::Active, QPalette::Base);
  const QColor knopf = QApplication::palette(&c).color(QPalette::Active, QPalette::Button);
  EXPECT_EQ(c.palette().color(QPalette::Base), fenster);
  c.setEnabled(false);
  // A disabled box takes the button colour as its background, and enabling it must bring the old
  // one back.
  EXPECT_EQ(c.palette().color(QPalette::Disabled, QPalette::Base), knopf);
  c.setEnabled(true);
  EXPECT_EQ(c.palette().color(QPalette::Active, QPalette::Base), fenster);
  EXPECT_EQ(c.maxVisibleItems(), 20);

  TLabelVkLink link("Hilfe");
  link.setStyleSheet({});
  const QColor vorher = link.palette().color(QPalette::WindowText);
  QEvent raus(QEvent::Leave);
  QApplication::sendEvent(&link, &raus);  // no entry first: nothing changes
  EXPECT_EQ(link.palette().color(QPalette::WindowText), vorher);
  QEnterEvent rein(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&link, &rein);
  EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(Qt::red));
  QApplication::sendEvent(&link, &raus);
  // Leaving after an entry puts back the colour from before it.
  EXPECT_EQ(link.palette().color(QPalette::WindowText), vorher);
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
