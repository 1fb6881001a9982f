#pragma once
// The program's grid: the cells of every row including the fixed row and
// columns, one pointer per row kept beside the cells, and row operations
// (insert, delete, empty, move, sort). Row 0 and the first FixedCols
// columns are fixed: shown greyed and never selected; rows 1.. are data.
#include <QTableWidget>

#include <cstdint>
#include <string>
#include <vector>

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
};
