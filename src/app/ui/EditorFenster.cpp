/*
 * Opens vehicle and cab files in editor windows and keeps a list of those windows by normalised
 * path. Waehlen gets a file from a dialog and passes it to Oeffnen, which the vehicle pages also
 * reach through two global handlers that the constructor sets and the destructor takes back.
 * Oeffnen loads the file, attaches a TSchliessenFrage as event filter and records the window. The
 * editor owns the loaded object, and the filter compares that object's present output with its
 * output at loading and with the file on disk.
 */
#include "app/ui/EditorFenster.h"

#include <QCloseEvent>
#include <QDir>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cab/RovuFuehrerstand.h"
#include "cab/ui/FstEditorForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/Fensterplatz.h"
#include "platform/fs/DataPath.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/ui/FahrzeugEditorForm.h"
#include "vehicle/ui/FahrzeugFrames.h"

namespace {

// Rows of the file-type table: cab files, vehicle files, vehicle components.
constexpr uint8_t kFuehrerstandZeile = 8, kFahrzeugZeile = 9, kKomponentenZeile = 10;

std::string Pfad(const std::string& datei) {
  // The normal form serves as the key of offen_: "x/../b.ftd" and "b.ftd" below the same folder
  // give one path and so one window.
  return platform::resolveDataPath(datei, Datenverzeichnis).lexically_normal().string();
}

std::string Inhalt(const std::string& pfad) {
  // Binary mode keeps line ends as they are on disk, since the result is compared byte for byte. A
  // file that cannot be opened yields an empty string.
  std::ifstream f(pfad, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Asks before the window goes while what it shows is not what its file holds.
class TSchliessenFrage : public QObject {
 public:
  TSchliessenFrage(QWidget* fenster, std::function<bool()> ungespeichert)
      : QObject(fenster), fenster_(fenster), ungespeichert_(std::move(ungespeichert)) {
    fenster->installEventFilter(this);
  }
  bool eventFilter(QObject* ziel, QEvent* e) override {
    // The event type is tested before the callback, because the callback writes out the whole
    // object and this filter sees each event of the window.
    if (ziel != fenster_ || e->type() != QEvent::Close || !ungespeichert_()) return false;
    QMessageBox frage(QMessageBox::Question, fenster_->windowTitle(),
                      QStringLiteral("Die Änderungen sind nicht gespeichert. Trotzdem schließen?"),
                      QMessageBox::Yes | QMessageBox::No, fenster_);
    frage.setDefaultButton(QMessageBox::No);
    if (UeberAllemAusfuehren(frage) == QMessageBox::Yes) return false;
    // Ignoring the event makes close() return false, which AlleSchliessen relies on; returning
    // true keeps the event from the window itself.
    e->ignore();
    return true;
  }

 private:
  QWidget* fenster_;
  std::function<bool()> ungespeichert_;
};

}  // namespace

TEditorFenster::TEditorFenster(QWidget* hauptfenster)
    : DialogFahrzeug(std::make_unique<TOpenDialogVk>()),
      DialogFuehrerstand(std::make_unique<TOpenDialogVk>()),
      haupt_(hauptfenster),
      alterFuehrerstandEditor_(TFrameRovuFahrzeugVariante::FuehrerstandBearbeiten) {
  DialogFahrzeug->RovuFilter = DateiFilterZeile(kFahrzeugZeile) | DateiFilterZeile(kKomponentenZeile);
  DialogFahrzeug->RovuFilterStart = kKomponentenZeile;
  DialogFahrzeug->Titel = QStringLiteral("Fahrzeug öffnen");
  DialogFuehrerstand->RovuFilter = DateiFilterZeile(kFuehrerstandZeile);
  DialogFuehrerstand->RovuFilterStart = kFuehrerstandZeile;
  DialogFuehrerstand->Titel = QStringLiteral("Führerstand öffnen");
  // The vehicle pages name vehicle files and cab files.
  FahrzeugEditorDateiOeffnen = [this](const std::string& datei) {
    if (datei.empty()) return;
    // The part after the last dot decides, in lower case: "Lok.neu.FTD" gives "ftd" and the cab
    // editor, while any other ending goes to the vehicle editor.
    const std::string endung = QString::fromStdString(datei).section('.', -1).toLower().toStdString();
    Oeffnen(endung == "ftd" ? Art::Fuehrerstand : Art::Fahrzeug, datei);
  };
  TFrameRovuFahrzeugVariante::FuehrerstandBearbeiten = [this](const std::string& datei) {
    Oeffnen(Art::Fuehrerstand, datei);
  };
}

TEditorFenster::~TEditorFenster() {
  // Both handlers captured this object, so they must be gone before it is.
  FahrzeugEditorDateiOeffnen = nullptr;
  TFrameRovuFahrzeugVariante::FuehrerstandBearbeiten = alterFuehrerstandEditor_;
  // Deleting sends no close event, so no question is asked here; call AlleSchliessen first where
  // unsaved changes matter. A window already gone is a null pointer, which delete ignores.
  for (TOffen& o : offen_) delete o.Fenster.data();
}

bool TEditorFenster::AlleSchliessen() {
  for (TOffen& o : offen_) {
    // The first window that stays ends the loop; those closed before it remain closed.
    if (o.Fenster && !o.Fenster->close()) return false;
  }
  return true;
}

void TEditorFenster::Waehlen(Art art) {
  TOpenDialogVk& dialog = art == Art::Fahrzeug ? *DialogFahrzeug : *DialogFuehrerstand;
  if (dialog.InitialDir.isEmpty()) dialog.InitialDir = QString::fromStdString(Datenverzeichnis);
  if (!dialog.Execute(haupt_)) return;
  // filePath joins a bare name to the folder and leaves an absolute name as it is.
  const QString gewaehlt = QDir(dialog.InitialDir).filePath(dialog.FileName);
  // The next question starts where this one ended.
  dialog.InitialDir = QFileInfo(gewaehlt).absolutePath();
  Oeffnen(art, DatenordnerRelativ(gewaehlt.toStdString()));
}

QWidget* TEditorFenster::Oeffnen(Art art, const std::string& datei) {
  const std::string pfad = Pfad(datei);
  // Closed windows leave null pointers behind. They are swept out first, as the loop below calls
  // each window without a check.
  std::erase_if(offen_, [](const TOffen& o) { return o.Fenster.isNull(); });
  for (const TOffen& o : offen_) {
    if (o.Pfad != pfad) continue;
    o.Fenster->show();
    o.Fenster->raise();
    o.Fenster->activateWindow();
    return o.Fenster;
  }

  QWidget* fenster = nullptr;
  // Stays null unless Laden succeeds, and later points into the editor, which remains the owner.
  TRovuXMLObjekt* objekt = nullptr;
  QString titel;
  if (art == Art::Fahrzeug) {
    auto* editor = new TFormFahrzeugEditor(haupt_);
    titel = editor->windowTitle();
    if (editor->Laden(datei)) objekt = editor->Fahrzeug.get();
    fenster = editor;
  } else {
    auto* editor = new TFormFstEditor(haupt_);
    titel = editor->windowTitle();
    if (editor->Laden(datei)) objekt = editor->Fuehrerstand.get();
    fenster = editor;
  }
  if (!objekt) {
    // The reader has put why into the message list.
    delete fenster;
    QMessageBox box(QMessageBox::Warning, titel,
                    QString::fromStdString("Die Datei " + DateinameAnzeigen(datei) +
                                           " konnte nicht geladen werden; die Meldungsliste nennt den Grund."),
                    QMessageBox::Ok, haupt_);
    UeberAllemAusfuehren(box);
    return nullptr;
  }
  titel += " - " + QString::fromStdString(DateinameAnzeigen(datei));
  // A file read only in part shows so; its save asks first.
  if (objekt->Unvollstaendig) titel += QStringLiteral(" (beschädigt, nur teilweise gelesen)");
  fenster->setWindowTitle(titel);
  fenster->setWindowFlag(Qt::Window);
  // Closing deletes the window, which clears its QPointer in offen_, so the next request for the
  // file loads it afresh.
  fenster->setAttribute(Qt::WA_DeleteOnClose);
  // Changed since it was loaded, and not saved so.
  new TSchliessenFrage(fenster, [objekt, datei, pfad, geladen = objekt->DateiInhalt(datei, nullptr)] {
    // Two comparisons are needed: the output can differ from the file's bytes although nothing was
    // changed, and after a save it still differs from the state at loading but matches the file.
    const std::string jetzt = objekt->DateiInhalt(datei, nullptr);
    return jetzt != geladen && jetzt != Inhalt(pfad);
  });
  EscSchliesst(fenster, [fenster] { fenster->close(); });
  offen_.push_back({pfad, fenster});
  // Its tree, picture and pages need room: where the screen has no free
  // place so large, it goes over the other windows rather than be squeezed.
  fenster->setMinimumSize(QSize(800, 600).boundedTo(haupt_->screen()->availableGeometry().size()));
  ArbeitsfensterPlatzieren(fenster);
  fenster->show();
  fenster->raise();
  fenster->activateWindow();
  return fenster;
}
