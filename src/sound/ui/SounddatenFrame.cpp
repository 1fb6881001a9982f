/*
 * Edits one sound's data and can preview its file. FrameFuellen copies the data into the widgets
 * and FrameUebernehmen copies them back, then has the data check themselves; between the two,
 * edits live only in the widgets. The preview plays the file named in the edit, so it works before
 * anything is taken back. The properties button instead asks the data object last shown, which is
 * captured by reference and must therefore live until another is shown or the frame is gone.
 */
#include "sound/ui/SounddatenFrame.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <filesystem>
#include <memory>

#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuSoundDaten.h"
#include "platform/fs/DataPath.h"
#include "platform/sound/Device.h"

namespace {

// The simple player: the file once on the default output, independent of the
// sound manager; a new preview ends the one before.
void Vorspielen(const std::filesystem::path& pfad) {
  // Static, so that they outlast the call: a local buffer would be destroyed on return, before the
  // sound could play out.
  static std::unique_ptr<platform::sound::Device> geraet;
  static std::unique_ptr<platform::sound::Buffer> puffer;
  // Done before the file is read, so the old preview stops even if the new file is unreadable.
  puffer.reset();
  platform::sound::WaveFile datei;
  std::string fehler;
  if (!platform::sound::readWaveFile(pfad, datei, fehler)) return;
  // Opened once and kept; after a failure the next preview tries again. Errors end the preview
  // silently, as fehler is not shown.
  if (!geraet) geraet = platform::sound::Device::openDefault(fehler);
  if (!geraet) return;
  puffer = geraet->createBuffer({datei.format, static_cast<uint32_t>(datei.data.size()), false, false}, fehler);
  if (!puffer) return;
  puffer->write(0, datei.data);
  puffer->play(false);
}

}  // namespace

void SoundFehlerZeigen(QWidget* eltern, const std::string& text) {
  QMessageBox::critical(eltern, QStringLiteral("Fehler"), QString::fromStdString(text));
}

TFrameSounddaten::TFrameSounddaten(QWidget* eltern) : QWidget(eltern) {
  auto* form = new QFormLayout(this);
  auto* dateiZeile = new QHBoxLayout;
  EditSounddatei = new QLineEdit(this);
  BitBtnSoundDatei = new QPushButton(QStringLiteral("..."), this);
  dateiZeile->addWidget(EditSounddatei);
  dateiZeile->addWidget(BitBtnSoundDatei);
  form->addRow(QStringLiteral("Sounddatei"), dateiZeile);
  auto* lautZeile = new QHBoxLayout;
  TrackBarLautstaerke = new QSlider(Qt::Horizontal, this);
  TrackBarLautstaerke->setRange(0, 100);
  TrackBarLautstaerke->setTickInterval(25);
  TrackBarLautstaerke->setTickPosition(QSlider::TicksBelow);
  LabelLautstaerke = new QLabel(this);
  lautZeile->addWidget(TrackBarLautstaerke);
  lautZeile->addWidget(LabelLautstaerke);
  form->addRow(QStringLiteral("Lautstärke"), lautZeile);
  EditAnlaufEnde = new QLineEdit(this);
  EditAuslaufAnfang = new QLineEdit(this);
  form->addRow(QStringLiteral("Anlauf-Ende [Sample]"), EditAnlaufEnde);
  form->addRow(QStringLiteral("Auslauf-Anfang [Sample]"), EditAuslaufAnfang);
  auto* knoepfe = new QHBoxLayout;
  BitBtnAbspielen = new QPushButton(QStringLiteral("Abspielen"), this);
  BitBtnEigenschaften = new QPushButton(QStringLiteral("Eigenschaften"), this);
  knoepfe->addWidget(BitBtnAbspielen);
  knoepfe->addWidget(BitBtnEigenschaften);
  form->addRow(knoepfe);
  connect(TrackBarLautstaerke, &QSlider::valueChanged, this, [this] { TrackBarLautstaerkeChange(); });
  connect(BitBtnSoundDatei, &QPushButton::clicked, this, [this] { BitBtnSoundDateiClick(); });
  connect(BitBtnAbspielen, &QPushButton::clicked, this, [this] { BitBtnAbspielenClick(); });
  connect(BitBtnEigenschaften, &QPushButton::clicked, this, [this] { BitBtnEigenschaftenClick(); });
  // The slider starts at 0 and a value that does not change sends no signal, so the first label
  // text is set by hand.
  TrackBarLautstaerkeChange();
}

void TFrameSounddaten::TrackBarLautstaerkeChange() {
  LabelLautstaerke->setText(QStringLiteral("%1 %").arg(TrackBarLautstaerke->value()));
}

void TFrameSounddaten::BitBtnSoundDateiClick() {
  const QString datei = QFileDialog::getOpenFileName(this, {}, QString::fromStdString(Datenverzeichnis),
                                                     QStringLiteral("WAV-Datei (*.wav)"));
  if (datei.isEmpty()) return;
  // Purely textual, without disk access. With the data folder /daten, /daten/Sound/a.wav ends up
  // as Sound\a.wav, while /musik/a.wav gives ../musik/a.wav and so keeps its full path, as does a
  // file for which no relative path exists.
  std::string name = std::filesystem::path(datei.toStdString()).lexically_relative(Datenverzeichnis).string();
  if (name.empty() || name.rfind("..", 0) == 0) name = datei.toStdString();
  else std::replace(name.begin(), name.end(), '/', '\\');
  EditSounddatei->setText(QString::fromStdString(name));
}

void TFrameSounddaten::BitBtnAbspielenClick() {
  const auto pfad = platform::resolveDataPath(EditSounddatei->text().toStdString(), Datenverzeichnis);
  std::error_code ec;
  if (std::filesystem::is_regular_file(pfad, ec)) Vorspielen(pfad);
}

void TFrameSounddaten::BitBtnEigenschaftenClick() {
  if (Eigenschaften) Eigenschaften();
}

void TFrameSounddaten::FrameFuellen(TSoundDatenKlasse& daten) {
  Eigenschaften = [this, &daten] {
    QMessageBox::information(this, QStringLiteral("Eigenschaften"), QString::fromStdString(daten.Eigenschaften()));
  };
  const TSounddaten& s = daten.Sounddaten;
  EditSounddatei->setText(QString::fromStdString(s.Datei.Dateiname));
  // Volume 0.5 becomes 50. The slider clamps values outside its range, and a changed value updates
  // the label through valueChanged.
  TrackBarLautstaerke->setValue(RundenGanz(TrackBarLautstaerke->maximum() * static_cast<double>(s.Lautstaerke)));
  EditAnlaufEnde->setText(QString::number(s.PosAnlauf));
  EditAuslaufAnfang->setText(QString::number(s.PosAuslauf));
}

void TFrameSounddaten::FrameUebernehmen(TSoundDatenKlasse& daten) {
  TSounddaten& s = daten.Sounddaten;
  s.Datei.Dateiname = EditSounddatei->text().toStdString();
  // Cast before dividing: 75 / 100 in whole numbers would be 0. The slider knows whole percents
  // only, so a stored 0.756 comes back as 0.76.
  s.Lautstaerke = static_cast<float>(TrackBarLautstaerke->value()) / static_cast<float>(TrackBarLautstaerke->maximum());
  s.PosAnlauf = ReadInteger(EditAnlaufEnde->text().toStdString());
  s.PosAuslauf = ReadInteger(EditAuslaufAnfang->text().toStdString());
  // Comes last so that the check sees the values just stored; an empty text means no complaint.
  const std::string fehler = daten.Pruefen();
  if (!fehler.empty()) SoundFehlerZeigen(this, fehler);
}
