/*
 * Shows the booklet picture and two train figures in a tool window and hands the focus back to the
 * main window. ZugdatenAnzeigen feeds both pages; a picture that loads is kept in `Bild`, which
 * inverting, saving and copying work on, while the label shows a pixmap made from it. One event
 * filter on the window and its parts returns the focus after a key or a mouse release and scrolls
 * the booklet. Until HauptfensterSetzen has named a window, the focus stays where it is.
 */
#include "run/ui/ZugdatenForm.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <filesystem>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/Fensterplatz.h"
#include "foundation/ui/LabeledEditVk.h"
#include "platform/fs/AtomicSave.h"
#include "run/BuchfahrplanDll.h"

namespace {

constexpr uint8_t kBmpTyp = 51;  // "bmp" in the file-type table

}  // namespace

TFormZugdaten::TFormZugdaten(QWidget* eltern) : QWidget(eltern, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormZugdaten"));
  setWindowTitle(QStringLiteral("Zugdaten"));
  resize(309, 379);
  // The resize must come first, as height() enters here: on a screen 1080 high the window starts
  // at y = 1080 - 379 - 35 = 666.
  if (const QScreen* s = QGuiApplication::primaryScreen()) move(0, s->geometry().height() - height() - 35);
  // Where that corner lies under the main window (its desk), it goes beside it.
  NebenfensterBegleiten(this);

  Seiten = new QTabWidget(this);
  Seiten->setTabPosition(QTabWidget::South);
  ScrollBox = new QScrollArea;
  ImageBuchfahrplan = new QLabel;
  ImageBuchfahrplan->setObjectName(QStringLiteral("ImageBuchfahrplan"));
  ImageBuchfahrplan->setToolTip(QStringLiteral("Rechte Maus: Bild speichern"));
  ImageBuchfahrplan->setContextMenuPolicy(Qt::ActionsContextMenu);
  ScrollBox->setWidget(ImageBuchfahrplan);
  // The label keeps the picture's own size, so a larger picture scrolls; BuchfahrplanLaden
  // therefore adjusts the label after setting a new pixmap.
  ScrollBox->setWidgetResizable(false);
  Seiten->addTab(ScrollBox, QStringLiteral("Buchfahrplan"));

  auto* daten = new QWidget;
  auto* form = new QFormLayout(daten);
  LabeledEditVkZuglaenge = new TLabeledEditVk(QStringLiteral("Gesamt-Zuglänge [m]"));
  LabeledEditVkBrH = new TLabeledEditVk(QStringLiteral("Bremshundertstel [%]"));
  for (TLabeledEditVk* e : {LabeledEditVkZuglaenge, LabeledEditVkBrH}) {
    e->setReadOnly(true);
    form->addRow(e->EditLabel(), e);
  }
  Seiten->addTab(daten, QStringLiteral("Daten"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Seiten);

  ActionSpeichern = new QAction(QStringLiteral("Buchfahrplan speichern unter..."), this);
  ActionKopieren = new QAction(QStringLiteral("Buchfahrplan in Zwischenablage kopieren "), this);
  ActionInvertieren = new QAction(QStringLiteral("Buchfahrplan: Farbe invertieren"), this);
  connect(ActionSpeichern, &QAction::triggered, this, [this] { SpeichernUnter(); });
  connect(ActionKopieren, &QAction::triggered, this, [this] { BuchfahrplanKopieren(); });
  connect(ActionInvertieren, &QAction::triggered, this, [this] { FarbenInvertieren(); });
  ImageBuchfahrplan->addActions({ActionSpeichern, ActionKopieren, ActionInvertieren});

  // Keys anywhere in the window, button releases on it, and the wheel over
  // the booklet pass through here.
  for (QObject* o : std::initializer_list<QObject*>{this, ScrollBox, ScrollBox->viewport(), ImageBuchfahrplan, daten,
                                                    LabeledEditVkZuglaenge, LabeledEditVkBrH, Seiten}) {
    o->installEventFilter(this);
  }
}

void TFormZugdaten::BuchfahrplanErzeugen(const std::string& rohDatei, const std::string& dll,
                                         const std::string& name, std::string& bild) {
  bild = BuchfahrplanBildErzeugen(rohDatei, dll, name);
}

void TFormZugdaten::BuchfahrplanLaden(const std::string& bild) {
  std::error_code ec;
  if (bild.empty() || !std::filesystem::is_regular_file(bild, ec)) return;
  QImage neu(QString::fromStdString(bild));
  // Nothing has changed yet, so an undecodable file leaves `Bild` and the label on the same old
  // picture.
  if (neu.isNull()) return;
  Bild = neu;
  ImageBuchfahrplan->setPixmap(QPixmap::fromImage(Bild));
  ImageBuchfahrplan->adjustSize();
  // A picture 600 wide asks for a window 640 wide; the height stays as it was.
  resize(Bild.width() + 40, height());
}

void TFormZugdaten::ZugdatenAnzeigen(const std::string& bild, int32_t zuglaenge, int32_t bremshundertstel,
                                     bool zeigen) {
  BuchfahrplanLaden(bild);
  LabeledEditVkZuglaenge->SetInteger(zuglaenge);
  LabeledEditVkBrH->SetInteger(bremshundertstel);
  // False does not close a window that is already open; the figures are renewed either way.
  if (zeigen) show();
}

void TFormZugdaten::FarbenInvertieren() {
  if (Bild.isNull()) return;
  // The kept image itself changes, so a later save or copy is inverted too, until another picture
  // is loaded.
  Bild.invertPixels();
  ImageBuchfahrplan->setPixmap(QPixmap::fromImage(Bild));
}

bool TFormZugdaten::BuchfahrplanSpeichern(const std::string& datei) const {
  if (Bild.isNull()) return false;
  // Encoded in memory first: a save that fails half way (a full disk) must
  // leave the picture saved before as it was.
  QByteArray inhalt;
  QBuffer puffer(&inhalt);
  std::string fehler = "BMP nicht erzeugt";
  // The steps stop at the first failure: if opening or encoding fails, atomicSave does not run and
  // `fehler` keeps its preset text.
  if (puffer.open(QIODevice::WriteOnly) && Bild.save(&puffer, "BMP") &&
      platform::atomicSave(datei, std::string_view(inhalt.constData(), static_cast<size_t>(inhalt.size())), &fehler)) {
    return true;
  }
  MeldungAusgeben(datei, "Datei konnte nicht geschrieben werden (" + fehler + ")", 2);
  return false;
}

void TFormZugdaten::BuchfahrplanKopieren() const {
  if (!Bild.isNull()) QGuiApplication::clipboard()->setImage(Bild);
}

void TFormZugdaten::SpeichernUnter() {
  TSaveDialogVk dialog;
  // The filter is a bit mask over file types; bit 51 needs the 64-bit one, as it lies outside a
  // 32-bit int.
  dialog.RovuFilter = uint64_t{1} << kBmpTyp;
  dialog.RovuFilterStart = kBmpTyp;
  if (dialog.Execute(this)) BuchfahrplanSpeichern(dialog.FileName.toStdString());
  // Runs after a cancel as well, since the dialog took the focus either way.
  FokusZurueck();
}

void TFormZugdaten::FokusZurueck() {
  // The QPointer turns null when the main window is destroyed, so a late call does nothing.
  if (Hauptfenster) Hauptfenster->activateWindow();
}

bool TFormZugdaten::eventFilter(QObject* objekt, QEvent* ereignis) {
  switch (ereignis->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
      FokusZurueck();
      break;
    case QEvent::Wheel:
      // Page 0 is the booklet, the first tab added.
      if (Seiten->currentIndex() == 0 && (objekt == ScrollBox->viewport() || objekt == ImageBuchfahrplan)) {
        const auto* rad = static_cast<QWheelEvent*>(ereignis);
        QScrollBar* leiste = ScrollBox->verticalScrollBar();
        // An ordinary wheel notch gives 120, so the bar moves by 120 / 5 = 24, upwards for a
        // positive delta; setValue keeps it in range.
        leiste->setValue(leiste->value() - RundenGanz(rad->angleDelta().y() / 5.0));
        // Consumed here, or the scroll area would scroll a second time.
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(objekt, ereignis);
}
