#pragma once
// The editor frame of one general sound, which the owners' editor pages embed:
// the sound's data (file, radii, 3D, volume, loop and its positions) and the
// list of its dependencies with the buttons that edit, delete, insert and
// move them. List changes act on the sound at once; the data are taken back
// by "Übernehmen", which calls the owner's callback.
#include <QWidget>
#include <functional>

#include "sound/RovuAllgSound.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TFrameSounddaten;

class TFrameSoundBearbeiten : public QWidget, public TRovuAllgSound::TEditor {
 public:
  explicit TFrameSoundBearbeiten(QWidget* eltern = nullptr);
  ~TFrameSoundBearbeiten() override;

  // Shows the sound and binds the frame to it (its editor until another
  // sound is shown or the frame goes).
  void FrameFuellen(TRovuAllgSound& sound);
  // Takes file, radii, "dreiD", volume, "Loop" and the positions back and
  // checks the positions against the file.
  void FrameUebernehmen(TRovuAllgSound& sound);
  void AbhaengigkeitenAnzeigen() override;
  // The bound sound is being deleted: the frame lets go of it.
  void SoundEntfernt(const TRovuAllgSound& sound) override;

  // The selected dependency (grid row minus one).
  int32_t Auswahl() const;
  void AbhaengigkeitBearbeiten(int32_t index);

  TFrameSounddaten* Sounddaten;
  QLineEdit *EditMinRadius, *EditMaxRadius;  // "Min-Radius [m]", "Max-Radius [m]"
  QCheckBox *CheckBoxDreiD, *CheckBoxLoopen;  // "3D-Sound", "Loopen"
  QCheckBox* CheckBoxAbhaengigkeiten;  // "Abhängigkeiten"
  QTableWidget* Gitter;
  QPushButton *ButtonBearbeiten, *ButtonLoeschen, *ButtonNeu, *ButtonHoch, *ButtonRunter;
  QPushButton* ButtonUebernehmen;  // "Übernehmen"
  // Called by "Übernehmen" (the owner takes the values back through FrameUebernehmen).
  std::function<void()> Geaendert;

 private:
  void ListeAktivieren();
  TRovuAllgSound* sound_ = nullptr;
};
