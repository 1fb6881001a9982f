#include "foundation/ui/FensterBeschriftungen.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <algorithm>

namespace {

// A translator can only address what has a name; Qt names its own inner
// parts of compound controls "qt_...".
bool Benannt(const QObject* o) {
  const QString name = o->objectName();
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// A child window is listed on its own, not as a part of its parent; popup
// menus and tooltips are parts of the window that holds them.
bool EigenesFenster(const QWidget* w) {
  if (!w->isWindow()) return false;
  const Qt::WindowType typ = w->windowType();
  return typ == Qt::Window || typ == Qt::Dialog || typ == Qt::Tool;
}

bool IstRadioGruppe(const QButtonGroup* gruppe) {
  const auto knoepfe = gruppe->buttons();
  return Benannt(gruppe) && !knoepfe.isEmpty() && std::all_of(knoepfe.begin(), knoepfe.end(), [](auto* k) {
           return qobject_cast<QRadioButton*>(k) != nullptr;
         });
}

// The hint an action was given; Qt answers an unset tooltip with the text.
QString AktionsHinweis(const QAction* aktion) {
  if (!aktion->statusTip().isEmpty()) return aktion->statusTip();
  const QAction ohneHinweis(aktion->text());
  return aktion->toolTip() == ohneHinweis.toolTip() ? QString() : aktion->toolTip();
}

// Every object of the window in child order, without its child windows.
void Sammeln(const QObject* o, std::vector<const QObject*>& alle) {
  for (const QObject* kind : o->children()) {
    const auto* w = qobject_cast<const QWidget*>(kind);
    if (w && EigenesFenster(w)) continue;
    alle.push_back(kind);
    Sammeln(kind, alle);
  }
}

void FensterZeilen(const QWidget* fenster, std::vector<std::string>& zeilen) {
  std::vector<const QObject*> alle;
  Sammeln(fenster, alle);

  // Components shown as the whole they belong to: the label of a labelled edit,
  // the buttons and the box of a radio group.
  QHash<const QObject*, const QLabel*> beschriftung;
  QSet<const QObject*> teile;
  for (const QObject* o : alle) {
    if (const auto* label = qobject_cast<const QLabel*>(o)) {
      const auto* edit = qobject_cast<const QLineEdit*>(label->buddy());
      if (edit && Benannt(edit)) {
        beschriftung.insert(edit, label);
        teile.insert(label);
      }
    } else if (const auto* gruppe = qobject_cast<const QButtonGroup*>(o); gruppe && IstRadioGruppe(gruppe)) {
      for (const QAbstractButton* knopf : gruppe->buttons()) teile.insert(knopf);
      if (const auto* box = qobject_cast<const QGroupBox*>(gruppe->parent())) teile.insert(box);
    }
  }

  const std::string praefix = fenster->objectName().toStdString() + ".";
  auto zeile = [&](const QObject* o, const char* eigenschaft, const QString& text) {
    zeilen.push_back(praefix + o->objectName().toStdString() + "." + eigenschaft + " = " + text.toStdString());
  };
  for (const QObject* o : alle) {
    if (!Benannt(o) || teile.contains(o)) continue;
    if (const auto* knopf = qobject_cast<const QPushButton*>(o)) {
      zeile(o, "Caption", knopf->text());
      if (!knopf->toolTip().isEmpty()) zeile(o, "Hint", knopf->toolTip());
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(o)) {
      zeile(o, "Caption", radio->text());
    } else if (const auto* label = qobject_cast<const QLabel*>(o)) {
      zeile(o, "Caption", label->text());
    } else if (const auto* box = qobject_cast<const QGroupBox*>(o)) {
      zeile(o, "Caption", box->title());
    } else if (qobject_cast<const QLineEdit*>(o)) {
      if (const QLabel* zu = beschriftung.value(o)) zeile(o, "Caption", zu->text());
    } else if (const auto* gruppe = qobject_cast<const QButtonGroup*>(o)) {
      if (!IstRadioGruppe(gruppe)) continue;
      const auto* rahmen = qobject_cast<const QGroupBox*>(gruppe->parent());
      zeile(o, "Caption", rahmen ? rahmen->title() : QString());
      for (const QAbstractButton* k : gruppe->buttons()) zeile(o, "Item", k->text());
    } else if (const auto* aktion = qobject_cast<const QAction*>(o)) {
      zeile(o, "Caption", aktion->text());
      const QString hinweis = AktionsHinweis(aktion);
      if (!hinweis.isEmpty()) zeile(o, "Hint", hinweis);
    }
  }
  zeilen.emplace_back();
}

}  // namespace

std::vector<std::string> FensterBeschriftungen(const std::vector<QWidget*>& fenster) {
  std::vector<std::string> zeilen;
  for (const QWidget* f : fenster) {
    if (f && Benannt(f)) FensterZeilen(f, zeilen);
  }
  return zeilen;
}

std::vector<std::string> FensterBeschriftungen() {
  std::vector<QWidget*> fenster;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (EigenesFenster(w) && Benannt(w) && !qobject_cast<QFileDialog*>(w)) fenster.push_back(w);
  }
  std::stable_sort(fenster.begin(), fenster.end(),
                   [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
  return FensterBeschriftungen(fenster);
}
