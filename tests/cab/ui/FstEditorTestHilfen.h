#pragma once
// What the cab editor's tests share: finding a field's edit on the pages and
// comparing a saved file line by line with the file it was read from.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <sstream>
#include <string>
#include <vector>

namespace fsteditortest {

inline std::vector<std::string> Zeilen(const std::string& text) {
  std::vector<std::string> z;
  std::istringstream s(text);
  for (std::string zeile; std::getline(s, zeile);) z.push_back(zeile);
  return z;
}

// The edit of a field: a line edit of that name, the edit of an editable
// choice or of a spin edit.
inline QLineEdit* Eingabe(QWidget& seiten, const QString& feld) {
  for (QLineEdit* l : seiten.findChildren<QLineEdit*>(feld)) return l;
  for (QComboBox* c : seiten.findChildren<QComboBox*>(feld)) {
    if (c->isEditable()) return c->lineEdit();
  }
  for (QSpinBox* s : seiten.findChildren<QSpinBox*>(feld)) return s->findChild<QLineEdit*>();
  return nullptr;
}

}  // namespace fsteditortest
