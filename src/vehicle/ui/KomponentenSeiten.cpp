/*
 * Builds the editor tabs for one vehicle component by testing its runtime type. The tests are
 * mostly independent rather than exclusive, so a component collects a page for each matching base
 * class as well as for its own class, in the order of the tests. Each page goes into a scroll area
 * on a tab, and the component frames are also listed so that they can be refreshed together. The
 * pages work on the component itself, so they have to be cleared before it is destroyed.
 */
#include "vehicle/ui/KomponentenSeiten.h"

#include <QScrollArea>
#include <QTabWidget>
#include <memory>

#include "sound/ui/SoundBearbeitenFrame.h"
#include "vehicle/RovuAntriebsmodellDiesel.h"
#include "vehicle/RovuAntriebsmodellDieselElektrisch.h"
#include "vehicle/RovuAntriebsmodellDieselHydraulisch.h"
#include "vehicle/RovuAntriebsmodellEinfach.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"
#include "vehicle/RovuBremseLuftDirekt.h"
#include "vehicle/RovuBremseLuftIndirekt.h"
#include "vehicle/RovuBremseMg.h"
#include "vehicle/RovuDynBremsen.h"
#include "vehicle/RovuExterneDatei.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuFahrzeugVariante.h"
#include "vehicle/RovuLuftpresserFbV.h"
#include "vehicle/ui/AntriebDiagramm.h"
#include "vehicle/ui/AntriebFrames.h"
#include "vehicle/ui/BremsenFrames.h"
#include "vehicle/ui/DynBremsenFrames.h"
#include "vehicle/ui/FahrzeugFrames.h"

void SeiteAnhaengen(QTabWidget* seiten, const QString& titel, QWidget* frame) {
  auto* rollen = new QScrollArea(seiten);
  rollen->setWidgetResizable(true);
  // The scroll area takes ownership of the frame, so deleting the tab's widget later deletes the
  // frame with it.
  rollen->setWidget(frame);
  seiten->addTab(rollen, titel);
}

void SeitenLoeschen(QTabWidget* seiten) {
  while (seiten->count() > 0) {
    // removeTab only detaches the page without deleting it, so the pointer is fetched first and
    // deleted afterwards. The remaining tabs move up, which is why index 0 is used each time.
    QWidget* w = seiten->widget(0);
    seiten->removeTab(0);
    delete w;
  }
}

void TFahrzeugEditorSeiten::Seite(const QString& titel, QWidget* frame) {
  SeiteAnhaengen(Seiten, titel, frame);
  // A widget of another type still gets its tab but is left out of Auffrischen.
  if (auto* k = dynamic_cast<TKomponentenFrame*>(frame)) Frames.push_back(k);
}

// The lists hold plain pointers to frames owned by the tabs, so they are emptied before the frames
// are deleted.
void TFahrzeugEditorSeiten::Leeren() {
  Frames.clear();
  SoundFrames.clear();
  SeitenLoeschen(Seiten);
}

// Filling overwrites entries that have not been taken over yet, so a caller can exempt one page
// through ausser; with null every listed page is filled.
void TFahrzeugEditorSeiten::Auffrischen(const TKomponentenFrame* ausser) {
  for (TKomponentenFrame* f : Frames) {
    if (f != ausser) f->Fuellen();
  }
}

// Pages are appended to those already there; a caller that wants a fresh set has to call Leeren
// first.
void TFahrzeugEditorSeiten::SeitenErzeugen(TFahrzeugBasisKomponente& k, const TEditorKontext& kontext) {
  QWidget* w = Seiten;
  if (auto* g = dynamic_cast<TFahrzeugGrunddaten*>(&k)) Seite("Grunddaten", new TFrameRovuFahrzeugGrunddaten(*g, w));
  if (auto* v = dynamic_cast<TFahrzeugVariante*>(&k)) Seite("Variante", new TFrameRovuFahrzeugVariante(*v, w));
  if (auto* e = dynamic_cast<TExterneDatei*>(&k)) Seite("Externe Datei", new TFrameRovuExterneDatei(*e, w));
  if (auto* i = dynamic_cast<TFahrzeugIndividuell*>(&k)) {
    Seite("Individuelle Verarbeitung", new TFrameRovuFahrzeugIndividuell(*i, w));
  }
  if (auto* s = dynamic_cast<TFahrzeugSound*>(&k)) {
    auto* f = new TFrameSoundBearbeiten(w);
    f->FrameFuellen(*s->Sound);
    // Set after the filling, so that showing the stored sound does not run this callback. Each
    // call writes the frame's content back at once, without waiting for a take-over button.
    f->Geaendert = [f, s] {
      f->FrameUebernehmen(*s->Sound);
      s->Geaendert = true;
      s->BaumBeschriftungAktualisieren();
    };
    Seite("Sound", f);
    SoundFrames.push_back(f);
  }

  // Brakes.
  auto* bremse = dynamic_cast<TBremseBasis*>(&k);
  // The compressor has no speed characteristic.
  if (bremse && !dynamic_cast<TLuftpresserFbV*>(&k)) {
    Seite("Basisdaten", new TFrameRovuBremseBasis(*bremse, kontext, w));
  }
  if (auto* b = dynamic_cast<TBremseLuftBasis*>(&k)) Seite("Druckluftbremse", new TFrameRovuBremseLuftBasis(*b, kontext, w));
  if (auto* b = dynamic_cast<TBremseLuftDirekt*>(&k)) Seite("Haltebremse", new TFrameRovuBremseLuftDirekt(*b, w));
  if (auto* b = dynamic_cast<TBremseLuftIndirektBasis*>(&k)) {
    Seite("Indirekte Bremse", new TFrameRovuBremseLuftIndirektBasis(*b, w));
  }
  if (auto* b = dynamic_cast<TBremseLuftEinl*>(&k)) Seite("Einlösige Bremse", new TFrameRovuBremseLuftEinl(*b, w));
  if (auto* b = dynamic_cast<TBremseMg*>(&k)) Seite("Mg-Bremse", new TFrameRovuBremseMg(*b, w));
  if (auto* p = dynamic_cast<TLuftpresserFbV*>(&k)) Seite("Luftpresser", new TFrameRovuBremseLuftpresserFbV(*p, w));

  // Drives and dynamic brakes.
  auto* antrieb = dynamic_cast<TAntriebsmodellBasis*>(&k);
  // Components that are not drive models are finished here; everything below may rely on antrieb
  // being set.
  if (!antrieb) return;
  // The diesel-hydraulic map is only filled from its preset.
  if (dynamic_cast<TAntriebsmodellDieselHydraulisch*>(antrieb)) antrieb->Kennfeld->SetzeBearbeitbar(false);
  // A preset that changed the drive's own values shows them on the other pages.
  auto basisFrame = std::make_shared<const TKomponentenFrame*>(nullptr);
  // The preset is needed to construct the base page, yet its callback must know that page in order
  // to skip it. The shared pointer solves this: the callback holds a copy of it, and the page's
  // address is entered once the page exists.
  const TKennfeldVorschlag vorschlag =
      AntriebVorschlag(*antrieb, kontext, w, [this, basisFrame] { Auffrischen(*basisFrame); });
  auto* basis = new TFrameRovuAntriebsmodellBasis(*antrieb, vorschlag, w);
  *basisFrame = basis;
  Seite("Grunddaten", basis);
  auto* grafen = new TFrameGrafen(*antrieb, w);
  Seite("Grafiken", grafen);
  // The diagrams are drawn from the drive, so a take-over on the base page asks them to repaint.
  // The captured pointer stays valid because both pages are removed together.
  basis->NachUebernahme = [grafen] { grafen->update(); };
  Seite("Nachlaufsteuerung", new TFrameRovuNachlaufSteuerung(*antrieb->Nachlaufsteuerung, antrieb, w));

  // Dynamic brakes are tested through the drive pointer, so they carry the general drive pages
  // above in addition to their own.
  if (auto* b = dynamic_cast<TDynBremseBasis*>(antrieb)) Seite("Druckluftergänzungsbremse", new TFrameDynBremseBasis(*b, w));
  if (auto* b = dynamic_cast<TDynBremseHydrodynamisch*>(antrieb)) {
    Seite("Hydrodynamische Bremse", new TFrameDynBremseHydrodynamisch(*b, w));
  }
  if (auto* b = dynamic_cast<TDynBremseElektrDrehstrom*>(antrieb)) {
    Seite(QText(b->BaumBeschriftung()), new TFrameDynBremseElektrDrehstrom(*b, w));
  }
  if (auto* b = dynamic_cast<TDynBremseElektrReihenschluss*>(antrieb)) {
    Seite("E-Bremse", new TFrameRovuDynBremseElektrReihenschluss(*b, w));
  }
  if (auto* d = dynamic_cast<TAntriebsmodellDiesel*>(antrieb)) {
    Seite("Dieselmotor", new TFrameRovuDieselmotor(*d->Motor, d, w));
  }
  if (dynamic_cast<TAntriebsmodellDieselMechanisch*>(antrieb)) {
    Seite("Diesel-Mechanischer Antrieb", new TFrameRovuAntriebsmodellDieselMechanisch(*antrieb, w));
  }
  if (auto* d = dynamic_cast<TAntriebsmodellDieselHydraulisch*>(antrieb)) {
    Seite("Dieselhydraulischer Antrieb", new TFrameRovuAntriebsmodellDieselHydraulisch(*d, w));
  }
  if (auto* d = dynamic_cast<TAntriebsmodellDieselElektrischDrehstrom*>(antrieb)) {
    Seite("Drehstrommotor", new TFrameRovuDrehstrommotor(*d->Drehstrommotor, d, w));
  }
  if (auto* e = dynamic_cast<TAntriebsmodellElektrisch*>(antrieb)) {
    Seite("Elektrischer Antrieb", new TFrameRovuAntriebsmodellElektrisch(*e, w));
    // The page follows the motor held at this moment, so exchanging the motor calls for building
    // the pages again. A missing motor fails both casts and gets no motor page.
    if (auto* m = dynamic_cast<TDrehstrommotor*>(e->Motor.get())) {
      Seite(QText(m->Bezeichnung()), new TFrameRovuDrehstrommotor(*m, e, w));
    } else if (auto* r = dynamic_cast<TReihenschlussmotor*>(e->Motor.get())) {
      Seite(QText(r->Bezeichnung()), new TFrameRovuReihenschlussmotor(*r, e, w));
    }
  }
  if (auto* e = dynamic_cast<TAntriebsmodellEinfach*>(antrieb)) {
    Seite("Einfacher Antrieb", new TFrameRovuAntriebsmodellEinfach(*e, w));
  }
}
