/*
 * Binds route, timetable and signal boxes to the run; calls to them and calls back from the
 * timetable go through function objects set here.
 */
#include "run/Rovu3Grafik.h"
#include "run/RovuNetzwerkBasis.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "track/StellwerksVerwaltung.h"

void TRovu3Grafik::WeltSetzen(TStrecke* strecke, TStwFahrplan* fahrplan, TStwStellwerksVerwaltung* stellwerke) {
  Strecke = strecke;
  Fahrplan = fahrplan;
  Stellwerke = stellwerke;
  Steuerung->Strecke = strecke;
  // Emptied first, so that a call without a timetable or signal boxes leaves no callback holding
  // the previous pointers.
  AnfangsZeit = {};
  ZuegeBerechnen = {};
  GrafikFreigeben = {};
  StellwerkeBerechnen = {};
  if (fahrplan) {
    // These lambdas hold the bare pointer, so the timetable must outlive them.
    AnfangsZeit = [fahrplan] { return fahrplan->AnfangsZeit(); };
    ZuegeBerechnen = [fahrplan] { fahrplan->ZuegeBerechnen(); };
    GrafikFreigeben = [fahrplan] { fahrplan->GrafikFreigeben(); };
    TSpielSteuerung* st = Steuerung.get();
    fahrplan->PauseSchalten = [st](int32_t modus) { st->PauseSchalten(static_cast<uint8_t>(modus)); };
    // Netzwerk is read at each call and not captured, so a network attached later takes effect.
    fahrplan->BefehleAnAusbilder = [this] { return Netzwerk && Netzwerk->Befehlsausbilder() > 0; };
    fahrplan->ErgebnisseAnAusbilder = [this] { return Netzwerk && Netzwerk->Ergebnisausbilder() > 0; };
    fahrplan->AusbilderSendenAnfordern = [this] {
      if (Netzwerk) Netzwerk->SofortSenden();
    };
    fahrplan->ErgebnisAnAusbilder = [this](TZug& zug) -> uint16_t { return Netzwerk ? Netzwerk->ErgebnisSenden(zug) : 0; };
    fahrplan->BewertungUnterdruecken = [this] { return BewertungUnterdrueckt(); };
  }
  if (stellwerke) StellwerkeBerechnen = [stellwerke] { stellwerke->Berechnen(); };
}
