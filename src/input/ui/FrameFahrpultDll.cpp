/*
 * Builds a plug-in desk's page in two steps: the path first, then the controls beneath it. User
 * clicks are passed on to the desk given to Binden; before that they do nothing.
 */
#include "input/ui/FrameFahrpultDll.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrameFahrpultDll::TFrameFahrpultDll(QWidget* eltern, int nummer) : QWidget(eltern) {
  setObjectName(QStringLiteral("FrmFahrpult%1").arg(nummer));
  layout_ = new QVBoxLayout(this);
  layout_->addStretch();
}

void TFrameFahrpultDll::Binden(TFahrpultDll& dll) {
  dll_ = &dll;
  dll.Seite = this;
}

void TFrameFahrpultDll::PfadZeigen(const std::string& pfad) {
  LabelPfad = new QLabel(QString::fromStdString(pfad), this);
  LabelPfad->setEnabled(false);
  layout_->insertWidget(0, LabelPfad);
}

void TFrameFahrpultDll::Aufbauen(bool benutzen, const std::string& text) {
  CheckBenutzen = new QCheckBox("Benutzen", this);
  CheckBenutzen->setChecked(benutzen);
  ButtonEigenschaften = new QPushButton("Eigenschaften...", this);
  LabelText = new QLabel(QString::fromStdString(text), this);
  // Places 1 to 3 count on the path label at 0, so PfadZeigen has to run first; otherwise these
  // rows would land below the stretch that keeps them at the top.
  layout_->insertWidget(1, CheckBenutzen);
  layout_->insertWidget(2, ButtonEigenschaften, 0, Qt::AlignLeft);
  layout_->insertWidget(3, LabelText);
  // setChecked does not emit clicked, so the desk hears of the user's own clicks alone.
  connect(CheckBenutzen, &QCheckBox::clicked, this, [this](bool an) {
    if (dll_) dll_->BenutzenGeklickt(an);
  });
  // The library's dialog belongs to the program's main window.
  connect(ButtonEigenschaften, &QPushButton::clicked, this, [this] {
    if (dll_) dll_->Konfigurieren(static_cast<uint32_t>(window()->winId()));
  });
}
