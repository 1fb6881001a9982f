#include "cab/ui/FstTexturBearbeitenForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "cab/RovuFstTextur.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/ui/D3DColorFrame.h"
#include "models/ui/ImageDirectX.h"
#include "platform/fs/DataPath.h"

namespace {

QString DateiPfad(const QString& name) {
  return QString::fromStdString(platform::resolveDataPath(name.toStdString(), Datenverzeichnis).string());
}

bool Vorhanden(const QString& name) { return name != "-" && !name.isEmpty() && QFileInfo::exists(DateiPfad(name)); }

}  // namespace

TFormFstTexturBearbeiten::TFormFstTexturBearbeiten(TFstTexture& textur, QWidget* eltern)
    : QDialog(eltern), textur_(textur) {
  setObjectName("FormFstTexturBearbeiten");
  setWindowTitle(QStringLiteral("Führerstandstextur bearbeiten"));
  auto* haupt = new QVBoxLayout(this);
  auto* reiter = new QTabWidget(this);
  auto* seite = new QWidget(reiter);
  reiter->addTab(seite, QStringLiteral("Texturen/Material"));
  haupt->addWidget(reiter);
  auto* spalte = new QVBoxLayout(seite);
  std::vector<std::string> modi;
  TransparenzmodusListe(modi);
  for (int i = 0; i < 2; ++i) {
    TFeld& f = Felder[static_cast<size_t>(i)];
    auto* gruppe = new QGroupBox(QStringLiteral("Textur %1").arg(i + 1), seite);
    auto* form = new QFormLayout(gruppe);
    f.Datei = new QLabel("-", gruppe);
    f.Vorschau = new QLabel(gruppe);
    f.Vorschau->setFixedSize(128, 128);
    f.Vorschau->setAlignment(Qt::AlignCenter);
    f.ButtonTextur = new QPushButton(QStringLiteral("Textur..."), gruppe);
    f.ButtonEntfernen = new QPushButton(QStringLiteral("Textur entfernen"), gruppe);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(f.ButtonTextur);
    knoepfe->addWidget(f.ButtonEntfernen);
    f.Transparenz = new QComboBox(gruppe);
    f.Transparenz->setObjectName(QStringLiteral("Transparenz-Modus %1").arg(i + 1));
    for (const auto& m : modi) f.Transparenz->addItem(QString::fromStdString(Mehrsprachig.Text(m)));
    f.Farbe = new TFrameD3DColor(gruppe);
    form->addRow(f.Datei);
    form->addRow(f.Vorschau);
    form->addRow(knoepfe);
    form->addRow(QStringLiteral("Transparenz-Modus"), f.Transparenz);
    form->addRow(QStringLiteral("Transparenz-Farbe"), f.Farbe);
    spalte->addWidget(gruppe);
    connect(f.ButtonTextur, &QPushButton::clicked, this, [this, i] { TexturWaehlen(i); });
    connect(f.ButtonEntfernen, &QPushButton::clicked, this, [this, i] { DateiSetzen(i, "-"); });
  }
  std::vector<std::string> blend;
  BlendmodusListe(blend);
  auto* form = new QFormLayout;
  ComboSrcBlend = new QComboBox(seite);
  ComboDestBlend = new QComboBox(seite);
  for (const auto& b : blend) {
    ComboSrcBlend->addItem(QString::fromStdString(b));
    ComboDestBlend->addItem(QString::fromStdString(b));
  }
  form->addRow(QStringLiteral("D3DRS_SRCBLEND"), ComboSrcBlend);
  form->addRow(QStringLiteral("D3DRS_DESTBLEND"), ComboDestBlend);
  CheckAlphaBlend = new QCheckBox(QStringLiteral("D3DRS_ALPHABLENDENABLE"), seite);
  CheckAlphaTest = new QCheckBox(QStringLiteral("D3DRS_ALPHATESTENABLE"), seite);
  form->addRow(CheckAlphaBlend);
  form->addRow(CheckAlphaTest);
  spalte->addLayout(form);
  auto* unten = new QHBoxLayout;
  unten->addStretch(1);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  unten->addWidget(ButtonOK);
  unten->addWidget(ButtonAbbrechen);
  haupt->addLayout(unten);
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    Uebernehmen();
    accept();
  });
  connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  Waehlen = [this] {
    return QFileDialog::getOpenFileName(
        this, QStringLiteral("Textur"), QString::fromStdString(Datenverzeichnis),
        QStringLiteral("Bildformate (*.bmp *.dds *.dib *.jpg *.png *.tga);;Bitmap (*.bmp);;DDS (*.dds);;"
                       "DIB (*.dib);;JPEG (*.jpg);;PNG (*.png);;Targa (*.tga)"));
  };

  // The texture as it stands.
  for (size_t i = 0; i < 2; ++i) {
    TFeld& f = Felder[i];
    if (i < textur.Einzeltexturen.size()) {
      const TFstEinzeltextur& e = *textur.Einzeltexturen[i];
      DateiSetzen(static_cast<int>(i), QString::fromStdString(e.Datei.Dateiname));
      f.Transparenz->setCurrentIndex(e.Transparent < 3 ? e.Transparent : 0);
      f.Farbe->SetFarbe(e.TransFarbe);
    } else {
      f.Transparenz->setCurrentIndex(-1);
    }
  }
  // A stored value below 1 shows the first item.
  ComboSrcBlend->setCurrentIndex(textur.SrcBlend >= 1 ? static_cast<int>(textur.SrcBlend) - 1 : 0);
  ComboDestBlend->setCurrentIndex(textur.DestBlend >= 1 ? static_cast<int>(textur.DestBlend) - 1 : 0);
  CheckAlphaBlend->setChecked(textur.AlphaBlending);
  CheckAlphaTest->setChecked(textur.AlphaTest);
}

void TFormFstTexturBearbeiten::DateiSetzen(int i, const QString& name) {
  TFeld& f = Felder[static_cast<size_t>(i)];
  f.Datei->setText(name.isEmpty() ? QStringLiteral("-") : name);
  // DDS and TGA too: the previews read pictures as the 3D run does.
  QImage bild;
  if (Vorhanden(name)) bild = TexturBild(DateiPfad(name).toStdString());
  if (bild.isNull()) {
    f.Vorschau->clear();
  } else {
    f.Vorschau->setPixmap(QPixmap::fromImage(bild.scaled(f.Vorschau->size(), Qt::KeepAspectRatio)));
  }
}

void TFormFstTexturBearbeiten::TexturWaehlen(int i) {
  const QString pfad = Waehlen ? Waehlen() : QString();
  if (pfad.isEmpty()) return;
  DateiSetzen(i, QString::fromStdString(DatenordnerRelativ(pfad.toStdString())));
  TFeld& f = Felder[static_cast<size_t>(i)];
  if (f.Transparenz->currentIndex() < 0) f.Transparenz->setCurrentIndex(0);
}

void TFormFstTexturBearbeiten::Uebernehmen() {
  textur_.SrcBlend = static_cast<uint32_t>(ComboSrcBlend->currentIndex() + 1);
  textur_.DestBlend = static_cast<uint32_t>(ComboDestBlend->currentIndex() + 1);
  textur_.AlphaBlending = CheckAlphaBlend->isChecked();
  textur_.AlphaTest = CheckAlphaTest->isChecked();
  textur_.TexturenFreigeben();
  textur_.Einzeltexturen.clear();
  for (const TFeld& f : Felder) {
    const QString name = f.Datei->text();
    if (!Vorhanden(name)) continue;
    auto e = std::make_unique<TFstEinzeltextur>();
    e->Datei.Dateiname = name.toStdString();
    e->Transparent = static_cast<uint8_t>(std::max(0, f.Transparenz->currentIndex()));
    e->TransFarbe = f.Farbe->Farbe();
    textur_.Einzeltexturen.push_back(std::move(e));
  }
  textur_.TexturenErzeugen();
  textur_.Geaendert = true;
}
