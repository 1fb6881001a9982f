#include "run/ui/FahrtErgebnis.h"

#include "foundation/ui/Fensterplatz.h"
#include "run/Bestenliste.h"
#include "run/Fahrtenschreiber.h"
#include "run/Zug.h"
#include "run/ui/ErgebnisForm.h"

void FahrtErgebnisZeigen(TZug& zug, QWidget* eltern) {
  if (!zug.Fahrtenschreiber) return;
  TFormErgebnis fenster(eltern);
  fenster.Binden(*zug.Fahrtenschreiber);
  fenster.setWindowTitle(QString::fromStdString(zug.Zugname() + " " + zug.Zuglauf));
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
    fenster.setWindowTitle(QString::fromStdString(zug->Zugname() + " " + zug->Zuglauf));
    BestenlisteLaden(liste, BestenlisteDatei("Bestenliste.txt"));
    fenster.BestenlisteSetzen(&liste);
    fenster.ErgebnisSetzen(BesteneintragAusFahrt(schreiber));
  }
  UeberAllemAusfuehren(fenster);
}
