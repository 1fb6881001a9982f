#include "cab/ui/FstEditorSeiten.h"

#include <QTabWidget>

#include "cab/RovuFstFunktionSchalter.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFstFunktionSchleuderschutz.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTextmelder.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "cab/ui/FstFamilienFrames.h"
#include "cab/ui/KombischalterFrame.h"
#include "cab/ui/InstrumentFrames.h"
#include "cab/RovuInstrument.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "cab/ui/ZugsicherungFrames.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/protection/RovuPZB_IndusiBasis.h"
#include "cab/protection/RovuTrainguard.h"
#include "sound/ui/SoundBearbeitenFrame.h"
#include "vehicle/ui/KomponentenSeiten.h"

TFstEditorSeitenQt::TFstEditorSeitenQt(QTabWidget* seiten, const TFstEditorListen& listen)
    : Seiten(seiten), Listen(listen) {}
TFstEditorSeitenQt::~TFstEditorSeitenQt() = default;

void TFstEditorSeitenQt::Seite(const QString& titel, QWidget* frame) {
  SeiteAnhaengen(Seiten, titel, frame);
  if (auto* k = dynamic_cast<TKomponentenFrame*>(frame)) Frames.push_back(k);
}

void TFstEditorSeitenQt::Leeren() {
  Frames.clear();
  SoundFrames.clear();
  SeitenLoeschen(Seiten);
}

void TFstEditorSeitenQt::SeitenErzeugen(TFstFunktionBasis& f) {
  QWidget* w = Seiten;
  auto* schleuderschutz = dynamic_cast<TFstFunktionSchleuderschutzBasis*>(&f);
  // Wheel-slip protection has a page of its own in place of the switch's.
  if (schleuderschutz) Seite("Schleuderschutz", new TFrameSchleuderschutz(*schleuderschutz, Listen, w));
  auto* s = dynamic_cast<TFstFunktionSchalter*>(&f);
  if (s && !schleuderschutz) {
    Seite("Schalter", new TFrameRovuFstFunktionalitaetSchalter(*s, Listen, w));
  }
  if (auto* k = dynamic_cast<TFstFunktionKombischalter*>(&f)) {
    auto& kopie = Arbeitskopien[k];
    if (!kopie) {
      kopie = std::make_unique<TFstFunktionKombischalter>();
      kopie->Zuweisen(*k);
    }
    Seite("Kombischalter", new TFrameRovuFstFunktionalitaetKombischalter(*k, *kopie, Listen, w));
  }
  if (auto* t = dynamic_cast<TFstFunktionTuerSystem2seitig*>(&f)) {
    Seite("Türsystem", new TFrameRovuFstFunktionalitaetTuerSysteme(*t, Listen, w));
  }
  if (auto* sifa = dynamic_cast<TSifaBasis*>(&f)) Seite("Sifa-Daten", new TFrameRovuSifa_Basis(*sifa, Listen, w));
  if (auto* p = dynamic_cast<TFstFunktionPfeife*>(&f)) {
    Seite("Sounds", new TFrameRovuFstFunktionalitaetSchalterPfeife(*p, Listen, w));
  }
  if (auto* t = dynamic_cast<TFstFunktionTempomatEinAus*>(&f)) {
    Seite("Tempomat-Einstellungen", new TFrameRovuFstFunktionalitaetSchalterTempomat(*t, Listen, w));
  }
  if (auto* i = dynamic_cast<TFstFunktionIndividuell*>(&f)) {
    Seite("Individuell", new TFrameRovuFstFunktionalitaetIndividuell(*i, Listen, w));
  }
  if (auto* t = dynamic_cast<TFstFunktionTextmelder*>(&f)) Seite("Textmelder", new TFrameTextmelderBearbeiten(*t, Listen, w));
  // Train protection: every PZB and LZB has the base data; the relay kinds
  // and the computer-controlled PZB their lamps, the LZB its own pages.
  if (auto* i = dynamic_cast<TIndusiBasis*>(&f)) Seite("Grunddaten", new TFrameRovuPZB_IndusiBasis(*i, Listen, w));
  if (auto* db = dynamic_cast<TIndusiDBBasis*>(&f)) Seite("PZB Leuchtmelder", new TFrameRovuPZB_6xLM(*db, Listen, w));
  if (auto* lzb = dynamic_cast<TLZBBasis*>(&f)) Seite("LZB-Leuchtmelder", new TFrameRovuLZB_Basis(*lzb, Listen, w));
  if (auto* lzb80 = dynamic_cast<TLZB80Basis*>(&f)) {
    Seite("LZB80-Leuchtmelder", new TFrameRovuLZB_LZB80Basis(*lzb80, Listen, w));
  }
  if (auto* tg = dynamic_cast<TTrainguard*>(&f)) Seite("Leuchtmelder", new TFrameRovu_Trainguard(*tg, Listen, w));
  if (auto* snd = dynamic_cast<TFstFunktionSound*>(&f)) {
    TFrameSoundBearbeiten* frame = CabSoundSeite(*snd, w);
    Seite("Sound", frame);
    SoundFrames.push_back(frame);
  }
}

void TFstEditorSeitenQt::ElementSeitenErzeugen(TInstrument& element, const QStringList& andere) {
  andere_ = andere;
  element.EditorSeiteErzeugen(*this);
}

TInstrumentEditorSeite* TFstEditorSeitenQt::GrunddatenSeite(TInstrument& element) {
  auto* frame = new TFrameRovuInstrument(element, andere_, Seiten);
  Seite("Instrumenten-Grunddaten", frame);
  return frame;
}

TInstrumentEditorSeite* TFstEditorSeitenQt::MelderSeite(TMelderBasis& melder) {
  auto* frame = new TFrameRovuMelder(melder, Seiten);
  Seite("Leuchtmelder", frame);
  return frame;
}

TInstrumentEditorSeite* TFstEditorSeitenQt::ZeigerSeite(TZeigerinstrumentBasis& zeiger) {
  auto* frame = new TFrameRovuZeigerinstrument(zeiger, Seiten);
  Seite("Zeigerinstrument", frame);
  return frame;
}
