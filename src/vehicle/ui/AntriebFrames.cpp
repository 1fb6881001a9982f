/*
 * Builds the editor pages of drives, notching controllers, engines and motors, and the preset
 * dialogs for tractive-effort maps. A typical frame binds input fields to members of its
 * component, registers itself with SeiteAnmelden and fills itself last. Fuellen carries values
 * from the component into the page and WerteUebernehmen carries them back; maps and sounds have
 * editors of their own and need an extra step in both. Drive frames name the drive itself as
 * owner, while engine, motor and controller frames are given one. The frames and the callbacks
 * from AntriebVorschlag keep references to the components, which must outlive them.
 */
#include "vehicle/ui/AntriebFrames.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "foundation/ui/StringGridVk.h"
#include "sound/RovuSoundDaten.h"
#include "sound/ui/SounddatenFrame.h"
#include "vehicle/RovuAntriebsmodellDieselHydraulisch.h"
#include "vehicle/RovuAntriebsmodellEinfach.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"
#include "vehicle/RovuDieselmotor.h"
#include "vehicle/RovuElektromotor.h"
#include "vehicle/RovuFoettinger.h"
#include "vehicle/RovuNachlaufSteuerung.h"
#include "vehicle/ui/BremsenFrames.h"
#include "vehicle/ui/VorauswahlDialoge.h"

namespace {

// Keeps six significant digits, the default of QString::number, so 1500000 becomes "1.5e+06".
QString Z(double wert) { return QString::number(wert); }

// Makes an empty, named host for a map editor. The stretch of 1 lets it take the spare height of
// the column.
QWidget* Panel(QWidget* eltern, QVBoxLayout* spalte, const QString& name) {
  auto* p = new QWidget(eltern);
  p->setObjectName(name);
  spalte->addWidget(p, 1);
  return p;
}

// The title serves both as visible label and as object name, so changing the wording also changes
// the name under which the frame can be found.
TFrameSounddaten* SoundFrame(QWidget* eltern, QVBoxLayout* spalte, const QString& titel) {
  spalte->addWidget(new QLabel(titel, eltern));
  auto* f = new TFrameSounddaten(eltern);
  f->setObjectName(titel);
  spalte->addWidget(f);
  return f;
}

}  // namespace

// ---- drive base ----

TFrameRovuAntriebsmodellBasis::TFrameRovuAntriebsmodellBasis(TAntriebsmodellBasis& a,
                                                             const TKennfeldVorschlag& vorschlag, QWidget* eltern)
    : TKomponentenFrame(a, &a, eltern), antrieb_(a) {
  ImBereich(Ganzzahl(QStringLiteral("Angetriebene Achsen"), a.FAntriebsachsen), 0, 2147483647);
  // The factor 1000 converts between the tonnes of the label and the stored value: 20 in the field
  // stands for 20000.
  ImBereich(Zahl(QStringLiteral("Reibmasse [t]"), a.Reibmasse, 1000.0f), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Güte Kraftverteilung [0...1]"), a.GueteKraftverteilung), 0, 1);
  PanelKennfeld = Panel(this, Spalte, "PanelKennfeld");
  // The presets come from the caller, so this frame needs no knowledge of the kind of drive;
  // AntriebVorschlag builds a matching pair of callbacks.
  Zugkraft = std::make_unique<TKennfeldKopie>(*a.Kennfeld, PanelKennfeld, "Zugkraftkennung", vorschlag.Funktion,
                                               vorschlag.Vorauswahl);
  Info = new QPlainTextEdit(this);
  Info->setObjectName("Info");
  Info->setReadOnly(true);
  Spalte->addWidget(Info);
  SeiteAnmelden(a.GrunddatenSeite, [&a] { a.EditorUebernehmen(); });
  // Has to come last, since Fuellen dereferences Zugkraft and Info.
  Fuellen();
}

TFrameRovuAntriebsmodellBasis::~TFrameRovuAntriebsmodellBasis() = default;

// The bound fields are filled by the base class; the map and the summary are not bound and follow
// here.
void TFrameRovuAntriebsmodellBasis::Fuellen() {
  TKomponentenFrame::Fuellen();
  Zugkraft->Fuellen(*antrieb_.Kennfeld);
  InfoZeigen();
}

void TFrameRovuAntriebsmodellBasis::InfoZeigen() {
  // The summary of the stored map, without changing the stored power.
  const float leistung = antrieb_.Leistung;
  // The call is made for Leistungsinfo, but Leistung has to be put back afterwards; otherwise
  // merely opening the page could alter the drive.
  antrieb_.LeistungBerechnen();
  antrieb_.Leistung = leistung;
  QStringList zeilen;
  for (const auto& z : antrieb_.Leistungsinfo) zeilen << QText(z);
  Info->setPlainText(zeilen.join('\n'));
}

// Writes the bound fields first and then the edited map into the drive's own map object, which
// stays the same object.
void TFrameRovuAntriebsmodellBasis::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  Zugkraft->Uebernehmen(*antrieb_.Kennfeld);
}

// ---- notching controller ----

TFrameRovuNachlaufSteuerung::TFrameRovuNachlaufSteuerung(TNachlaufSteuerung& s, TFahrzeugBasisKomponente* besitzer,
                                                         QWidget* eltern)
    : TKomponentenFrame(s, besitzer, eltern), steuerung_(s) {
  // Positions are handed out as fractions of the notch count, so the range starts at 1 rather than
  // 0.
  ImBereich(Ganzzahl(QStringLiteral("Anzahl Stufen"), s.AnzahlSchaltstufen), 1, 1000000);
  ImBereich(Zahl(QStringLiteral("Aufschaltgeschwindigkeit [Stufen/s]"), s.GeschwAuf), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Abschaltgeschwindigkeit [Stufen/s]"), s.GeschwAb), 0, 1e12);
  SoundAuf = SoundFrame(this, Spalte, QStringLiteral("Sound Aufschalten"));
  SoundAb = SoundFrame(this, Spalte, QStringLiteral("Sound Abschalten"));
  // EditorUebernehmen of the controller passes the page registered here on to SeiteUebernehmen.
  // Applying therefore runs through the component, which then counts as changed, and not straight
  // from page to members.
  SeiteAnmelden(s.Editorseite, [&s] { s.EditorUebernehmen(); });
  Fuellen();
}

TFrameRovuNachlaufSteuerung::~TFrameRovuNachlaufSteuerung() = default;

// A controller may have no sound, in which case the pointer handed over is null. Each direction
// passes its own leer member along, so the two editors share no state.
void TFrameRovuNachlaufSteuerung::Fuellen() {
  TKomponentenFrame::Fuellen();
  SoundInEditor(*SoundAuf, steuerung_.SoundAufschalten.get(), leerAuf_);
  SoundInEditor(*SoundAb, steuerung_.SoundAbschalten.get(), leerAb_);
}

// Hands over the owning pointers themselves and not the sounds, because an empty sound file has to
// remove the sound from the controller.
void TFrameRovuNachlaufSteuerung::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  SoundAusEditor(*SoundAuf, steuerung_.SoundAufschalten);
  SoundAusEditor(*SoundAb, steuerung_.SoundAbschalten);
}

// ---- diesel engine ----

TFrameRovuDieselmotor::TFrameRovuDieselmotor(TDieselmotor& m, TFahrzeugBasisKomponente* besitzer, QWidget* eltern)
    : TKomponentenFrame(m, besitzer, eltern), motor_(m) {
  // The group makes the two buttons exclusive, which is why reading back only asks the fuellung
  // button: if it is not checked, the engine is speed-controlled.
  auto* gruppe = new QButtonGroup(this);
  auto* drehzahl = new QRadioButton(QStringLiteral("Drehzahlgeregelt"), this);
  auto* fuellung = new QRadioButton(QStringLiteral("Füllungsgeregelt"), this);
  drehzahl->setObjectName(drehzahl->text());
  fuellung->setObjectName(fuellung->text());
  gruppe->addButton(drehzahl, 0);
  gruppe->addButton(fuellung, 1);
  Hinweis(QStringLiteral("Motorregelung"));
  Formular->addRow(drehzahl);
  Formular->addRow(fuellung);
  Binden([drehzahl, fuellung, &m] { (m.FuellungsGeregelt ? fuellung : drehzahl)->setChecked(true); },
         [fuellung, &m] { m.FuellungsGeregelt = fuellung->isChecked(); });
  ImBereich(Ganzzahl(QStringLiteral("Leerlaufdrehzahl [U/min]"), m.nMin), 0, 2147483647);
  ImBereich(Ganzzahl(QStringLiteral("Max. Drehzahl [U/min]"), m.nMax), 0, 2147483647);
  ImBereich(Ganzzahl(QStringLiteral("Max. Drehmoment [Nm]"), m.MMax), 0, 2147483647);
  // Not bound to a member: the power follows from torque and speed and is worked out in Fuellen,
  // so the field is read-only.
  EditLeistung = Feld(QStringLiteral("Max.Leistung [kW]"));
  EditLeistung->setReadOnly(true);
  ImBereich(Zahl(QStringLiteral("Startzeit [s]"), m.Startzeit), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Stoppzeit [s]"), m.Stopzeit), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Drehzahl-Trägheit [U/min pro s]"), m.nTraegheit), 0, 1e12);
  QWidget* panel = Panel(this, Spalte, "PanelKennfeld");
  // The efficiency map takes its proposed curve and range from the engine itself. Both lambdas
  // hold the engine by reference and may run long after this constructor.
  Wirkungsgrad = std::make_unique<TKennfeldKopie>(
      *m.eta, panel, "Wirkungsgrad Dieselmotor = f(Last)", [&m](float x) { return m.KennfeldFunktion(x); },
      [&m](float& a, float& e, int32_t& p, int32_t& k) { return m.KennfeldVorauswahl(a, e, p, k); });
  SeiteAnmelden(m.Editorseite, [&m] { m.EditorUebernehmen(); });
  Fuellen();
}

TFrameRovuDieselmotor::~TFrameRovuDieselmotor() = default;

void TFrameRovuDieselmotor::Fuellen() {
  TKomponentenFrame::Fuellen();
  // Power is torque times angular speed: 1000 Nm at 1500 rpm is 1000 * 157.08 rad/s, shown as 157
  // kW. The conversion to double comes before the multiplication, so large integers cannot
  // overflow. It uses the stored values, so newly typed ones count only once they are applied and
  // the page is filled again.
  EditLeistung->setText(Z(std::nearbyint(motor_.MMax * double(motor_.nMax) * 2 * std::numbers::pi / 60 / 1000)));
  Wirkungsgrad->Fuellen(*motor_.eta);
}

// The power field is left out on purpose of the data flow: it is derived from the torque and speed
// that the base class writes back here.
void TFrameRovuDieselmotor::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  Wirkungsgrad->Uebernehmen(*motor_.eta);
}

// Binds no fields of its own; the page shows just what the base frame provides.
TFrameRovuAntriebsmodellDieselMechanisch::TFrameRovuAntriebsmodellDieselMechanisch(TAntriebsmodellBasis& a,
                                                                                   QWidget* eltern)
    : TKomponentenFrame(a, &a, eltern) {}

// ---- diesel-hydraulic drive ----

TFrameRovuAntriebsmodellDieselHydraulisch::TFrameRovuAntriebsmodellDieselHydraulisch(
    TAntriebsmodellDieselHydraulisch& a, QWidget* eltern)
    : TKomponentenFrame(a, &a, eltern), antrieb_(a) {
  // Eigenschaften reaches the dialog only through this function object, so the way an element is
  // edited can be exchanged without touching the list handling.
  ElementBearbeiten = [this](TFoettinger& e, bool rauf, bool runter) { return EigenschaftenBearbeiten(e, rauf, runter, this); };
  Werkzeuge = new QToolBar(this);
  // Using the frame as the connection's context ends the connection with the frame, so no action
  // can call into a destroyed one.
  auto aktion = [this](const QString& text, std::function<void()> tun) {
    connect(Werkzeuge->addAction(text), &QAction::triggered, this, std::move(tun));
  };
  aktion(QStringLiteral("Neuer Wandler"), [this] { Neu(true); });
  aktion(QStringLiteral("Neue Kupplung"), [this] { Neu(false); });
  aktion(QStringLiteral("Löschen"), [this] { Loeschen(); });
  aktion(QStringLiteral("Eigenschaften..."), [this] { Eigenschaften(); });
  aktion(QStringLiteral("Nach oben"), [this] { Verschieben(-1); });
  aktion(QStringLiteral("Nach unten"), [this] { Verschieben(1); });
  Spalte->addWidget(new QLabel(QStringLiteral("Wandler und Kupplungen"), this));
  Spalte->addWidget(Werkzeuge);
  GitterElemente = new TStringGridVk(this);
  GitterElemente->setObjectName("Wandler und Kupplungen");
  GitterElemente->SetColCount(2);
  connect(GitterElemente, &QTableWidget::cellDoubleClicked, this, [this] { Eigenschaften(); });
  Spalte->addWidget(GitterElemente);
  // The ratio grid has no behaviour of its own.
  Spalte->addWidget(new QLabel(QStringLiteral("Übersetzungen"), this));
  GitterUebersetzungen = new TStringGridVk(this);
  GitterUebersetzungen->setObjectName("Übersetzungen");
  GitterUebersetzungen->SetColCount(2);
  GitterUebersetzungen->SetRowCount(2);
  Spalte->addWidget(GitterUebersetzungen);
  Fuellen();
}

// Row 0 is the heading and element i stands in row i + 1. Three elements give four rows; an empty
// list still gets two, the second one blank. The grid is rebuilt from the list as a whole, so the
// methods that change the list call this afterwards.
void TFrameRovuAntriebsmodellDieselHydraulisch::Fuellen() {
  TKomponentenFrame::Fuellen();
  auto& liste = antrieb_.Elementliste;
  GitterElemente->SetRowCount(std::max<int>(2, static_cast<int>(liste.size()) + 1));
  for (int r = 1; r < GitterElemente->GetRowCount(); ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    GitterElemente->SetCell(0, r, i < liste.size() ? QString::number(r) : QString());
    GitterElemente->SetCell(1, r, i < liste.size() ? QText(liste[i]->Bezeichnung()) : QString());
  }
}

// Turns the grid row into a list index. The heading yields -1 and the blank row of an empty list
// yields 0, so callers must check the result against both ends of the list.
int TFrameRovuAntriebsmodellDieselHydraulisch::Index() const { return GitterElemente->CurrentRow() - 1; }

// Inserts before the selected element, or at the front when the heading is selected. An index
// equal to the list size is allowed here, unlike in Loeschen, because inserting at the end is
// valid; this covers the blank row of an empty list.
void TFrameRovuAntriebsmodellDieselHydraulisch::Neu(bool wandler) {
  auto& liste = antrieb_.Elementliste;
  int i = Index();
  if (i < 0 || i > static_cast<int>(liste.size())) i = 0;
  std::unique_ptr<TFoettinger> e;
  if (wandler) e = std::make_unique<TFoettingerWandler>();
  else e = std::make_unique<TFoettingerKupplung>();
  liste.insert(liste.begin() + i, std::move(e));
  antrieb_.Geaendert = true;
  Fuellen();
}

void TFrameRovuAntriebsmodellDieselHydraulisch::Loeschen() {
  auto& liste = antrieb_.Elementliste;
  const int i = Index();
  // Also catches the blank row of an empty list, where index 0 is not below the size 0.
  if (i < 0 || i >= static_cast<int>(liste.size())) return;
  liste.erase(liste.begin() + i);
  // The engaged element must stay inside the list.
  if (antrieb_.Gang >= static_cast<int32_t>(liste.size())) antrieb_.Gang = 0;
  antrieb_.Geaendert = true;
  Fuellen();
}

// The last element has nothing to shift up to and the first nothing to shift down to, so the
// matching shift map is locked; a single element has both locked. The list is marked as changed
// and redrawn only after a confirmed dialog, as the element's caption may differ then.
void TFrameRovuAntriebsmodellDieselHydraulisch::Eigenschaften() {
  auto& liste = antrieb_.Elementliste;
  const int i = Index();
  if (i < 0 || i >= static_cast<int>(liste.size())) return;
  const bool rauf = i < static_cast<int>(liste.size()) - 1;
  const bool runter = i > 0;
  if (ElementBearbeiten(*liste[static_cast<size_t>(i)], rauf, runter)) {
    antrieb_.Geaendert = true;
    Fuellen();
  }
}

void TFrameRovuAntriebsmodellDieselHydraulisch::Verschieben(int richtung) {
  const int r = GitterElemente->CurrentRow();
  if (richtung < 0) GitterElemente->ZeileNachOben(r);
  else GitterElemente->ZeileNachUnten(r);
}

// Edits one converter or coupling in a modal dialog and returns whether it was confirmed. The
// element's fields and shift maps are written only after confirmation, so cancelling returns
// before any of these assignments. The element must stay alive while the dialog is open, because
// the map callbacks refer to it.
bool EigenschaftenBearbeiten(TFoettinger& e, bool rauf, bool runter, QWidget* eltern) {
  TFormRovuWandler d(eltern);
  d.EditUebersetzung->setText(Z(e.Uebersetzung));
  d.EditUeberhoehung->setText(Z(e.Ueberhoehung));
  d.EditFuelldauer->setText(Z(e.Fuelldauer));
  // Null for a coupling, which has no etaMax; its field is then hidden with its label and skipped
  // when reading back.
  auto* wandler = dynamic_cast<TFoettingerWandler*>(&e);
  if (wandler) {
    // Shown in percent and divided by 100 on the way back: 0.85 appears as 85.
    d.EditEtaMax->setText(Z(wandler->etaMax * 100.0));
  } else {
    d.EditEtaMax->hide();
    d.EditEtaMax->EditLabel()->hide();
  }
  auto* panelRauf = new QWidget(&d);
  auto* panelRunter = new QWidget(&d);
  d.layout()->addWidget(panelRauf);
  d.layout()->addWidget(panelRunter);
  // Both map editors are declared after the dialog and so are destroyed before it, while the
  // panels they were built on, children of the dialog, still exist.
  TKennfeldKopie aufschalten(*e.SchaltenRauf, panelRauf, "Schaltpunkte aufschalten",
                             [&e](float x) { return e.KennfeldFunktion(x); },
                             [&e](float& a, float& b, int32_t& p, int32_t& k) { return e.KennfeldVorauswahl(a, b, p, k); });
  TKennfeldKopie abschalten(*e.SchaltenRunter, panelRunter, "Schaltpunkte abschalten",
                            [&e](float x) { return e.KennfeldFunktion(x); },
                            [&e](float& a, float& b, int32_t& p, int32_t& k) { return e.KennfeldVorauswahl(a, b, p, k); });
  // A direction without a neighbour stays visible but cannot be edited, and its map is not taken
  // over below either.
  aufschalten.Kennfeld().SetzeBearbeitbar(rauf);
  abschalten.Kennfeld().SetzeBearbeitbar(runter);
  if (!d.Zeigen()) return false;
  e.Uebersetzung = d.EditUebersetzung->GetSingle();
  e.Ueberhoehung = d.EditUeberhoehung->GetSingle();
  e.Fuelldauer = d.EditFuelldauer->GetSingle();
  if (wandler) wandler->etaMax = d.EditEtaMax->GetSingle() / 100.0f;
  if (rauf) aufschalten.Uebernehmen(*e.SchaltenRauf);
  if (runter) abschalten.Uebernehmen(*e.SchaltenRunter);
  return true;
}

// ---- electric drives and motors ----

TFrameRovuAntriebsmodellElektrisch::TFrameRovuAntriebsmodellElektrisch(TAntriebsmodellElektrisch& a, QWidget* eltern)
    : TKomponentenFrame(a, &a, eltern), antrieb_(a) {
  // The index of the choice is used directly as Volt, so the order of Stromsysteme() must match
  // the numbering of that member.
  Auswahl(QStringLiteral("Stromsystem"), Stromsysteme(), [&a] { return static_cast<int>(a.Volt); },
          [&a](int i) {
            // Calls VoltSetzen only for a real change, so applying the page with the system
            // untouched does not run it.
            if (i != a.Volt) a.VoltSetzen(i);
          });
  // The factor 0.01 converts between percent and the stored fraction: 95 stands for 0.95, and the
  // range 0 to 100 is meant in percent.
  ImBereich(Zahl(QStringLiteral("Wirkungsgrad Trafo [%]"), a.etaTrafo, 0.01f, 1), 0, 100);
  ImBereich(Zahl(QStringLiteral("Maximal zulässiger Oberstrom [A]"), a.MaxOberstrom), 0, 1e12);
  Haken(QStringLiteral("Grenzwertüberwachung"), a.GrenzwertUeberwacht);
  Luefter = SoundFrame(this, Spalte, QStringLiteral("Lüftersound:"));
  SeiteAnmelden(a.Editorseite, [&a] { a.EditorUebernehmen(); });
  Fuellen();
}

TFrameRovuAntriebsmodellElektrisch::~TFrameRovuAntriebsmodellElektrisch() = default;

// A drive without a fan sound hands over a null pointer, with leer_ alongside.
void TFrameRovuAntriebsmodellElektrisch::Fuellen() {
  TKomponentenFrame::Fuellen();
  SoundInEditor(*Luefter, antrieb_.SoundLuefter.get(), leer_);
}

// The owning pointer is passed, so the takeover can replace the sound object and not just its
// contents.
void TFrameRovuAntriebsmodellElektrisch::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  SoundAusEditor(*Luefter, antrieb_.SoundLuefter);
}

TFrameRovuDrehstrommotor::TFrameRovuDrehstrommotor(TDrehstrommotor& m, TFahrzeugBasisKomponente* besitzer,
                                                   QWidget* eltern)
    : TKomponentenFrame(m, besitzer, eltern) {
  ImBereich(Zahl(QStringLiteral("Maximale Motorspannung [V]"), m.MotorMaxSpannung), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Wirbelstromverlustfaktor [V s² / m²]"), m.MotorkWirbelstrom), 0, 1e12);
  // The power of ten is part of the unit in the label, so 3 in the field stands for a stored
  // 0.00003.
  ImBereich(Zahl(QStringLiteral("Hystereseverlustfaktor [ 1E-5 V s / (A m)]"), m.MotorkHysterese, 1e-5f), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Max. Frequenz [Hz]"), m.MotorMaxFrequenz), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Anfahrspannung [V]"), m.MotorAnfahrspannung), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Motorkonstante [N Hz/(V A)]"), m.Motorkonstante, 1.0f, 6), 0, 1e12);
  ImBereich(Kmh(QStringLiteral("Umschalt-Geschwindigkeit [km/h]"), m.spUmschalt), 0, 1000);
  ImBereich(Zahl(QStringLiteral("Min. Frequenz [Hz]"), m.MotorMinFrequenz), 0, 1e12);
  SeiteAnmelden(m.Editorseite, [&m] { m.EditorUebernehmen(); });
  Fuellen();
}

TFrameRovuReihenschlussmotor::TFrameRovuReihenschlussmotor(TReihenschlussmotor& m, TFahrzeugBasisKomponente* besitzer,
                                                           QWidget* eltern)
    : TKomponentenFrame(m, besitzer, eltern) {
  ImBereich(Zahl(QStringLiteral("Maximale Motorspannung [V]"), m.MotorMaxSpannung), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Wirbelstromverlustfaktor [V s² / m²]"), m.MotorkWirbelstrom), 0, 1e12);
  // Same scaling as for the three-phase motor, so the loss factors of both motor kinds can be
  // compared as typed.
  ImBereich(Zahl(QStringLiteral("Hystereseverlustfaktor [ 1E-5 V s / (A m)]"), m.MotorkHysterese, 1e-5f), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Motor-Blindwiderstand [V/A]"), m.MotorX), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Motor-Widerstände [Ohm]"), m.MotorRaRf), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Motorkonstante [N/A²]"), m.Motorkonstante, 1.0f, 6), 0, 1e12);
  SeiteAnmelden(m.Editorseite, [&m] { m.EditorUebernehmen(); });
  Fuellen();
}

// ---- simple drive ----

TFrameRovuAntriebsmodellEinfach::TFrameRovuAntriebsmodellEinfach(TAntriebsmodellEinfach& a, QWidget* eltern)
    : TKomponentenFrame(a, &a, eltern), antrieb_(a) {
  QWidget* last = Panel(this, Spalte, "PanelLast");
  QWidget* geschw = Panel(this, Spalte, "PanelGeschwindigkeit");
  // The presets are the model's own (constant 1.0).
  Last = std::make_unique<TKennfeldKopie>(*a.eta_lastabh, last, "Wirkungsgrad lastabhängig",
                                          a.eta_lastabh->Vorschlagsfunktion, a.eta_lastabh->Vorauswahl);
  Geschwindigkeit =
      std::make_unique<TKennfeldKopie>(*a.eta_geschwabh, geschw, "Wirkungsgrad geschwindigkeitsabhängig",
                                       a.eta_geschwabh->Vorschlagsfunktion, a.eta_geschwabh->Vorauswahl);
  SeiteAnmelden(a.Editorseite, [&a] { a.EditorUebernehmen(); });
  Fuellen();
}

TFrameRovuAntriebsmodellEinfach::~TFrameRovuAntriebsmodellEinfach() = default;

// Both efficiency maps are reloaded from the drive, which discards edits on the page that were not
// applied.
void TFrameRovuAntriebsmodellEinfach::Fuellen() {
  TKomponentenFrame::Fuellen();
  Last->Fuellen(*antrieb_.eta_lastabh);
  Geschwindigkeit->Fuellen(*antrieb_.eta_geschwabh);
}

void TFrameRovuAntriebsmodellEinfach::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  Last->Uebernehmen(*antrieb_.eta_lastabh);
  Geschwindigkeit->Uebernehmen(*antrieb_.eta_geschwabh);
}

// The proposals first land in the two map editors on the page; Uebernehmen then applies the page,
// so other pending input on it is taken over as well.
void TFrameRovuAntriebsmodellEinfach::WirkungsgradVorschlagen() {
  Last->Kennfeld().DefaultVorschlagen();
  Geschwindigkeit->Kennfeld().DefaultVorschlagen();
  Uebernehmen();
}

// ---- presets of the tractive-effort maps ----

namespace {

// Returns the model's own range after a dialog said "OK".
template <class M>
TKennfeldVorschlag Vorschlag(M& m, std::function<bool()> dialog) {
  TKennfeldVorschlag v;
  // The dialog comes first because it stores the values from which KennfeldVorauswahl derives the
  // range. If it is cancelled, the && stops there: the result is false and the four outputs stay
  // untouched. Without a dialog the model is asked at once.
  v.Vorauswahl = [&m, dialog = std::move(dialog)](float& a, float& e, int32_t& p, int32_t& k) {
    return (!dialog || dialog()) && m.KennfeldVorauswahl(a, e, p, k);
  };
  v.Funktion = [&m](float x) { return m.KennfeldFunktion(x); };
  return v;
}

}  // namespace

// Picks the preset callbacks by the drive's actual class. Apart from copying context values into
// the model, it only builds them: the dialog opens later, when Vorauswahl is called. The drive and
// the parent widget must still exist then, while geaendert is copied into the callbacks and may be
// empty.
TKennfeldVorschlag AntriebVorschlag(TAntriebsmodellBasis& a, const TEditorKontext& kontext, QWidget* eltern,
                                    std::function<void()> geaendert) {
  // Dynamic brakes are tried first; a result without Vorauswahl means the drive is not one, and
  // the search goes on. geaendert is copied here because the branches below still need it.
  TKennfeldVorschlag dyn = DynBremseVorschlag(a, eltern, geaendert);
  if (dyn.Vorauswahl) return dyn;
  if (auto* m = dynamic_cast<TAntriebsmodellElektrischDrehstrom*>(&a)) {
    // Copied into the model right away, since the callback runs later and does not hold the
    // context.
    m->Hoechstgeschwindigkeit = kontext.Hoechstgeschwindigkeit;
    m->Masse = kontext.Masse;
    return Vorschlag(*m, [m, eltern, geaendert] {
      const TVorauswahlDrehstrom w0 = m->VorauswahlVorbelegen();
      TFormVorauswahlDrehstrom d(eltern);
      d.EditVMax->setText(Z(w0.vMax));
      d.EditSpUmschalt->setText(Z(w0.spUmschalt));
      // Written out without an exponent: 1500000 stays "1500000", where Z would give "1.5e+06".
      d.EditAnfahrkraft->setText(QString::number(double(w0.Anfahrkraft), 'f', 0));
      d.EditLeistung->setText(Z(w0.Leistung));
      d.EditEtaTrafo->setText(QString::number(double(w0.etaTrafo), 'f', 1));
      d.EditHysterese->setText(Z(w0.Hysterese));
      d.EditWirbelstrom->setText(Z(w0.Wirbelstrom));
      d.EditMinFrequenz->setText(Z(w0.MinFrequenz));
      d.EditMaxFrequenz->setText(Z(w0.MaxFrequenz));
      d.EditMaxSpannung->setText(Z(w0.MaxSpannung));
      d.StromsystemWaehlen(w0.Stromsystem, false);
      if (!d.Zeigen()) return false;
      // Starts from the prefilled values, so a member without an input field keeps its value.
      TVorauswahlDrehstrom w = w0;
      w.vMax = d.EditVMax->GetSingle();
      w.spUmschalt = d.EditSpUmschalt->GetSingle();
      w.Anfahrkraft = d.EditAnfahrkraft->GetSingle();
      w.Leistung = d.EditLeistung->GetSingle();
      w.etaTrafo = d.EditEtaTrafo->GetSingle();
      w.Hysterese = d.EditHysterese->GetSingle();
      w.Wirbelstrom = d.EditWirbelstrom->GetSingle();
      w.MinFrequenz = d.EditMinFrequenz->GetSingle();
      w.MaxFrequenz = d.EditMaxFrequenz->GetSingle();
      w.MaxSpannung = d.EditMaxSpannung->GetSingle();
      w.Stromsystem = d.GewaehltesStromsystem(m->Volt);
      // The model must take the values before geaendert runs, so that whoever is notified already
      // sees them, and before returning true, because the range is computed straight afterwards.
      m->VorauswahlAnwenden(w);
      if (geaendert) geaendert();
      return true;
    });
  }
  if (auto* m = dynamic_cast<TAntriebsmodellElektrischReihenschluss*>(&a)) {
    return Vorschlag(*m, [m, eltern, geaendert] {
      // Works on a copy, so a cancelled dialog leaves the model's stored presets as they were.
      TVorauswahlReihenschl w = m->Vorauswahl;
      TFormVorauswahlReihenschl d(eltern);
      d.EditLeistung->setText(Z(w.Leistung));
      d.EditVMax->setText(Z(w.vMax));
      d.EditPhiNenn->setText(Z(w.phiNenn));
      d.EditPhiAnfahr->setText(Z(w.phiAnfahr));
      d.EditVNenn->setText(Z(w.vNenn));
      d.EditMaxSpannung->setText(Z(w.MaxSpannung));
      d.StromsystemWaehlen(2, false);
      if (!d.Zeigen()) return false;
      w.Leistung = d.EditLeistung->GetSingle();
      w.vMax = d.EditVMax->GetSingle();
      w.phiNenn = d.EditPhiNenn->GetSingle();
      w.phiAnfahr = d.EditPhiAnfahr->GetSingle();
      w.vNenn = d.EditVNenn->GetSingle();
      w.MaxSpannung = d.EditMaxSpannung->GetSingle();
      w.Stromsystem = d.GewaehltesStromsystem(m->Volt);
      m->VorauswahlAnwenden(w);
      if (geaendert) geaendert();
      return true;
    });
  }
  if (auto* m = dynamic_cast<TAntriebsmodellDieselHydraulisch*>(&a)) {
    return Vorschlag(*m, [m, eltern, geaendert] {
      TVorauswahlDieselhydr w = m->Vorauswahl;
      TFormVorauswahlDieselhydr d(eltern);
      d.EditMotorleistung->setText(Z(w.Motorleistung));
      d.EditNMin->setText(Z(w.nMin));
      d.EditVMax->setText(Z(w.vMax));
      d.EditNMax->setText(Z(w.nMax));
      d.EditWandler->setText(Z(w.Wandler));
      d.EditKupplungen->setText(Z(w.Kupplungen));
      // The ids 0 and 1 are read back below, where 1 means filling-controlled, the same numbering
      // as on the engine page.
      d.RadioGroupMotor->button(w.FuellungsGeregelt ? 1 : 0)->setChecked(true);
      if (!d.Zeigen()) return false;
      w.NurKennfeld = d.CheckNurKennfeld->isChecked();
      // When only the map is wanted, the typed values are ignored and w keeps the engine and
      // transmission data stored earlier.
      if (!w.NurKennfeld) {
        w.Motorleistung = d.EditMotorleistung->GetSingle();
        w.nMin = static_cast<int32_t>(d.EditNMin->GetSingle());
        w.vMax = d.EditVMax->GetSingle();
        w.nMax = static_cast<int32_t>(d.EditNMax->GetSingle());
        // The cast cuts off decimals, so 2.9 counts as 2.
        w.Wandler = static_cast<int32_t>(d.EditWandler->GetSingle());
        w.FuellungsGeregelt = d.RadioGroupMotor->checkedId() == 1;
        // Couplings are only used with a filling-controlled engine; with speed control the typed
        // number is replaced by 0.
        w.Kupplungen = w.FuellungsGeregelt ? static_cast<int32_t>(d.EditKupplungen->GetSingle()) : 0;
      }
      m->VorauswahlAnwenden(w);
      if (geaendert) geaendert();
      return true;
    });
  }
  if (auto* m = dynamic_cast<TAntriebsmodellEinfach*>(&a)) {
    m->Hoechstgeschwindigkeit = kontext.Hoechstgeschwindigkeit;
    return Vorschlag(*m, [m, eltern, geaendert] {
      TFormVorauswahlEinfach d(eltern);
      d.EditLeistung->setText(Z(m->Vorauswahl.Leistung));
      d.EditMaxKraft->setText(Z(m->Vorauswahl.MaxKraft));
      // The top speed is prefilled from the vehicle context copied above, not from the preset
      // stored last.
      d.EditVMax->SetGeschwindigkeit(m->Hoechstgeschwindigkeit);
      if (!d.Zeigen()) return false;
      // Written straight into the model without a copy, which is possible because a cancelled
      // dialog has already returned.
      m->Vorauswahl.Leistung = d.EditLeistung->GetSingle();
      m->Vorauswahl.MaxKraft = d.EditMaxKraft->GetSingle();
      m->Vorauswahl.vMax = d.EditVMax->GetGeschwindigkeit();
      m->VorauswahlGewaehlt = true;
      // Follows the new preset values, so the model's efficiency proposal is made with them in
      // place, and precedes geaendert, so the notified side sees both.
      m->WirkungsgradVorschlagen();
      if (geaendert) geaendert();
      return true;
    });
  }
  // Any other drive gets no dialog: the empty function makes Vorschlag ask the model for its range
  // directly.
  return Vorschlag(a, {});
}
