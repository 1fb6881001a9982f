/*
 * Lets curves be edited on a copy, so that the caller's curve changes only through an explicit
 * copy back. The dialog copies the curve in, runs modally and copies it out on acceptance. The
 * embedded variant keeps its copy behind a panel on a page, and the page decides when to refill it
 * and when to take it over.
 */
#include "vehicle/ui/KennfeldForm.h"

#include <QVBoxLayout>

#include "foundation/ui/Formular.h"
#include "foundation/ui/Kennfeld2DFrame.h"

TFormRovuKennfeld2D::TFormRovuKennfeld2D(QWidget* eltern)
    : QDialog(eltern), kennfeld_(std::make_unique<TKennfeld2D>("", "", 1.0f, 1.0f)) {
  setObjectName("FormRovuKennfeld2D");
  setWindowTitle(QStringLiteral("Kennfeld bearbeiten"));
  auto* haupt = new QVBoxLayout(this);
  PanelKennfeld = new QWidget(this);
  PanelKennfeld->setObjectName("PanelKennfeld");
  haupt->addWidget(PanelKennfeld, 1);
  haupt->addLayout(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));
  FormularSkalieren(this, 3);
}

TFormRovuKennfeld2D::~TFormRovuKennfeld2D() = default;

bool TFormRovuKennfeld2D::Bearbeiten(TKennfeld2D& kennfeld, const std::string& titel, QWidget* eltern) {
  TFormRovuKennfeld2D form(eltern);
  form.Kennfeld().Kopieren(kennfeld);
  TFrameRovuKennfeld2D::FrameErzeugen(form.Kennfeld(), form.PanelKennfeld, false, titel, {}, {});
  // Any other way of closing leaves the caller's curve untouched; the edited copy goes with the
  // form.
  if (form.exec() != QDialog::Accepted) return false;
  kennfeld.Kopieren(form.Kennfeld());
  return true;
}

TKennfeldKopie::TKennfeldKopie(const TKennfeld2D& vorlage, QWidget* panel, const std::string& titel,
                               TKennfeldVorschlagsfunktion vorschlag, TKennfeldVorauswahl vorauswahl)
    : kopie_(std::make_unique<TKennfeld2D>()) {
  kopie_->Kopieren(vorlage);
  Frame = TFrameRovuKennfeld2D::FrameErzeugen(*kopie_, panel, false, titel, std::move(vorschlag),
                                              std::move(vorauswahl));
}

TKennfeldKopie::~TKennfeldKopie() = default;

void TKennfeldKopie::Fuellen(const TKennfeld2D& quelle) {
  kopie_->Kopieren(quelle);
  // The refresh follows the copy so that an attached editor reads the new values.
  if (kopie_->Editor) kopie_->Editor->Auffrischen();
}
