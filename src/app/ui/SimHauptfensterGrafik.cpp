// The main window's side of the 3D run: creating the run object, handing it
// the output and taking control back, the game control's callbacks, and the
// commands that reach the running simulation.
#include <QAction>
#include <QCursor>
#include <QMenuBar>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include <chrono>

#include "app/StartProtokoll.h"
#include "app/ui/SimHauptfensterForm.h"
#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/RovuEnumeration.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/Formular.h"
#include "input_sound/sound/RovuSoundVerwaltung.h"
#include "input_sound/ui/EingabegeraeteForm.h"
#include "input_sound/ui/TastaturEingabe.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "run/ZugFuehrerstand.h"
#include "run/ui/FahrtErgebnis.h"
#include "run/ui/ZugFenster.h"
#include "run/ui/ZugdatenForm.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/QtLaufUmgebung.h"
#include "run/ui/Rovu3DFenster.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"

namespace {

double JetztSekunden() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void TFormSimHauptfenster::FensterSetzen(TFormEingabegeraete* eingabegeraete, TFormBefehl* befehl) {
  Eingabegeraete = eingabegeraete;
  Befehlsfenster = befehl;
  if (Grafik) Grafik->DiensteSetzen(Eingabegeraete ? &Eingabegeraete->Verwaltung : nullptr, nullptr);
}

void TFormSimHauptfenster::ZugdatenfensterSetzen(TFormZugdaten* fenster) {
  Zugdatenfenster = fenster;
  if (!fenster) {
    Fahrplan->ZugdatenfensterZeigen = nullptr;
    return;
  }
  fenster->HauptfensterSetzen(this);
  // It appears at take-over while the user drives: the keyboard stays here,
  // also on platforms that activate every window they show.
  fenster->setAttribute(Qt::WA_ShowWithoutActivating);
  fenster->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  // The setting is read at each take-over: the user may change it between runs.
  Fahrplan->ZugdatenfensterZeigen = ZugdatenfensterRueckruf(
      *fenster, [] { return SimEinstellungen && SimEinstellungen->ZugdatenfensterAusblenden; });
}

void TFormSimHauptfenster::ZugdatenfensterSchalten() {
  if (Zugdatenfenster) Zugdatenfenster->setVisible(!Zugdatenfenster->isVisible());
}

void TFormSimHauptfenster::FensterHandlesWeitergeben() {
  if (Befehlsfenster) Befehlsfenster->FokusZurueck = [this] { activateWindow(); };
}

void TFormSimHauptfenster::GrafikErzeugen() {
  Grafik = std::make_unique<TRovu3Grafik>();
  StartSchritt("TRovu3Grafik.Create");
  SoundDiensteEinrichten(*Grafik->Zentrale);
  Grafik->Umgebung = QtLaufUmgebung();
  Grafik->DiensteSetzen(Eingabegeraete ? &Eingabegeraete->Verwaltung : nullptr, nullptr);
  Grafik->MausVerbergen = [this] { MauszeigerVerbergen(); };
  Grafik->LadenBeginn = [this] { AktionenAussetzen(); };
  Grafik->LadenEnde = [this] { AktionenFortsetzen(); };
  Grafik->Ladefortschritt = [this](int32_t prozent) { ProgressBarLast->setValue(prozent); };
  Grafik->NachLaden = [this] { ZugUebernehmenBeiStart(); };
  Grafik->WeltSetzen(nullptr, Fahrplan.get(), nullptr);
  TSpielSteuerung& s = *Grafik->Steuerung;
  s.Menue = [this] { MenueUmschalten(); };
  s.Standort = [this](uint8_t art, int32_t index, TZug* zug) { BlickPunktAufsuchen(art, index, zug); };
  s.ZugdatenfensterSchalten = [this] { ZugdatenfensterSchalten(); };
  // Keys of the main window reach the keyboard device during a run here.
  TastaturEingabeInstallieren(this);
}

void TFormSimHauptfenster::Direct3DErzeugen() {
  if (!Grafik) return;
  Grafik->Direct3DErzeugen();
  StartSchritt("TRovu3Grafik.Direct3DErzeugen");
  if (!SimEinstellungen) return;
  // The settings dialog lists what the hardware offers.
  TRovu3Grafik* g = Grafik.get();
  TGrafikListenGeber& geber = SimEinstellungen->Geber;
  geber.Adapter = [g] { return g->AdapterListe(); };
  geber.Devices = [g](int32_t a) { return g->DeviceListe(a); };
  geber.Aufloesungen = [g](int32_t a) { return g->AnzeigemodusListe(a); };
  geber.Multisampling = [g](int32_t a, int32_t d, int32_t m) { return g->MultisampleListe(a, d, false, m); };
  geber.zBuffer = [g](int32_t a, int32_t d, int32_t m) { return g->ZBufferListe(a, d, false, m); };
  geber.AktuelleAufloesung = [g] { return g->AnzeigemodusIndex(); };
  geber.MaxAnisotropie = [g] { return g->Enumeration->DeviceCaps().maxAnisotropy; };
}

void TFormSimHauptfenster::GrafikFreigeben() {
  if (SimEinstellungen) SimEinstellungen->Geber = {};
  // The output window reaches the run: it goes first.
  delete Ausgabe;
  Ausgabe = nullptr;
  Grafik.reset();
}

void TFormSimHauptfenster::BefehlsfensterBinden() {
  if (!Befehlsfenster || !Grafik) return;
  TSpielSteuerung* s = Grafik->Steuerung.get();
  Befehlsfenster->PauseSchalten = [s](uint8_t modus) { s->PauseSchalten(modus); };
  Befehlsfenster->TasteGedrueckt = [s](int32_t taste) { s->TasteGedrueckt(static_cast<uint16_t>(taste)); };
  Befehlsfenster->FahrtBeenden = [this] { SimulationBeenden(0); };
  Befehlsfenster->AutopilotSchalten = [s] { s->AutopilotSchalten(); };
  Befehlsfenster->FuehrerstandSchalten = [this] { AktionAusfuehren("Action_Konfig_FstAnzeigen"); };
  Befehlsfenster->ZeitrafferSchalten = [this] { AktionAusfuehren("Action_Simulation_Zeitraffer"); };
  Befehlsfenster->ZeitsprungSchalten = [this] { AktionAusfuehren("Action_Simulation_Zeitsprung"); };
}

void TFormSimHauptfenster::AutomatischZuordnen() {
  if (SimEinstellungen && SimEinstellungen->FAutoDIZuordnung && Eingabegeraete &&
      Eingabegeraete->Verwaltung.AnzahlJoysticks() > 1)
    AktionAusfuehren("Action_Konfig_AutoZuordnung");
}

TRovu3DFrame* TFormSimHauptfenster::RoutenFrame() const { return Grafik ? Grafik->Streckenframe : nullptr; }

void TFormSimHauptfenster::SzeneZuruecksetzen() {
  if (Grafik) Grafik->SzeneZuruecksetzen();
}

void TFormSimHauptfenster::SpielerzugVergessen() {
  if (Grafik) Grafik->Steuerung->FSpielerzug = nullptr;
}

std::string TFormSimHauptfenster::GemerkteZugdatei() const { return Grafik ? Grafik->Steuerung->Zugdatei : ""; }

void TFormSimHauptfenster::GemerkteZugdateiSetzen(const std::string& datei) {
  if (Grafik) Grafik->Steuerung->Zugdatei = datei;
}

void TFormSimHauptfenster::BeendenAnfordern() {
  if (Grafik) Grafik->Steuerung->BeendenAnfordern();
}

void TFormSimHauptfenster::PauseSchaltenRufen(uint8_t modus) {
  if (Grafik) Grafik->Steuerung->PauseSchalten(modus);
}

void TFormSimHauptfenster::FahrtEndeGemeldet(TZug& zug) {
  // The train calls this only for the player's run, paused, and only while
  // the run is not yet evaluated; the 3D phase ends once the results are read.
  FahrtErgebnisZeigen(zug, this);
  if (Grafik && Grafik->Steuerung->Spielerzug() == &zug) Grafik->Steuerung->BeendenAnfordern();
}

void TFormSimHauptfenster::NetzwerkPaketeAusfuehren() {
  // The network window with its received packets comes with a later part of the program.
}

bool TFormSimHauptfenster::PunktImFuehrerstand(const QPoint& p) const {
  return Grafik && Grafik->Steuerung->FstAnzeige() && !Grafik->PunktIm3DBereich(p.x(), p.y());
}

void TFormSimHauptfenster::MausBewegtMelden() {
  if (!Grafik) return;
  Grafik->MausVerbergenAnfrage = true;
  Grafik->MausVerbergenZeit = JetztSekunden() + 5.0;
}

bool TFormSimHauptfenster::UhrPausieren() {
  TRovuTimer* uhr = Grafik && Grafik->Zentrale ? Grafik->Zentrale->Timer.get() : nullptr;
  if (!uhr || uhr->Pausiert) return false;
  uhr->Pausieren(true);
  return true;
}

void TFormSimHauptfenster::UhrFortsetzen(bool vonHierPausiert) {
  if (vonHierPausiert && Grafik && Grafik->Zentrale && Grafik->Zentrale->Timer) Grafik->Zentrale->Timer->Pausieren(false);
}

void TFormSimHauptfenster::SichtbarkeitNeuBerechnen() {
  if (Grafik && Grafik->Wurzel) Grafik->Wurzel->SichtbarkeitBerechnen(true);
}

void TFormSimHauptfenster::GroesseAnpassen() {
  if (Grafik) Grafik->GroesseAnpassen();
}

void TFormSimHauptfenster::TasteWeitergeben(int32_t taste) {
  if (Grafik) Grafik->Steuerung->TasteGedrueckt(static_cast<uint16_t>(taste));
}

void TFormSimHauptfenster::HakenAktualisieren() {
  if (!Grafik || !Grafik->Zentrale) return;
  const TSpielSteuerung& s = *Grafik->Steuerung;
  const TRovuTimer* uhr = Grafik->Zentrale->Timer.get();
  const auto haken = [this](const char* name, bool an) { Aktion(name)->setChecked(an); };
  haken("Action_Simulation_Zeitraffer", uhr && uhr->ZeitrafferAktiv());
  haken("Action_Simulation_Zeitsprung", s.Zeitsprung);
  haken("Action_Simulation_Pause", s.PauseZustand() == PauseAn);
  haken("Action_Simulation_Autopilot", s.Spielerzug() && s.Spielerzug()->Zustand == ZugNah);
  haken("Action_Konfig_FstAnzeigen", s.FstAnzeige());
  haken("Action_Konfig_MenueAusblenden", !menuBar()->isVisible());
  haken("Action_Navigation_Fuehrerstand", s.Ansichtsart() == AnsichtFuehrerstand);
  haken("Action_Navigation_AussenVorne", s.Ansichtsart() == AnsichtAussen && s.Kameraart == 1);
  haken("Action_Navigation_AussenHinten", s.Ansichtsart() == AnsichtAussen && s.Kameraart == 2);
  haken("Action_Navigation_Streckenpunkt", s.Ansichtsart() == AnsichtStandort);
  haken("Action_Konfig_Schummelinfo", s.Schummelinfo);
  haken("Action_Konfig_Zugdaten", Zugdatenfenster && Zugdatenfenster->isVisible());
}

void TFormSimHauptfenster::LZBEndeEinfuegen() {
  if (TZug* zug = Grafik ? Grafik->Steuerung->Spielerzug() : nullptr) zug->LZBEndeEinfuegen();
}

void TFormSimHauptfenster::ZugsicherungEreignis(int32_t nummer) {
  if (!Grafik || !Grafik->Steuerung->Spielerzug()) return;
  TZugFuehrerstand* fst = ZugFuehrerstand(Grafik->Steuerung->Fuehrerstand());
  if (!fst) return;
  TEreignis e;
  e.Er = nummer;
  e.Wert = 0;
  fst->EreignisVerarbeiten(e);
}

void TFormSimHauptfenster::Bildschirmfoto() {
  if (Grafik) Grafik->Screenshot("c:\\test.bmp");
}

void TFormSimHauptfenster::DreiDAusfuehren(bool fortsetzen) {
  if (!Grafik) return;
  Timer_Netzwerk->stop();
  const uint8_t modus = SimEinstellungen ? SimEinstellungen->VollbildModus : 0;
  std::unique_ptr<TRovu3DFenster> separat;
  TRovu3DFenster* ausgabe = nullptr;
  const QRect alteGeometrie = geometry();
  const Qt::WindowFlags alteFlags = windowFlags();
  if (modus >= 2) {
    // A window of its own with a client area of 1024 x 768.
    separat = std::make_unique<TRovu3DFenster>(*Grafik);
    separat->setObjectName(QStringLiteral("Rovu3DFenster"));
    separat->setWindowTitle(QStringLiteral("Rovu"));
    FensterPlatzieren(separat.get(), QRect(50, 150, 1024, 768));
    separat->show();
    TastaturEingabeInstallieren(separat.get());
    ausgabe = separat.get();
    Ausgabefensterhandle = ausgabe;
  } else {
    if (!Ausgabe) {
      Ausgabe = new TRovu3DFenster(*Grafik, Arbeitsflaeche);
      Ausgabe->setObjectName(QStringLiteral("Rovu3DFenster"));
      Arbeitsflaeche->addWidget(Ausgabe);
    }
    ausgabe = Ausgabe;
    Ausgabefensterhandle = this;
    Arbeitsflaeche->setCurrentWidget(Ausgabe);
    if (modus == 1) {
      // Borderless over the chosen monitor.
      if (menuBar()->isVisible()) AktionAusfuehren("Action_Konfig_MenueAusblenden");
      const QList<QScreen*> monitore = QGuiApplication::screens();
      const int n = static_cast<int>(std::min<qsizetype>(SimEinstellungen->PseudoMonitor, monitore.size() - 1));
      const QRect r = monitore.isEmpty() ? alteGeometrie : monitore[n]->geometry();
      setWindowFlags(alteFlags | Qt::FramelessWindowHint);
      setGeometry(r.adjusted(0, 0, -1, -1));
      setGeometry(r);
      show();
    }
  }
  ausgabe->Anschliessen();
  ausgabe->setFocus();
  if (SimEinstellungen) {
    const TSimEinstellungen& e = *SimEinstellungen;
    Grafik->DarstellungWaehlen(modus == 3, static_cast<int32_t>(e.Adapter), static_cast<int32_t>(e.Aufloesung),
                               static_cast<int32_t>(e.Device), static_cast<int32_t>(e.zBuffer), e.Multisampling);
  }
  Grafik->WeltSetzen(Strecke.get(), Fahrplan.get(), Stellwerke.get());
  // The network window would make its clients send everything again here.
  if (Grafik->Start3D(fortsetzen) != 0) MeldungAusgeben("", "Start des 3D-Grafik-Prozesses fehlgeschlagen", 1);
  Grafik->Ausgabefenster = {};
  if (separat) {
    separat.reset();
    Ausgabefensterhandle = nullptr;
  } else {
    if (modus == 1) {
      setWindowFlags(alteFlags);
      setGeometry(alteGeometrie);
      show();
      if (!menuBar()->isVisible()) AktionAusfuehren("Action_Konfig_MenueAusblenden");
    }
    Arbeitsflaeche->setCurrentWidget(PanelIntro);
  }
}

void TFormSimHauptfenster::SimulationBeenden(uint8_t neustartAbbrechen) {
  if (Grafik) {
    TSpielSteuerung& s = *Grafik->Steuerung;
    if (s.Spielerzug() && SimEinstellungen && !SimEinstellungen->BewertungUnterdruecken) {
      // The main window evaluates the run itself: no result window for this end.
      SimEinstellungen->BewertungUnterdruecken = true;
      s.Spielerzug()->FahrtBeenden();
      if (Grafik->Geraet) {
        Grafik->BildBerechnen();
        Grafik->BildBerechnen();
      }
    }
  }
  if (neustartAbbrechen == 1) NeustartAngefordert = false;
  PanelSchriftzug->show();
  if (Grafik && !NeustartAngefordert) Grafik->FensterGeschlossen();
  AktionenFreigeben();
  Timer_Netzwerk->start();
}

void TFormSimHauptfenster::ZugFreigeben(const std::string& zugdatei) {
  if (Grafik) {
    TSpielSteuerung& s = *Grafik->Steuerung;
    s.FSpielerzug = nullptr;
    s.StandortSetzen(AnsichtGleispunkt, 0, TStandort{});
    if (!zugdatei.empty()) {
      s.BeendenAnfordern();
      s.Zugdatei = zugdatei;
      NeustartAngefordert = true;
    }
    SimulationBeenden(0);
  }
  // The network window would take its new execution context here.
}

void TFormSimHauptfenster::BlickPunktAufsuchen(uint8_t art, int32_t index, TZug* zug) {
  if (!Grafik) return;
  (void)index;
  TSpielSteuerung& s = *Grafik->Steuerung;
  if (art == 0) {
    if (zug) {
      s.ZugUebernehmen(zug);
      if (Eingabegeraete) Eingabegeraete->Verwaltung.GrundzustandAlle();
    } else {
      MeldungAusgeben("", "BlickPunktAufsuchen mit nil nicht möglich (I)", 2);
    }
  } else if (art == 2) {
    if (zug) s.StandortSetzen(2, index, TStandort{});
    else MeldungAusgeben("", "BlickPunktAufsuchen mit nil nicht möglich (II)", 2);
  }
  // Kind 1, a viewpoint of the route, comes with the viewpoint dialog.
  Grafik->SzeneAktualisieren();
}

void TFormSimHauptfenster::ZugUebernehmenBeiStart() {
  if (!GewaehlterZug || !Grafik) return;
  int32_t index = 0;
  for (size_t i = 0; i < Fahrplan->Zuege.size(); ++i) {
    if (Fahrplan->Zuege[i].get() == GewaehlterZug) index = static_cast<int32_t>(i);
  }
  BlickPunktAufsuchen(0, index, GewaehlterZug);
  if (!SimEinstellungen || !SimEinstellungen->KeineFstGrafik) Grafik->Steuerung->FstAnzeigeSetzen(true);
}

void TFormSimHauptfenster::AktionenAussetzen() {
  for (auto& [name, aktion] : aktionen_) aktion->setEnabled(false);
}

void TFormSimHauptfenster::AktionenFortsetzen() { AktionenFreigeben(); }
