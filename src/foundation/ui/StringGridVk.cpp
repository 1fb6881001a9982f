/*
 * Keeps a text table whose row 0 serves as the heading, with one untyped pointer per row in
 * objekte_ beside the cells. Row operations move texts and pointers together, and SetRowCount
 * keeps both at the same length, so the row count must be changed through it and not through Qt's
 * setRowCount. Typed input reaches the cells through the delegate, which asks the grid for the
 * column's number range first; SetCell writes without that check.
 */
#include "foundation/ui/StringGridVk.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>

#include "foundation/ui/SteuerelementFarbe.h"

TStringGridDelegat::TStringGridDelegat(TStringGridVk& gitter) : QStyledItemDelegate(&gitter), gitter_(gitter) {}

void TStringGridDelegat::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const auto* e = qobject_cast<QLineEdit*>(editor);
  const TZahlenBereich* bereich = gitter_.ZahlenSpalte(index.column());
  // An empty text skips the check, so a number can be deleted from its cell. Columns without a
  // range take what is typed.
  if (e && bereich && !e->text().trimmed().isEmpty()) {
    const QString fehler = ZahlPruefen(e->text(), *bereich);
    if (!fehler.isEmpty()) {
      // The cell keeps its old text.
      ZahlFehlerZeigen(&gitter_, fehler);
      return;
    }
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

std::pair<int, int> TStringGridVk::UnvollstaendigeZeile(const std::vector<int>& pflicht) const {
  for (int z = 1; z < rowCount(); ++z) {
    bool eingetragen = false;
    // The fixed columns are left out, so a row that holds only a text there still counts as empty.
    for (int s = fixedCols_; s < columnCount() && !eingetragen; ++s) eingetragen = !Cell(s, z).trimmed().isEmpty();
    if (!eingetragen) continue;
    for (int s : pflicht)
      if (Cell(s, z).trimmed().isEmpty()) return {z, s};
  }
  return {-1, -1};
}

bool TStringGridVk::ZeilenVollstaendig(const std::vector<int>& pflicht, const QString& was) {
  const auto [zeile, spalte] = UnvollstaendigeZeile(pflicht);
  if (zeile < 0) return true;
  // The page that holds the grid comes to the front before the box names it.
  for (QWidget* w = this; w->parentWidget() && !w->isWindow(); w = w->parentWidget())
    if (auto* stapel = qobject_cast<QStackedWidget*>(w->parentWidget())) {
      // A QTabWidget keeps its pages in an inner QStackedWidget. Switching through the tab widget
      // moves the tab bar along with the page. The climb goes on to the window, so nested tabs are
      // opened too.
      if (auto* reiter = qobject_cast<QTabWidget*>(stapel->parentWidget())) reiter->setCurrentWidget(w);
      else stapel->setCurrentWidget(w);
    }
  setCurrentCell(zeile, spalte);
  scrollToItem(item(zeile, spalte));
  // A column without a heading is named by its index.
  const QString kopf = Cell(spalte, 0).isEmpty() ? QString::number(spalte) : Cell(spalte, 0);
  QMessageBox::warning(this, window()->windowTitle(),
                       QStringLiteral("%1, Zeile %2: \"%3\" ist leer, so kann die Zeile nicht übernommen werden.\n"
                                      "Bitte ausfüllen oder die Zeile löschen.")
                           .arg(was)
                           .arg(zeile)
                           .arg(kopf));
  return false;
}

TStringGridVk::TStringGridVk(QWidget* eltern, int fixedCols) : QTableWidget(eltern), fixedCols_(fixedCols) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(16 + 4);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Qt starts no editing by itself; an owner that wants typed input has to set edit triggers.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setShowGrid(true);
  setFrameShape(QFrame::Box);
  // The heading and one data row are the smallest grid; ZeileLoeschen keeps to the same minimum.
  SetRowCount(2);
  FreigabeFarbeAnwenden(this);
  setItemDelegate(new TStringGridDelegat(*this));
}

// A later call replaces the range of columns that already have one.
void TStringGridVk::ZahlenSpalten(int von, int bis, const TZahlenBereich& bereich) {
  for (int s = von; s <= bis; ++s) zahlenSpalten_[s] = bereich;
}

const TZahlenBereich* TStringGridVk::ZahlenSpalte(int spalte) const {
  const auto it = zahlenSpalten_.find(spalte);
  return it == zahlenSpalten_.end() ? nullptr : &it->second;
}

void TStringGridVk::changeEvent(QEvent* e) {
  QTableWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) FreigabeFarbeAnwenden(this);
}

void TStringGridVk::SetColCount(int n) {
  setColumnCount(n);
  FixiertDarstellen();
}

void TStringGridVk::SetRowCount(int n) {
  const int alt = rowCount();
  setRowCount(n);
  // New rows start with a null pointer, and cut rows lose theirs. The grid does not own the
  // objects and deletes none.
  objekte_.resize(static_cast<size_t>(std::max(0, n)), nullptr);
  // Gives the new last row empty cells and a null pointer. FixiertDarstellen must follow, because
  // new heading and fixed cells have no items or flags yet.
  if (n > alt) ZeileLeeren(n - 1);
  FixiertDarstellen();
}

void TStringGridVk::FixiertDarstellen() {
  for (int z = 0; z < rowCount(); ++z) {
    for (int s = 0; s < columnCount(); ++s) {
      if (z > 0 && s >= fixedCols_) continue;
      QTableWidgetItem* i = item(z, s);
      if (!i) {
        i = new QTableWidgetItem;
        setItem(z, s, i);
      }
      // Enabled alone, without the selectable and editable flags, keeps the user from selecting or
      // editing the cell.
      i->setFlags(Qt::ItemIsEnabled);
      i->setBackground(palette().brush(QPalette::Button));
    }
  }
}

QString TStringGridVk::Cell(int spalte, int zeile) const {
  const QTableWidgetItem* i = item(zeile, spalte);
  return i ? i->text() : QString();
}

void TStringGridVk::SetCell(int spalte, int zeile, const QString& text) {
  // Positions outside the grid are ignored silently, whereas Cell returns an empty text for them.
  if (zeile < 0 || zeile >= rowCount() || spalte < 0 || spalte >= columnCount()) return;
  QTableWidgetItem* i = item(zeile, spalte);
  if (!i) {
    i = new QTableWidgetItem;
    setItem(zeile, spalte, i);
  }
  i->setText(text);
}

void* TStringGridVk::Object(int zeile) const {
  return zeile >= 0 && static_cast<size_t>(zeile) < objekte_.size() ? objekte_[static_cast<size_t>(zeile)] : nullptr;
}

void TStringGridVk::SetObject(int zeile, void* objekt) {
  if (zeile >= 0 && static_cast<size_t>(zeile) < objekte_.size()) objekte_[static_cast<size_t>(zeile)] = objekt;
}

void TStringGridVk::ZeileKopieren(int von, int nach) {
  // The fixed columns stay behind, so a text there belongs to the position and not to the data
  // that moves.
  for (int s = fixedCols_; s < columnCount(); ++s) SetCell(s, nach, Cell(s, von));
  SetObject(nach, Object(von));
}

void TStringGridVk::ZeileLeeren(int zeile) {
  zeile = Zeile(zeile);
  if (zeile < 0 || zeile >= rowCount()) return;
  for (int s = fixedCols_; s < columnCount(); ++s) SetCell(s, zeile, QString());
  SetObject(zeile, nullptr);
}

// Inserts below the given row and returns the new row's index. With 4 rows and `zeile` 1 the grid
// grows to 5, row 3 is copied to 4 and row 2 to 3, then row 2 is emptied and 2 is returned.
// Copying runs from the bottom up, as otherwise a row would be overwritten before it was moved.
int TStringGridVk::ZeileEinfuegen(int zeile) {
  zeile = Zeile(zeile);
  SetRowCount(rowCount() + 1);
  for (int z = rowCount() - 1; z > zeile + 1; --z) ZeileKopieren(z - 1, z);
  ZeileLeeren(zeile + 1);
  return zeile + 1;
}

bool TStringGridVk::ZeileLoeschen(int zeile) {
  zeile = Zeile(zeile);
  // Closes the gap from the top down: with 4 rows and `zeile` 2, row 3 is copied onto 2 and the
  // last row is then dropped. The lower bound of 1 protects the heading.
  for (int z = std::max(zeile, 1); z < rowCount() - 1; ++z) ZeileKopieren(z + 1, z);
  // The only data row is emptied instead of removed, and false tells the caller that the row count
  // is unchanged.
  if (rowCount() < 3) {
    ZeileLeeren(1);
    return false;
  }
  SetRowCount(rowCount() - 1);
  return true;
}

// Both rows must exist: the cell calls check their range, but the pointer exchange indexes
// objekte_ directly. Only texts change places; items keep their flags and colours.
void TStringGridVk::ZeilenTauschen(int a, int b) {
  for (int s = 0; s < columnCount(); ++s) {
    const QString t = Cell(s, a);
    SetCell(s, a, Cell(s, b));
    SetCell(s, b, t);
  }
  std::swap(objekte_[static_cast<size_t>(a)], objekte_[static_cast<size_t>(b)]);
}

void TStringGridVk::ZeileNachOben(int zeile) {
  zeile = Zeile(zeile);
  if (zeile <= 1 || zeile >= rowCount()) return;
  ZeilenTauschen(zeile, zeile - 1);
  // The selection follows the moved row, so repeated calls for the current row carry it further.
  // The column is kept out of the fixed ones.
  setCurrentCell(zeile - 1, std::max(currentColumn(), fixedCols_));
}

void TStringGridVk::ZeileNachUnten(int zeile) {
  zeile = Zeile(zeile);
  if (zeile < 1 || zeile >= rowCount() - 1) return;
  ZeilenTauschen(zeile, zeile + 1);
  setCurrentCell(zeile + 1, std::max(currentColumn(), fixedCols_));
}

// Selection sort, ascending, from row 1 on: each step looks for the smallest key below row q and
// swaps that row in. Numeric keys 3, empty, 1 become 1, empty, 3. An empty cell at q counts as 0
// in numeric mode, so only a negative number from below takes its place; in text mode it stays
// put. Equal keys may change their order.
void TStringGridVk::Sortieren(int spalte, bool numerisch) {
  auto zahl = [this, spalte](int z, bool& ok) {
    const QString t = Cell(spalte, z).trimmed();
    ok = true;
    if (t.isEmpty()) return 0.0;
    bool gut = false;
    // Accepts a decimal comma as well as a point: "1,5" is read as 1.5.
    const double w = QString(t).replace(',', '.').toDouble(&gut);
    ok = gut;
    return w;
  };
  for (int q = 1; q < rowCount(); ++q) {
    int kleinste = q;
    bool ok = true;
    double schluesselZahl = numerisch ? zahl(q, ok) : 0.0;
    if (!ok) continue;  // a cell that is no number skips this step
    // Texts compare by their UTF-8 bytes, so "10" comes before "9", and capitals come before small
    // letters.
    QByteArray schluesselText = Cell(spalte, q).toUtf8();
    for (int s = q + 1; s < rowCount(); ++s) {
      if (Cell(spalte, s).isEmpty()) continue;  // empty keys are never chosen
      if (numerisch) {
        bool gut = true;
        const double w = zahl(s, gut);
        if (gut && w < schluesselZahl) {
          schluesselZahl = w;
          kleinste = s;
        }
      } else if (Cell(spalte, s).toUtf8() < schluesselText) {
        schluesselText = Cell(spalte, s).toUtf8();
        kleinste = s;
      }
    }
    if (kleinste != q) ZeilenTauschen(q, kleinste);
  }
}
