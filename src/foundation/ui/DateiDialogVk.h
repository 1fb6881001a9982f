#pragma once
// The program's file dialogs: the filter comes from rows of the file-type
// table (RovuFilter bit n offers row n, RovuFilterStart is preselected, all
// files last), and choosing a link file ("*.link.txt") reopens the dialog in
// the folder that the link's first line names below the data folder. The
// save dialog asks before overwriting.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "foundation/DateiFilter.h"

class QFileDialog;
class QWidget;

class TDateiDialogVk {
 public:
  virtual ~TDateiDialogVk() = default;

  // 0, or platform::kFail for an empty path.
  uint32_t DateiSetzen(const QString& pfad);
  TDateiFilter FilterAufbauen() const;
  // Shows the dialog until a file that is no link is chosen; false when
  // cancelled.
  bool Execute(QWidget* eltern = nullptr);

  uint64_t RovuFilter = 0;
  uint8_t RovuFilterStart = 0;
  QString Titel;
  QString InitialDir;
  QString FileName;  // the chosen file with its folder after Execute
  // An open dialog that lets several files be chosen; all of them in Files
  // (FileName holds the first).
  bool Mehrfachauswahl = false;
  QStringList Files;
  int FilterIndex = 1;
  // How the dialog is shown (tests answer it themselves); true = accepted.
  std::function<bool(QFileDialog&)> Zeigen;

 protected:
  virtual void Einrichten(QFileDialog& dialog) const = 0;
};

class TOpenDialogVk : public TDateiDialogVk {
 protected:
  void Einrichten(QFileDialog& dialog) const override;
};

class TSaveDialogVk : public TDateiDialogVk {
 protected:
  void Einrichten(QFileDialog& dialog) const override;
};

// The folder a link file points to (data folder + its first line); empty
// when `datei` is no link file or cannot be read.
QString LinkZiel(const QString& datei);
