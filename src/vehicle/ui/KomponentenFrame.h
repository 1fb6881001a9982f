#pragma once
// The base of every editor frame of the vehicle editor: a column of labelled
// fields bound to the values of one data object, and the button
// "Übernehmen". Filling shows every bound value in its display unit; taking
// over copies the fields back, marks the object changed and refreshes the
// owning component's caption in the editor tree. A field whose text the user
// left as it was shown keeps the stored value, so showing a value in a coarser
// unit (whole km/h, four decimals) and taking the page over loses nothing.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "foundation/RovuAufzaehlungen.h"
#include "vehicle/RovuEditorSeite.h"

class QCheckBox;
class QFormLayout;
class QPushButton;
class QVBoxLayout;
class TComboBoxVk;
class TFahrzeugBasisKomponente;
class TLabeledEditVk;
class TRovuXMLObjekt;

class TKomponentenFrame : public QWidget, public TEditorSeite {
 public:
  // `besitzer`: the component whose tree caption the take-over refreshes (the
  // drive for its motor's page); none for objects outside the tree.
  TKomponentenFrame(TRovuXMLObjekt& objekt, TFahrzeugBasisKomponente* besitzer, QWidget* eltern = nullptr);
  ~TKomponentenFrame() override;

  // Shows the object's values.
  void Fuellen() override;
  // "Übernehmen": the values into the object (through the object's own
  // take-over where it has one), changed mark, caption.
  virtual void Uebernehmen();

  QPushButton* ButtonUebernehmen;
  // Runs after every take-over (the page builder refreshes dependent pages).
  std::function<void()> NachUebernahme;

 protected:
  // Copies the fields into the object; the base takes every bound field.
  void WerteUebernehmen() override;
  // Whether every entry the page holds can be kept; a page whose take-over
  // would drop one says so and returns false, and nothing is taken over.
  virtual bool EintraegeVollstaendig() { return true; }
  // The page enters itself as the object's page `platz`, which it leaves
  // again when it goes; "Übernehmen" then runs `uebernehmen`, the object's
  // own take-over, which takes the values back through the page.
  void SeiteAnmelden(TEditorSeite*& platz, std::function<void()> uebernehmen);

  // Fields bound to a value, added to the form in call order.
  // A number shown divided by `faktor` with `nachkomma` decimals.
  TLabeledEditVk* Zahl(const QString& text, float& wert, float faktor = 1.0f, int nachkomma = 4);
  // Binds an edit the page placed itself (its own FloatFaktor applies).
  TLabeledEditVk* Zahl(TLabeledEditVk* e, float& wert, int nachkomma = 4);
  // A volume: a value that is not a positive number would divide the air
  // quantities by zero, so the take-over keeps the stored volume then.
  TLabeledEditVk* Volumen(const QString& text, float& wert);
  TLabeledEditVk* Kmh(const QString& text, float& wert);
  TLabeledEditVk* Grad(const QString& text, float& wert);
  TLabeledEditVk* Ganzzahl(const QString& text, int32_t& wert);
  QCheckBox* Haken(const QString& text, bool& wert);
  // A choice box showing `liste`; the index is read and written through the two functions.
  TComboBoxVk* Auswahl(const QString& text, const TTextListe& liste, std::function<int()> holen,
                       std::function<void(int)> setzen);
  // A caption line in the form.
  void Hinweis(const QString& text);
  // A field with its own show and take functions.
  void Binden(std::function<void()> zeigen, std::function<void()> nehmen);
  // A text; with `knopf` a button "..." beside it.
  TLabeledEditVk* Text(const QString& text, std::string& wert, QPushButton** knopf = nullptr);
  // An edit in the form that no value is bound to; with `knopf` a button "..." beside it.
  TLabeledEditVk* Feld(const QString& text, QPushButton** knopf = nullptr);

  TRovuXMLObjekt& Objekt;
  TFahrzeugBasisKomponente* Besitzer;
  QVBoxLayout* Spalte;  // below the form: what a page adds
  QFormLayout* Formular;

 private:
  struct TBindung {
    std::function<void()> zeigen, nehmen;
  };
  TLabeledEditVk* ZahlBinden(TLabeledEditVk* e, std::function<void()> zeigen, std::function<void()> nehmen);
  std::vector<TBindung> bindungen_;
  TEditorSeite** platz_ = nullptr;
  std::function<void()> uebernehmen_;
};

// Texts of the system as Qt strings.
inline QString QText(const std::string& s) { return QString::fromStdString(s); }
// Names stored relative to the data folder with backslashes; a file outside
// it keeps its full path.
std::string RelativZumDatenordner(const QString& pfad);
// The catenary kinds' names (the seven current systems).
TTextListe Stromsysteme();
