/*
 * Shows one TAutor record as five text fields above an OK and cancel row, and turns the fields
 * back into a record. The dialog keeps no record of its own: a caller builds it, fills it with
 * AutorInDialog, runs it and, once it was accepted, takes a new record from AutorAusDialog. Both
 * numbers travel as text in each direction.
 */
#include "foundation/ui/AutorabfrageForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>

#include "foundation/RovuParsen.h"
#include "foundation/ui/Formular.h"

namespace {

QLineEdit* Feld(QFormLayout* form, const char* name, const char* text, QWidget* eltern) {
  auto* e = new QLineEdit(eltern);
  e->setObjectName(name);
  form->addRow(text, e);
  return e;
}

// The shortest text that reads back as the same number.
QString ZahlText(float wert) {
  // A float needs at most nine significant digits to read back exactly, so sign, point and
  // exponent fit easily. 0.1f becomes "0.1", with a point in every locale.
  char text[32];
  const auto [ende, fehler] = std::to_chars(text, text + sizeof text, wert);
  // to_chars writes no terminating zero, so the length has to come from the end pointer.
  return fehler == std::errc() ? QString::fromLatin1(text, static_cast<int>(ende - text)) : QStringLiteral("0");
}

}  // namespace

TFormAutorabfrage::TFormAutorabfrage(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormAutorabfrage");
  setWindowTitle("Autorenabfrage");
  auto* form = new QFormLayout(this);
  LabeledEditVkAutorID = Feld(form, "LabeledEditVkAutorID", "Autor-ID", this);
  LabeledEditVkAutor = Feld(form, "LabeledEditVkAutor", "Autor-Name", this);
  LabeledEditVkemail = Feld(form, "LabeledEditVkemail", "E-Mail", this);
  LabeledEditVkAufwand = Feld(form, "LabeledEditVkAufwand", "Aufwand (Haus-Einheiten)", this);
  LabeledEditVkBemerkung = Feld(form, "LabeledEditVkBemerkung", "Bemerkung", this);
  form->addRow(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));
  FormularSkalieren(this, 3);
}

void AutorInDialog(TFormAutorabfrage& d, const TAutor& autor) {
  d.LabeledEditVkAutorID->setText(QString::number(autor.AutorID));
  d.LabeledEditVkAutor->setText(QString::fromStdString(autor.AutorName));
  d.LabeledEditVkemail->setText(QString::fromStdString(autor.AutorEmail));
  d.LabeledEditVkAufwand->setText(ZahlText(autor.AutorAufwand));
  d.LabeledEditVkBemerkung->setText(QString::fromStdString(autor.AutorBeschreibung));
}

TAutor AutorAusDialog(const TFormAutorabfrage& d) {
  TAutor autor;
  autor.AutorID = ReadInteger(d.LabeledEditVkAutorID->text().toStdString());
  autor.AutorName = d.LabeledEditVkAutor->text().toStdString();
  autor.AutorEmail = d.LabeledEditVkemail->text().toStdString();
  autor.AutorAufwand = ReadSingle(d.LabeledEditVkAufwand->text().toStdString());
  autor.AutorBeschreibung = d.LabeledEditVkBemerkung->text().toStdString();
  return autor;
}
