#pragma once
// Texture pictures in the editors: a preview of any picture file the 3D run
// reads (shown as a square picture of power-of-two side), the conversion of
// a picture into a ".dds" texture in a chosen format, the question for that
// format, and the picture-open dialog's filter.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/gfx/Types.h"

class QButtonGroup;

// "Format festlegen": 0 DXT1, 1 DXT3, 2 dds 4 x 8 bit, 3 keep the file.
class TFormTexFormat : public QDialog {
 public:
  explicit TFormTexFormat(QWidget* eltern = nullptr);
  void Beschriftung(const QString& titel);
  int Auswahl() const;
  void AuswahlSetzen(int index);
  // The device format of a choice; Unknown for "keep the file".
  static platform::gfx::Format Format(int auswahl);

  QButtonGroup* RadioGroupFormat;
};

class TImageDirectX : public QLabel {
 public:
  explicit TImageDirectX(QWidget* eltern = nullptr);

  // Shows folder + file (`datei` relative to `ordner`); `groesse` receives
  // "<w> x <h>" or "-", `ergebnis` the name to use: `datei`, or its ".dds"
  // twin after a successful conversion (only with `konvertieren`, never for
  // a ".dds" file). Nothing is raised: a file that cannot be shown gives a
  // white picture naming its extension.
  void TexturLaden(const std::string& ordner, const std::string& datei, std::string& groesse, std::string& ergebnis,
                   bool konvertieren);

  // Asks the format of the conversion; by default TFormTexFormat. -1: cancelled.
  std::function<int(const QString& datei)> FormatFragen;

  QImage Bild;
  std::string Meldung;
  bool Fehler = false;

 private:
  void Konvertieren(const std::string& ordner, const std::string& datei, std::string& ergebnis);
  void FehlerZeigen(const std::string& datei);
};

// A picture file the 3D run reads (BMP, DIB, PNG, JPEG, TGA, DDS) at its own
// size with its alpha; a null picture, reported by the loader, when it cannot
// be read.
QImage TexturBild(const std::filesystem::path& pfad);

// The filter of the picture-open dialog for textures.
extern const char* const kDXTexturenFilter;
