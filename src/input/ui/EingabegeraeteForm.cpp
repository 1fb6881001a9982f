/*
 * Builds the input-device window and ties its pages to the manager Verwaltung, which creates the
 * devices and calls back here for each controller or desk page. The constructor sets the
 * callbacks, loads the settings, sets up the devices and applies the keyboard layout, in that
 * order. While the window is shown, a timer passes held inputs to the device whose page is open.
 * Hiding it stops the timer and saves layouts and settings. Reconnecting saves the layouts, frees
 * pages and devices and sets them up again, so pointers to either do not outlast it.
 */
#include "input/ui/EingabegeraeteForm.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/PIRailDriver.h"
#include "input/RovuFahrpultDll.h"
#include "input/ui/AutozuordnungForm.h"
#include "input/ui/FrameDBFahrpult.h"
#include "input/ui/FrameFahrpultDll.h"
#include "input/ui/FrameJoystick.h"
#include "input/ui/FramePIRaildriver.h"
#include "input/ui/SchnellzuordnungForm.h"
#include "foundation/ui/Drucken.h"
#include "input/ui/TastaturDrucken.h"
#include "input/ui/TastaturEingabe.h"
#include "input/ui/Tastenfeld.h"
#include "input/ui/ZuordnungsGitter.h"
#include "platform/fs/DataPath.h"

namespace {

const char* const kErfassen = "Tastenzuordnung aktivieren (Feld markieren, Taste drücken/bewegen)";

// A layout file another program saved since this window read it, where
// both changed more than the assignments: "No" (the default) keeps the
// other's, and this layout holds until the program ends.
bool AnderswoGeaendertUeberschreiben(QWidget* eltern, const std::string& datei) {
  const std::string text =
      "Die Datei " + datei + " wurde seit dem Öffnen dieses Fensters von einem anderen Programm gespeichert, und "
      "hier wie dort wurde mehr als die Belegung geändert (Kalibrierung, Anschluss oder Benutzung). Wird sie mit "
      "der hier eingestellten überschrieben, geht das dort Gespeicherte verloren; sonst bleibt sie, wie sie ist, "
      "und die hier eingestellte gilt bis zum Programmende.\n\nÜberschreiben?";
  return QMessageBox::question(eltern, QStringLiteral("Rovu"), QString::fromStdString(DateinameAnzeigen(text)),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString EingabeOrdner() {
  return QString::fromStdString(platform::resolveDataPath("_setup\\input", Datenverzeichnis).string());
}

}  // namespace

TFormEingabegeraete::TFormEingabegeraete(QWidget* eltern, std::function<bool()> iniBenutzen, bool geraeteSpaeter)
    : QDialog(eltern), geraeteSpaeter_(geraeteSpaeter) {
  // Handed over before settings are loaded or devices are set up below.
  Verwaltung.IniBenutzen = std::move(iniBenutzen);
  setObjectName("FormEingabegeraete");
  setWindowTitle("Eingabegeräte");
  auto* l = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  l->addWidget(PageControl, 1);

  // Keyboard page.
  auto* tastatur = new QWidget;
  auto* tl = new QVBoxLayout(tastatur);
  Vorauswahl = new TComboBoxVk(tastatur);
  Vorauswahl->setObjectName("Vorauswahl");
  Vorauswahl->addItems({"Rovu PC", "Rovu Laptop (PC-ähnlich)", "Rovu Laptop (für reine Laptop-Fahrer)",
                        "Keine Tastatur", "Individuell (Tabellenfeld markieren und Taste drücken)"});
  tl->addWidget(Vorauswahl);
  auto* mitte = new QHBoxLayout;
  TastaturGitter = ZuordnungsGitterErzeugen(tastatur, 4);
  TastaturGitter->setObjectName("TastaturGitter");
  // Two filters are needed because key events go to the grid itself and mouse events to its
  // viewport.
  TastaturGitter->installEventFilter(this);
  TastaturGitter->viewport()->installEventFilter(this);
  mitte->addWidget(TastaturGitter, 1);
  auto* rechts = new QVBoxLayout;
  rechts->addWidget(new QLabel("Belegungsübersicht", tastatur));
  LabelBericht = new QLabel(tastatur);
  LabelBericht->setObjectName("LabelBericht");
  LabelBericht->setWordWrap(true);
  LabelBericht->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  rechts->addWidget(LabelBericht, 1);
  ButtonLaden = new QPushButton("Laden...", tastatur);
  ButtonSpeichern = new QPushButton("Speichern...", tastatur);
  ButtonDrucken = new QPushButton("Drucken...", tastatur);
  for (QPushButton* b : {ButtonLaden, ButtonSpeichern, ButtonDrucken}) rechts->addWidget(b);
  mitte->addLayout(rechts);
  tl->addLayout(mitte, 1);
  Tastenfeld = new QWidget(tastatur);
  TastenfeldErzeugen(Tastenfeld);
  tl->addWidget(Tastenfeld, 0, Qt::AlignHCenter);
  PageControl->addTab(tastatur, "Tastatur");

  // Game controllers and desks.
  auto seite = [this](const char* titel, const char* benutzen, QCheckBox*& check, QTabWidget*& seiten,
                      QCheckBox*& erfassen) {
    auto* s = new QWidget;
    auto* sl = new QVBoxLayout(s);
    check = new QCheckBox(benutzen, s);
    check->setChecked(true);
    sl->addWidget(check);
    seiten = new QTabWidget(s);
    sl->addWidget(seiten, 1);
    // The page must stay the direct parent of this box: ZuordnungErfassen recognises the open page
    // by the box's parentWidget.
    erfassen = new QCheckBox(kErfassen, s);
    sl->addWidget(erfassen);
    PageControl->addTab(s, titel);
  };
  seite("Gamecontroller", "Gamecontroller benutzen", CheckJoysticks, JoystickSeiten, CheckJoystickErfassen);
  seite("Fahrpulte", "Fahrpulte benutzen", CheckFahrpulte, FahrpultSeiten, CheckFahrpultErfassen);

  auto* fuss = new QHBoxLayout;
  ButtonNeuVerbinden = new QPushButton("Geräte neu verbinden", this);
  ButtonSchliessen = new QPushButton("Schließen", this);
  fuss->addWidget(ButtonNeuVerbinden);
  fuss->addStretch();
  fuss->addWidget(ButtonSchliessen);
  l->addLayout(fuss);

  Timer = new QTimer(this);
  // Captures 25 times a second, but only between showEvent and hideEvent, which start and stop the
  // timer.
  Timer->setInterval(40);
  connect(Timer, &QTimer::timeout, this, [this] { ZuordnungErfassen(); });

  // The manager gets a plain pointer; the table stays owned by this window.
  tastaturTabelle_ = std::make_unique<TGitterTabelle>(TastaturGitter);
  Verwaltung.TastaturTabelle = tastaturTabelle_.get();
  Verwaltung.TastenSteuerelement = [this](int32_t sc) { return TastenSteuerelementSuchen(sc); };
  Verwaltung.InfoAnzeige = [this](const std::string& t) { LabelBericht->setText(QString::fromStdString(t)); };
  // Pages are added in the order of these calls. ZuordnungErfassen uses the tab index as index
  // into Verwaltung.Joysticks, so both orders have to agree.
  Verwaltung.JoystickEinrichten = [this](TJoystick& j, size_t n) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Tab%1").arg(n));
    auto* frame = new TFrameJoystick(tab, static_cast<int>(n));
    (new QVBoxLayout(tab))->addWidget(frame);
    JoystickSeiten->addTab(tab, QString::fromStdString(j.Bezeichnung()));
    frame->Binden(j);
    JoystickFrames.push_back(frame);
  };
  // A desk page is made in two steps, one before the desk is opened and one after, when it is
  // known whether the desk is kept.
  Verwaltung.FahrpultEinrichten = [this](TFahrpult& p) { FahrpultSeiteAnlegen(p); };
  Verwaltung.FahrpultFertig = [this](TFahrpult& p, bool behalten) { FahrpultSeiteFertig(p, behalten); };
  for (TTastenLabel* t : Tastenlabels(Tastenfeld)) {
    t->Geklickt = [this](uint32_t farbe) {
      if (Verwaltung.Tastatur) Verwaltung.Tastatur->GruppeAnzeigen(farbe);
    };
    // Labels with a code outside 0 to 255 stay out of the table; if two labels share a code, the
    // later one is found.
    if (t->Scancode() >= 0 && t->Scancode() < 256) tastenNachCode_[static_cast<size_t>(t->Scancode())] = t;
  }
  TastaturEingabeInstallieren(this);

  connect(ButtonLaden, &QPushButton::clicked, this, [this] { TastaturLaden(); });
  connect(ButtonSpeichern, &QPushButton::clicked, this, [this] { TastaturSpeichern(); });
  connect(ButtonDrucken, &QPushButton::clicked, this, [this] { Drucken(); });
  connect(ButtonNeuVerbinden, &QPushButton::clicked, this, [this] { GeraeteNeuVerbinden(); });
  connect(ButtonSchliessen, &QPushButton::clicked, this, [this] { close(); });
  // The clicked signal comes only from the user, so the setChecked calls further down do not
  // trigger a reconnection; toggled would fire there too.
  connect(CheckJoysticks, &QCheckBox::clicked, this, [this](bool an) {
    Verwaltung.JoysticksBenutzen = an;
    GeraeteNeuVerbinden();
  });
  connect(CheckFahrpulte, &QCheckBox::clicked, this, [this](bool an) {
    Verwaltung.FahrpulteBenutzen = an;
    GeraeteNeuVerbinden();
  });

  FormularSkalieren(this, 0);
  // Must come before the check boxes, the device setup and the layout choice, which all use the
  // loaded values.
  Verwaltung.EinstellungenLaden();
  CheckJoysticks->setChecked(Verwaltung.JoysticksBenutzen);
  CheckFahrpulte->setChecked(Verwaltung.FahrpulteBenutzen);
  Verwaltung.GeraeteEinrichten(geraeteSpaeter_);
  geraeteSpaeter_ = false;  // a reconnection sets up everything at once
  const int wahl = Verwaltung.Vorauswahl;
  // The signal is connected only after this, and the choice is applied by a direct call. Otherwise
  // a stored item 0, which is already current, would send no signal and never be applied, while
  // another item would be applied twice.
  Vorauswahl->setCurrentIndex(wahl);
  VorauswahlGewaehlt(wahl);
  connect(Vorauswahl, &QComboBox::currentIndexChanged, this, [this](int n) { VorauswahlGewaehlt(n); });
  // Only layouts 0 to 3 are built in, so item 4 takes its keys from the stored individual layout.
  if (wahl == VorauswahlIndividuell) Verwaltung.IndividuellesLayoutLaden();
}

// Members are destroyed in reverse order, so tastaturTabelle_ would go before Verwaltung; freeing
// the devices here happens while the table and the grids still exist.
TFormEingabegeraete::~TFormEingabegeraete() { Freigeben(); }

TTastenSteuerelement* TFormEingabegeraete::TastenSteuerelementSuchen(int32_t scancode) {
  return scancode >= 0 && scancode < 256 ? tastenNachCode_[static_cast<size_t>(scancode)] : nullptr;
}

// Deleting a page also removes it from its tab widget, so each loop ends when the count reaches 0.
// The frame lists are emptied first because their pointers die with the pages.
void TFormEingabegeraete::Freigeben() {
  // The pages first: each unbinds its grid from its device.
  JoystickFrames.clear();
  while (JoystickSeiten->count() > 0) delete JoystickSeiten->widget(0);
  FahrpultFrames.clear();
  while (FahrpultSeiten->count() > 0) delete FahrpultSeiten->widget(0);
  // Numbering starts again, so library desks get the same page names after a reconnection.
  naechsteDllNummer_ = 0;
  Verwaltung.GeraeteFreigeben();
}

void TFormEingabegeraete::Einrichten() { Verwaltung.GeraeteEinrichten(); }

void TFormEingabegeraete::GeraeteNachholen() { Verwaltung.GeraeteNachholen(); }

// The page is built without a parent and kept in neueFahrpultSeite_ until FahrpultSeiteFertig adds
// or deletes it. A desk of none of the three types gets an empty page.
void TFormEingabegeraete::FahrpultSeiteAnlegen(TFahrpult& p) {
  auto* tab = new QWidget;
  auto* l = new QVBoxLayout(tab);
  QWidget* frame = nullptr;
  if (auto* rd = dynamic_cast<TPIRailDriver*>(&p)) {
    tab->setObjectName("TabPIRaildriver");
    auto* f = new TFramePIRaildriver(tab);
    f->Binden(*rd);
    frame = f;
  } else if (auto* db = dynamic_cast<TDB_LZBPZB_Fahrpult*>(&p)) {
    tab->setObjectName("TabDBPult");
    auto* f = new TFrameDB_LZBPZB_Fahrpult(tab);
    f->Binden(*db);
    frame = f;
  } else if (auto* dll = dynamic_cast<TFahrpultDll*>(&p)) {
    tab->setObjectName(QStringLiteral("TabFahrpult%1").arg(naechsteDllNummer_));
    // The number rises only after both uses, so the first library desk is TabFahrpult0 with number
    // 0. A desk that is dropped later has still used up its number.
    auto* f = new TFrameFahrpultDll(tab, naechsteDllNummer_++);
    f->Binden(*dll);
    frame = f;
  }
  if (frame) l->addWidget(frame);
  neueFahrpultSeite_ = tab;
}

void TFormEingabegeraete::FahrpultSeiteFertig(TFahrpult& p, bool behalten) {
  // Taking the pointer out of the member means the page cannot be added or deleted twice.
  QWidget* tab = std::exchange(neueFahrpultSeite_, nullptr);
  if (!tab) return;
  if (!behalten) {
    delete tab;  // its frame lets go of the desk's grid
    return;
  }
  // Only kept desks get a tab, since ZuordnungErfassen uses the tab index for
  // Verwaltung.Fahrpulte.
  FahrpultSeiten->addTab(tab, QString::fromStdString(p.Bezeichnung()));
  FahrpultFrames.push_back(tab);
}

void TFormEingabegeraete::Autozuordnung() {
  // The window lives only for this call, so the manager must be finished with it on return.
  TFormAutozuordnung fenster(parentWidget());
  fenster.Wartefaktor = ZuordnungWartefaktor;
  Verwaltung.Autozuordnung(fenster);
}

void TFormEingabegeraete::Schnellzuordnung() {
  TFormSchnellzuordnung fenster(parentWidget());
  fenster.Wartefaktor = ZuordnungWartefaktor;
  Verwaltung.Schnellzuordnung(fenster);
}

void TFormEingabegeraete::LayoutsSpeichern() {
  const std::vector<TLayoutFehler> fehler = Verwaltung.LayoutsSpeichern();
  if (fehler.empty()) return;
  // The layouts stay on their devices for this run; the files keep what they held.
  std::string dateien, gruende;
  for (const TLayoutFehler& f : fehler) {
    dateien += (dateien.empty() ? "" : ", ") + f.Datei;
    // Every file is named, but a reason already contained in the text is not repeated: two files
    // failing alike give "a.xml, b.xml" and one reason.
    if (!f.Grund.empty() && gruende.find(f.Grund) == std::string::npos) gruende += (gruende.empty() ? "" : "\n") + f.Grund;
  }
  // The save made on closing runs when this window is already hidden, so the box then goes over
  // the parent.
  SpeicherfehlerZeigen(isVisible() ? this : parentWidget(), dateien, gruende);
}

void TFormEingabegeraete::GeraeteNeuVerbinden() {
  // What the pages chose (a desk's port) is where the new devices look.
  LayoutsSpeichern();
  // The old pages and devices have to go first, or the setup would add a second set of pages
  // beside them.
  Freigeben();
  Einrichten();
}

void TFormEingabegeraete::VorauswahlGewaehlt(int n) {
  // Cleared before the choice is applied, so that a report arriving through InfoAnzeige during it
  // stays visible.
  LabelBericht->clear();
  const bool individuell = n == VorauswahlIndividuell;
  // The built-in layouts can be viewed and printed but not edited, loaded over or saved from here.
  TastaturGitter->setEnabled(individuell);
  ButtonLaden->setEnabled(individuell);
  ButtonSpeichern->setEnabled(individuell);
  Verwaltung.VorauswahlWaehlen(n);
}

void TFormEingabegeraete::ZuordnungErfassen() {
  QWidget* seite = PageControl->currentWidget();
  // The keyboard is the first tab and has no capture box; the other two pages capture only while
  // theirs is checked.
  if (PageControl->indexOf(seite) == 0) {
    if (Verwaltung.Tastatur) Verwaltung.Tastatur->TasteErfassen();
  } else if (seite == CheckJoystickErfassen->parentWidget() && CheckJoystickErfassen->isChecked()) {
    // The index is -1 when there is no page, and the size check covers a tab without a matching
    // device.
    const int i = JoystickSeiten->currentIndex();
    if (i >= 0 && static_cast<size_t>(i) < Verwaltung.Joysticks.size()) Verwaltung.Joysticks[static_cast<size_t>(i)]->TasteErfassen();
  } else if (seite == CheckFahrpultErfassen->parentWidget() && CheckFahrpultErfassen->isChecked()) {
    const int i = FahrpultSeiten->currentIndex();
    if (i >= 0 && static_cast<size_t>(i) < Verwaltung.Fahrpulte.size()) Verwaltung.Fahrpulte[static_cast<size_t>(i)]->TasteErfassen();
  }
}

void TFormEingabegeraete::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Devices left out at program start are set up now, before the user works with their pages.
  GeraeteNachholen();
  gezeigt_ = true;
  // Capture is off each time the window opens, so moving a lever changes no assignment until the
  // user asks for it.
  CheckJoystickErfassen->setChecked(false);
  CheckFahrpultErfassen->setChecked(false);
  Timer->start();
}

void TFormEingabegeraete::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  // A hide without a show before it saves nothing, and a second hide does not save again.
  if (!gezeigt_) return;
  gezeigt_ = false;
  Timer->stop();
  // Both questions are attached for this save only and taken away after it; the save in
  // GeraeteNeuVerbinden runs without them.
  Verwaltung.UeberschreibenErlaubt = [this](const TRovuXMLObjekt& layout, const std::string& datei) {
    return UeberschreibenErlaubt(this, layout, datei);
  };
  Verwaltung.GeaendertUeberschreiben = [this](const std::string& datei) {
    return AnderswoGeaendertUeberschreiben(this, datei);
  };
  LayoutsSpeichern();
  Verwaltung.UeberschreibenErlaubt = nullptr;
  Verwaltung.GeaendertUeberschreiben = nullptr;
  Verwaltung.EinstellungenSpeichern();
}

bool TFormEingabegeraete::eventFilter(QObject* ziel, QEvent* e) {
  // Keys pressed in the grid are captured, not used to move the selection.
  if (ziel == TastaturGitter && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) return true;
  // A right click is used up here only if the menu helper reports that it handled the event; other
  // mouse events go on to the grid.
  if (ziel == TastaturGitter->viewport() && Verwaltung.Tastatur &&
      EingangMenueBeiRechtsklick(TastaturGitter, *Verwaltung.Tastatur, e))
    return true;
  return QDialog::eventFilter(ziel, e);
}

void TFormEingabegeraete::TastaturLaden() {
  if (!Verwaltung.Tastatur) return;
  const QString datei = QFileDialog::getOpenFileName(this, {}, EingabeOrdner() + "/*.keyboard.xml",
                                                     "*.keyboard.xml (*.keyboard.xml)");
  // A cancelled dialog returns an empty name and leaves the assignments as they are.
  if (!datei.isEmpty()) Verwaltung.Tastatur->LadenDatei("", datei.toStdString(), nullptr);
}

void TFormEingabegeraete::TastaturSpeichern() {
  if (!Verwaltung.Tastatur) return;
  QFileDialog d(this, {}, EingabeOrdner(), "*.keyboard.xml (*.keyboard.xml)");
  d.setAcceptMode(QFileDialog::AcceptSave);
  // Added by the dialog when the typed name has no suffix: "nacht" becomes "nacht.keyboard.xml".
  d.setDefaultSuffix("keyboard.xml");
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  EditorSpeichern(this, *Verwaltung.Tastatur, "", d.selectedFiles().front().toStdString());
}

void TFormEingabegeraete::Drucken() {
  if (!Verwaltung.Tastatur) return;
  QPrinter drucker;
  // Cancelling the print dialog ends here, before a document is begun.
  if (!DruckdialogAusfuehren(drucker, this)) return;
  drucker.setDocName("Rovu");
  TastaturDrucken(*Verwaltung.Tastatur, this, drucker);
}
