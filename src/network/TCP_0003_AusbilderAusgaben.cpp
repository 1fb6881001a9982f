/*
 * Turns the fields of each trainer-station output into packet attributes, written in the order of
 * the calls. Outputs that carry a file read it from disk at that moment and fail with the path in
 * front of the reason. The others copy their fields and return true; the look-ahead output also
 * adds one child node for each waypoint. The name for a run's result file is built here too, from
 * a time in days.
 */
#include "network/TCP_0003_AusbilderAusgaben.h"
#include "network/TCPAttribute.h"

#include <cmath>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXML.h"
#include "network/DateiInhalt.h"
#include "platform/fs/DataPath.h"
#include "track/Rovu3StreckenElement.h"
#include "track/Signal.h"

// Adds nothing and succeeds, so a kind without an override goes out with no attributes from here.
bool TTCP_0003_00xx_OutputBasis::AttributeFuellen(std::string& /*fehler*/) { return true; }

TTCP_0003_Datei::TTCP_0003_Datei(uint16_t kennung, std::string dateiname, std::string datenordner)
    : TTCP_0003_00xx_OutputBasis(kennung), Dateiname(std::move(dateiname)), Datenordner(std::move(datenordner)) {}

bool TTCP_0003_Datei::AttributeFuellen(std::string& fehler) {
  const std::string pfad = platform::resolveDataPath(Dateiname, Datenordner).string();
  TTCPNutzlast inhalt;
  // Reading comes before the first attribute, so a failed read leaves the node without a name that
  // has no content.
  if (!DateiGanzLesen(pfad, inhalt, fehler)) {
    fehler = pfad + ": " + fehler;
    return false;
  }
  // The station gets the name as it was given, not the resolved path of this machine.
  AttributHinzufuegen(TCPAttribut::Datei::Name).StringSetzen(Dateiname);
  AttributHinzufuegen(TCPAttribut::Datei::Inhalt).Daten = std::move(inhalt);
  return true;
}

bool TTCP_0003_000D_AusbilderTrainPos::AttributeFuellen(std::string& /*fehler*/) {
  AttributHinzufuegen(TCPAttribut::TrainPos::Zugnummer).StringSetzen(Zugnummer);
  uint16_t id = TCPAttribut::TrainPos::X;
  // The list must keep the order of the attribute numbers, which count up by one from X: X + 3 is
  // Richtung, X + 5 is Km.
  for (float w : {X, Y, Z, Richtung, Geschwindigkeit, Km}) AttributHinzufuegen(id++).SingleSetzen(w);
  if (!Zwangsbremsgrund.empty()) AttributHinzufuegen(TCPAttribut::TrainPos::Zwangsbremsgrund).StringSetzen(Zwangsbremsgrund);
  // Day and time of day travel apart because a single is too coarse for both: near day 45000 its
  // steps are 1/256 day, over five minutes. 45000.75 goes out as 45000 and 0.75.
  const double tage = std::floor(Simzeit);
  AttributHinzufuegen(TCPAttribut::TrainPos::Tage).SingleSetzen(static_cast<float>(tage));
  AttributHinzufuegen(TCPAttribut::TrainPos::Tageszeit).SingleSetzen(static_cast<float>(Simzeit - tage));
  return true;
}

bool TTCP_0003_000E_AusbilderTrainview::AttributeFuellen(std::string& /*fehler*/) {
  AttributHinzufuegen(TCPAttribut::Trainview::Zugnummer).StringSetzen(Zugnummer);
  AttributHinzufuegen(TCPAttribut::Trainview::vMax).SingleSetzen(vMax);
  AttributHinzufuegen(TCPAttribut::Trainview::Streckengrenze).SingleSetzen(Streckengrenze);
  AttributHinzufuegen(TCPAttribut::Trainview::Signalgrenze).SingleSetzen(Signalgrenze);
  // No field stands behind this one; it is -1 in every packet.
  AttributHinzufuegen(TCPAttribut::Trainview::Frei).SingleSetzen(-1.0f);
  AttributHinzufuegen(TCPAttribut::Trainview::Reichweite).SingleSetzen(Reichweite);
  for (const TVorschaupunktEintrag& p : Punkte) {
    // Time points have no distance to show.
    if (!p.Wegpunkt) continue;
    TTCPPaketKnoten& k = KnotenHinzufuegen(TCPKennung::TrainviewPunkt);
    k.AttributHinzufuegen(TCPAttribut::TrainviewPunkt::Entfernung).SingleSetzen(p.Entfernung);
    k.AttributHinzufuegen(TCPAttribut::TrainviewPunkt::Geschw).SingleSetzen(p.Geschw);
    k.AttributHinzufuegen(TCPAttribut::TrainviewPunkt::Art).WordSetzen(uint16_t{p.Art});
    k.AttributHinzufuegen(TCPAttribut::TrainviewPunkt::Name).StringSetzen(p.Name);
    k.AttributHinzufuegen(TCPAttribut::TrainviewPunkt::Zusatz).StringSetzen(p.Zusatz);
    // The signal's reference is added only if the point has an element, that direction has a
    // signal and the signal has a reference point. Otherwise both attributes are left out, not
    // sent empty.
    const TInfoEineRichtung* info = p.Element ? p.Element->InfoRichtung(p.Richtung) : nullptr;
    if (info && info->Signal && info->Signal->SignalReferenzPunkt) {
      k.AttributHinzufuegen(TCPAttribut::TrainviewPunkt::SignalModul).StringSetzen(info->Signal->SignalReferenzPunkt->Modul);
      k.AttributHinzufuegen(TCPAttribut::TrainviewPunkt::SignalReferenzNr).IntegerSetzen(info->Signal->SignalReferenzPunkt->ReferenzNr);
    }
  }
  return true;
}

bool TTCP_0003_000F_AusbilderSwitchPos::AttributeFuellen(std::string& /*fehler*/) {
  AttributHinzufuegen(TCPAttribut::Ort::Modul).StringSetzen(Modul);
  AttributHinzufuegen(TCPAttribut::Ort::ReferenzNr).IntegerSetzen(ReferenzNr);
  AttributHinzufuegen(TCPAttribut::SwitchPos::Lage).ByteSetzen(Lage);
  return true;
}

bool TTCP_0003_0011_AusbilderRoutePos::AttributeFuellen(std::string& /*fehler*/) {
  AttributHinzufuegen(TCPAttribut::Fahrstrasse::Stellwerk).StringSetzen(Stellwerk);
  AttributHinzufuegen(TCPAttribut::Fahrstrasse::Name).StringSetzen(Fahrstrasse);
  AttributHinzufuegen(TCPAttribut::Fahrstrasse::Typ).ByteSetzen(FahrstrTyp);
  AttributHinzufuegen(TCPAttribut::Fahrstrasse::Aktion).ByteSetzen(Aktion);
  return true;
}

TTCP_0003_Inhalt::TTCP_0003_Inhalt(uint16_t kennung, std::string pfad)
    : TTCP_0003_00xx_OutputBasis(kennung), Pfad(std::move(pfad)) {}

bool TTCP_0003_Inhalt::AttributeFuellen(std::string& fehler) {
  TTCPNutzlast inhalt;
  if (!DateiGanzLesen(Pfad, inhalt, fehler)) {
    // The prefix tells the caller which file failed, as `fehler` comes back with the reason alone.
    fehler = Pfad + ": " + fehler;
    return false;
  }
  AttributHinzufuegen(TCPAttribut::Inhalt).Daten = std::move(inhalt);
  return true;
}

std::string AusbilderErgebnisDateiname(double jetzt) {
  // "yyyy-mm-dd hh:nn:ss" (midnight without its time) with _ as both
  // separators, to the minute.
  std::string zeit = TRovuXML::DatumZeitText(jetzt);
  // Ten characters are a date alone; the added time keeps midnight names in the same form as the
  // others.
  if (zeit.size() == 10) zeit += " 00:00";
  // Sixteen characters end after the minutes: a time of 14:07:59 is cut to 14:07 and becomes 14_07
  // below.
  zeit = zeit.substr(0, 16);
  for (char& c : zeit)
    if (c == '-' || c == ':') c = '_';
  return DateinameBereinigen("Fahrtenschreiber_" + zeit + ".result.xml");
}
