/*
 * Builds the editor pages for brakes and the compressor and moves values between them and the
 * vehicle's components. Each constructor attaches labelled fields to members of a component passed
 * by reference, so that component must outlive its page. Fuellen brings the data into the widgets
 * and WerteUebernehmen takes them back; a page that needs more than bound fields extends these and
 * calls the base version first. Two pages also open a dialog whose answers feed the calculations
 * in BremsenVorschlag. The dialogs work in km/h and t, the editor context in m/s and kg.
 */
#include "vehicle/ui/BremsenFrames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/ui/LabeledEditVk.h"
#include "sound/RovuSoundDaten.h"
#include "sound/ui/SounddatenFrame.h"
#include "vehicle/RovuBremseLuftDirekt.h"
#include "vehicle/RovuBremseLuftIndirekt.h"
#include "vehicle/RovuBremseLuftMehrlKE.h"
#include "vehicle/RovuBremseMg.h"
#include "vehicle/RovuLuftpresserFbV.h"
#include "vehicle/ui/BremsenVorschlag.h"
#include "vehicle/ui/VorauswahlDialoge.h"

namespace {

QString Zahl0(float wert) { return QString::number(static_cast<double>(wert), 'f', 0); }

}  // namespace

// ---- speed characteristic ----

TFrameRovuBremseBasis::TFrameRovuBremseBasis(TBremseBasis& bremse, const TEditorKontext& kontext, QWidget* eltern)
    : TKomponentenFrame(bremse, &bremse, eltern), bremse_(bremse), vmaxKontext_(kontext.Hoechstgeschwindigkeit) {
  PanelKennfeld = new QWidget(this);
  PanelKennfeld->setObjectName("PanelKennfeld");
  Spalte->addWidget(PanelKennfeld, 1);
  // The first callback reads art_ and vmax_ when it runs, not now, so it sees what
  // KennungVorauswahl stored last. Until a dialog has been confirmed, art_ is -1, for which
  // KennungVorschlag gives 0. Bremsenkennung is dereferenced here and must not be null. Unlike the
  // other pages, this constructor does not call Fuellen.
  Kennung = std::make_unique<TKennfeldKopie>(
      *bremse.Bremsenkennung, PanelKennfeld, "Faktor Bremsenkennung",
      [this](float x) { return KennungVorschlag(art_, x, vmax_); },
      [this](float& von, float& bis, int32_t& punkte, int32_t& stufen) {
        return KennungVorauswahl(von, bis, punkte, stufen);
      });
}

TFrameRovuBremseBasis::~TFrameRovuBremseBasis() = default;

void TFrameRovuBremseBasis::Fuellen() {
  TKomponentenFrame::Fuellen();
  Kennung->Fuellen(*bremse_.Bremsenkennung);
}

void TFrameRovuBremseBasis::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  Kennung->Uebernehmen(*bremse_.Bremsenkennung);
}

// Cancelling returns false before anything is written, so the output parameters, art_ and vmax_
// keep their values. With 120 entered, vmax_ and bis become 33.33 m/s, and the proposal covers 0
// to 33.33 with 9 points.
bool TFrameRovuBremseBasis::KennungVorauswahl(float& von, float& bis, int32_t& punkte, int32_t& stufen) {
  TFormVorauswahlBremsenkennung d(this);
  d.EditVMax->setText(vmaxKontext_ > 0 ? Zahl0(vmaxKontext_ * 3.6f) : QStringLiteral("120"));
  if (!d.Zeigen()) return false;
  // With no button selected, checkedId is -1, which KennungVorschlag handles itself.
  art_ = d.RadioGroupBremsbauart->checkedId();
  vmax_ = d.EditVMax->GetSingle() / 3.6f;
  von = 0;
  bis = vmax_;
  punkte = 9;
  stufen = 1;
  return true;
}

// ---- air-brake base ----

TFrameRovuBremseLuftBasis::TFrameRovuBremseLuftBasis(TBremseLuftBasis& b, const TEditorKontext& kontext,
                                                     QWidget* eltern)
    : TKomponentenFrame(b, &b, eltern), bremse_(b), kontext_(kontext) {
  // The range of the volume starts at 0.001 and so excludes zero, while the ratio may be 0.
  EditVolumen = ImBereich(Volumen(QStringLiteral("Volumen Bremszylinder [Liter]"), b.VolumenZylinder), 0.001, 1e12);
  EditUebersetzung = ImBereich(Zahl(QStringLiteral("Bremskraftübersetzung [N/bar]"), b.FBremsuebersetzung), 0, 1e12);
  Haken(QStringLiteral("Nachspeisung direkt aus der HBL"), b.HBLAnschluss);
  ButtonVorschlagen = new QPushButton(QStringLiteral("Standard vorschlagen..."), this);
  Formular->addRow(ButtonVorschlagen);
  connect(ButtonVorschlagen, &QPushButton::clicked, this, [this] { BremsuebersetzungVorschlagen(); });
  Fuellen();
}

// A context value of 0 or less counts as unknown and is replaced by 120 km/h or 50 t; otherwise
// 33.33 m/s and 50000 kg appear as 120 and 50. The brake is only read here, for MaxZylinderdruck.
// The results go into the edit fields.
void TFrameRovuBremseLuftBasis::BremsuebersetzungVorschlagen() {
  TFormVorauswahlBremsuebersetzung d(this);
  d.EditVMax->setText(kontext_.Hoechstgeschwindigkeit > 0 ? Zahl0(kontext_.Hoechstgeschwindigkeit * 3.6f)
                                                          : QStringLiteral("120"));
  d.EditMasse->setText(kontext_.Masse > 0 ? QString::number(static_cast<double>(kontext_.Masse) / 1000.0)
                                          : QStringLiteral("50"));
  if (!d.Zeigen()) return;
  const auto f = BremsuebersetzungVorschlag(d.EditVMax->GetSingle(), d.EditMasse->GetSingle(),
                                            d.EditBremsgewicht->GetSingle(), d.RadioGroupBremsbauart->checkedId(),
                                            bremse_.MaxZylinderdruck);
  // Without a real stopping distance the fields stay as they are.
  if (!f) return;
  // The volume is a fixed part of the proposal and does not depend on the dialog's entries.
  EditVolumen->SetSingle(10.0f);
  EditUebersetzung->SetSingle(*f);
}

// ---- direct brake ----

TFrameRovuBremseLuftDirekt::TFrameRovuBremseLuftDirekt(TBremseLuftDirekt& b, QWidget* eltern)
    : TKomponentenFrame(b, &b, eltern) {
  CheckBoxHaltebremse = Haken(QStringLiteral("Funktionalität als Haltebremse vorhanden"), b.Haltebremse);
  CheckBoxAFB = Haken(QStringLiteral("Haltebremse nur bei aktiver AFB"), b.HaltebremseAFB);
  CheckBoxEigenerDruck = new QCheckBox(QStringLiteral("Eigener Maximaldruck"), this);
  CheckBoxEigenerDruck->setObjectName(CheckBoxEigenerDruck->text());
  Formular->addRow(CheckBoxEigenerDruck);
  EditDruck = ImBereich(Zahl(QStringLiteral("Bremszylinderdruck [bar]"), b.HaltebremseDruck), 0, 1e12);
  // The box has no member of its own in the brake: a stored pressure of 0 stands for "no own
  // maximum". Filling derives the tick from the pressure, and an unticked box is written back as
  // 0.
  Binden([this, &b] { CheckBoxEigenerDruck->setChecked(b.HaltebremseDruck != 0); },
         [this, &b] {
           if (!CheckBoxEigenerDruck->isChecked()) b.HaltebremseDruck = 0;
         });
  for (QCheckBox* c : {CheckBoxHaltebremse, CheckBoxEigenerDruck})
    connect(c, &QCheckBox::toggled, this, [this] { Abhaengigkeiten(); });
  // This has to come last, because Fuellen runs Abhaengigkeiten, which uses all the widgets
  // created above.
  Fuellen();
}

void TFrameRovuBremseLuftDirekt::Fuellen() {
  TKomponentenFrame::Fuellen();
  // The toggled signal fires only on a change. If filling leaves the ticks as they were, this call
  // is what sets the enabled states.
  Abhaengigkeiten();
}

// An own pressure needs a holding brake, so clearing the first box clears the other. That
// setChecked emits toggled and enters this method again; the nested call finds the box already
// clear and ends. CheckBoxAFB is only disabled and keeps its tick.
void TFrameRovuBremseLuftDirekt::Abhaengigkeiten() {
  const bool halte = CheckBoxHaltebremse->isChecked();
  if (!halte) CheckBoxEigenerDruck->setChecked(false);
  CheckBoxAFB->setEnabled(halte);
  CheckBoxEigenerDruck->setEnabled(halte);
  EditDruck->setEnabled(CheckBoxEigenerDruck->isChecked());
}

// ---- indirect brakes ----

TFrameRovuBremseLuftIndirektBasis::TFrameRovuBremseLuftIndirektBasis(TBremseLuftIndirektBasis& b, QWidget* eltern)
    : TKomponentenFrame(b, &b, eltern) {
  Hinweis(QStringLiteral("Bremsgewicht-Info für Bremszettel"));
  EditG = ImBereich(Zahl(QStringLiteral("Bremsgewicht G [t]"), b.BremseG, 1000.0f), 0, 1e12);
  EditP = ImBereich(Zahl(QStringLiteral("Bremsgewicht P [t]"), b.BremseP, 1000.0f), 0, 1e12);
  // The object's runtime type decides which fields are bound, and the two casts are tested
  // separately. When the second fails, EditVolumenR stays null, so its users must check it.
  if (auto* gpr = dynamic_cast<TBremseLuftMehrlKE_GPR_Basis*>(&b)) {
    EditR = ImBereich(Zahl(QStringLiteral("Bremsgewicht R [t]"), gpr->BremseR, 1000.0f), 0, 1e12);
  } else {
    // Kinds without a position R show 0 there.
    EditR = Feld(QStringLiteral("Bremsgewicht R [t]"));
    EditR->setText(QStringLiteral("0"));
    EditR->setEnabled(false);
  }
  if (auto* ke = dynamic_cast<TBremseLuftMehrlKE*>(&b)) {
    EditVolumenR = ImBereich(Volumen(QStringLiteral("R-Behälter-Volumen [Liter]"), ke->VolumenR), 0.001, 1e12);
  }
  Fuellen();
}

TFrameRovuBremseLuftEinl::TFrameRovuBremseLuftEinl(TBremseLuftEinl& b, QWidget* eltern)
    : TKomponentenFrame(b, &b, eltern) {
  ImBereich(Volumen(QStringLiteral("Hilfsluftbehälter-Volumen [Liter]"), b.VolumenB), 0.001, 1e12);
  Fuellen();
}

// ---- magnetic track brake ----

TFrameRovuBremseMg::TFrameRovuBremseMg(TBremseMg& b, QWidget* eltern) : TKomponentenFrame(b, &b, eltern) {
  ImBereich(Zahl(QStringLiteral("Bremsgewicht [t]"), b.BremsGewicht, 1000.0f), 0, 1e12);
  ImBereich(Kmh(QStringLiteral("Wirksam oberhalb [km/h]"), b.spUmschalt), 0, 1000);
  Fuellen();
}

// ---- compressor ----

void SoundInEditor(TFrameSounddaten& frame, TSoundDatenKlasse* daten, std::unique_ptr<TSoundDatenKlasse>& leer) {
  // The owner's pointer is left alone when there are no data: the empty object goes into `leer`,
  // so merely showing a page does not give the component a sound.
  if (daten) {
    frame.FrameFuellen(*daten);
    return;
  }
  leer = std::make_unique<TSoundDatenKlasse>();
  frame.FrameFuellen(*leer);
}

void SoundAusEditor(TFrameSounddaten& frame, std::unique_ptr<TSoundDatenKlasse>& daten) {
  // A name made only of blanks counts as empty too. Existing data are filled in place, so the
  // object keeps its address unless the name is cleared.
  if (frame.EditSounddatei->text().trimmed().isEmpty()) {
    daten.reset();
    return;
  }
  if (!daten) daten = std::make_unique<TSoundDatenKlasse>();
  frame.FrameUebernehmen(*daten);
}

TFrameRovuBremseLuftpresserFbV::TFrameRovuBremseLuftpresserFbV(TLuftpresserFbV& p, QWidget* eltern)
    : TKomponentenFrame(p, &p, eltern), presser_(p) {
  ImBereich(Zahl(QStringLiteral("Leistung Luftpresser (Ansaugvolumen) [l/min]"), p.LeistungPresser), 0, 1e12);
  ImBereich(Volumen(QStringLiteral("Volumen Hauptluftbehälter [Liter]"), p.VolumenHB), 0.001, 1e12);
  Sound = new TFrameSounddaten(this);
  Sound->setObjectName("SoundLuftpresser");
  Spalte->addWidget(Sound);
  // Sound must exist by now, since Fuellen dereferences it.
  Fuellen();
}

// Defined here because the header only forward-declares TSoundDatenKlasse, and destroying leer_
// needs the complete type.
TFrameRovuBremseLuftpresserFbV::~TFrameRovuBremseLuftpresserFbV() = default;

void TFrameRovuBremseLuftpresserFbV::Fuellen() {
  TKomponentenFrame::Fuellen();
  SoundInEditor(*Sound, presser_.SoundLuftpresser.get(), leer_);
}

void TFrameRovuBremseLuftpresserFbV::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  // This may create or free the compressor's sound data, so a raw pointer to them taken earlier
  // may no longer be valid.
  SoundAusEditor(*Sound, presser_.SoundLuftpresser);
}
