#include "run/ui/FahrtErgebnis.h"

#include "foundation/ui/Fensterplatz.h"
#include "run/Bestenliste.h"
#include "run/Fahrtenschreiber.h"
#include "run/LetzteFahrt.h"
#include "run/Zug.h"
#include "run/ui/ErgebnisForm.h"

namespace {

// The train and its run in the title; a run that ran into the end of the
// track did not finish where it should have, and its results say so, in the
// title and beside the buttons (a display without a window manager shows no title).
void Beschriften(TFormErgebnis& fenster, const std::string& zugname, const std::string& zuglauf,
                 bool streckenende) {
  const std::string hinweis = streckenende ? "Streckenende erreicht, nicht am Ziel" : "";
  fenster.setWindowTitle(
      QString::fromStdString(zugname + " " + zuglauf + (hinweis.empty() ? "" : " – " + hinweis)));
  fenster.HinweisSetzen(QString::fromStdString(hinweis.empty() ? "" : "Die Fahrt endete am Streckenende, nicht am Ziel."));
}

}  // namespace

void FahrtErgebnisZeigen(TZug& zug, QWidget* eltern) {
  if (!zug.Fahrtenschreiber) return;
  TFormErgebnis fenster(eltern);
  fenster.Binden(*zug.Fahrtenschreiber);
  Beschriften(fenster, zug.Zugname(), zug.Zuglauf, zug.StreckenendeAngefahren);
  TBestenliste liste;
  BestenlisteLaden(liste);
  fenster.BestenlisteSetzen(&liste);
  fenster.ErgebnisSetzen(BesteneintragAusFahrt(*zug.Fahrtenschreiber));
  UeberAllemAusfuehren(fenster);
}

void ErgebnisfensterZeigen(const TLetzteFahrt* fahrt, QWidget* eltern) {
  TFahrtenschreiber schreiber;
  TFormErgebnis fenster(eltern);
  fenster.Binden(schreiber);
  TBestenliste liste;
  if (fahrt && fahrt->Vorhanden()) {
    schreiber.Kopieren(*fahrt->Schreiber);
    Beschriften(fenster, fahrt->Zugname, fahrt->Zuglauf, fahrt->StreckenendeAngefahren);
    BestenlisteLaden(liste);
    fenster.BestenlisteSetzen(&liste);
    fenster.ErgebnisSetzen(BesteneintragAusFahrt(schreiber));
  }
  UeberAllemAusfuehren(fenster);
}
