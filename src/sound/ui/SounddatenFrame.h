#pragma once
// The editor frame of one sound's data: file, volume, loop positions, a play
// button that plays the file once past the sound manager, and a properties
// button that shows the file's description.
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TSoundDatenKlasse;

class TFrameSounddaten : public QWidget {
 public:
  explicit TFrameSounddaten(QWidget* eltern = nullptr);

  // Shows the data; the properties button then describes their file.
  void FrameFuellen(TSoundDatenKlasse& daten);
  // Takes the values back, then checks the loop positions against the file
  // and shows what is wrong in an error box (the values stay taken).
  void FrameUebernehmen(TSoundDatenKlasse& daten);

  void TrackBarLautstaerkeChange();
  // Chooses a wave file; its name relative to the data folder goes into the edit.
  void BitBtnSoundDateiClick();
  // Plays the named file once when it exists.
  void BitBtnAbspielenClick();
  void BitBtnEigenschaftenClick();

  QLineEdit* EditSounddatei;
  QPushButton *BitBtnSoundDatei, *BitBtnAbspielen, *BitBtnEigenschaften;
  QSlider* TrackBarLautstaerke;  // 0 .. 100
  QLabel* LabelLautstaerke;
  QLineEdit* EditAnlaufEnde;     // "Anlauf-Ende [Sample]"
  QLineEdit* EditAuslaufAnfang;  // "Auslauf-Anfang [Sample]"
  std::function<void()> Eigenschaften;
};

// Shows a checked text in an error box (one place, so tests can watch it).
void SoundFehlerZeigen(QWidget* eltern, const std::string& text);
