/*
 * Builds the dialog for the simulator settings and wires its controls to the settings object e_.
 * The page functions create the controls and store them in members, so the constructor has to run
 * them before it wraps the combo boxes in Liste objects or connects buttons. From then on the
 * settings object fills and reads the device lists through those wrappers, while the default
 * buttons change e_ first and refill the page afterwards. The autostart table is the exception:
 * its rows are edited directly in the grid. AlsDialogEinsetzen registers the form as the dialog
 * the settings object creates, and ModalZeigen reports whether it was closed with OK.
 */
#include "foundation/ui/SimEinstellungenForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuNamensTabellen.h"
#include "foundation/ui/AutostartParameterForm.h"
#include "foundation/ui/Fensterplatz.h"

namespace {

// Gives back the pointer it got, with its concrete type, so a widget can be created, named and
// stored in one expression. The object name is what findChild and style sheets go by.
template <typename T>
T* Benannt(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// Both ends belong to the range. A QSlider clamps later values to it, so a setting outside is
// shown at the nearer end.
QSlider* Schieber(QWidget* eltern, const char* name, int minimum, int maximum) {
  auto* s = Benannt(new QSlider(Qt::Horizontal, eltern), name);
  s->setRange(minimum, maximum);
  return s;
}

QCheckBox* Haken(QWidget* eltern, const char* name, const char* text) {
  return Benannt(new QCheckBox(QString::fromUtf8(text), eltern), name);
}

QLabel* Beschriftung(QWidget* eltern, const char* text) { return new QLabel(QString::fromUtf8(text), eltern); }

// Has to come last on a page: the stretch added here takes up the free height and pushes the
// button to the bottom, and anything added later would land below the button.
QPushButton* Standardknopf(QWidget* seite, QVBoxLayout* layout, const char* name) {
  auto* knopf = Benannt(new QPushButton("Standardwerte", seite), name);
  auto* zeile = new QHBoxLayout;
  zeile->addStretch(1);
  zeile->addWidget(knopf);
  layout->addStretch(1);
  layout->addLayout(zeile);
  return knopf;
}

// The mipmap filters by their number (the graphics interface's filter
// values; 4 and 5 name none).
constexpr const char* kMipFilter[] = {"keiner", "Punkt", "linear", "anisotrop", "-", "-", "Pyramide", "Gauß"};

}  // namespace

// A device list of the first page as the graphics settings fill and read it.
class TFormSimEinstellungen::Liste : public TEinstellungsListe {
 public:
  explicit Liste(QComboBox* box) : box_(box) {}
  // Signals are blocked because clear() and the first addItem() change the current index.
  // Afterwards Qt has entry 0 selected, or -1 when `eintraege` is empty, so the wanted choice has
  // to be set again with IndexSetzen.
  void Fuellen(const std::vector<std::string>& eintraege) override {
    const QSignalBlocker still(box_);
    box_->clear();
    for (const auto& e : eintraege) box_->addItem(QString::fromStdString(e));
  }
  int32_t Anzahl() const override { return box_->count(); }
  int32_t Index() const override { return box_->currentIndex(); }
  // Goes through AuswahlSetzen, so an index past the end picks the last entry.
  void IndexSetzen(int32_t index) override { AuswahlSetzen(box_, index); }

 private:
  QComboBox* box_;
};

// Selects an entry without emitting signals. A negative index clears the choice and one past the
// end picks the last entry: with 4 entries 9 becomes 3. An empty box ends at -1, since count() - 1
// is -1. The limit is applied in 64 bits, before the cast to int, so a very large index cannot
// wrap around.
void TFormSimEinstellungen::AuswahlSetzen(QComboBox* box, int64_t index) {
  const QSignalBlocker still(box);
  box->setCurrentIndex(index < 0 ? -1 : static_cast<int>(std::min<int64_t>(index, box->count() - 1)));
}

TFormSimEinstellungen::TFormSimEinstellungen(TSimEinstellungen& einstellungen, QWidget* eltern)
    : QDialog(eltern), e_(einstellungen) {
  setObjectName("FormSimEinstellungen");
  setWindowTitle("Simulator-Einstellungen");
  auto* layout = new QVBoxLayout(this);
  Seiten = Benannt(new QTabWidget(this), "PageControl");
  // The order of the tabs is the numbering SeiteWaehlen uses, from 0 for the graphics
  // initialisation to 4 for the miscellaneous page.
  Seiten->addTab(GrafikInitSeite(), "Grafik-Initialisierung");
  Seiten->addTab(GrafikSeite(), "Grafik+Sound");
  Seiten->addTab(UmgebungSeite(), "Umgebung");
  Seiten->addTab(SimulationSeite(), "Simulation");
  Seiten->addTab(SonstigesSeite(), "Sonstiges");
  Seiten->addTab(DLRSeite(), "DLR");
  // The DLR page is built but its tab stays hidden. The 5 is its position, so a tab inserted
  // before it changes this number.
  Seiten->setTabVisible(5, false);
  layout->addWidget(Seiten, 1);

  ButtonStandardwerteAlle = Benannt(new QPushButton("Standardwerte alle Karten", this), "ButtonStandardwerteAlle");
  ButtonOK = Benannt(new QPushButton("OK", this), "ButtonOK");
  // The default button is the one Enter presses from a field that does not use the key itself.
  ButtonOK->setDefault(true);
  ButtonAbbrechen = Benannt(new QPushButton("Abbrechen", this), "ButtonAbbrechen");
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(ButtonStandardwerteAlle);
  knoepfe->addStretch(1);
  knoepfe->addWidget(ButtonOK);
  knoepfe->addWidget(ButtonAbbrechen);
  layout->addLayout(knoepfe);

  // The wrappers take the combo boxes as they are now, so GrafikInitSeite must have run. They do
  // not own the boxes, which belong to the widget tree.
  adapter_ = std::make_unique<Liste>(ComboBoxAdapter);
  device_ = std::make_unique<Liste>(ComboBoxDevice);
  aufloesung_ = std::make_unique<Liste>(ComboBoxAufloesung);
  multisampling_ = std::make_unique<Liste>(ComboBoxMultisampling);
  zBuffer_ = std::make_unique<Liste>(ComboBoxzBuffer);

  using S = TSimEinstellungenSeite;
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonStandardwerteAlle, &QPushButton::clicked, this, [this] {
    // The defaults go into the settings object first and the pages are filled from it afterwards;
    // the other way round the controls would keep showing the old values.
    e_.StandardwerteSetzen();
    e_.SeitenFuellen();
  });
  // Entry i belongs to ButtonStandardwerte[i], which the page functions set with fixed indices: 0
  // graphics initialisation, 1 graphics, 2 environment, 3 simulation. A change of order here would
  // make a button reset a different page. The miscellaneous page has no such button.
  const std::array<std::pair<S, std::function<void()>>, 4> seitenStandard{{
      {S::GrafikInit, [this] { e_.StandardGrafikInit(); }},
      {S::Grafik, [this] { e_.StandardGrafik(); }},
      {S::Umgebung, [this] { e_.StandardUmgebung(); }},
      {S::Simulation, [this] { e_.StandardSimulation(); }},
  }};
  for (size_t i = 0; i < seitenStandard.size(); ++i) {
    // Page and function are copied into the closure because seitenStandard is a local array that
    // is gone once the constructor returns.
    connect(ButtonStandardwerte[i], &QPushButton::clicked, this,
            [this, seite = seitenStandard[i].first, standard = seitenStandard[i].second] {
              standard();
              SeiteFuellen(seite);
            });
  }
  // activated comes from a choice by the user and not from setCurrentIndex, so filling the lists
  // by program does not start another change of adapter or device.
  connect(ComboBoxAdapter, &QComboBox::activated, this, [this] { e_.AdapterGewechselt(); });
  connect(ComboBoxDevice, &QComboBox::activated, this, [this] { e_.DeviceGewechselt(); });
  // The numbers are the levels handed to SchwierigkeitsgradVoreinstellen: 1 is the hardest choice
  // by its caption, 3 the beginner's.
  const std::array<std::pair<QPushButton*, int32_t>, 3> stufen{
      {{ButtonProfi, 1}, {ButtonFortgeschritten, 2}, {ButtonAnfaenger, 3}}};
  for (const auto& [knopf, stufe] : stufen) {
    // The level is copied by an init capture, as a reference into the local array would dangle by
    // the time of the click.
    connect(knopf, &QPushButton::clicked, this, [this, stufe = stufe] {
      e_.SchwierigkeitsgradVoreinstellen(stufe);
      SchwierigkeitAnzeigen();
    });
  }
}

TFormSimEinstellungen::~TFormSimEinstellungen() = default;

// Has to run before the settings object is to open its dialog. Each call of the factory builds a
// new form, which the caller owns through the unique_ptr.
void TFormSimEinstellungen::AlsDialogEinsetzen() {
  TSimEinstellungen::SimDialogFabrik = [](TSimEinstellungen& e) -> std::unique_ptr<TSimEinstellungenDialog> {
    return std::make_unique<TFormSimEinstellungen>(e);
  };
}

// This and the four getters below hand out pointers that stay owned by the form, so they must not
// be deleted or kept beyond its life.
TEinstellungsListe* TFormSimEinstellungen::AdapterListe() { return adapter_.get(); }
TEinstellungsListe* TFormSimEinstellungen::DeviceListe() { return device_.get(); }
TEinstellungsListe* TFormSimEinstellungen::AufloesungListe() { return aufloesung_.get(); }
TEinstellungsListe* TFormSimEinstellungen::MultisamplingListe() { return multisampling_.get(); }
TEinstellungsListe* TFormSimEinstellungen::zBufferListe() { return zBuffer_.get(); }

void TFormSimEinstellungen::SeiteWaehlen(int32_t index) {
  // An index outside the tabs is ignored and the current page stays, so a stored number from
  // elsewhere needs no check by the caller.
  if (index >= 0 && index < Seiten->count()) Seiten->setCurrentIndex(index);
}

// Blocks until the dialog is closed. Escape and the close button of the window count as reject(),
// so they give false like "Abbrechen".
bool TFormSimEinstellungen::ModalZeigen() { return UeberAllemAusfuehren(*this) == QDialog::Accepted; }

QWidget* TFormSimEinstellungen::GrafikInitSeite() {
  // Created without a parent; addTab in the constructor puts the page into the tab widget, which
  // then owns it. The other page functions rely on the same step.
  auto* seite = new QWidget;
  auto* layout = new QVBoxLayout(seite);
  auto* geraet = new QFormLayout;
  ComboBoxAdapter = Benannt(new QComboBox(seite), "ComboBoxAdapter");
  ComboBoxDevice = Benannt(new QComboBox(seite), "ComboBoxDevice");
  ComboBoxAufloesung = Benannt(new QComboBox(seite), "ComboBoxAufloesung");
  LabelDesktop = Benannt(new QLabel(seite), "LabelDesktop");
  ComboBoxMultisampling = Benannt(new QComboBox(seite), "ComboBoxMultisampling");
  ComboBoxzBuffer = Benannt(new QComboBox(seite), "ComboBoxzBuffer");
  geraet->addRow("Adapter", ComboBoxAdapter);
  geraet->addRow("Device", ComboBoxDevice);
  geraet->addRow(QString::fromUtf8("Auflösung"), ComboBoxAufloesung);
  geraet->addRow("", LabelDesktop);
  geraet->addRow("Anti-Aliasing", ComboBoxMultisampling);
  geraet->addRow("z-Buffer", ComboBoxzBuffer);
  layout->addLayout(geraet);

  auto* modus = new QGroupBox(seite);
  auto* modusLayout = new QVBoxLayout(modus);
  const char* modi[] = {"Im eigenen Fenster", "Vollbild ", "Separates Fenster",
                        "Exklusives Vollbild (nur für Sonderanwendungen)"};
  // The id of a button in the group equals its index in RadioVollbild, 0 to 3, so checkedId()
  // gives the display mode directly. The texts in `modi` have to keep that order.
  auto* modusGruppe = Benannt(new QButtonGroup(modus), "RadioGroupVollbild");
  for (size_t i = 0; i < RadioVollbild.size(); ++i) {
    RadioVollbild[i] = new QRadioButton(QString::fromUtf8(modi[i]), modus);
    RadioVollbild[i]->setObjectName(QString("RadioVollbild%1").arg(i));
    modusGruppe->addButton(RadioVollbild[i], static_cast<int>(i));
    modusLayout->addWidget(RadioVollbild[i]);
  }
  ComboBoxMonitor = Benannt(new QComboBox(modus), "ComboBoxMonitor");
  auto* monitor = new QFormLayout;
  monitor->addRow("Monitor", ComboBoxMonitor);
  modusLayout->addLayout(monitor);
  layout->addWidget(modus);

  auto* skalierung = new QGroupBox(seite);
  auto* skalierungLayout = new QGridLayout(skalierung);
  CheckBoxSkalierungBehalten = Haken(skalierung, "CheckBoxSkalierungBehalten", "Skalierung behalten ");
  skalierungLayout->addWidget(CheckBoxSkalierungBehalten, 0, 0, 1, 2);
  const char* breit[] = {"Links", "Mitte", "Rechts"};
  const char* schmal[] = {"Oben", "Mitte", "Unten"};
  // Two boxes are needed, not just for looks: radio buttons exclude others with the same parent,
  // so with separate parents one choice for width and one for height can stand side by side.
  auto* breitBox = new QGroupBox("Bei zu breitem Fenster:", skalierung);
  auto* schmalBox = new QGroupBox("Bei zu schmalem Fenster:", skalierung);
  auto* breitLayout = new QVBoxLayout(breitBox);
  auto* schmalLayout = new QVBoxLayout(schmalBox);
  // The same index means the start, middle or end of its direction: 0 is left or top, 1 the
  // middle, 2 right or bottom.
  for (size_t i = 0; i < 3; ++i) {
    RadioBreit[i] = new QRadioButton(breit[i], breitBox);
    RadioBreit[i]->setObjectName(QString("RadioBreit%1").arg(i));
    breitLayout->addWidget(RadioBreit[i]);
    RadioSchmal[i] = new QRadioButton(schmal[i], schmalBox);
    RadioSchmal[i]->setObjectName(QString("RadioSchmal%1").arg(i));
    schmalLayout->addWidget(RadioSchmal[i]);
  }
  skalierungLayout->addWidget(breitBox, 1, 0);
  skalierungLayout->addWidget(schmalBox, 1, 1);
  layout->addWidget(skalierung);
  // Index 0 ties the button to the first entry of seitenStandard in the constructor.
  ButtonStandardwerte[0] = Standardknopf(seite, layout, "ButtonStandardGrafikInit");
  return seite;
}

QWidget* TFormSimEinstellungen::GrafikSeite() {
  auto* seite = new QWidget;
  auto* layout = new QVBoxLayout(seite);
  auto* form = new QFormLayout;
  SliderHorizont = Schieber(seite, "SliderHorizont", 3, 50000);
  form->addRow("Horizont", SliderHorizont);
  SliderLODFaktor = Schieber(seite, "SliderLODFaktor", 3, 500);
  form->addRow("LOD-Faktor", SliderLODFaktor);
  ComboBoxLOD = Benannt(new QComboBox(seite), "ComboBoxLOD");
  // The entries stand in counting order, so the current index is the LOD number itself.
  ComboBoxLOD->addItems({"0", "1", "2", "3"});
  form->addRow("Darstellung ab LOD", ComboBoxLOD);
  CheckBoxAnisotropieMax = Haken(seite, "CheckBoxAnisotropieMax", "Automatisch maximal");
  SpinAnisotropie = Benannt(new QSpinBox(seite), "SpinAnisotropie");
  auto* anisotropie = new QHBoxLayout;
  anisotropie->addWidget(CheckBoxAnisotropieMax);
  anisotropie->addWidget(SpinAnisotropie);
  form->addRow("Anisotropie", anisotropie);
  ComboBoxMipFilter = Benannt(new QComboBox(seite), "ComboBoxMipFilter");
  // The index of an entry is the filter number. The two "-" entries hold places 4 and 5, so that
  // "Pyramide" stays at 6 and "Gauß" at 7.
  for (const char* f : kMipFilter) ComboBoxMipFilter->addItem(f);
  form->addRow("Mipmap-Filter", ComboBoxMipFilter);
  SliderMipBias = Schieber(seite, "SliderMipBias", -100, 100);
  // The caption gets a row of its own, as wide as the slider below, so that its arrows point to
  // the matching ends.
  form->addRow(Beschriftung(seite, "<-- scharf  - Mipmap-Bias -  weich -->"));
  form->addRow(SliderMipBias);
  CheckBoxLadeThread = Haken(seite, "CheckBoxLadeThread", "Landschaft in eigenem Thread laden");
  form->addRow(CheckBoxLadeThread);
  CheckBoxFps = Haken(seite, "CheckBoxFps", "fps-Anzeige");
  form->addRow(CheckBoxFps);
  CheckBoxFramebremse = Haken(seite, "CheckBoxFramebremse", "Framebremse");
  SpinFramebremse = Benannt(new QSpinBox(seite), "SpinFramebremse");
  // The upper end is the largest value of an unsigned 16-bit number. Without a range QSpinBox
  // would stop at 99.
  SpinFramebremse->setRange(0, 65535);
  auto* bremse = new QHBoxLayout;
  bremse->addWidget(CheckBoxFramebremse);
  bremse->addWidget(SpinFramebremse);
  form->addRow(bremse);
  SliderSound = Schieber(seite, "SliderSound", 0, 100);
  form->addRow(QString::fromUtf8("Gesamtlautstärke 3D-Sound"), SliderSound);
  SliderzZoom = Schieber(seite, "SliderzZoom", -100, 100);
  form->addRow(Beschriftung(seite, "<-- schwach  - Signalvergrößerung -  stark -->"));
  form->addRow(SliderzZoom);
  layout->addLayout(form);
  ButtonStandardwerte[1] = Standardknopf(seite, layout, "ButtonStandardGrafik");
  return seite;
}

QWidget* TFormSimEinstellungen::UmgebungSeite() {
  auto* seite = new QWidget;
  auto* layout = new QVBoxLayout(seite);
  auto* form = new QFormLayout;
  CheckBoxHelligkeitAuto = Haken(seite, "CheckBoxHelligkeitAuto", "Helligkeit automatisch");
  form->addRow(CheckBoxHelligkeitAuto);
  SliderHelligkeit = Schieber(seite, "SliderHelligkeit", 0, 100);
  form->addRow("Helligkeit", SliderHelligkeit);
  CheckBoxNebelAn = Haken(seite, "CheckBoxNebelAn", "Nebel darstellen");
  form->addRow(CheckBoxNebelAn);
  CheckBoxNebelAuto = Haken(seite, "CheckBoxNebelAuto", "Nebel automatisch");
  form->addRow(CheckBoxNebelAuto);
  EditNebelsichtweite = Benannt(new QLineEdit(seite), "EditNebelsichtweite");
  form->addRow("Nebel-Sichtweite [m]", EditNebelsichtweite);
  // The edit holds the value and the slider only writes into it. sliderMoved comes from dragging,
  // not from setValue, so placing the slider by program does not overwrite the text, and the edit
  // can hold more than 10000.
  SliderNebel = Schieber(seite, "SliderNebel", 0, 10000);
  form->addRow("Nebelsichtweite", SliderNebel);
  SliderZoom = Schieber(seite, "SliderZoom", 1, 99);
  form->addRow(Beschriftung(seite, "( <-- Weitwinkel)    Lokführerzoom    (Tele --> )"));
  form->addRow(SliderZoom);
  SliderReibung = Schieber(seite, "SliderReibung", 0, 100);
  form->addRow("Reibungskoeffizient", SliderReibung);
  layout->addLayout(form);
  ButtonStandardwerte[2] = Standardknopf(seite, layout, "ButtonStandardUmgebung");
  // The slider is the coarse way to the same number.
  connect(SliderNebel, &QSlider::sliderMoved, this, [this](int wert) { EditNebelsichtweite->setText(QString::number(wert)); });
  return seite;
}

QWidget* TFormSimEinstellungen::SimulationSeite() {
  auto* seite = new QWidget;
  auto* layout = new QVBoxLayout(seite);
  auto* form = new QFormLayout;
  SliderChaos = Schieber(seite, "SliderChaos", 0, 100);
  form->addRow("Chaos/Abweichungen", SliderChaos);
  // The position of a text decides which CheckBoxSimulation entry it labels, so a new option needs
  // a text here and a place in the array at the same index.
  const char* haken[] = {"Im Pause-Modus starten",
                         "Simulation ohne Führerstandsgrafik starten",
                         "Sifa im Fahrpultmodus",
                         "Türseitenwahlschalter im Fahrpultmodus",
                         "Bewertung am Ende der Fahrt unterdrücken ",
                         "Zugdatenfenster ausblenden",
                         "Zugsicherung manuell einstellen"};
  for (size_t i = 0; i < CheckBoxSimulation.size(); ++i) {
    CheckBoxSimulation[i] = new QCheckBox(QString::fromUtf8(haken[i]), seite);
    CheckBoxSimulation[i]->setObjectName(QString("CheckBoxSimulation%1").arg(i));
    form->addRow(CheckBoxSimulation[i]);
  }
  layout->addLayout(form);
  auto* schwierigkeit = new QGroupBox("Schwierigkeitsgrad", seite);
  auto* sLayout = new QVBoxLayout(schwierigkeit);
  ListeSchwierigkeitsgrad = Benannt(new QListWidget(schwierigkeit), "ListeSchwierigkeitsgrad");
  // Row i stands for entry i of SchwierigkeitsgradOptionen and takes its text from the key
  // "SG_Typ_" with the number i. The texts are read once while the page is built, so a later
  // change of language does not reach them.
  for (size_t i = 0; i < SchwierigkeitsgradOptionen.size(); ++i) {
    auto* eintrag = new QListWidgetItem(
        QString::fromStdString(Mehrsprachig.Text("SG_Typ_", static_cast<int64_t>(i))), ListeSchwierigkeitsgrad);
    // Without ItemIsSelectable a row can be ticked but not selected.
    eintrag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // Qt draws a check box for an item when it has a check state, so it is set even though the box
    // starts empty.
    eintrag->setCheckState(Qt::Unchecked);
  }
  sLayout->addWidget(ListeSchwierigkeitsgrad);
  auto* stufen = new QHBoxLayout;
  ButtonProfi = Benannt(new QPushButton("Profi", schwierigkeit), "ButtonProfi");
  ButtonFortgeschritten = Benannt(new QPushButton("Fortgeschritten", schwierigkeit), "ButtonFortgeschritten");
  ButtonAnfaenger = Benannt(new QPushButton(QString::fromUtf8("Anfänger"), schwierigkeit), "ButtonAnfaenger");
  for (QPushButton* k : {ButtonProfi, ButtonFortgeschritten, ButtonAnfaenger}) stufen->addWidget(k);
  sLayout->addLayout(stufen);
  layout->addWidget(schwierigkeit);
  // Index 3 matches the simulation entry of seitenStandard, the last one there.
  ButtonStandardwerte[3] = Standardknopf(seite, layout, "ButtonStandardSimulation");
  return seite;
}

QWidget* TFormSimEinstellungen::SonstigesSeite() {
  auto* seite = new QWidget;
  auto* layout = new QVBoxLayout(seite);
  auto* netz = new QGroupBox("Netzwerk", seite);
  auto* form = new QFormLayout(netz);
  // The receive queue needs room for at least one packet.
  SpinPuffer = Benannt(new QSpinBox(netz), "SpinPuffer");
  SpinPuffer->setRange(1, 1000000000);
  form->addRow(QString::fromUtf8("Buffergröße"), SpinPuffer);
  EditSendeIntervall = Benannt(new QLineEdit(netz), "EditSendeIntervall");
  form->addRow("Sende-Intervall [s]", EditSendeIntervall);
  CheckBoxServerAutom = Haken(netz, "CheckBoxServerAutom", "Server autom. starten");
  form->addRow(CheckBoxServerAutom);
  CheckBoxNurAenderungen = Haken(netz, "CheckBoxNurAenderungen", "Daten nur bei Änderungen schicken");
  form->addRow(CheckBoxNurAenderungen);
  layout->addWidget(netz);

  auto* autostart = new QGroupBox("Automatisch zu startende Anwendungen", seite);
  auto* aLayout = new QVBoxLayout(autostart);
  // Starts with one empty row, which the first new entry fills. The columns are number,
  // application, parameters and the passive mark, and AutostartZeileBearbeiten reaches them by
  // these positions.
  GridAutostart = Benannt(new QTableWidget(1, 4, autostart), "GridAutostart");
  GridAutostart->setHorizontalHeaderLabels({"Nr.", "Anwendung", "Parameter", "Passiv"});
  // Column 0 carries row numbers counted from 0, so the header's own numbering from 1 is hidden.
  GridAutostart->verticalHeader()->hide();
  GridAutostart->horizontalHeader()->setStretchLastSection(true);
  GridAutostart->setSelectionBehavior(QAbstractItemView::SelectRows);
  aLayout->addWidget(GridAutostart);
  auto* aKnoepfe = new QHBoxLayout;
  ButtonAutostartNeu = Benannt(new QPushButton("Neu...", autostart), "ButtonAutostartNeu");
  ButtonAutostartBearbeiten = Benannt(new QPushButton("Bearbeiten...", autostart), "ButtonAutostartBearbeiten");
  ButtonAutostartLoeschen = Benannt(new QPushButton(QString::fromUtf8("Löschen"), autostart), "ButtonAutostartLoeschen");
  for (QPushButton* k : {ButtonAutostartNeu, ButtonAutostartBearbeiten, ButtonAutostartLoeschen}) aKnoepfe->addWidget(k);
  aKnoepfe->addStretch(1);
  aLayout->addLayout(aKnoepfe);
  layout->addWidget(autostart);

  auto* ordner = new QFormLayout;
  LabelProgrammverzeichnis = Benannt(new QLabel(seite), "LabelProgrammverzeichnis");
  LabelDatenverzeichnis = Benannt(new QLabel(seite), "LabelDatenverzeichnis");
  LabelTempVerzeichnis = Benannt(new QLabel(seite), "LabelTempVerzeichnis");
  ordner->addRow("Arbeitsverzeichnis Programminstallation", LabelProgrammverzeichnis);
  ordner->addRow("Arbeitsverzeichnis Daten", LabelDatenverzeichnis);
  ordner->addRow(QString::fromUtf8("Temporäres Verzeichnis"), LabelTempVerzeichnis);
  layout->addLayout(ordner);
  CheckBoxIni = Haken(seite, "CheckBoxIni", "Einstellungen in ini-Datei statt Registry speichern");
  // Shown for information: the user cannot change where the settings are stored from here.
  CheckBoxIni->setEnabled(false);
  CheckBoxTempLeeren = Haken(seite, "CheckBoxTempLeeren", "Temporäres Verzeichnis beim Programmstart leeren");
  CheckBoxAutoDI = Haken(seite, "CheckBoxAutoDI", "Automatische Gerätezuordnung beim Programmstart ausführen");
  for (QCheckBox* c : {CheckBoxIni, CheckBoxTempLeeren, CheckBoxAutoDI}) layout->addWidget(c);
  layout->addStretch(1);

  connect(ButtonAutostartNeu, &QPushButton::clicked, this, [this] { AutostartZeileBearbeiten(-1); });
  // With no current cell currentRow() is -1, so this button then opens the dialog for a new entry,
  // like the one above.
  connect(ButtonAutostartBearbeiten, &QPushButton::clicked, this,
          [this] { AutostartZeileBearbeiten(GridAutostart->currentRow()); });
  connect(GridAutostart, &QTableWidget::cellDoubleClicked, this, [this](int zeile) { AutostartZeileBearbeiten(zeile); });
  connect(ButtonAutostartLoeschen, &QPushButton::clicked, this, [this] {
    const int zeile = GridAutostart->currentRow();
    if (zeile < 0) return;
    // One row always stays, emptied when it was the last.
    if (GridAutostart->rowCount() > 1) {
      GridAutostart->removeRow(zeile);
    } else {
      // Starts at column 1 because the loop below writes column 0 again. setItem deletes the item
      // it replaces.
      for (int s = 1; s < GridAutostart->columnCount(); ++s) GridAutostart->setItem(zeile, s, new QTableWidgetItem);
    }
    // Closes the gap in the numbers: when row 1 of 0, 1, 2 goes, the remaining 0 and 2 become 0
    // and 1.
    for (int z = 0; z < GridAutostart->rowCount(); ++z) GridAutostart->setItem(z, 0, new QTableWidgetItem(QString::number(z)));
  });
  return seite;
}

// The controls of this page are not kept in members; their object names are the way to reach them.
QWidget* TFormSimEinstellungen::DLRSeite() {
  auto* seite = new QWidget;
  auto* layout = new QVBoxLayout(seite);
  auto* box = new QGroupBox(QString::fromUtf8("Abweichendes Seitenverhältnis [Breite zu Höhe]"), seite);
  auto* form = new QHBoxLayout(box);
  form->addWidget(Haken(box, "CheckBoxSeitenverhaeltnis", "Seitenverhältnis erzwingen"));
  form->addWidget(Benannt(new QSpinBox(box), "SpinSeitenBreite"));
  form->addWidget(Benannt(new QSpinBox(box), "SpinSeitenHoehe"));
  layout->addWidget(box);
  layout->addStretch(1);
  return seite;
}

// Edits one row in a modal dialog, or adds one when `zeile` is negative or past the end. The table
// is touched after OK and not before, so a cancelled dialog leaves no half-filled or empty row
// behind.
void TFormSimEinstellungen::AutostartZeileBearbeiten(int zeile) {
  const bool neu = zeile < 0 || zeile >= GridAutostart->rowCount();
  auto zelle = [this](int z, int s) {
    // item() gives a null pointer for a cell that was never set, as in the row the table starts
    // with; it reads as empty text.
    const QTableWidgetItem* item = GridAutostart->item(z, s);
    return item ? item->text() : QString();
  };
  TFormAutostartParameter dialog(this);
  if (!neu) {
    dialog.EditAnwendung->setText(zelle(zeile, 1));
    dialog.EditParameter->setText(zelle(zeile, 2));
    // The passive mark is kept in the cell as "1" or "0"; any other text, an empty cell included,
    // shows as not ticked.
    dialog.CheckBoxPassiv->setChecked(zelle(zeile, 3) == "1");
  }
  if (dialog.exec() != QDialog::Accepted) return;
  if (neu) {
    // A new row takes the place of a last row that is still empty.
    zeile = GridAutostart->rowCount();
    // Column 1 alone decides whether the last row is empty. In a fresh table rowCount() is 1 and
    // row 0 is empty, so row 0 is filled; with two filled rows `zeile` stays 2 and the table grows
    // to three. The check for zeile > 0 keeps a table without rows from being read at -1.
    if (zeile > 0 && zelle(zeile - 1, 1).isEmpty()) {
      --zeile;
    } else {
      GridAutostart->setRowCount(zeile + 1);
    }
  }
  // The number is written here too, since a row just added has no item in column 0. The table
  // takes ownership of the new items and deletes the ones they replace.
  GridAutostart->setItem(zeile, 0, new QTableWidgetItem(QString::number(zeile)));
  GridAutostart->setItem(zeile, 1, new QTableWidgetItem(dialog.EditAnwendung->text()));
  GridAutostart->setItem(zeile, 2, new QTableWidgetItem(dialog.EditParameter->text()));
  GridAutostart->setItem(zeile, 3, new QTableWidgetItem(dialog.CheckBoxPassiv->isChecked() ? "1" : "0"));
}
