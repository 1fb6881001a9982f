/*
 * Builds a dialog of read-only text pages and fills them with a snapshot of the running
 * simulation. The constructor creates the pages empty, in tab order. Fuellen then copies texts
 * from the graphics object and the timetable into them, and the dialog keeps neither pointer.
 * Nothing here refreshes a page later, so newer values need another call of Fuellen.
 */
#include "app/ui/FehlersucheForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/ui/Formular.h"
#include "sound/RovuSoundVerwaltung.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"

namespace {

// Replaces the whole page, so an empty list leaves it blank. A string that contains line breaks
// takes up several lines.
void Zeilen(QPlainTextEdit* memo, const std::vector<std::string>& zeilen) {
  memo->clear();
  for (const std::string& z : zeilen) memo->appendPlainText(QString::fromStdString(z));
}

}  // namespace

TFormFehlersuche::TFormFehlersuche(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormFehlersuche"));
  setWindowTitle(QStringLiteral("Info und Fehlersuche"));
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(PageControl, 1);
  // The label starts without a parent: setWidget hands it to the scroll area, and addTab hands
  // that to the tab widget. The label is stretched to the visible area, hence the alignment to the
  // top left for short texts.
  const auto label = [this](const char* name, const char* seite) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* rollen = new QScrollArea;
    rollen->setWidget(l);
    rollen->setWidgetResizable(true);
    PageControl->addTab(rollen, QString::fromUtf8(seite));
    return l;
  };
  const auto memo = [this](const char* name, const char* seite) {
    auto* m = new QPlainTextEdit;
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    // Without wrapping, a long list entry stays on one line and is reached by scrolling sideways.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControl->addTab(m, QString::fromUtf8(seite));
    return m;
  };
  LabelZugdaten = label("LabelZugdaten", "Zugdaten");
  LabelFahrdaten = label("LabelFahrdaten", "Fahrdaten");
  MemoFahrplan = memo("MemoFahrplan", "Fahrplan");
  MemoFahrzeuge = memo("MemoFahrzeuge", "Fahrzeuge");
  MemoSounds = memo("MemoSounds", "Sounds");
  MemoSpeicher = memo("MemoSpeicher", "Speicher");
  MemoZuguebersicht = memo("MemoZuguebersicht", "Zugübersicht");
  MemoPhys = memo("MemoPhys", "Physikalische Größen");
  PageControl->setCurrentIndex(0);
  auto* fuss = new QHBoxLayout;
  fuss->addStretch(1);
  auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
  schliessen->setObjectName(QStringLiteral("ButtonSchliessen"));
  fuss->addWidget(schliessen);
  layout->addLayout(fuss);
  connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
  FormularSkalieren(this, 3);
  // A size to start with; the contents alone would make it small.
  resize(640, 520);
}

// Gives the number in decimal, then in upper-case hex padded to two digits, then the name: n = 10
// starts with "10 (x0A)". The caller must keep n between 0 and PhysikGroesse::Anzahl - 1, since it
// indexes the table unchecked.
QString TFormFehlersuche::PhysikZeile(int n) {
  const std::string_view name = PhysikGroessenDefinitionen[static_cast<size_t>(n)].Name;
  return QStringLiteral("%1 (x%2)  %3")
      .arg(n)
      .arg(QString::number(n, 16).toUpper().rightJustified(2, QLatin1Char('0')))
      .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// Both pointers may be null, but a given grafik must already have its Steuerung. Without a
// player's train the first four pages are left untouched, while the other four are rewritten on
// every call.
void TFormFehlersuche::Fuellen(TRovu3Grafik* grafik, const TStwFahrplan* fahrplan) {
  if (const TZug* zug = grafik ? grafik->Steuerung->Spielerzug() : nullptr) {
    LabelZugdaten->setText(QString::fromStdString(zug->StatusText()));
    LabelFahrdaten->setText(QString::fromStdString(zug->PhysikwerteText()));
    Zeilen(MemoFahrplan, zug->FahrplanListe());
    Zeilen(MemoFahrzeuge, zug->FahrzeugListe(true));
  }
  std::vector<std::string> zeilen;
  if (fahrplan) {
    for (const auto& z : fahrplan->Zuege) zeilen.push_back(z->KurzInfo());
  }
  Zeilen(MemoZuguebersicht, zeilen);
  MemoPhys->clear();
  for (int n = 0; n < PhysikGroesse::Anzahl; ++n) MemoPhys->appendPlainText(PhysikZeile(n));
  // The list is shared by several pages. Without this, the train lines would show up under the
  // sounds when there is no sound manager.
  zeilen.clear();
  // The cast gives null for a sound manager of another class, and the sound page is then blank.
  const auto* sound = grafik && grafik->Zentrale
                          ? dynamic_cast<const TSoundVerwaltung*>(grafik->Zentrale->SoundVerwaltung.get())
                          : nullptr;
  if (sound) sound->SoundListe(zeilen);
  Zeilen(MemoSounds, zeilen);
  zeilen.clear();
  if (grafik) grafik->Speicherstatistik(zeilen);
  Zeilen(MemoSpeicher, zeilen);
}
