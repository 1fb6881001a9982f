#include "network/TCP_0003_AusbilderAusgaben.h"

#include <cmath>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXML.h"
#include "network/DateiInhalt.h"
#include "platform/fs/DataPath.h"
#include "track/Rovu3StreckenElement.h"
#include "track/Signal.h"

bool TTCP_0003_00xx_OutputBasis::AttributeFuellen(std::string& /*fehler*/) { return true; }

TTCP_0003_Datei::TTCP_0003_Datei(uint16_t kennung, std::string dateiname)
    : TTCP_0003_00xx_OutputBasis(kennung), Dateiname(std::move(dateiname)) {}

bool TTCP_0003_Datei::AttributeFuellen(std::string& fehler) {
  const std::string pfad = platform::resolveDataPath(Dateiname, Datenverzeichnis).string();
  TTCPNutzlast inhalt;
  if (!DateiGanzLesen(pfad, inhalt, fehler)) {
    fehler = pfad + ": " + fehler;
    return false;
  }
  AttributHinzufuegen(1).StringSetzen(Dateiname);
  AttributHinzufuegen(2).Daten = std::move(inhalt);
  return true;
}

bool TTCP_0003_000D_AusbilderTrainPos::AttributeFuellen(std::string& /*fehler*/) {
  AttributHinzufuegen(1).StringSetzen(Zugnummer);
  uint16_t id = 2;
  for (float w : {X, Y, Z, Richtung, Geschwindigkeit, Km}) AttributHinzufuegen(id++).SingleSetzen(w);
  if (!Zwangsbremsgrund.empty()) AttributHinzufuegen(8).StringSetzen(Zwangsbremsgrund);
  const double tage = std::floor(Simzeit);
  AttributHinzufuegen(9).SingleSetzen(static_cast<float>(tage));
  AttributHinzufuegen(10).SingleSetzen(static_cast<float>(Simzeit - tage));
  return true;
}

bool TTCP_0003_000E_AusbilderTrainview::AttributeFuellen(std::string& /*fehler*/) {
  AttributHinzufuegen(1).StringSetzen(Zugnummer);
  AttributHinzufuegen(2).SingleSetzen(vMax);
  AttributHinzufuegen(3).SingleSetzen(Streckengrenze);
  AttributHinzufuegen(4).SingleSetzen(Signalgrenze);
  AttributHinzufuegen(5).SingleSetzen(-1.0f);
  AttributHinzufuegen(6).SingleSetzen(Reichweite);
  for (const TVorschaupunktEintrag& p : Punkte) {
    // Time points have no distance to show.
    if (!p.Wegpunkt) continue;
    TTCPPaketKnoten& k = KnotenHinzufuegen(0x0007);
    k.AttributHinzufuegen(1).SingleSetzen(p.Entfernung);
    k.AttributHinzufuegen(2).SingleSetzen(p.Geschw);
    k.AttributHinzufuegen(3).WordSetzen(uint16_t{p.Art});
    k.AttributHinzufuegen(4).StringSetzen(p.Name);
    k.AttributHinzufuegen(5).StringSetzen(p.Zusatz);
    const TInfoEineRichtung* info = p.Element ? p.Element->InfoRichtung(p.Richtung) : nullptr;
    if (info && info->Signal && info->Signal->SignalReferenzPunkt) {
      k.AttributHinzufuegen(6).StringSetzen(info->Signal->SignalReferenzPunkt->Modul);
      k.AttributHinzufuegen(7).IntegerSetzen(info->Signal->SignalReferenzPunkt->ReferenzNr);
    }
  }
  return true;
}

bool TTCP_0003_000F_AusbilderSwitchPos::AttributeFuellen(std::string& /*fehler*/) {
  AttributHinzufuegen(1).StringSetzen(Modul);
  AttributHinzufuegen(2).IntegerSetzen(ReferenzNr);
  AttributHinzufuegen(3).ByteSetzen(Lage);
  return true;
}

bool TTCP_0003_0011_AusbilderRoutePos::AttributeFuellen(std::string& /*fehler*/) {
  AttributHinzufuegen(1).StringSetzen(Stellwerk);
  AttributHinzufuegen(2).StringSetzen(Fahrstrasse);
  AttributHinzufuegen(3).ByteSetzen(FahrstrTyp);
  AttributHinzufuegen(4).ByteSetzen(Aktion);
  return true;
}

TTCP_0003_Inhalt::TTCP_0003_Inhalt(uint16_t kennung, std::string pfad)
    : TTCP_0003_00xx_OutputBasis(kennung), Pfad(std::move(pfad)) {}

bool TTCP_0003_Inhalt::AttributeFuellen(std::string& fehler) {
  TTCPNutzlast inhalt;
  if (!DateiGanzLesen(Pfad, inhalt, fehler)) {
    fehler = Pfad + ": " + fehler;
    return false;
  }
  AttributHinzufuegen(1).Daten = std::move(inhalt);
  return true;
}

std::string AusbilderErgebnisDateiname(double jetzt) {
  // "yyyy-mm-dd hh:nn:ss" (midnight without its time) with _ as both
  // separators, to the minute.
  std::string zeit = TRovuXML::DatumZeitText(jetzt);
  if (zeit.size() == 10) zeit += " 00:00";
  zeit = zeit.substr(0, 16);
  for (char& c : zeit)
    if (c == '-' || c == ':') c = '_';
  return DateinameBereinigen("Fahrtenschreiber_" + zeit + ".result.xml");
}
