#include "foundation/ui/DateiDialogVk.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include <fstream>

#include "foundation/RovuDateiTypen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Types.h"

namespace {

// The link row of the file-type table: "link.txt".
QString LinkEndung() {
  for (const auto& t : DateiTypen)
    if (t.Endung == "link.txt") return QString::fromUtf8(t.Endung.data(), static_cast<int>(t.Endung.size()));
  return QStringLiteral("link.txt");
}

// The list's size, type and date columns as wide as what they show (the
// view cuts a type or a date in the middle otherwise), the names in the rest
// of a dialog wide enough for all four.
void SpaltenGanzZeigen(QFileDialog& dialog) {
  auto* liste = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!liste) return;
  for (int spalte = 1; spalte < liste->header()->count(); ++spalte)
    liste->header()->setSectionResizeMode(spalte, QHeaderView::ResizeToContents);
  dialog.resize(dialog.sizeHint().expandedTo(QSize(800, 460)));
}

// A name typed with backslashes, as the data files write their names, is
// taken as this system's path: each backslash becomes "/" as it is typed.
void UmgekehrteSchraegstricheAnnehmen(QFileDialog& dialog) {
  auto* feld = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!feld) return;
  QObject::connect(feld, &QLineEdit::textEdited, feld, [feld](const QString& text) {
    if (!text.contains('\\')) return;
    const int stelle = feld->cursorPosition();
    feld->setText(QString(text).replace('\\', '/'));
    feld->setCursorPosition(stelle);
  });
}

}  // namespace

QString LinkZiel(const QString& datei) {
  const QString gross = datei.toUpper();
  if (!gross.endsWith(QStringLiteral(".TXT")) || !gross.contains("." + LinkEndung().toUpper())) return {};
  std::ifstream f(datei.toStdString());
  std::string zeile;
  if (!f || !std::getline(f, zeile)) return {};
  if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
  return QString::fromStdString(platform::resolveDataPath(zeile, Datenverzeichnis).string());
}

uint32_t TDateiDialogVk::DateiSetzen(const QString& pfad) {
  if (pfad.isEmpty()) return platform::kFail;
  const QFileInfo info(QString(pfad).replace('\\', '/'));
  InitialDir = info.path();
  FileName = info.fileName();
  return 0;
}

TDateiFilter TDateiDialogVk::FilterAufbauen() const { return ::FilterAufbauen(RovuFilter, RovuFilterStart); }

bool TDateiDialogVk::Execute(QWidget* eltern) {
  const TDateiFilter filter = FilterAufbauen();
  const QStringList filterListe = QString::fromStdString(filter.Filter).split(";;");
  FilterIndex = filter.FilterIndex;
  QString name = QFileInfo(FileName).fileName();
  for (int runde = 0; runde < 64; ++runde) {  // a link that names itself must not loop forever
    QFileDialog dialog(eltern, Titel, InitialDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(filterListe);
    if (FilterIndex >= 1 && FilterIndex <= filterListe.size()) dialog.selectNameFilter(filterListe[FilterIndex - 1]);
    if (!filter.Endung.empty()) dialog.setDefaultSuffix(QString::fromStdString(filter.Endung));
    if (!name.isEmpty()) dialog.selectFile(name);
    SpaltenGanzZeigen(dialog);
    UmgekehrteSchraegstricheAnnehmen(dialog);
    Einrichten(dialog);
    const bool angenommen = Zeigen ? Zeigen(dialog) : dialog.exec() == QDialog::Accepted;
    if (!angenommen || dialog.selectedFiles().isEmpty()) return false;
    const QString gewaehlt = dialog.selectedFiles().front();
    const QString ziel = LinkZiel(gewaehlt);
    if (ziel.isEmpty()) {
      FileName = gewaehlt;
      Files = dialog.selectedFiles();
      FilterIndex = static_cast<int>(filterListe.indexOf(dialog.selectedNameFilter())) + 1;
      return true;
    }
    InitialDir = ziel;
    FilterIndex = 1;
    name = QFileInfo(gewaehlt).fileName();
  }
  return false;
}

void TOpenDialogVk::Einrichten(QFileDialog& dialog) const {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(Mehrfachauswahl ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

void TSaveDialogVk::Einrichten(QFileDialog& dialog) const {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
}
