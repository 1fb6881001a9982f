/*
 * Loads a picture file into a label as a preview and, when asked, writes a DDS copy beside it.
 * Bitmaps go through Qt's own reader and are shown at their size; other kinds go through the
 * texture loader and are shown on a white square. The conversion comes after the preview, asks for
 * the format through a replaceable callback and loads the file a second time in that format. When
 * it is cancelled or fails, the caller keeps the original name.
 */
#include "models/ui/ImageDirectX.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cctype>
#include <filesystem>

#include "foundation/RovuMeldungen.h"
#include "foundation/ui/Formular.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/ImageConvert.h"
#include "platform/gfx/TextureFile.h"

namespace gfx = platform::gfx;

// Labels and patterns alternate between the bars, so a new kind needs its own pair and an entry in
// the first, combined one.
const char* const kDXTexturenFilter =
    "Bildformate (*.bmp;*.dds;*.dib;*.jpg;*.png;*.tga)|*.bmp;*.dds;*.dib;*.jpg;*.png;*.tga|"
    "Bitmaps (*.bmp)|*.bmp|Microsoft DirectDraw Surface (*.dds)|*.dds|Device Independent Bitmap (*.dib)|*.dib|"
    "JPEG Image File (*.jpg)|*.jpg|Portable Network Graphics (*.png)|*.png|Targa (*.tga)|*.tga|Alle (*.*)|*.*";

namespace {

// Upper case with the dot kept, so "wand.Bmp" and "WAND.BMP" compare alike; no extension gives an
// empty string.
std::string Endung(const std::string& datei) {
  const std::string e = std::filesystem::path(datei).extension().string();
  std::string gross;
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the cast.
  for (char c : e) gross += char(std::toupper(static_cast<unsigned char>(c)));
  return gross;
}

}  // namespace

TFormTexFormat::TFormTexFormat(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormTexFormat");
  setWindowTitle("Format festlegen");
  auto* haupt = new QVBoxLayout(this);
  auto* gruppe = new QGroupBox("Format", this);
  gruppe->setObjectName("RadioGroupFormat");
  auto* layout = new QVBoxLayout(gruppe);
  RadioGroupFormat = new QButtonGroup(this);
  const char* texte[4] = {"DXT1 (Transparenz 1 bit, wenn Alpha-Kanal in Ausgangsdatei vorhanden)",
                          "DXT3 (halbtransparenter Alpha-Kanal)",
                          "dds 4 x 8 bit   (nicht für endgültige Anwendung in Rovu benutzen!)",
                          "Datei beibehalten   (nicht für endgültige Anwendung in Rovu benutzen!)"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(texte[i], gruppe);
    // The id is what Auswahl returns and Format maps, so the order of the texts must match the
    // cases there.
    RadioGroupFormat->addButton(r, i);
    layout->addWidget(r);
  }
  RadioGroupFormat->button(0)->setChecked(true);
  haupt->addWidget(gruppe);
  auto* knoepfe = new QDialogButtonBox(this);
  knoepfe->addButton("OK", QDialogButtonBox::AcceptRole);
  knoepfe->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  haupt->addWidget(knoepfe);
  FormularSkalieren(this, 0);
}

void TFormTexFormat::Beschriftung(const QString& titel) {
  // The box is found by its object name; renaming it in the constructor would give a null pointer
  // here.
  findChild<QGroupBox*>("RadioGroupFormat")->setTitle(titel);
}
int TFormTexFormat::Auswahl() const { return RadioGroupFormat->checkedId(); }
void TFormTexFormat::AuswahlSetzen(int index) {
  if (auto* b = RadioGroupFormat->button(index)) b->setChecked(true);
}

gfx::Format TFormTexFormat::Format(int auswahl) {
  switch (auswahl) {
    case 0: return gfx::Format::DXT1;
    case 1: return gfx::Format::DXT3;
    case 2: return gfx::Format::A8R8G8B8;
    // Takes 3, keep the file, and -1, cancelled: both end the conversion before anything is
    // written.
    default: return gfx::Format::Unknown;
  }
}

TImageDirectX::TImageDirectX(QWidget* eltern) : QLabel(eltern) {
  setObjectName("ImageDirectX");
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A caller can put its own function here; an empty one turns the conversion off.
  FormatFragen = [this](const QString& datei) {
    TFormTexFormat form(this);
    form.Beschriftung(datei);
    return form.exec() == QDialog::Accepted ? form.Auswahl() : -1;
  };
}

void TImageDirectX::TexturLaden(const std::string& ordner, const std::string& datei, std::string& groesse,
                                std::string& ergebnis, bool konvertieren) {
  Fehler = false;
  Meldung.clear();
  groesse = "-";
  ergebnis = datei;
  const std::filesystem::path pfad = platform::resolveDataPath(datei, ordner);
  std::error_code ec;
  // The overload with an error code answers false where the other one would throw.
  if (!std::filesystem::is_regular_file(pfad, ec)) return FehlerZeigen(datei);
  if (Endung(datei) == ".BMP") {
    if (!Bild.load(QString::fromStdString(pfad.string()))) return FehlerZeigen(datei);
    groesse = std::to_string(Bild.width()) + " x " + std::to_string(Bild.height());
    setPixmap(QPixmap::fromImage(Bild));
    if (konvertieren) Konvertieren(ordner, datei, ergebnis);
    return;
  }
  const QImage textur = TexturBild(pfad);
  if (textur.isNull()) return FehlerZeigen(datei);
  groesse = std::to_string(textur.width()) + " x " + std::to_string(textur.height());
  // A square picture; the texels the texture holds go to its top left.
  const auto seite = int(gfx::nextPowerOfTwo(uint32_t(std::max(textur.width(), textur.height()))));
  // The side is the larger edge rounded up: 300 x 200 gives 512, and the rest stays white.
  Bild = QImage(seite, seite, QImage::Format_RGB32);
  Bild.fill(Qt::white);
  // Format_RGB32 expects 0xFF in the top byte, so the alpha is dropped and transparent texels show
  // their plain colour.
  for (int y = 0; y < textur.height(); ++y)
    for (int x = 0; x < textur.width(); ++x) Bild.setPixel(x, y, 0xFF000000u | (textur.pixel(x, y) & 0xFFFFFF));
  setPixmap(QPixmap::fromImage(Bild));
  if (konvertieren) Konvertieren(ordner, datei, ergebnis);
}

QImage TexturBild(const std::filesystem::path& pfad) {
  gfx::TextureLoadOptions optionen;
  optionen.mipLevels = 1;
  optionen.format = gfx::Format::A8R8G8B8;
  gfx::Image textur;
  gfx::ArgbPixels pixel;
  // Tested from left to right: levels[0] is touched only after the load succeeded and the list is
  // known not to be empty.
  if (gfx::failed(gfx::loadTextureFile(pfad, optionen, textur)) || textur.levels.empty() ||
      !gfx::decodeLevel(textur.format, textur.width, textur.height, textur.levels[0], pixel))
    return {};
  QImage bild(int(pixel.width), int(pixel.height), QImage::Format_ARGB32);
  // The pixels lie row by row: in a picture 8 wide, x = 3 and y = 2 is entry 2 * 8 + 3 = 19.
  for (uint32_t y = 0; y < pixel.height; ++y)
    for (uint32_t x = 0; x < pixel.width; ++x) bild.setPixel(int(x), int(y), pixel.pixels[size_t(y) * pixel.width + x]);
  return bild;
}

void TImageDirectX::Konvertieren(const std::string& ordner, const std::string& datei, std::string& ergebnis) {
  if (Endung(datei) == ".DDS" || !FormatFragen) return;
  const gfx::Format format = TFormTexFormat::Format(FormatFragen(QString::fromStdString(datei)));
  if (format == gfx::Format::Unknown) return;
  const std::filesystem::path pfad = platform::resolveDataPath(datei, ordner);
  // Cuts the extension by its length, which keeps the folder part as the caller wrote it:
  // "Haus\wand.tga" becomes "Haus\wand.dds".
  std::string neu = datei.substr(0, datei.size() - std::filesystem::path(datei).extension().string().size()) + ".dds";
  std::filesystem::path ziel = pfad;
  ziel.replace_extension(".dds");
  gfx::TextureLoadOptions optionen;
  optionen.mipLevels = 0;  // the full chain
  optionen.format = format;
  gfx::Image textur;
  gfx::Result r = gfx::loadTextureFile(pfad, optionen, textur);
  // Saving is tried only after a good load, so r holds the first failure for the message.
  if (!gfx::failed(r)) r = gfx::saveTextureFile(ziel, gfx::ImageFileFormat::Dds, textur);
  if (gfx::failed(r)) {
    DirectXFehlerMeldung(r, "dds-Konvertierung (" + datei + ") fehlgeschlagen", 2);
    return;
  }
  ergebnis = neu;
}

void TImageDirectX::FehlerZeigen(const std::string& datei) {
  Fehler = true;
  Meldung = std::filesystem::path(datei).extension().string() + "-preview not supported";
  // A label not laid out yet may have no size; 256 x 256 then leaves room for the text.
  const QSize g = size().isValid() && !size().isEmpty() ? size() : QSize(256, 256);
  Bild = QImage(g, QImage::Format_RGB32);
  Bild.fill(Qt::white);
  QPainter maler(&Bild);
  maler.setPen(Qt::red);
  // drawText takes the baseline, so the ascent is added to keep the letters inside the picture.
  maler.drawText(5, 5 + maler.fontMetrics().ascent(), QString::fromStdString(Meldung));
  maler.end();
  setPixmap(QPixmap::fromImage(Bild));
}
