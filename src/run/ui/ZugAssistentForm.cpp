/*
 * Leads through four steps that set up a train: name and type, composition, start and destination,
 * timetable. The form holds one panel per step, and each button closes it with a result code.
 * AssistentStarten drives it: it shows the same form again for each step, takes that step's inputs
 * into the train and moves on or back by the code. Since the form lives through the whole loop,
 * inputs are still there when the user goes back. The form reaches the train through the callbacks
 * ZugverbandLaden and HaltSetzen, which AssistentStarten sets before the first step.
 */
#include "run/ui/ZugAssistentForm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "run/Zug.h"
#include "run/ui/EintragBaumAnsicht.h"
#include "run/ui/ZugEditorUmgebung.h"
#include "run/ui/ZugverbandBaum.h"
#include "track/Rovu3Strecke.h"
#include "vehicle/RovuBremseBasis.h"

namespace {

// Result code for a step back. It has to differ from 1 (on) and 2 (quit), which the other buttons
// pass to done().
constexpr int ErgebnisZurueck = 4;

QLabel* Info(const QString& text, QWidget* eltern) {
  auto* l = new QLabel(text, eltern);
  l->setWordWrap(true);
  return l;
}

}  // namespace

TFormZugAssistent::TFormZugAssistent(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormZugAssistent"));
  setWindowTitle(QStringLiteral("Zug-Assistent"));
  auto* haupt = new QVBoxLayout(this);
  LabelTitel = new QLabel(this);
  QFont f = LabelTitel->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.4);
  LabelTitel->setFont(f);
  LabelTitel->setStyleSheet(QStringLiteral("color: #AC8253;"));
  haupt->addWidget(LabelTitel);

  PanelA = new QWidget(this);
  auto* la = new QFormLayout(PanelA);
  LabeledEditVkZugGattung = new TLabeledEditVk(QStringLiteral("Gattung"), PanelA);
  LabeledEditVkZugGattung->setObjectName(QStringLiteral("LabeledEditVkZugGattung"));
  la->addRow(LabeledEditVkZugGattung->EditLabel(), LabeledEditVkZugGattung);
  la->addRow(Info(QStringLiteral("Z.B.: ICE, Dg, IR, Lz, Gag"), PanelA));
  LabeledEditVkZugNr = new TLabeledEditVk(QStringLiteral("Zug-Nummer"), PanelA);
  LabeledEditVkZugNr->setObjectName(QStringLiteral("LabeledEditVkZugNr"));
  la->addRow(LabeledEditVkZugNr->EditLabel(), LabeledEditVkZugNr);
  la->addRow(Info(QStringLiteral("Zahlen oder Text, darf nur einmal pro Fahrplan vorkommen"), PanelA));
  RadioGroupZugTyp = new QButtonGroup(this);
  RadioGueterzug = new QRadioButton(QStringLiteral("Güterzug"), PanelA);
  // The ids become the train type: 1 for a passenger train, while 0 and no choice at all (-1) both
  // end up as 0.
  RadioReisezug = new QRadioButton(QStringLiteral("Reisezug"), PanelA);
  RadioGroupZugTyp->addButton(RadioGueterzug, 0);
  RadioGroupZugTyp->addButton(RadioReisezug, 1);
  la->addRow(QStringLiteral("Zugtyp"), RadioGueterzug);
  la->addRow(QString(), RadioReisezug);
  la->addRow(Info(QStringLiteral("Güterzug: Fährt von Hauptsignal zu Hauptsignal"), PanelA));
  la->addRow(Info(QStringLiteral("Reisezug: Fährt ggf. Bahnsteige an und Türschließsystem ist aktiv"), PanelA));
  haupt->addWidget(PanelA);

  PanelB = new QWidget(this);
  // Tracking and the filter belong together: eventFilter enables the next button on a mouse move
  // over this panel, and without tracking a move would need a pressed button.
  PanelB->setMouseTracking(true);
  PanelB->installEventFilter(this);
  auto* lb = new QFormLayout(PanelB);
  ComboBoxVkBremsstellungZug = new TComboBoxVk(PanelB);
  ComboBoxVkBremsstellungZug->setObjectName(QStringLiteral("ComboBoxVkBremsstellungZug"));
  // Filled in table order and not sorted, because AssistentStarten stores the position in this
  // list as the train's brake position.
  for (const TBremsstellung& b : TBremsstellungDef) {
    ComboBoxVkBremsstellungZug->addItem(QString::fromUtf8(b.Name.data(), static_cast<int>(b.Name.size())));
  }
  // The last table entry is preselected.
  ComboBoxVkBremsstellungZug->setCurrentIndex(ComboBoxVkBremsstellungZug->count() - 1);
  lb->addRow(QStringLiteral("Bremsstellung"), ComboBoxVkBremsstellungZug);
  TreeViewFzg = new TZugverbandBaum(PanelB);
  TreeViewFzg->setObjectName(QStringLiteral("TreeViewFzg"));
  lb->addRow(TreeViewFzg);
  ButtonZugverbandLaden = new QPushButton(QStringLiteral("Zugverband laden..."), PanelB);
  lb->addRow(ButtonZugverbandLaden);
  lb->addRow(Info(QStringLiteral("Die Auswahl individueller Fahrzeuge und Änderungen am Zugverband sind im "
                                 "Nachgang im Zug-Editor möglich."), PanelB));
  haupt->addWidget(PanelB);

  PanelC = new QWidget(this);
  auto* lc = new QFormLayout(PanelC);
  TreeViewEinsatzFahrstrasse = new QTreeWidget(PanelC);
  TreeViewEinsatzFahrstrasse->setObjectName(QStringLiteral("TreeViewEinsatzFahrstrasse"));
  TreeViewEinsatzFahrstrasse->setHeaderHidden(true);
  lc->addRow(Info(QStringLiteral("Fahrstraße, in der der Zug aufgegleist wird"), PanelC));
  lc->addRow(TreeViewEinsatzFahrstrasse);
  ComboBoxVkZielBetrStelle = new TComboBoxVk(PanelC);
  ComboBoxVkZielBetrStelle->setObjectName(QStringLiteral("ComboBoxVkZielBetrStelle"));
  lc->addRow(QStringLiteral("Ziel-Betriebsstelle"), ComboBoxVkZielBetrStelle);
  SpinEditVkAufenthalt = new TSpinEditVk(PanelC);
  SpinEditVkAufenthalt->setObjectName(QStringLiteral("SpinEditVkAufenthalt"));
  SpinEditVkAufenthalt->setRange(0, 100000);
  SpinEditVkAufenthalt->setValue(1);
  lc->addRow(QStringLiteral("Standard Aufenthalt [min]"), SpinEditVkAufenthalt);
  haupt->addWidget(PanelC);

  PanelD = new QWidget(this);
  auto* ld = new QVBoxLayout(PanelD);
  TreeViewFahrplan = new QTreeWidget(PanelD);
  TreeViewFahrplan->setObjectName(QStringLiteral("TreeViewFahrplan"));
  TreeViewFahrplan->setHeaderHidden(true);
  ld->addWidget(TreeViewFahrplan);
  auto* ldk = new QHBoxLayout;
  ButtonHalt = new QPushButton(QStringLiteral("Als Halt festlegen"), PanelD);
  ButtonDurchfahrt = new QPushButton(QStringLiteral("Als Durchfahrt festlegen"), PanelD);
  ldk->addWidget(ButtonHalt);
  ldk->addWidget(ButtonDurchfahrt);
  ld->addLayout(ldk);
  ld->addWidget(Info(QStringLiteral("Der Zug wurde jetzt vorkonfiguriert. Weitere Einstellungen bietet der "
                                    "Zug-Editor -> Klicken Sie dafür auf \"Fertigstellen\""), PanelD));
  haupt->addWidget(PanelD);

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  ButtonZurueck = new QPushButton(QStringLiteral("<< Zurück"), this);
  ButtonWeiter = new QPushButton(QStringLiteral("Weiter >>"), this);
  ButtonFertigstellen = new QPushButton(QStringLiteral("Fertigstellen"), this);
  ButtonBeenden = new QPushButton(QStringLiteral("Beenden"), this);
  for (QPushButton* b : {ButtonZurueck, ButtonWeiter, ButtonFertigstellen, ButtonBeenden}) {
    // Keeps these buttons from becoming the dialog's default, so Enter in a text field does not
    // turn the page.
    b->setAutoDefault(false);
    knoepfe->addWidget(b);
  }
  haupt->addLayout(knoepfe);
  OpenDialogVkZugverband = std::make_unique<TOpenDialogVk>();
  // The 1 must be 64 bits wide: shifting a plain int by 53 is undefined.
  OpenDialogVkZugverband->RovuFilter = uint64_t{1} << 53;
  OpenDialogVkZugverband->RovuFilterStart = 53;

  connect(ButtonZurueck, &QPushButton::clicked, this, [this] { done(ErgebnisZurueck); });
  connect(ButtonWeiter, &QPushButton::clicked, this, [this] { done(1); });
  // The same code as for the next step: after step 4 the loop counts to 5 and ends. SchrittZeigen
  // shows one of these two buttons at a time.
  connect(ButtonFertigstellen, &QPushButton::clicked, this, [this] { done(1); });
  connect(ButtonBeenden, &QPushButton::clicked, this, [this] { done(2); });
  connect(LabeledEditVkZugNr, &QLineEdit::textChanged, this, [this] { WeiterPruefen(); });
  // Step 2 asks nothing that must be filled: a look at it is enough, and so is a choice made on it.
  connect(ComboBoxVkBremsstellungZug, &QComboBox::currentIndexChanged, this, [this] {
    if (schritt_ == 2) ButtonWeiter->setEnabled(true);
  });
  connect(TreeViewEinsatzFahrstrasse, &QTreeWidget::itemSelectionChanged, this, [this] { WeiterPruefen(); });
  connect(ComboBoxVkZielBetrStelle, &QComboBox::currentIndexChanged, this, [this] { WeiterPruefen(); });
  connect(ButtonZugverbandLaden, &QPushButton::clicked, this, [this] {
    // Empty until AssistentStarten sets it, and calling an empty std::function would throw; the
    // same holds for HaltSetzen below.
    if (ZugverbandLaden) ZugverbandLaden();
  });
  auto halt = [this](bool h) {
    if (HaltSetzen) HaltSetzen(h);
  };
  connect(ButtonHalt, &QPushButton::clicked, this, [halt] { halt(true); });
  connect(ButtonDurchfahrt, &QPushButton::clicked, this, [halt] { halt(false); });
  connect(TreeViewFahrplan, &QTreeWidget::itemSelectionChanged, this, [this] {
    // Items that carry no timetable entry leave both buttons disabled, since there is no time to
    // change on them.
    const bool eintrag = TEintragBaumAnsicht::Eintrag(TreeViewFahrplan->currentItem()) != nullptr;
    ButtonHalt->setEnabled(eintrag);
    ButtonDurchfahrt->setEnabled(eintrag);
  });
  FormularSkalieren(this, 0);
}

TFormZugAssistent::~TFormZugAssistent() = default;

// Switches the form to one step, 1 to 4; other numbers would read past the titles. It is called
// before each showing of the form, also when coming back to a step.
void TFormZugAssistent::SchrittZeigen(int schritt) {
  // Set first, because WeiterPruefen at the end decides by it.
  schritt_ = schritt;
  static const char* const titel[] = {"Schritt 1: Zugname und Zugtyp", "Schritt 2: Zugverband",
                                      "Schritt 3: Einsatz und Ziel", "Schritt 4: Fahrplan"};
  LabelTitel->setText(QString::fromUtf8(titel[schritt - 1]));
  PanelA->setVisible(schritt == 1);
  PanelB->setVisible(schritt == 2);
  PanelC->setVisible(schritt == 3);
  PanelD->setVisible(schritt == 4);
  ButtonWeiter->setVisible(schritt != 4);
  ButtonFertigstellen->setVisible(schritt == 4);
  ButtonZurueck->setEnabled(schritt > 1);
  // Off at first, then WeiterPruefen turns it on again if the step's inputs are already filled, as
  // after a step back. Step 2 has no such check and waits for the mouse or a choice.
  ButtonWeiter->setEnabled(false);
  ButtonHalt->setEnabled(false);
  ButtonDurchfahrt->setEnabled(false);
  WeiterPruefen();
}

// Enables the next button once the step has what it needs: a train number in step 1, a route and a
// destination in step 3. It does not switch the button off; SchrittZeigen does that.
void TFormZugAssistent::WeiterPruefen() {
  if (schritt_ == 1 && !LabeledEditVkZugNr->text().isEmpty()) ButtonWeiter->setEnabled(true);
  if (schritt_ == 3 && !GewaehlteFahrstrasse(*TreeViewEinsatzFahrstrasse).empty() &&
      !ComboBoxVkZielBetrStelle->currentText().isEmpty()) {
    ButtonWeiter->setEnabled(true);
  }
}

bool TFormZugAssistent::eventFilter(QObject* ziel, QEvent* e) {
  // Watches without consuming: the event goes on to the base class in either case. The step is
  // checked so that a late event of this panel cannot enable the button for another step.
  if (ziel == PanelB && schritt_ == 2 && (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)) {
    ButtonWeiter->setEnabled(true);
  }
  return QDialog::eventFilter(ziel, e);
}

// Runs the assistant on `zug`, which is changed directly as the steps are left, so quitting does
// not take back what earlier steps wrote. `zeigen` can stand in for the modal exec() and has to
// return the same codes: 1 on, 2 quit, 4 back.
void AssistentStarten(TZug& zug, const TZugEditorUmgebung& umgebung, QWidget* eltern,
                      std::function<int(TFormZugAssistent&)> zeigen) {
  TFormZugAssistent form(eltern);
  if (!zeigen) zeigen = [](TFormZugAssistent& f) { return f.exec(); };
  // Without a track the routes and destinations stay empty, and step 3 has nothing to choose from.
  if (umgebung.Strecke) {
    FahrstrassenBaumFuellen(*form.TreeViewEinsatzFahrstrasse, umgebung.Stellwerke);
    std::vector<std::string> ziele;
    umgebung.Strecke->BetriebsstellenAuflisten(ziele);
    for (const std::string& z : ziele) form.ComboBoxVkZielBetrStelle->addItem(QString::fromStdString(z));
    // Adding the first item to an empty box selects it. The selection is removed so that the user
    // has to pick a destination before step 3 lets them go on.
    form.ComboBoxVkZielBetrStelle->setCurrentIndex(-1);
  }
  // Set ahead of the loop, so the train has its track when step 3 builds the timetable.
  zug.Strecke = umgebung.Strecke;
  // Captures by reference, which holds because the form and the loop that shows it both end within
  // this function.
  form.ZugverbandLaden = [&] {
    TOpenDialogVk& d = *form.OpenDialogVkZugverband;
    d.InitialDir = QString::fromStdString(umgebung.Datenordner);
    // Cancelling the file dialog leaves the train and the tree as they were.
    if (!d.Execute(&form)) return;
    ZugverbandLadenZeigen(zug, umgebung.Datenordner, DatenordnerRelativ(d.FileName.toStdString()), *form.TreeViewFzg,
                          &form);
  };
  form.HaltSetzen = [&](bool halt) {
    TStwFahrplanEintrag* e = TEintragBaumAnsicht::Eintrag(form.TreeViewFahrplan->currentItem());
    if (!e) return;
    // Times count in days, so minutes are divided by 1440. A departure at 0.5 (noon) with a stay
    // of 3 minutes gives an arrival at about 0.4979, which is 11:57. An arrival of 0 marks passing
    // through.
    e->Ank = halt ? e->Abf - form.SpinEditVkAufenthalt->value() / 1440.0 : 0;
    // The tree is rebuilt from the train so that it shows the changed entry.
    FahrplanInBaum(zug, *form.TreeViewFahrplan);
  };
  int schritt = 1;
  while (schritt >= 1 && schritt < 5) {
    form.SchrittZeigen(schritt);
    const int ergebnis = zeigen(form);
    // The inputs are taken before the result is looked at, so they also reach the train when the
    // user goes back or quits.
    switch (schritt) {
      case 1:
        zug.Gattung = form.LabeledEditVkZugGattung->text().toStdString();
        zug.Nummer = form.LabeledEditVkZugNr->text().toStdString();
        zug.Zugtyp = form.RadioGroupZugTyp->checkedId() == 1 ? 1 : 0;
        break;
      case 2:
        // No selection is -1 and becomes 0, since the cast to an unsigned byte would turn it into
        // 255.
        zug.Bremsstellung = static_cast<uint8_t>(std::max(0, form.ComboBoxVkBremsstellungZug->currentIndex()));
        break;
      case 3:
        // Runs each time step 3 is left, with the route, destination and stay chosen at that
        // moment. The tree is filled afterwards, in time for step 4 to show the result.
        zug.AssistentFahrplanErstellen(GewaehlteFahrstrasse(*form.TreeViewEinsatzFahrstrasse),
                                       form.ComboBoxVkZielBetrStelle->currentText().toStdString(), umgebung.Startzeit,
                                       form.SpinEditVkAufenthalt->value());
        FahrplanInBaum(zug, *form.TreeViewFahrplan);
        break;
      default:
        break;
    }
    if (ergebnis == 2) break;
    // Back from step 3 leads to 2, on from step 3 to 4, and on from step 4 to 5, which ends the
    // loop.
    schritt += ergebnis == ErgebnisZurueck ? -1 : 1;
  }
}
