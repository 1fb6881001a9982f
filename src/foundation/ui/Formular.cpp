/*
 * Saves and restores a window's placement and control states in the registry, and holds small
 * helpers that dialogs share. Saving and loading open the same key through
 * FormularSchluesselOeffnen and build the same value names with Name, so a change to either must
 * serve both. A restored rectangle goes through FensterPlatzieren, which picks the screen and the
 * frame and leaves the arithmetic to FensterEinpassen. The manual is shown through a replaceable
 * function kept in g_handbuchFenster.
 */
#include "foundation/ui/Formular.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrl>
#include <QWidget>

#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/VistaReady.h"
#include "platform/fs/DataPath.h"

namespace {

// Empty until HandbuchFensterSetzen installs a function; HandbuchOeffnen tests for that.
THandbuchFenster g_handbuchFenster;

// Walks down one key at a time and stops at the first that fails. "Software" is opened with false
// even when saving, so it is never created here; the keys below it are created only when `anlegen`
// is set.
bool FormularSchluesselOeffnen(TRovuRegistry& registry, const QWidget* fenster, bool anlegen) {
  // The window's name is its key: unnamed windows would all share one and
  // overwrite each other's placement, so they keep none.
  if (fenster->objectName().isEmpty()) return false;
  registry.RootKey(platform::RegistryRoot::CurrentUser);
  return registry.OpenKey("Software", false) && registry.OpenKey("Rovu3", anlegen) &&
         registry.OpenKey(TRovuRegistry::Editor3D, anlegen) && registry.OpenKey("Formular", anlegen) &&
         registry.OpenKey(fenster->objectName().toStdString(), anlegen);
}

// The value name of a control, such as "CheckBox1" + ".Checked". Renaming a control in the program
// therefore loses its stored state.
std::string Name(const QObject* objekt, const char* endung) { return objekt->objectName().toStdString() + endung; }

// The controls whose state is kept: every named one of the window.
template <typename T>
QList<T*> Benannte(QWidget* fenster) {
  // findChildren searches at every depth, so controls inside nested panels are found too.
  QList<T*> liste;
  for (T* objekt : fenster->findChildren<T*>()) {
    if (!objekt->objectName().isEmpty()) liste.push_back(objekt);
  }
  return liste;
}

}  // namespace

// Call this once the contents are in place: adjustSize measures the layout as it stands, and it
// comes last so that the new margins count.
void FormularSkalieren(QWidget* fenster, int randBreite) {
  // Qt already lays windows out in device-independent pixels, so the screen's
  // resolution needs no scaling of our own.
  fenster->setContentsMargins(randBreite, randBreite, randBreite, randBreite);
  VistaFormAnpassen(fenster);
  fenster->adjustSize();
}

void FormularSpeichern(QWidget* fenster, bool ini) {
  TRovuRegistry registry(ini, true);
  if (!FormularSchluesselOeffnen(registry, fenster, true)) return;
  registry.WriteInteger("Left", fenster->x());
  registry.WriteInteger("Top", fenster->y());
  registry.WriteInteger("Width", fenster->width());
  registry.WriteInteger("Height", fenster->height());
  for (QAbstractButton* knopf : Benannte<QAbstractButton>(fenster)) {
    if (qobject_cast<QCheckBox*>(knopf) || qobject_cast<QRadioButton*>(knopf)) {
      registry.WriteBool(Name(knopf, ".Checked"), knopf->isChecked());
    }
  }
  for (QButtonGroup* gruppe : fenster->findChildren<QButtonGroup*>()) {
    if (!gruppe->objectName().isEmpty()) {
      // With no button checked, indexOf(nullptr) gives -1, which FormularLaden skips as out of
      // range. The index counts the order in which buttons joined the group, so that order must
      // stay the same between versions of a window.
      registry.WriteInteger(Name(gruppe, ".ItemIndex"), static_cast<int32_t>(gruppe->buttons().indexOf(gruppe->checkedButton())));
    }
  }
  for (QLineEdit* feld : Benannte<QLineEdit>(fenster)) registry.WriteString(Name(feld, ".Text"), feld->text().toStdString());
}

void FormularLaden(QWidget* fenster, bool ini) {
  TRovuRegistry registry(ini, false);
  if (!FormularSchluesselOeffnen(registry, fenster, false)) return;
  QRect platz(registry.ReadInteger("Left"), registry.ReadInteger("Top"), fenster->width(), fenster->height());
  // A window of fixed size has equal minimum and maximum sizes and keeps its present size; only
  // its position is restored.
  if (fenster->minimumSize() != fenster->maximumSize()) {
    platz.setSize(QSize(registry.ReadInteger("Width"), registry.ReadInteger("Height")));
  }
  FensterPlatzieren(fenster, platz);
  for (QAbstractButton* knopf : Benannte<QAbstractButton>(fenster)) {
    if (qobject_cast<QCheckBox*>(knopf) || qobject_cast<QRadioButton*>(knopf)) {
      knopf->setChecked(registry.ReadBool(Name(knopf, ".Checked")));
    }
  }
  for (QButtonGroup* gruppe : fenster->findChildren<QButtonGroup*>()) {
    if (gruppe->objectName().isEmpty()) continue;
    const int index = registry.ReadInteger(Name(gruppe, ".ItemIndex"));
    const QList<QAbstractButton*> knoepfe = gruppe->buttons();
    if (index >= 0 && index < knoepfe.size()) knoepfe[index]->setChecked(true);
  }
  for (QLineEdit* feld : Benannte<QLineEdit>(fenster)) {
    feld->setText(QString::fromStdString(registry.ReadString(Name(feld, ".Text"))));
  }
}

// Example: area 1000 x 800 at (0, 0), frame 5 left, right and below, 30 above, wanted 400 x 300 at
// (900, 700). The outer right edge 1304 must come to 999, so dx = -305; the bottom 1004 must come
// to 799, so dy = -205. The client area ends at (595, 495).
QRect FensterEinpassen(const QRect& gewuenscht, const QMargins& rahmen, const QRect& verfuegbar) {
  QRect r = gewuenscht;
  const int breite = verfuegbar.width() - rahmen.left() - rahmen.right();
  const int hoehe = verfuegbar.height() - rahmen.top() - rahmen.bottom();
  // An area no larger than the frame leaves no positive size to cut to, so the size then stays as
  // asked.
  if (breite > 0 && r.width() > breite) r.setWidth(breite);
  if (hoehe > 0 && r.height() > hoehe) r.setHeight(hoehe);
  const QRect aussen = r.marginsAdded(rahmen);
  int dx = 0;
  int dy = 0;
  if (aussen.right() > verfuegbar.right()) dx = verfuegbar.right() - aussen.right();
  // Tested after the right edge and with dx included, so the left edge wins when both cannot be
  // kept inside; the same holds for the top below.
  if (aussen.left() + dx < verfuegbar.left()) dx = verfuegbar.left() - aussen.left();
  if (aussen.bottom() > verfuegbar.bottom()) dy = verfuegbar.bottom() - aussen.bottom();
  if (aussen.top() + dy < verfuegbar.top()) dy = verfuegbar.top() - aussen.top();
  return r.translated(dx, dy);
}

void FensterPlatzieren(QWidget* fenster, const QRect& gewuenscht) {
  // screenAt gives null when the centre lies on no screen, as with a position stored for a monitor
  // that is no longer connected.
  QScreen* bildschirm = QGuiApplication::screenAt(gewuenscht.center());
  if (!bildschirm) bildschirm = fenster->screen();
  if (!bildschirm) bildschirm = QGuiApplication::primaryScreen();
  if (!bildschirm) {
    fenster->setGeometry(gewuenscht);
    return;
  }
  // The frame the window system puts around the client area; none is known
  // before the window was first shown.
  const QRect aussen = fenster->frameGeometry();
  const QRect innen = fenster->geometry();
  const QMargins rahmen = fenster->isWindow() && fenster->testAttribute(Qt::WA_WState_Created)
                              ? QMargins(innen.left() - aussen.left(), innen.top() - aussen.top(),
                                         aussen.right() - innen.right(), aussen.bottom() - innen.bottom())
                              : QMargins();
  fenster->setGeometry(FensterEinpassen(gewuenscht, rahmen, bildschirm->availableGeometry()));
}

// Passing an empty function brings back the desktop's viewer.
void HandbuchFensterSetzen(THandbuchFenster fenster) { g_handbuchFenster = std::move(fenster); }

void HandbuchOeffnen() {
  const std::string pfad = platform::resolveDataPath("_Docu\\RovuDoku_Deutsch.pdf", Programmverzeichnis).string();
  if (g_handbuchFenster) {
    g_handbuchFenster(pfad);
  } else {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(pfad)));
  }
}

// Both buttons belong to `dialog` and are handed back through the reference parameters. The layout
// has no parent yet, so it must be added to another layout or set on a widget to gain an owner.
QHBoxLayout* OkAbbrechenLeiste(QDialog* dialog, QPushButton*& ok, QPushButton*& abbrechen) {
  ok = new QPushButton("OK", dialog);
  ok->setDefault(true);
  abbrechen = new QPushButton("Abbrechen", dialog);
  auto* knoepfe = new QHBoxLayout;
  // The stretch takes up all spare width and so pushes the buttons to the right.
  knoepfe->addStretch(1);
  knoepfe->addWidget(ok);
  knoepfe->addWidget(abbrechen);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(abbrechen, &QPushButton::clicked, dialog, &QDialog::reject);
  return knoepfe;
}
