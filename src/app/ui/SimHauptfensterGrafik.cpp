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

#include <algorithm>

#include "app/StartProtokoll.h"
#include "app/ui/SimHauptfensterForm.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/protection/RovuLZBBasis.h"
#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/RovuEnumeration.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/Formular.h"
#include "input/ui/EingabegeraeteForm.h"
#include "input/ui/TastaturEingabe.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "run/ZugFuehrerstand.h"
#include "run/ui/FahrtErgebnis.h"
#include "run/ui/SpielTastenFilter.h"
#include "run/ui/ZugFenster.h"
#include "run/ui/ZugdatenForm.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/QtLaufUmgebung.h"
#include "run/ui/Rovu3DFenster.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"

void TFormSimHauptfenster::FensterSetzen(TFormEingabegeraete* eingabegeraete, TFormBefehl* befehl) {
  Eingabegeraete = eingabegeraete;
  Befehlsfenster = befehl;
  // Every train the run starts gets it; the player's train shows its orders there.
  Sitzung.BefehlsfensterSetzen(befehl);
  Sitzung.DiensteSetzen(Eingabegeraete ? &Eingabegeraete->Verwaltung : nullptr, NetzwerkDienst());
}

void TFormSimHauptfenster::ZugdatenfensterSetzen(TFormZugdaten* fenster) {
  Zugdatenfenster = fenster;
  if (!fenster) {
    Sitzung.ZugdatenfensterSetzen(nullptr);
    return;
  }
  fenster->HauptfensterSetzen(this);
  // It appears at take-over while the user drives: the keyboard stays here,
  // also on platforms that activate every window they show.
  fenster->setAttribute(Qt::WA_ShowWithoutActivating);
  fenster->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  // The setting is read at each take-over: the user may change it between runs.
  Sitzung.ZugdatenfensterSetzen(ZugdatenfensterRueckruf(
      *fenster, [] { return SimEinstellungen && SimEinstellungen->ZugdatenfensterAusblenden; }));
}

void TFormSimHauptfenster::ZugdatenfensterSchalten() {
  if (Zugdatenfenster) Zugdatenfenster->setVisible(!Zugdatenfenster->isVisible());
}

void TFormSimHauptfenster::FensterHandlesWeitergeben() {
  if (Befehlsfenster) Befehlsfenster->FokusZurueck = [this] { activateWindow(); };
}

void TFormSimHauptfenster::GrafikErzeugen() {
  // The session builds the run and binds it; the window lends it its event
  // pump and, once the session has set up the device, lists what the
  // hardware offers in the settings dialog.
  Sitzung.GrafikErzeugen(QtLaufUmgebung());
  StartSchritt("TRovu3Grafik.Create");
  // Keys of the main window reach the keyboard device during a run here;
  // the game control's keys act once however long they are held.
  TastaturEingabeInstallieren(this);
  SpielTastenWiederholungFiltern(this);
}

void TFormSimHauptfenster::Direct3DErzeugen() {
  if (!Grafik()) return;
  StartSchritt("TRovu3Grafik.Direct3DErzeugen");
  if (!SimEinstellungen) return;
  // The settings dialog lists what the hardware offers.
  TRovu3Grafik* g = Grafik();
  TGrafikListenGeber& geber = SimEinstellungen->Geber;
  geber.Adapter = [g] { return g->AdapterListe(); };
  // A device by what it is here, not by Direct3D's names of its types.
  geber.Devices = [g](int32_t a) {
    std::vector<std::string> liste;
    const auto& adapter = g->Aufzaehlung().Adapter();
    if (adapter.empty()) return liste;
    // An adapter index out of range means the nearest, as in the other lists.
    const size_t i = size_t(std::clamp<int32_t>(a, 0, int32_t(adapter.size()) - 1));
    for (const TDeviceInfo& d : adapter[i].Devices) liste.push_back(DeviceTypAnzeige(d.Typ));
    return liste;
  };
  geber.Aufloesungen = [g](int32_t a) { return g->AnzeigemodusListe(a); };
  geber.Multisampling = [g](int32_t a, int32_t d, int32_t m) { return g->MultisampleListe(a, d, false, m); };
  geber.zBuffer = [g](int32_t a, int32_t d, int32_t m) { return g->ZBufferListe(a, d, false, m); };
  geber.AktuelleAufloesung = [g] { return g->AnzeigemodusIndex(); };
  geber.MaxAnisotropie = [g] { return g->Aufzaehlung().DeviceCaps().maxAnisotropy; };
}

void TFormSimHauptfenster::GrafikFreigeben() {
  if (SimEinstellungen) SimEinstellungen->Geber = {};
  // The output window reaches the run: it goes first.
  delete Ausgabe;
  Ausgabe = nullptr;
  Sitzung.GrafikFreigeben();
}

void TFormSimHauptfenster::BefehlsfensterBinden() {
  if (!Befehlsfenster || !Grafik()) return;
  TSpielSteuerung* s = Grafik()->Steuerung.get();
  Befehlsfenster->PauseSchalten = [s](uint8_t modus) { s->PauseSchalten(modus); };
  Befehlsfenster->TasteGedrueckt = [s](int32_t taste) { s->TasteGedrueckt(static_cast<uint16_t>(taste)); };
  Befehlsfenster->FahrtBeenden = [this] { Sitzung.SimulationBeenden(0); };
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

bool TFormSimHauptfenster::PunktImFuehrerstand(const QPoint& p) const {
  return Grafik() && Grafik()->Steuerung->FstAnzeige() && !Grafik()->PunktIm3DBereich(p.x(), p.y());
}

void TFormSimHauptfenster::MausBewegtMelden() { Sitzung.MausBewegt(); }

bool TFormSimHauptfenster::UhrPausieren() {
  TRovuTimer* uhr = Grafik() && Grafik()->Zentrale ? Grafik()->Zentrale->Timer.get() : nullptr;
  if (!uhr || uhr->Pausiert) return false;
  uhr->Pausieren(true);
  return true;
}

void TFormSimHauptfenster::UhrFortsetzen(bool vonHierPausiert) {
  TRovu3Grafik* g = Grafik();
  if (vonHierPausiert && g && g->Zentrale && g->Zentrale->Timer) g->Zentrale->Timer->Pausieren(false);
}

void TFormSimHauptfenster::SichtbarkeitNeuBerechnen() {
  if (Grafik() && Grafik()->Wurzel) Grafik()->Wurzel->SichtbarkeitBerechnen(true);
}

void TFormSimHauptfenster::GroesseAnpassen() {
  if (Grafik()) Grafik()->GroesseAnpassen();
}

void TFormSimHauptfenster::TasteWeitergeben(int32_t taste) {
  if (Grafik()) Grafik()->Steuerung->TasteGedrueckt(static_cast<uint16_t>(taste));
}

void TFormSimHauptfenster::HakenAktualisieren() {
  if (!Grafik() || !Grafik()->Zentrale) return;
  const TSpielSteuerung& s = *Grafik()->Steuerung;
  const TRovuTimer* uhr = Grafik()->Zentrale->Timer.get();
  const auto haken = [this](const char* name, bool an) { Aktion(name)->setChecked(an); };
  // The switches of a run tick only while one runs: the clock of an ended
  // run keeps its pace, but nothing runs at it.
  const bool laeuft = Sitzung.Laufzustand == LaufzustandLaeuft;
  haken("Action_Simulation_Zeitraffer", laeuft && uhr && uhr->ZeitrafferAktiv());
  haken("Action_Simulation_Zeitsprung", laeuft && s.Zeitsprung);
  haken("Action_Simulation_Pause", laeuft && s.PauseZustand() == PauseAn);
  haken("Action_Simulation_Autopilot", laeuft && s.Spielerzug() && s.Spielerzug()->Zustand == ZugNah);
  haken("Action_Konfig_FstAnzeigen", s.FstAnzeige());
  haken("Action_Konfig_MenueAusblenden", !menuBar()->isVisible());
  haken("Action_Navigation_Fuehrerstand", s.Ansichtsart() == AnsichtFuehrerstand);
  haken("Action_Navigation_AussenVorne", s.Ansichtsart() == AnsichtAussen && s.Kameraart == 1);
  haken("Action_Navigation_AussenHinten", s.Ansichtsart() == AnsichtAussen && s.Kameraart == 2);
  haken("Action_Navigation_Streckenpunkt", s.Ansichtsart() == AnsichtStandort);
  haken("Action_Konfig_Schummelinfo", s.Schummelinfo);
  haken("Action_Konfig_Zugdaten", Zugdatenfenster && Zugdatenfenster->isVisible());
}

namespace {

// A train-protection command clicked with no train of one's own to act on
// says so, rather than doing nothing unseen.
void OhneEigenenZugMelden(const char* befehl) {
  MeldungAusgeben(befehl, "Keine Fahrt: der Befehl wirkt nur während einer Fahrt auf den eigenen Zug", 2);
}

// Whether the cab carries continuous train control, which alone takes the
// LZB's track events.
bool HatLZB(TFuehrerstandBasis* fuehrerstand) {
  const auto* fst = dynamic_cast<TFuehrerstand*>(fuehrerstand);
  if (!fst) return false;
  return std::any_of(fst->Funktionen.begin(), fst->Funktionen.end(),
                     [](const auto& f) { return dynamic_cast<const TLZBBasis*>(f.get()) != nullptr; });
}

}  // namespace

TZug* TFormSimHauptfenster::ZugsicherungsZug(const char* befehl, bool lzb) {
  // After a run ended the train is still the player's, but nothing acts on it.
  TZug* zug = Grafik() && Sitzung.Laufzustand == LaufzustandLaeuft ? Grafik()->Steuerung->Spielerzug() : nullptr;
  if (!zug) {
    OhneEigenenZugMelden(befehl);
  } else if (lzb && !HatLZB(Grafik()->Steuerung->Fuehrerstand())) {
    MeldungAusgeben(befehl, "Der eigene Zug hat keine LZB: der Befehl wirkt nur auf einen Führerstand mit LZB", 2);
    zug = nullptr;
  }
  return zug;
}

void TFormSimHauptfenster::LZBEndeEinfuegen() {
  if (TZug* zug = ZugsicherungsZug("LZB-Ende", false)) zug->LZBEndeEinfuegen();
}

void TFormSimHauptfenster::ZugsicherungEreignis(int32_t nummer) {
  const char* befehl = nummer == 1003001 ? "LZB-Anfang" : nummer == 500 ? "500 Hz" : nummer == 2000 ? "2000 Hz" : "1000 Hz";
  if (!ZugsicherungsZug(befehl, nummer == 1003001)) return;
  TZugFuehrerstand* fst = ZugFuehrerstand(Grafik()->Steuerung->Fuehrerstand());
  if (!fst) return;
  TEreignis e;
  e.Er = nummer;
  e.Wert = 0;
  fst->EreignisVerarbeiten(e);
}

void TFormSimHauptfenster::Bildschirmfoto() {
  // A developer's command, hidden from users: its fixed name would be a file
  // at the root of the file system. Hidden, it writes nothing.
  if (!Aktion("Action_Hilfe_Screenshot")->isVisible()) return;
  if (Grafik()) Grafik()->Screenshot("c:\\test.bmp");
}

bool TFormSimHauptfenster::DreiDBeginnen() {
  TRovu3Grafik* grafik = Grafik();
  if (!grafik) return false;
  const uint8_t modus = SimEinstellungen ? SimEinstellungen->VollbildModus : 0;
  TRovu3DFenster* ausgabe = nullptr;
  alteGeometrie_ = geometry();
  alteFlags_ = windowFlags();
  if (modus >= 2) {
    // A window of its own with a client area of 1024 x 768.
    separat_ = std::make_unique<TRovu3DFenster>(*grafik);
    separat_->setObjectName(QStringLiteral("Rovu3DFenster"));
    separat_->setWindowTitle(QStringLiteral("Rovu"));
    FensterPlatzieren(separat_.get(), QRect(50, 150, 1024, 768));
    separat_->show();
    TastaturEingabeInstallieren(separat_.get());
    SpielTastenWiederholungFiltern(separat_.get());
    ausgabe = separat_.get();
    Ausgabefensterhandle = ausgabe;
  } else {
    if (!Ausgabe) {
      Ausgabe = new TRovu3DFenster(*grafik, Arbeitsflaeche);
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
      const QRect r = monitore.isEmpty() ? alteGeometrie_ : monitore[n]->geometry();
      setWindowFlags(alteFlags_ | Qt::FramelessWindowHint);
      setGeometry(r.adjusted(0, 0, -1, -1));
      setGeometry(r);
      show();
    }
  }
  ausgabe->Anschliessen();
  ausgabe->setFocus();
  return true;
}

void TFormSimHauptfenster::DreiDBeenden() {
  // The train data are the run's train's and their command works only
  // during a run: they go with it, and the next take-over shows them again.
  // So does the order page, whose links pause, continue and end the run.
  if (Zugdatenfenster) Zugdatenfenster->hide();
  if (Befehlsfenster) Befehlsfenster->hide();
  const uint8_t modus = SimEinstellungen ? SimEinstellungen->VollbildModus : 0;
  if (separat_) {
    separat_.reset();
    Ausgabefensterhandle = nullptr;
    return;
  }
  if (modus == 1) {
    setWindowFlags(alteFlags_);
    setGeometry(alteGeometrie_);
    show();
    if (!menuBar()->isVisible()) AktionAusfuehren("Action_Konfig_MenueAusblenden");
  }
  Arbeitsflaeche->setCurrentWidget(PanelIntro);
}

void TFormSimHauptfenster::MenueZeigen() { menuBar()->show(); }

void TFormSimHauptfenster::NetzwerkTimer(bool an) {
  if (an) Timer_Netzwerk->start();
  else Timer_Netzwerk->stop();
}

void TFormSimHauptfenster::FahrtErgebnisZeigen(TZug& zug) { ::FahrtErgebnisZeigen(zug, this); }

void TFormSimHauptfenster::AktionenAussetzen() {
  for (auto& [name, aktion] : aktionen_) aktion->setEnabled(false);
}

void TFormSimHauptfenster::AktionenFortsetzen() { AktionenFreigeben(); }

void TFormSimHauptfenster::LadefortschrittZeigen(int32_t prozent) { ProgressBarLast->setValue(prozent); }
