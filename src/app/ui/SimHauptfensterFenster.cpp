// The main window's small windows: train take-over, viewpoints, the signal
// box, the object tree, info, diagnostics and the track plan.
#include <QTimer>
#include <QTreeWidget>

#include "app/ui/BlickpunktAuswahlForm.h"
#include "app/ui/FahrplanBaumAnsicht.h"
#include "app/ui/FehlersucheForm.h"
#include "app/ui/InfoForm.h"
#include "app/ui/ObjektBaumForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/StelltischForm.h"
#include "app/ui/Streckenplan2DForm.h"
#include "app/ui/StreckenplanZeichnen.h"
#include "app/ui/ZugauswahlForm.h"
#include "engine3d/Rovu3DFrames.h"
#include "foundation/ui/Fensterplatz.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"

// Opens the windows around a run in two manners. Modal ones stop the clock, run above everything
// and let the clock go on before a choice is carried out; the signal box and the track plan stay
// open beside the run and take the keyboard. Those that stay fetch route, timetable and boxes from
// the session at each use, because these can be replaced while the window lives. The three windows
// handed over here may be null, so their users test them first.
void TFormSimHauptfenster::KleineFensterSetzen(TFormBlickpunktAuswahl* blickpunkte, TFormZugauswahl* zugauswahl,
                                              TFormStelltisch* stelltisch) {
  Blickpunktauswahl = blickpunkte;
  Zugauswahl = zugauswahl;
  Stelltisch = stelltisch;
  // The window looks the boxes up for every use: they go with the route.
  if (Stelltisch) Stelltisch->Verwaltung = [this] { return Sitzung.Stellwerke.get(); };
}

void TFormSimHauptfenster::StandorteHinzufuegen(const std::string& modul,
                                                const std::vector<const TStandort*>& standorte) {
  if (Blickpunktauswahl) Blickpunktauswahl->StandorteHinzufuegen(modul, standorte);
}

void TFormSimHauptfenster::StandorteLeeren() {
  if (Blickpunktauswahl) Blickpunktauswahl->Leeren();
}

// Null stands for both cases: no viewpoint window, or nothing chosen in it.
const TStandort* TFormSimHauptfenster::GewaehlterStandort() const {
  return Blickpunktauswahl ? Blickpunktauswahl->GewaehlterStandort() : nullptr;
}

void TFormSimHauptfenster::ZugUebernehmenZeigen() {
  if (!Zugauswahl) return;
  const bool pausiert = UhrPausieren();
  TFahrplanBaumAnsicht baum(*Zugauswahl->TreeViewZugauswahl);
  // The tree is filled anew for each opening, with the clock already stopped, and before the width
  // is fitted to its lines.
  Sitzung.Fahrplan->ZugbaumFuellen(1, baum);
  Zugauswahl->BreiteAnpassen();
  const int ergebnis = UeberAllemAusfuehren(*Zugauswahl);
  // The clock goes on before the choice is looked at, so the return without a train cannot leave
  // it stopped.
  UhrFortsetzen(pausiert);
  TZug* zug = Zugauswahl->GewaehlterZug();
  if (!zug) return;
  if (ergebnis == QDialog::Accepted) Sitzung.ZugUebernehmen(zug);
  else if (ergebnis == TFormZugauswahl::ErgebnisZugLoeschen) zug->FahrtBeenden();
}

void TFormSimHauptfenster::StreckenpunktZeigen() {
  if (Blickpunktauswahl) {
    const bool pausiert = UhrPausieren();
    const int ergebnis = UeberAllemAusfuehren(*Blickpunktauswahl);
    UhrFortsetzen(pausiert);
    // Accepting is not enough: without a chosen viewpoint or without graphics the view stays where
    // it is.
    if (ergebnis == QDialog::Accepted && Blickpunktauswahl->GewaehlterStandort() && Grafik()) {
      Grafik()->Steuerung->FstAnzeigeSetzen(false);
      Sitzung.BlickPunktAufsuchen(1, 0, nullptr);
    }
  }
  // F10 is passed on in every case, also after a cancelled dialog or without one;
  // AktionenVerbinden leaves this key out for that reason.
  TasteWeitergeben(VK_F10);
}

void TFormSimHauptfenster::StelltischZeigen() {
  if (!Stelltisch) return;
  Stelltisch->show();
  Stelltisch->raise();
  // Opened by the user, it takes the keyboard until it is closed again.
  TastaturUebernehmen(Stelltisch);
}

void TFormSimHauptfenster::ObjektBaumZeigen() {
  const bool pausiert = UhrPausieren();
  TFormObjektBaum dialog(this);
  int ergebnis = 0;
  // Asking for a rebuild closes the dialog with its own result, and the same dialog is filled
  // again and reopened. The clock stays stopped over all rounds.
  do {
    // Fetched afresh in each round; without graphics or camera the tree is filled with a null root
    // and the origin.
    TRovu3DFrame* wurzel = nullptr;
    platform::gfx::Vector3 kamera{0, 0, 0};
    if (Grafik() && Grafik()->Zentrale && Grafik()->Zentrale->Kamera) {
      kamera = Grafik()->Zentrale->Kamera->Position();
      wurzel = Grafik()->Wurzel.get();
    }
    dialog.Fuellen(wurzel, kamera);
    ergebnis = UeberAllemAusfuehren(dialog);
  } while (ergebnis == TFormObjektBaum::ErgebnisNeuAufbauen);
  UhrFortsetzen(pausiert);
}

void TFormSimHauptfenster::InfoZeigen() {
  const bool pausiert = UhrPausieren();
  TFormInfo dialog(this);
  if (Grafik()) {
    const std::vector<std::string> adapter = Grafik()->AdapterListe();
    // Just the first adapter is named; with an empty list the field keeps its default.
    if (!adapter.empty()) dialog.Grafikkarte = adapter.front();
  }
  UeberAllemAusfuehren(dialog);
  UhrFortsetzen(pausiert);
}

void TFormSimHauptfenster::FehlersucheZeigen() {
  TFormFehlersuche dialog(this);
  dialog.Fuellen(Grafik(), Sitzung.Fahrplan.get());
  const bool pausiert = UhrPausieren();
  UeberAllemAusfuehren(dialog);
  UhrFortsetzen(pausiert);
}

void TFormSimHauptfenster::StreckenplanZeigen() {
  // Built at the first call and kept, so later calls show the same window and no second timer is
  // started.
  if (!Streckenplan) {
    Streckenplan = new TFormStreckenplan2D(this);
    Streckenplan->setWindowFlag(Qt::WindowStaysOnTopHint);
    Streckenplan->Zeichenroutine = [this](QImage& bild, TStreckenplanAnsicht& ansicht) {
      // Without graphics there is no player's train, and null is handed to the drawing.
      const TZug* spieler = Grafik() ? Grafik()->Steuerung->Spielerzug() : nullptr;
      StreckenplanMitZuegenZeichnen(bild, ansicht, Sitzung.Strecke.get(), Sitzung.Fahrplan.get(), spieler);
    };
    // The trains move: the plan follows them while it is shown.
    auto* takt = new QTimer(Streckenplan);
    takt->setObjectName(QStringLiteral("TimerStreckenplan"));
    takt->setInterval(1000);
    connect(takt, &QTimer::timeout, Streckenplan, [this] {
      // The timer runs on once a second while the plan is hidden, but then skips the redraw. As
      // the plan's child it ends with it.
      if (Streckenplan->isVisible()) Streckenplan->Neuzeichnen();
    });
    takt->start();
  }
  Streckenplan->show();
  Streckenplan->raise();
  TastaturUebernehmen(Streckenplan);
  Streckenplan->Globalansicht();
}
