/*
 * Joins one input device to its assignment grid and to the buttons that load, save, calibrate and
 * clear its layout. The constructor builds the controls; Binden then gives the device a table on
 * the grid, connects the buttons and calls the device's Anzeigen. Until then geraet_ is null, and
 * loading, saving, clearing and the event filter do nothing. Two helpers make and colour the
 * button indicators of the desk pages.
 */
#include "input/ui/FrameGeraet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/DateiFilter.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "input/ui/KalibrierungForm.h"
#include "platform/fs/DataPath.h"

TFrameGeraet::TFrameGeraet(QWidget* eltern, std::string endung, std::initializer_list<unsigned> dateiTypen,
                           bool mitLoeschen)
    : QWidget(eltern), endung_(std::move(endung)) {
  for (unsigned t : dateiTypen) dateiTypen_ |= DateiFilterZeile(t);
  if (dateiTypen.size() > 0) startTyp_ = *dateiTypen.begin();
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  Gitter = ZuordnungsGitterErzeugen(this, 4);
  // Both need the filter: mouse events arrive at the grid's viewport, key presses at the grid
  // itself.
  Gitter->viewport()->installEventFilter(this);
  Gitter->installEventFilter(this);
  l->addWidget(Gitter, 1);
  Knoepfe = new QHBoxLayout;
  ButtonOeffnen = new QPushButton("Laden...", this);
  ButtonSpeichern = new QPushButton("Speichern...", this);
  ButtonEigenschaften = new QPushButton("Eigenschaften...", this);
  for (QPushButton* b : {ButtonOeffnen, ButtonSpeichern, ButtonEigenschaften}) Knoepfe->addWidget(b);
  if (mitLoeschen) {
    ButtonLoeschen = new QPushButton("Löschen", this);
    Knoepfe->addWidget(ButtonLoeschen);
  }
  Knoepfe->addStretch();
  l->addLayout(Knoepfe);
  LoeschenBestaetigen = [this] {
    return QMessageBox::question(this, "Rovu", "Alle Belegungen dieses Gerätes löschen?",
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
}

TFrameGeraet::~TFrameGeraet() {
  // The device may outlive the page but merely points to the table, which dies with tabelle_, so
  // the pointer has to go first.
  if (geraet_) geraet_->Tabelle = nullptr;
}

// Call it once per page: a second call would connect the buttons again, and one click would then
// act twice.
void TFrameGeraet::Binden(TEingabegeraet& g) {
  geraet_ = &g;
  tabelle_ = std::make_unique<TGitterTabelle>(Gitter);
  g.Tabelle = tabelle_.get();
  connect(ButtonOeffnen, &QPushButton::clicked, this, [this] { Laden(); });
  connect(ButtonSpeichern, &QPushButton::clicked, this, [this] { Speichern(); });
  connect(ButtonEigenschaften, &QPushButton::clicked, this, [this] { GeraetKalibrieren(*geraet_, this); });
  if (ButtonLoeschen) connect(ButtonLoeschen, &QPushButton::clicked, this, [this] { Loeschen(); });
  g.Anzeigen();
}

void TFrameGeraet::DialogEinrichten(TDateiDialogVk& d) const {
  d.RovuFilter = dateiTypen_;
  d.RovuFilterStart = static_cast<uint8_t>(startTyp_);
  const std::string ordner = platform::resolveDataPath("_setup\\input", Datenverzeichnis).string();
  // Proposes a name built from the device: with the ending "joystick.xml" the file is called
  // GeraeteDateiname's result plus ".joystick.xml".
  d.DateiSetzen(QString::fromStdString(ordner + "/" + GeraeteDateiname(geraet_->Bezeichnung()) + "." + endung_));
}

void TFrameGeraet::Laden() {
  if (!geraet_) return;
  TOpenDialogVk d;
  DialogEinrichten(d);
  d.Zeigen = DialogZeigen;
  if (d.Execute(this)) geraet_->LadenDatei("", d.FileName.toStdString(), nullptr);
}

void TFrameGeraet::Speichern() {
  if (!geraet_) return;
  TSaveDialogVk d;
  DialogEinrichten(d);
  d.Zeigen = DialogZeigen;
  if (d.Execute(this)) EditorSpeichern(this, *geraet_, "", d.FileName.toStdString());
}

void TFrameGeraet::Loeschen() {
  // An empty LoeschenBestaetigen counts as a refusal, so nothing is cleared without a yes.
  if (geraet_ && LoeschenBestaetigen && LoeschenBestaetigen()) geraet_->AlleZuordnungenLoeschen();
}

bool TFrameGeraet::eventFilter(QObject* ziel, QEvent* e) {
  if (!geraet_) return false;
  if (ziel == Gitter && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // With Num Lock on, the keypad's Del key types a comma on German keyboards; the keypad
    // modifier tells it from the ordinary comma key.
    const bool kommaTaste = k->key() == Qt::Key_Comma && (k->modifiers() & Qt::KeypadModifier);
    if (k->key() == Qt::Key_Delete || kommaTaste) {
      // Device columns count from 0 behind the grid's column 0, so grid column 3 clears assignment
      // 2 of the current row.
      geraet_->ZuordnungLoeschen(Gitter->CurrentCol() - 1, Gitter->CurrentRow());
      return true;
    }
  }
  if (ziel == Gitter->viewport()) return EingangMenueBeiRechtsklick(Gitter, *geraet_, e);
  return false;
}

QLabel* LampeErzeugen(QWidget* eltern, const QString& name) {
  auto* l = new QLabel(name, eltern);
  l->setObjectName("Shape" + name);
  l->setAlignment(Qt::AlignCenter);
  l->setMinimumSize(44, 22);
  // Without this the label would not paint the Window colour that LampeSetzen changes.
  l->setAutoFillBackground(true);
  LampeSetzen(l, false);
  return l;
}

void LampeSetzen(QLabel* lampe, bool an) {
  QPalette p = lampe->palette();
  p.setColor(QPalette::Window, an ? QColor(255, 0, 0) : QColor(192, 192, 192));
  lampe->setPalette(p);
}
