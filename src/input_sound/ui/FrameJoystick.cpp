/*
 * Shows the assignments of one game controller and passes the user's actions on to it. The
 * constructor only builds the widgets; Binden then connects grid, buttons and controller, and
 * until that has happened the actions do nothing. The controller writes into the grid through the
 * table adapter owned by this page.
 */
#include "input_sound/ui/FrameJoystick.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "input_sound/RovuJoystick.h"
#include "input_sound/ui/KalibrierungForm.h"
#include "platform/fs/DataPath.h"

namespace {

constexpr unsigned kJoystickZeile = 30;  // "joystick.xml" in the file-type table

// Gives the load and save dialogs the same filter and the same proposed file, named after the
// device: a cleaned name of "Pad" ends in "/Pad.joystick.xml".
void DialogEinrichten(TDateiDialogVk& d, TJoystick& j) {
  d.RovuFilter = DateiFilterZeile(kJoystickZeile);
  d.RovuFilterStart = kJoystickZeile;
  const std::string ordner = platform::resolveDataPath("_setup\\input", Datenverzeichnis).string();
  d.DateiSetzen(QString::fromStdString(ordner + "/" + DateinameBereinigen(j.Bezeichnung()) + ".joystick.xml"));
}

}  // namespace

TFrameJoystick::TFrameJoystick(QWidget* eltern, int nummer) : QWidget(eltern) {
  setObjectName(QStringLiteral("Frm%1").arg(nummer));
  auto* l = new QVBoxLayout(this);
  LabelGeraet = new QLabel(this);
  l->addWidget(LabelGeraet);
  Gitter = ZuordnungsGitterErzeugen(this, 4);
  // In a Qt item view mouse presses arrive at the viewport and key presses at the view itself, so
  // the filter is needed on both.
  Gitter->viewport()->installEventFilter(this);
  Gitter->installEventFilter(this);
  l->addWidget(Gitter, 1);
  auto* knoepfe = new QHBoxLayout;
  ButtonOeffnen = new QPushButton("Laden...", this);
  ButtonSpeichern = new QPushButton("Speichern...", this);
  ButtonEigenschaften = new QPushButton("Eigenschaften...", this);
  ButtonLoeschen = new QPushButton("Löschen", this);
  for (QPushButton* b : {ButtonOeffnen, ButtonSpeichern, ButtonEigenschaften, ButtonLoeschen}) knoepfe->addWidget(b);
  knoepfe->addStretch();
  l->addLayout(knoepfe);
  LoeschenBestaetigen = [this] {
    return QMessageBox::question(this, "Rovu", "Alle Belegungen dieses Gerätes löschen?",
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
}

TFrameJoystick::~TFrameJoystick() {
  // The controller holds a plain pointer to the adapter that is destroyed with this page. A bound
  // controller must therefore still exist at this point.
  if (joystick_) joystick_->Tabelle = nullptr;
}

// Meant to be called once per page, since each call adds another set of button connections. The
// adapter is handed over before Anzeigen, so that the controller has a table to fill.
void TFrameJoystick::Binden(TJoystick& j) {
  joystick_ = &j;
  tabelle_ = std::make_unique<TGitterTabelle>(Gitter);
  j.Tabelle = tabelle_.get();
  LabelGeraet->setText(QString::fromStdString(j.Bezeichnung()));
  connect(ButtonOeffnen, &QPushButton::clicked, this, [this] { Laden(); });
  connect(ButtonSpeichern, &QPushButton::clicked, this, [this] { Speichern(); });
  connect(ButtonEigenschaften, &QPushButton::clicked, this, [this] { GeraetKalibrieren(*joystick_, this); });
  connect(ButtonLoeschen, &QPushButton::clicked, this, [this] { Loeschen(); });
  j.Anzeigen();
}

void TFrameJoystick::Laden() {
  if (!joystick_) return;
  TOpenDialogVk d;
  DialogEinrichten(d, *joystick_);
  d.Zeigen = DialogZeigen;
  if (d.Execute(this)) joystick_->LadenDatei("", d.FileName.toStdString(), nullptr);
}

void TFrameJoystick::Speichern() {
  if (!joystick_) return;
  TSaveDialogVk d;
  DialogEinrichten(d, *joystick_);
  d.Zeigen = DialogZeigen;
  if (d.Execute(this)) joystick_->SpeichernDatei("", d.FileName.toStdString(), nullptr);
}

void TFrameJoystick::Loeschen() {
  // An empty LoeschenBestaetigen counts as a refusal.
  if (joystick_ && LoeschenBestaetigen && LoeschenBestaetigen()) joystick_->AlleZuordnungenLoeschen();
}

bool TFrameJoystick::eventFilter(QObject* ziel, QEvent* e) {
  if (!joystick_) return false;
  if (ziel == Gitter && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // With Num Lock on, the keypad's delete key types a comma on layouts with a decimal comma; the
    // modifier test leaves the comma of the main block alone.
    const bool kommaTaste = k->key() == Qt::Key_Comma && (k->modifiers() & Qt::KeypadModifier);
    if (k->key() == Qt::Key_Delete || kommaTaste) {
      // Sub-functions count from 0 behind the group column, so grid column 3 is sub-function 2;
      // the row is the group number itself.
      joystick_->ZuordnungLoeschen(Gitter->CurrentCol() - 1, Gitter->CurrentRow());
      return true;
    }
  }
  if (ziel == Gitter->viewport()) return EingangMenueBeiRechtsklick(Gitter, *joystick_, e);
  return false;
}
