#include "run/ui/FahrtErgebnis.h"

#include "foundation/ui/Fensterplatz.h"
#include "run/Bestenliste.h"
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
