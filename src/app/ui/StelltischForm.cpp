/*
 * Shows the state of one signal box and passes route commands to it. The combo box supplies a
 * name, StellwerkWaehlen looks the box up through the Verwaltung callback and fills the route and
 * report lists, and the selected route row then decides which registers RegisterZeigen lists and
 * which route the two buttons operate. A box pointer lives no longer than one method call; between
 * calls the window holds the name and a flag saying whether that name was found. Row numbers of
 * the route list serve as route indexes in the box, so the list must stay unsorted and unfiltered.
 */
#include "app/ui/StelltischForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "foundation/ui/Fensterplatz.h"
#include "foundation/ui/Formular.h"
#include "track/StellwerksVerwaltung.h"

namespace {

// Appends without clearing, so callers empty the list first.
void Fuellen(QListWidget* liste, const std::vector<std::string>& zeilen) {
  for (const std::string& z : zeilen) liste->addItem(QString::fromStdString(z));
}

}  // namespace

TFormStelltisch::TFormStelltisch(QWidget* eltern) : QWidget(eltern, Qt::Window) {
  setObjectName(QStringLiteral("FormStelltisch"));
  setWindowTitle(QStringLiteral("Stellwerk"));
  auto* layout = new QVBoxLayout(this);
  auto* kopf = new QHBoxLayout;
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  // Typed names are looked up but never become entries of the drop-down list.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  kopf->addWidget(ComboBox1, 1);
  ButtonAktualisieren = new QPushButton(QStringLiteral("Aktualisieren"), this);
  ButtonAktualisieren->setObjectName(QStringLiteral("ButtonAktualisieren"));
  kopf->addWidget(ButtonAktualisieren);
  ButtonStellen = new QPushButton(QStringLiteral("||"), this);
  ButtonStellen->setObjectName(QStringLiteral("ButtonStellen"));
  ButtonAufloesen = new QPushButton(QStringLiteral("O"), this);
  ButtonAufloesen->setObjectName(QStringLiteral("ButtonAufloesen"));
  kopf->addWidget(ButtonStellen);
  kopf->addWidget(ButtonAufloesen);
  ButtonSchliessen = SchliessenErmoeglichen(this, kopf);
  layout->addLayout(kopf);

  auto* listen = new QGridLayout;
  const auto liste = [this](const char* name) {
    auto* l = new QListWidget(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  ListBoxFahrstr = liste("ListBoxFahrstr");
  ListBoxReg = liste("ListBoxReg");
  ListBoxZuege = liste("ListBoxZuege");
  listen->addWidget(ListBoxFahrstr, 0, 0);
  listen->addWidget(ListBoxReg, 0, 1);
  // The legends wrap, so the window fits beside the main window on a small screen.
  const auto legende = [this](const QString& text) {
    auto* l = new QLabel(text, this);
    l->setWordWrap(true);
    return l;
  };
  listen->addWidget(legende(QStringLiteral("0:RegFrei 1:RegGesperrt 2:RegBelegt 3:RegGeraeumt 4:RegSignalhaltfall "
                                           "5:Teilaufgelöst")),
                    1, 0, 1, 2);
  listen->addWidget(ListBoxZuege, 2, 0, 1, 2);
  listen->addWidget(legende(QStringLiteral("0:VorAufgleisen, 1:FahrwegeBestimmt, 2:Bieten, 3:Angenommen, "
                                           "4:Gestellt, 5:Weitergeboten, 6:Aufgelöst, 7:Rueckgeblockt, "
                                           "8:Abgleisen, 9:KeinFahrweg ")),
                    3, 0, 1, 2);
  layout->addLayout(listen, 1);

  connect(ButtonAktualisieren, &QPushButton::clicked, this, [this] { Aktualisieren(); });
  // The box is editable, so this fires while a name is being typed too, and half a name goes
  // through the same lookup.
  connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& n) { StellwerkWaehlen(n); });
  connect(ListBoxFahrstr, &QListWidget::currentRowChanged, this, [this] { RegisterZeigen(); });
  // A click on a register reads the registers of the selected route again, which shows their
  // present state without changing the route.
  connect(ListBoxReg, &QListWidget::itemClicked, this, [this] { RegisterZeigen(); });
  connect(ButtonStellen, &QPushButton::clicked, this, [this] { FahrstrasseBedienen(1); });
  connect(ButtonAufloesen, &QPushButton::clicked, this, [this] { FahrstrasseBedienen(0); });
  FormularSkalieren(this, 0);
  // A size to start with; the contents alone would make it small.
  resize(640, 480);
  NebenfensterBegleiten(this);
}

void TFormStelltisch::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Verwaltung can be assigned only after construction, so the names are first read here. Later
  // showings keep the list until the button refreshes it.
  if (ersteAnzeige_) {
    Aktualisieren();
    ersteAnzeige_ = false;
  }
}

void TFormStelltisch::Aktualisieren() {
  std::vector<std::string> namen;
  if (TStwStellwerksVerwaltung* v = Verwaltung ? Verwaltung() : nullptr) v->NamenAuflisten(namen);
  // Adding the first item to an empty combo box makes it current. With signals blocked, the refill
  // does not choose a box by itself, and index -1 leaves none selected.
  const QSignalBlocker sperre(ComboBox1);
  ComboBox1->clear();
  for (const std::string& n : namen) ComboBox1->addItem(QString::fromStdString(n));
  ComboBox1->setCurrentIndex(-1);
}

void TFormStelltisch::StellwerkWaehlen(const QString& name) {
  ListBoxFahrstr->clear();
  ListBoxZuege->clear();
  ListBoxReg->clear();
  gewaehlt_ = name.toStdString();
  // Stays false when the name is empty, no administration exists or no box is returned; the lists
  // are then left empty and Stellwerk() gives null.
  gewaehltGesetzt_ = false;
  TStwStellwerksVerwaltung* v = Verwaltung ? Verwaltung() : nullptr;
  TStwStellwerk* box = v && !name.isEmpty() ? v->Stellwerk(gewaehlt_, false) : nullptr;
  if (!box) return;
  gewaehltGesetzt_ = true;
  std::vector<std::string> zeilen;
  box->FahrstrassenAuflisten(zeilen);
  Fuellen(ListBoxFahrstr, zeilen);
  zeilen.clear();
  box->MeldungenAuflisten(zeilen);
  Fuellen(ListBoxZuege, zeilen);
}

TStwStellwerk* TFormStelltisch::Stellwerk() const {
  // Asks the administration anew, so null comes back once the route is gone, even if a name was
  // chosen before.
  TStwStellwerksVerwaltung* v = gewaehltGesetzt_ && Verwaltung ? Verwaltung() : nullptr;
  return v ? v->Stellwerk(gewaehlt_, false) : nullptr;
}

void TFormStelltisch::RegisterZeigen() {
  ListBoxReg->clear();
  TStwStellwerk* box = Stellwerk();
  // Row -1 means no route is selected, as after the route list has been cleared.
  if (!box || ListBoxFahrstr->currentRow() < 0) return;
  std::vector<std::string> zeilen;
  box->RegisterAuflisten(ListBoxFahrstr->currentRow(), zeilen);
  Fuellen(ListBoxReg, zeilen);
}

void TFormStelltisch::FahrstrasseBedienen(uint8_t modus) {
  TStwStellwerk* box = Stellwerk();
  if (box && ListBoxFahrstr->currentRow() >= 0) box->FahrstrasseBedienen(ListBoxFahrstr->currentRow(), modus);
}
