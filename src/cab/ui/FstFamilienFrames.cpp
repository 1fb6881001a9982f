#include "cab/ui/FstFamilienFrames.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cab/RovuFstFunktionSchleuderschutz.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTextmelder.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuAufzaehlungen.h"
#include "sound/RovuAllgSound.h"
#include "sound/ui/SoundBearbeitenFrame.h"

TFrameRovuFstFunktionalitaetTuerSysteme::TFrameRovuFstFunktionalitaetTuerSysteme(TFstFunktionTuerSystem2seitig& t,
                                                                                 const TFstEditorListen& listen,
                                                                                 QWidget* eltern)
    : TFstFunktionFrame(t, listen, eltern) {
  Element("Seitenwahlschalter", t.NameSeitenwahl);
  Element("Türmelder links", t.NameLMLinks);
  Element("Türmelder rechts", t.NameLMRechts);
  Fuellen();
}

TFrameRovuSifa_Basis::TFrameRovuSifa_Basis(TSifaBasis& s, const TFstEditorListen& listen, QWidget* eltern)
    : TFstFunktionFrame(s, listen, eltern) {
  Element("Sifa-Melder", s.NameLM);
  Haken("Sprachausgabe benutzen", s.Sprachausgabe);
  Sound("Warnton", s.SoundSifa);
  Sound("Zwangsbremsung", s.SoundSifaZB);
  Fuellen();
}

TFrameSchleuderschutz::TFrameSchleuderschutz(TFstFunktionSchleuderschutzBasis& s, const TFstEditorListen& listen,
                                             QWidget* eltern)
    : TFstFunktionFrame(s, listen, eltern) {
  Text("Bezeichnung", s.Name);
  if (auto* l = dynamic_cast<TFstFunktionSchleuderschutzMitLampe*>(&s)) Element("Schleuderschutz-Melder", l->NameLM);
  if (auto* d = dynamic_cast<TFstFunktionSchleuderschutzDrosselung*>(&s)) Sound("Sound", d->Sound);
  Fuellen();
}

TFrameRovuFstFunktionalitaetSchalterPfeife::TFrameRovuFstFunktionalitaetSchalterPfeife(TFstFunktionPfeife& p,
                                                                                       const TFstEditorListen& listen,
                                                                                       QWidget* eltern)
    : TFstFunktionFrame(p, listen, eltern) {
  Sound("Hoher Ton", p.SoundHoch);
  Sound("Tiefer Ton", p.SoundTief);
  Fuellen();
}

TFrameRovuFstFunktionalitaetSchalterTempomat::TFrameRovuFstFunktionalitaetSchalterTempomat(
    TFstFunktionTempomatEinAus& t, const TFstEditorListen& listen, QWidget* eltern)
    : TFstFunktionFrame(t, listen, eltern) {
  auto* gruppe = new QGroupBox("Tempomat-Typ", this);
  gruppe->setObjectName("Tempomat-Typ");
  auto* spalte = new QVBoxLayout(gruppe);
  auto* knoepfe = new QButtonGroup(gruppe);
  for (int32_t i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QText(TempomatArtText(i)), gruppe);
    spalte->addWidget(r);
    knoepfe->addButton(r, i);
  }
  Formular->addRow(gruppe);
  Binden(
      [knoepfe, &t] {
        if (auto* b = knoepfe->button(t.TempomatTyp)) b->setChecked(true);
      },
      [knoepfe, &t] {
        if (knoepfe->checkedId() >= 0) t.TempomatTyp = knoepfe->checkedId();
      });
  Fuellen();
}

TFrameRovuFstFunktionalitaetIndividuell::TFrameRovuFstFunktionalitaetIndividuell(TFstFunktionIndividuell& f,
                                                                                 const TFstEditorListen& listen,
                                                                                 QWidget* eltern)
    : TFstFunktionFrame(f, listen, eltern) {
  // The name is shown only: the take-over leaves it.
  TLabeledEditVk* name = Feld("Bezeichnung");
  Binden([name, &f] { name->setText(QText(f.Name)); }, [] {});
  Tastaturzuordnung();
  Fuellen();
}

TFrameTextmelderBearbeiten::TFrameTextmelderBearbeiten(TFstFunktionTextmelder& t, const TFstEditorListen& listen,
                                                       QWidget* eltern)
    : TFstFunktionFrame(t, listen, eltern) {
  Element("Grafisches Melder-Element", t.NameLM);
  Text("Bezeichnung", t.Name);
  SeiteAnmelden(t.Editorseite, [&t] { t.EditorUebernehmen(); });
  Fuellen();
}

TFrameSoundBearbeiten* CabSoundSeite(TFstFunktionSound& f, QWidget* eltern) {
  auto* frame = new TFrameSoundBearbeiten(eltern);
  frame->FrameFuellen(*f.Sound);
  frame->Geaendert = [frame, &f] {
    frame->FrameUebernehmen(*f.Sound);
    f.Name = "Sound (" + f.Sound->Dateiname() + ")";
    f.TRovuXMLObjekt::Geaendert = true;
    f.NameAnzeigen();
  };
  return frame;
}
