#pragma once
// The vehicle and the cab editor as windows of the main window: a command
// asks for the file, the vehicle pages open the files they name ("Datei im
// Editor öffnen", "Führerstand bearbeiten..."). Each file has one window,
// placed where it can be reached without a window manager and closed with
// Esc; a window whose file differs from what it shows asks before it goes.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TOpenDialogVk;

class TEditorFenster {
 public:
  // The kinds of file, each with its editor.
  enum class Art { Fahrzeug, Fuehrerstand };

  // Takes over the vehicle pages' requests to open a file.
  explicit TEditorFenster(QWidget* hauptfenster);
  // Gives them back.
  ~TEditorFenster();

  // "Fahrzeug-Editor...", "Führerstand-Editor...": asks for a file and opens it.
  void Waehlen(Art art);
  // Opens `datei` (as data files name it, below the data folder) in its
  // editor, or brings up the window that has it open already. A file that
  // cannot be read is said in a box; then none.
  QWidget* Oeffnen(Art art, const std::string& datei);

  // Closes every editor window, each asking as it does; false when one stays.
  bool AlleSchliessen();

  // The file dialogs (tests answer them).
  std::unique_ptr<TOpenDialogVk> DialogFahrzeug, DialogFuehrerstand;

 private:
  struct TOffen {
    std::string Pfad;  // the file on this machine
    QPointer<QWidget> Fenster;
  };

  QWidget* haupt_;
  std::vector<TOffen> offen_;
  std::function<void(const std::string&)> alterFuehrerstandEditor_;
};
