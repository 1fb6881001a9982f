#pragma once
// The program's grid: the cells of every row including the fixed row and
// columns, one pointer per row kept beside the cells, and row operations
// (insert, delete, empty, move, sort). Row 0 and the first FixedCols
// columns are fixed: shown greyed and never selected; rows 1.. are data.
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ui/Zahlenfeld.h"

class TStringGridVk;

// The grid's editing: a cell of a number column takes only what its column
// takes (see ZahlenSpalten). Grids with editors of their own derive from it.
class TStringGridDelegat : public QStyledItemDelegate {
 public:
  explicit TStringGridDelegat(TStringGridVk& gitter);
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  TStringGridVk& gitter_;
};

class TStringGridVk : public QTableWidget {
 public:
  explicit TStringGridVk(QWidget* eltern = nullptr, int fixedCols = 1);

  void SetRowCount(int n);
  int GetRowCount() const { return rowCount(); }
  void SetColCount(int n);
  QString Cell(int spalte, int zeile) const;
  void SetCell(int spalte, int zeile, const QString& text);
  void* Object(int zeile) const;
  void SetObject(int zeile, void* objekt);
  int CurrentRow() const { return currentRow(); }
  int CurrentCol() const { return currentColumn(); }

  // Row arguments of -1 mean the current row.
  int ZeileEinfuegen(int zeile);
  bool ZeileLoeschen(int zeile);
  void ZeileLeeren(int zeile);
  void Sortieren(int spalte, bool numerisch);
  void ZeileNachOben(int zeile);
  void ZeileNachUnten(int zeile);

  int FixedCols() const { return fixedCols_; }

  // The first data row the user entered something into (a cell beyond the
  // fixed columns holds text) that leaves a column of `pflicht` empty, with
  // that column; {-1, -1} when every such row is whole. Rows wholly empty
  // are no entry and pass.
  std::pair<int, int> UnvollstaendigeZeile(const std::vector<int>& pflicht) const;
  // Refuses a row that UnvollstaendigeZeile finds: a box names the row, the
  // column (by its heading) and what the grid holds (`was`), and the empty
  // cell is selected so the user can fill it in or delete the row. Returns
  // true when every row can be kept.
  bool ZeilenVollstaendig(const std::vector<int>& pflicht, const QString& was);

  // The columns `von` to `bis` hold numbers of the range: what the user types
  // into a cell there is checked as a number field's text (an empty cell
  // stays allowed); a refused text leaves the cell as it was.
  void ZahlenSpalten(int von, int bis, const TZahlenBereich& bereich);
  // The range of a number column, or none.
  const TZahlenBereich* ZahlenSpalte(int spalte) const;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  int Zeile(int zeile) const { return zeile < 0 ? currentRow() : zeile; }
  // Exchanges all cells (fixed ones included) and the row pointers.
  void ZeilenTauschen(int a, int b);
  void ZeileKopieren(int von, int nach);
  void FixiertDarstellen();

  int fixedCols_;
  std::vector<void*> objekte_;
  std::map<int, TZahlenBereich> zahlenSpalten_;
};
