/*
 * Shows one sound and edits it along two paths. FrameFuellen binds frame and sound to each other
 * through sound_ and the sound's Editor pointer; from then on the list buttons act on the bound
 * sound directly. The other values stay in the widgets until the owner, called through Geaendert,
 * hands a sound to FrameUebernehmen. The binding is undone from either side: the destructor or a
 * new FrameFuellen clears Editor, and SoundEntfernt clears sound_. Without a bound sound the list
 * buttons do nothing.
 */
#include "sound/ui/SoundBearbeitenFrame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"
#include "sound/ui/AllgSoundAbhaengigkeitForm.h"
#include "sound/ui/SounddatenFrame.h"

TFrameSoundBearbeiten::TFrameSoundBearbeiten(QWidget* eltern) : QWidget(eltern) {
  auto* haupt = new QVBoxLayout(this);
  Sounddaten = new TFrameSounddaten(this);
  haupt->addWidget(Sounddaten);
  auto* form = new QFormLayout;
  EditMinRadius = new QLineEdit(this);
  EditMaxRadius = new QLineEdit(this);
  CheckBoxDreiD = new QCheckBox(QStringLiteral("3D-Sound"), this);
  CheckBoxLoopen = new QCheckBox(QStringLiteral("Loopen"), this);
  form->addRow(QStringLiteral("Min-Radius [m]"), EditMinRadius);
  form->addRow(QStringLiteral("Max-Radius [m]"), EditMaxRadius);
  form->addRow(CheckBoxDreiD);
  form->addRow(CheckBoxLoopen);
  haupt->addLayout(form);
  CheckBoxAbhaengigkeiten = new QCheckBox(QStringLiteral("Abhängigkeiten"), this);
  haupt->addWidget(CheckBoxAbhaengigkeiten);
  // Row 0 serves as the heading row, which is why both Qt headers are hidden; dependency i stands
  // in row i + 1.
  Gitter = new QTableWidget(2, 3, this);
  Gitter->horizontalHeader()->setVisible(false);
  Gitter->verticalHeader()->setVisible(false);
  Gitter->setSelectionBehavior(QAbstractItemView::SelectRows);
  Gitter->setSelectionMode(QAbstractItemView::SingleSelection);
  Gitter->setEditTriggers(QAbstractItemView::NoEditTriggers);
  haupt->addWidget(Gitter);
  auto* knoepfe = new QHBoxLayout;
  ButtonBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), this);
  ButtonLoeschen = new QPushButton(QStringLiteral("Löschen"), this);
  ButtonNeu = new QPushButton(QStringLiteral("Neu"), this);
  ButtonHoch = new QPushButton(QStringLiteral("Nach oben"), this);
  ButtonRunter = new QPushButton(QStringLiteral("Nach unten"), this);
  for (QPushButton* k : {ButtonBearbeiten, ButtonLoeschen, ButtonNeu, ButtonHoch, ButtonRunter}) knoepfe->addWidget(k);
  haupt->addLayout(knoepfe);
  ButtonUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
  haupt->addWidget(ButtonUebernehmen);

  connect(ButtonLoeschen, &QPushButton::clicked, this, [this] {
    if (sound_) sound_->AbhaengigkeitLoeschen(Auswahl());
  });
  connect(ButtonNeu, &QPushButton::clicked, this, [this] {
    if (sound_) sound_->AbhaengigkeitEinfuegen(Auswahl());
  });
  connect(ButtonHoch, &QPushButton::clicked, this, [this] {
    if (sound_) sound_->AbhaengigkeitNachOben(Auswahl());
  });
  connect(ButtonRunter, &QPushButton::clicked, this, [this] {
    if (sound_) sound_->AbhaengigkeitNachUnten(Auswahl());
  });
  connect(ButtonBearbeiten, &QPushButton::clicked, this, [this] { AbhaengigkeitBearbeiten(Auswahl()); });
  connect(Gitter, &QTableWidget::cellDoubleClicked, this, [this] { AbhaengigkeitBearbeiten(Auswahl()); });
  connect(CheckBoxAbhaengigkeiten, &QCheckBox::toggled, this, [this] { ListeAktivieren(); });
  connect(ButtonUebernehmen, &QPushButton::clicked, this, [this] {
    if (Geaendert) Geaendert();
  });
  ListeAktivieren();
}

TFrameSoundBearbeiten::~TFrameSoundBearbeiten() {
  // Another frame may have been bound to the sound since; its entry must stay, so only this
  // frame's own one is cleared.
  if (sound_ && sound_->Editor == this) sound_->Editor = nullptr;
}

// Unticking only disables the list; the sound's dependencies stay as they are. With no
// dependencies, ticking is what makes "Neu" reachable.
void TFrameSoundBearbeiten::ListeAktivieren() {
  const bool an = CheckBoxAbhaengigkeiten->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Gitter, ButtonBearbeiten, ButtonLoeschen, ButtonNeu, ButtonHoch,
                                                    ButtonRunter})
    w->setEnabled(an);
}

void TFrameSoundBearbeiten::SoundEntfernt(const TRovuAllgSound& sound) {
  if (sound_ == &sound) sound_ = nullptr;
}

// Row 1 gives 0, the heading row gives -1, and no current row (-1) gives -2.
int32_t TFrameSoundBearbeiten::Auswahl() const { return Gitter->currentRow() - 1; }

void TFrameSoundBearbeiten::FrameFuellen(TRovuAllgSound& sound) {
  if (sound_ && sound_->Editor == this) sound_->Editor = nullptr;
  sound_ = &sound;
  sound.Editor = this;
  const TSounddaten& s = sound.Sounddaten->Sounddaten;
  Sounddaten->FrameFuellen(*sound.Sounddaten);
  EditMinRadius->setText(QString::fromStdString(TRovuXML::SingleText(s.MinRadius)));
  EditMaxRadius->setText(QString::fromStdString(TRovuXML::SingleText(s.MaxRadius)));
  CheckBoxDreiD->setChecked(s.dreiD);
  CheckBoxLoopen->setChecked(s.Loop);
  AbhaengigkeitenAnzeigen();
}

void TFrameSoundBearbeiten::AbhaengigkeitenAnzeigen() {
  if (!sound_) return;
  const int32_t anzahl = sound_->AnzahlAbhaengigkeiten();
  // One row per dependency plus the heading, but at least two: no dependency gives 2 rows, the
  // second one empty, and three give 4.
  const int zeilen = std::max(2, anzahl + 1);
  // The selected row stays selected, as long as it exists.
  const int auswahl = std::min(Gitter->currentRow(), zeilen - 1);
  Gitter->clearContents();
  Gitter->setRowCount(zeilen);
  Gitter->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Nr.")));
  Gitter->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Abhängigkeit")));
  Gitter->setItem(0, 2, new QTableWidgetItem(QStringLiteral("Operator")));
  for (int32_t i = 0; i < anzahl; ++i) {
    const auto& a = *sound_->Abhaengigkeiten[static_cast<size_t>(i)];
    Gitter->setItem(i + 1, 0, new QTableWidgetItem(QString::number(i + 1)));
    Gitter->setItem(i + 1, 1, new QTableWidgetItem(QString::fromStdString(a.Beschreibung())));
    // The operator joins a row to the next, so the last row shows none.
    if (i + 1 < anzahl) Gitter->setItem(i + 1, 2, new QTableWidgetItem(QString::fromStdString(OperatorText(a.SoundOperator))));
  }
  // If row 3 was selected and one of three dependencies is gone, 3 rows remain and the selection
  // moves to row 2. With -1 nothing was selected.
  if (auswahl >= 0) Gitter->setCurrentCell(auswahl, 1);
  // Holds back toggled during the check below; ListeAktivieren is then called directly, so the
  // buttons are right even when the check did not change.
  const QSignalBlocker sperre(CheckBoxAbhaengigkeiten);
  CheckBoxAbhaengigkeiten->setChecked(anzahl > 0);
  ListeAktivieren();
}

void TFrameSoundBearbeiten::AbhaengigkeitBearbeiten(int32_t index) {
  // A double click on the heading row arrives here as -1 and one on the empty second row as 0;
  // both are turned away, the latter because the count is 0 too.
  if (!sound_ || index < 0 || index >= sound_->AnzahlAbhaengigkeiten()) return;
  TFormRovuAllgSoundAbhaengigkeit::Bearbeiten(*sound_->Abhaengigkeiten[static_cast<size_t>(index)], this);
  AbhaengigkeitenAnzeigen();
}

// Writes to the sound passed in, not to sound_. Dependencies are absent because their changes are
// already in the sound. The nested frame comes last: it may open an error box, and by then radii
// and flags are stored.
void TFrameSoundBearbeiten::FrameUebernehmen(TRovuAllgSound& sound) {
  TSounddaten& s = sound.Sounddaten->Sounddaten;
  s.MinRadius = ReadSingle(EditMinRadius->text().toStdString());
  s.MaxRadius = ReadSingle(EditMaxRadius->text().toStdString());
  s.dreiD = CheckBoxDreiD->isChecked();
  s.Loop = CheckBoxLoopen->isChecked();
  Sounddaten->FrameUebernehmen(*sound.Sounddaten);
}
