#pragma once
// The texture dialog of a display element: the first two single textures
// with their previews, transparency modes and colours, and the blend fields.
// "OK" rebuilds the texture's single textures from the two file fields;
// "Abbrechen" leaves the texture as it was.
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TFrameD3DColor;
class TFstTexture;

class TFormFstTexturBearbeiten : public QDialog {
 public:
  TFormFstTexturBearbeiten(TFstTexture& textur, QWidget* eltern = nullptr);

  // Shows a file in field `i` (0, 1) with its preview; "-" for none.
  void DateiSetzen(int i, const QString& name);
  // "Textur...": a picture chosen through `Waehlen`; its name relative to the data folder.
  void TexturWaehlen(int i);
  // "OK": the fields into the texture.
  void Uebernehmen();

  struct TFeld {
    QLabel* Datei;     // the stored name, "-" for none
    QLabel* Vorschau;  // the picture, empty without one
    QPushButton *ButtonTextur, *ButtonEntfernen;
    QComboBox* Transparenz;  // "Transparenz-Modus"
    TFrameD3DColor* Farbe;   // "Transparenz-Farbe"
  };
  std::array<TFeld, 2> Felder;
  QComboBox *ComboSrcBlend, *ComboDestBlend;
  QCheckBox *CheckAlphaBlend, *CheckAlphaTest;
  QPushButton *ButtonOK, *ButtonAbbrechen;
  // The picture dialog; by default a file dialog with the picture formats.
  std::function<QString()> Waehlen;

 private:
  TFstTexture& textur_;
};
