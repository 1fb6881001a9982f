#include "run/ui/FahrtErgebnis.h"

#include "foundation/ui/Fensterplatz.h"
#include "run/Bestenliste.h"
#include "run/Fahrtenschreiber.h"
#include "run/Zug.h"
#include "run/ui/ErgebnisForm.h"

namespace {

// The train and its run in the title; a run that ran into the end of the
// track did not finish where it should have, and its results say so, in the
// title and beside the buttons (a display without a window manager shows no title).
void Beschriften(TFormErgebnis& fenster, const TZug& zug) {
  const std::string hinweis = zug.StreckenendeAngefahren ? "Streckenende erreicht, nicht am Ziel" : "";
  fenster.setWindowTitle(
      QString::fromStdString(zug.Zugname() + " " + zug.Zuglauf + (hinweis.empty() ? "" : " – " + hinweis)));
  fenster.HinweisSetzen(QString::fromStdString(hinweis.empty() ? "" : "Die Fahrt endete am Streckenende, nicht am Ziel."));
}

}  // namespace

void FahrtErgebnisZeigen(TZug& zug, QWidget* eltern) {
  if (!zug.Fahrtenschreiber) return;
  TFormErgebnis fenster(eltern);
  fenster.Binden(*zug.Fahrtenschreiber);
  Beschriften(fenster, zug);
  TBestenliste liste;
  BestenlisteLaden(liste, BestenlisteDatei("Bestenliste.txt"));
  fenster.BestenlisteSetzen(&liste);
  fenster.ErgebnisSetzen(BesteneintragAusFahrt(*zug.Fahrtenschreiber));
  UeberAllemAusfuehren(fenster);
}

void ErgebnisfensterZeigen(TZug* zug, QWidget* eltern) {
  TFahrtenschreiber schreiber;
  TFormErgebnis fenster(eltern);
  fenster.Binden(schreiber);
  TBestenliste liste;
  if (zug && zug->Fahrtenschreiber && !zug->Fahrtenschreiber->Eintraege.empty()) {
    zug->ErgebnisFestschreiben();
    schreiber.Kopieren(*zug->Fahrtenschreiber);
    Beschriften(fenster, *zug);
    BestenlisteLaden(liste, BestenlisteDatei("Bestenliste.txt"));
    fenster.BestenlisteSetzen(&liste);
    fenster.ErgebnisSetzen(BesteneintragAusFahrt(schreiber));
  }
  UeberAllemAusfuehren(fenster);
}
