/*
 * Calibrates a device's axes on panels that edit copies of the values. The window binds one panel
 * to each axis, and a timer runs the panels' callbacks, which have the device update its axes and
 * so bring live values to the panels. On "OK" the axes take over the copies; on cancel the copies
 * are dropped. The destructor unbinds the panels in either case. GeraetKalibrieren is the entry
 * that picks the axis names for a desk or a game controller, or tells the user that no calibration
 * is needed.
 */
#include "input/ui/KalibrierungForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/ui/Formular.h"
#include "foundation/ui/Kennfeld2DFrame.h"
#include "foundation/ui/LabeledEditVk.h"
#include "input/FahrpultTypen.h"
#include "input/RovuJoystick.h"

namespace {

// Raw values of every axis kind fit 16 bits: a wider dead zone is no dead zone.
constexpr int32_t kTotbereichMax = 65535;

}  // namespace

TFrameKalibrierung::TFrameKalibrierung(QWidget* eltern, int nummer, const QString& achsname,
                                       std::function<void()> aktualisierung)
    : QFrame(eltern), Aktualisierung(std::move(aktualisierung)) {
  setObjectName(QStringLiteral("FrameKalibrierung%1").arg(nummer));
  setFrameShape(QFrame::StyledPanel);
  auto* l = new QGridLayout(this);
  LabelAchsenname = new QLabel(achsname, this);
  LabelAchsenname->setObjectName("LabelAchsenname");
  l->addWidget(LabelAchsenname, 0, 0, 1, 3);
  Balken = new QProgressBar(this);
  Balken->setOrientation(Qt::Vertical);
  Balken->setRange(-1000, 1000);
  Balken->setTextVisible(false);
  l->addWidget(Balken, 1, 0, 4, 1);
  LabelWert = new QLabel("0", this);
  LabelWert->setObjectName("LabelWert");
  l->addWidget(LabelWert, 1, 1, 1, 2);
  // Builds one row for a calibration point: its value and the button that takes it over. The
  // member pointer says which field the row edits, so three rows share the code. The click handler
  // captures it by value because punkt is gone by the time of a click.
  auto punkt = [this, l](int zeile, const char* name, QLabel*& label, QPushButton*& knopf, int32_t TKalibrierung::*feld) {
    label = new QLabel("0", this);
    label->setObjectName(name);
    knopf = new QPushButton("<", this);
    knopf->setMaximumWidth(30);
    l->addWidget(label, zeile, 1);
    l->addWidget(knopf, zeile, 2);
    connect(knopf, &QPushButton::clicked, this, [this, feld] {
      // Takes the raw value that the label shows, so the user gets what they see: with the lever
      // reading 812, the button in the second row sets Oben to 812.
      Kalibrierung.*feld = LabelWert->text().toInt();
      WerteAnzeigen(Kalibrierung.Achswert);
    });
  };
  punkt(2, "LabelOben", LabelOben, ButtonOben, &TKalibrierung::Oben);
  punkt(3, "LabelMitte", LabelMitte, ButtonMitte, &TKalibrierung::Mitte);
  punkt(4, "LabelUnten", LabelUnten, ButtonUnten, &TKalibrierung::Unten);
  EditTotbereich = new TLabeledEditVk("Totbereich um 0", this);
  EditTotbereich->setObjectName("EditTotbereich");
  l->addWidget(EditTotbereich->EditLabel(), 5, 0, 1, 2);
  l->addWidget(EditTotbereich, 5, 2);
  // Only a checked value reaches the calibration: the field's own check runs
  // first, refuses what is no whole number of the range in a box and puts the
  // value it held back, which is then taken again.
  EditTotbereich->SetInteger(Kalibrierung.Totbereich);
  EditTotbereich->Bereich(0, kTotbereichMax);
  connect(EditTotbereich, &QLineEdit::editingFinished, this, [this] {
    if (EditTotbereich->Pruefen()) Kalibrierung.Totbereich = EditTotbereich->GetInteger();
  });
  CheckKennlinienmodus = new QCheckBox("Kennlinienmodus", this);
  CheckZuordnungsmodus = new QCheckBox("Zuordnungsmodus", this);
  ButtonKennlinie = new QPushButton("Kennlinie...", this);
  LabelStufe = new QLabel("0", this);
  LabelStufe->setObjectName("LabelStufe");
  l->addWidget(CheckKennlinienmodus, 6, 0, 1, 3);
  l->addWidget(CheckZuordnungsmodus, 7, 0, 1, 3);
  l->addWidget(ButtonKennlinie, 8, 0, 1, 2);
  l->addWidget(LabelStufe, 8, 2);
  // toggled also fires when WerteAnzeigen sets the box from the copy, which clicked would not;
  // this way the other controls follow the mode however it changes.
  connect(CheckKennlinienmodus, &QCheckBox::toggled, this, [this](bool an) {
    Kalibrierung.Kennlinienmodus = an;
    ModusAnwenden();
  });
  connect(CheckZuordnungsmodus, &QCheckBox::toggled, this, [this](bool an) { Kalibrierung.Platinenzuordnung = an; });
  connect(ButtonKennlinie, &QPushButton::clicked, this, [this] {
    TFormAchsenKennlinie form(this);
    // The dialog edits its own copy of the curve, and the calibration gets it back on acceptance
    // alone, so cancelling leaves the curve as it was.
    form.Kennfeld().Kopieren(*Kalibrierung.Kennlinie);
    TKennfeld2D vorschlag;
    // Supplies the function and the preselection that the curve editor offers as a proposal; the
    // callback lets it ask for the numbers of steps, with this panel as the parent.
    Kalibrierung.VorschlagBinden(vorschlag, [this](TKalibrierung& k) { return StufenAbfragen(k, this); });
    form.Kennfeld().Abtastfaktor = 1;
    TFrameRovuKennfeld2D::FrameErzeugen(form.Kennfeld(), form.Flaeche, true, "Kennlinie", vorschlag.Vorschlagsfunktion,
                                        vorschlag.Vorauswahl);
    if (form.exec() == QDialog::Accepted) Kalibrierung.Kennlinie->Kopieren(form.Kennfeld());
  });
  // Has to come last, because it touches controls created throughout this constructor.
  ModusAnwenden();
}

// An axis is calibrated either by its three points and dead zone or by a curve, so the controls of
// the other way are disabled. The board assignment can be chosen in curve mode alone; its tick is
// kept when the mode is switched off.
void TFrameKalibrierung::ModusAnwenden() {
  const bool kurve = Kalibrierung.Kennlinienmodus;
  for (QWidget* w : std::initializer_list<QWidget*>{Balken, ButtonUnten, ButtonMitte, ButtonOben, LabelUnten, LabelMitte,
                                                     LabelOben, EditTotbereich})
    w->setEnabled(!kurve);
  ButtonKennlinie->setEnabled(kurve);
  CheckZuordnungsmodus->setEnabled(kurve);
}

void TFrameKalibrierung::WerteAnzeigen(int32_t stufe) {
  const TKalibrierung& k = Kalibrierung;
  LabelWert->setText(QString::number(k.Rohwert));
  Balken->setValue(k.Achswert);
  LabelUnten->setText(QString::number(k.Unten));
  LabelMitte->setText(QString::number(k.Mitte));
  LabelOben->setText(QString::number(k.Oben));
  // The timer comes here many times a second; without this test it would overwrite the number
  // while the user is typing it.
  if (!EditTotbereich->hasFocus()) EditTotbereich->SetInteger(k.Totbereich);
  // Setting an unchanged state emits nothing, so the regular refresh does not run the toggled
  // handlers again.
  CheckKennlinienmodus->setChecked(k.Kennlinienmodus);
  CheckZuordnungsmodus->setChecked(k.Platinenzuordnung);
  LabelStufe->setText(QString::number(stufe));
}

TFormKalibrierung::TFormKalibrierung(TEingabegeraetAchsen& geraet, const std::vector<std::string>& achsnamen,
                                     const std::vector<std::string>& unbekannt, QWidget* eltern)
    : QDialog(eltern), geraet_(geraet) {
  setObjectName("FormKalibrierung");
  setWindowTitle("Kalibrierung");
  auto* l = new QVBoxLayout(this);
  auto* kopf = new QLabel(
      "Zum Kalibrieren jeden Hebel in Mittel- und Endlagen bringen und dort je einmal den entsprechenden Schalter "
      "drücken, um die Werte zu übernehmen. Kalibrierung in Rovu ist nicht nötig bei Geräten, die über die "
      "Windows-Systemsteuerung kalibriert wurden.",
      this);
  kopf->setWordWrap(true);
  l->addWidget(kopf);
  auto* reihe = new QHBoxLayout;
  l->addLayout(reihe);
  for (size_t i = 0; i < geraet.Achsen.size(); ++i) {
    // Axes beyond the end of the name list are labelled by their index: with two names, the third
    // axis is called "2".
    const QString name = i < achsnamen.size() ? QString::fromStdString(achsnamen[i]) : QString::number(i);
    // The callback updates all axes of the device, not just this panel's. It holds a reference, so
    // the device must outlive the window.
    auto* f = new TFrameKalibrierung(this, static_cast<int>(i), name, [&geraet] { geraet.AchsenAktualisieren(); });
    // Bound before the first display, so that whatever the axis puts into the panel's copy on
    // binding is shown at once.
    geraet.Achsen[i]->FrameBinden(f);
    f->WerteAnzeigen(0);
    reihe->addWidget(f);
    Frames.push_back(f);
  }
  l->addWidget(new QLabel("Geräte-Funktionen, die von Rovu nicht unterstützt werden:", this));
  MemoUnbekannt = new QPlainTextEdit(this);
  MemoUnbekannt->setReadOnly(true);
  for (const std::string& u : unbekannt) MemoUnbekannt->appendPlainText(QString::fromStdString(u));
  MemoUnbekannt->setMaximumHeight(60);
  l->addWidget(MemoUnbekannt);
  QPushButton *ok = nullptr, *abbrechen = nullptr;
  l->addLayout(OkAbbrechenLeiste(this, ok, abbrechen));
  // accepted is not emitted on cancel or Esc, so the axes then keep their old values.
  connect(this, &QDialog::accepted, this, [this] { Uebernehmen(); });
  Timer = new QTimer(this);
  // 40 ms gives about 25 refreshes a second, enough for the gauges to follow a lever.
  Timer->setInterval(40);
  connect(Timer, &QTimer::timeout, this, [this] { Aktualisieren(); });
  Timer->start();
  // 180 pixels per panel and at least 200: one axis gives 200, three give 540.
  setMinimumWidth(std::max(200, static_cast<int>(Frames.size()) * 180));
  FormularSkalieren(this, 0);
}

TFormKalibrierung::~TFormKalibrierung() {
  // The axes live on after the window. This body runs before Qt deletes the child panels, so no
  // axis is left bound to a deleted one.
  for (auto& a : geraet_.Achsen) a->FrameLoesen();
}

void TFormKalibrierung::Aktualisieren() {
  for (TFrameKalibrierung* f : Frames) f->Aktualisieren();
}

void TFormKalibrierung::Uebernehmen() {
  for (auto& a : geraet_.Achsen) a->AusFrameUebernehmen();
}

bool StufenAbfragen(TKalibrierung& k, QWidget* eltern) {
  QDialog d(eltern);
  d.setObjectName("FormAchsenkonfiguration");
  d.setWindowTitle("Achsenkonfiguration");
  auto* l = new QGridLayout(&d);
  auto* oben = new TLabeledEditVk("Anzahl Stufen oben", &d);
  auto* unten = new TLabeledEditVk("Anzahl Stufen unten", &d);
  oben->setObjectName("EditStufenOben");
  unten->setObjectName("EditStufenUnten");
  // Each count places a point of the proposal per step: only a whole number
  // of the range is taken, anything else is refused in a box.
  oben->SetInteger(std::clamp(k.StufenOben, 0, KalibrierungStufenMax));
  unten->SetInteger(std::clamp(k.StufenUntenAnzahl(), 0, KalibrierungStufenMax));
  oben->Bereich(0, KalibrierungStufenMax);
  unten->Bereich(0, KalibrierungStufenMax);
  l->addWidget(oben->EditLabel(), 0, 0);
  l->addWidget(oben, 0, 1);
  l->addWidget(new QLabel("<- Null-Lage ->", &d), 1, 0, 1, 2, Qt::AlignCenter);
  l->addWidget(unten->EditLabel(), 2, 0);
  l->addWidget(unten, 2, 1);
  QPushButton *ok = nullptr, *abbrechen = nullptr;
  l->addLayout(OkAbbrechenLeiste(&d, ok, abbrechen), 3, 0, 1, 2);
  // "OK" takes the fields only once their text stands; a refused one shows
  // its box and the dialog stays open with the value it held.
  QObject::disconnect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(ok, &QPushButton::clicked, &d, [&d] {
    if (ZahlenfelderPruefen(&d)) d.accept();
  });
  // Cancelling leaves the calibration untouched, and the false result tells the caller so.
  if (d.exec() != QDialog::Accepted) return false;
  // The count below the rest position comes first here, though the dialog shows the one above it
  // first.
  k.StufenAnzahlSetzen(unten->GetInteger(), oben->GetInteger());
  return true;
}

void KalibrierungZeigen(TFahrpult& pult, QWidget* eltern) {
  TFormKalibrierung form(pult, pult.AchsNamen(), {}, eltern);
  form.exec();
}

void GeraetKalibrieren(TEingabegeraet& geraet, QWidget* eltern) {
  // A desk without axes does not stop here but goes on to the controller test, and gets the note
  // if that fails too.
  if (auto* pult = dynamic_cast<TFahrpult*>(&geraet); pult && !pult->Achsen.empty()) {
    KalibrierungZeigen(*pult, eltern);
    return;
  }
  auto* joystick = dynamic_cast<TJoystick*>(&geraet);
  if (!joystick) {
    QMessageBox::information(eltern, "Rovu", "Dieses Gerät braucht nicht kalibriert zu werden.");
    return;
  }
  std::vector<std::string> namen;
  // An axis has no name of its own here; it comes from the device object its ObjektIndex points
  // to, which must be a valid index. Following Achsen keeps the names in the order the panels
  // need.
  for (const auto& a : joystick->Achsen) namen.push_back(joystick->Objekte[static_cast<size_t>(a->ObjektIndex)].name);
  TFormKalibrierung form(*joystick, namen, joystick->Unbekannt, eltern);
  form.exec();
}
