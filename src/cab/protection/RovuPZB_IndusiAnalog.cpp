#include "cab/protection/RovuPZB_IndusiAnalog.h"

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuRunden.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

constexpr float kmhPZBIndusiAnalog = 1.0f / 3.6f;
// Seconds the driver has to acknowledge a 1000 Hz magnet.
constexpr float kQuittierzeit = 4.0f;
// Difficulty option: "Wachsam" is pressed for the driver.
constexpr int32_t kAutomatischWachsam = 8;

// The relay kinds' common table.
bool AnalogWerte(uint8_t zugart, TIndusiWerte& w) {
  switch (zugart) {
    case ZugartU:
      w = {40, 60, 34};
      return true;
    case ZugartM:
      w = {50, 75, 26};
      return true;
    case ZugartO:
      w = {65, 95, 20};
      return true;
    default:
      return false;
  }
}

}  // namespace

TIndusiAnalog::TIndusiAnalog() {
  TIndusiWerte w;
  AnalogWerte(ZugartU, w);
  v500Hz = w.v500Hz * kmhPZBIndusiAnalog;
  v1000HzEnde = w.v1000HzEnde * kmhPZBIndusiAnalog;
  Dauer1000Hz = w.Dauer1000Hz;
}

bool TIndusiAnalog::Werte(uint8_t zugart, TIndusiWerte& werte) const { return AnalogWerte(zugart, werte); }

void TIndusiAnalog::WerteUebernehmen(uint8_t zugart) {
  TIndusiWerte w;
  if (!Werte(zugart, w)) return;
  v500Hz = w.v500Hz * kmhPZBIndusiAnalog;
  v1000HzEnde = w.v1000HzEnde * kmhPZBIndusiAnalog;
  Dauer1000Hz = w.Dauer1000Hz;
}

void TIndusiAnalog::ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten,
                                   TFahrtenschreiber* schreiber, TStreckenvorschau* vorschau, float spAnfang,
                                   bool spieler) {
  TIndusiDBBasis::ZugdatenSetzen(zugart, daten, schreiber, vorschau, spAnfang, spieler);
  if (const auto* p = dynamic_cast<const TIndusiParameter*>(&daten); p && zugart.empty()) {
    ZugartSetzen(p->ZugartErmitteln(static_cast<float>(p->BRH)));
  }
  WerteUebernehmen(Zugart);
  if (Vorschau) Vorschau->PZBGeschwindigkeitSetzen(v500Hz);
}

void TIndusiAnalog::ZugartSetzen(uint8_t zugart) {
  TIndusiDBBasis::ZugartSetzen(zugart);
  if (Vorschau) Vorschau->PZBGeschwindigkeitSetzen(v500Hz);
}

void TIndusiAnalog::EreignisVerarbeiten(const TEreignis& ereignis) {
  switch (ereignis.Er) {
    case 2000:
      if (!Befehl && !Autopilot) {
        ZwangsbremsungSetzen(Zwangsbremsung2000Hz, Mehrsprachig.Text("RovuPZB_IndusiI54.Indusi2000Hz"));
      }
      break;
    case 500:
      if (GeschwindigkeitUeber(v500Hz, Geschwindigkeit)) {
        ZwangsbremsungSetzen(Zwangsbremsung500Hz, PZBGrundMitGrenze("RovuPZB_IndusiI54.Indusi500Hz", v500Hz));
      }
      break;
    case 1000:
      Zeit1000Hz = static_cast<float>(Dauer1000Hz);
      Quittierzeit = kQuittierzeit;
      // The look-ahead keeps the end speed (less a margin) for the 1000 Hz time.
      if (Vorschau) {
        Vorschau->PunktHinzufuegen(VorschauPZB, false, "", "", nullptr, true, v1000HzEnde - 1, false,
                                   static_cast<float>(Dauer1000Hz));
      }
      break;
    default:
      break;
  }
}

void TIndusiAnalog::Ueberwachen(TFstSchritt& schritt) {
  Autopilot = schritt.Autopilot;
  if (Zustand == ZugsicherungInBetrieb && schritt.DruckHll < 2.2f) {
    LM1000HzModus = LampeBlinkt;
    ZustandscodeSetzen(IndusiCodeHllNiedrig);
  } else if (Zustand == ZugsicherungInBetrieb) {
    ZustandscodeSetzen(IndusiCodeNormal);
  } else if (Zustand == ZugsicherungAus) {
    ZustandscodeSetzen(IndusiCodeAus);
  } else if (Zustand == ZugsicherungRueckwaerts) {
    ZustandscodeSetzen(IndusiCodeRueckwaerts);
  }
  TIndusiDBBasis::Ueberwachen(schritt);
  if (Zustand != ZugsicherungInBetrieb) {
    Zeit1000Hz = 0;
    return;
  }
  const bool automatisch = Automatisch(schritt.Autopilot, kAutomatischWachsam);
  const float dt = TFahrzeugUmgebung::Framezeit();
  if (Quittierzeit < 0) {
    ZwangsbremsungSetzen(ZwangsbremsungWachsam, Mehrsprachig.Text("RovuPZB_IndusiBasis.IndusiWachsam"));
    Quittierzeit = 0;
  }
  if (Wachsam) {
    Quittierzeit = 0;
    if (automatisch) Wachsam = false;
  }
  if (Quittierzeit > 0) {
    if (automatisch) Wachsam = true;
    Quittierzeit -= dt;
    // A count that reaches 0 has run out as well: with a step that divides
    // the 4 s exactly it would otherwise stop on 0, and a driver who never
    // acknowledged would never be braked.
    if (Quittierzeit <= 0) Quittierzeit = -1;
  }
  // The time runs out in the step that takes it to 0 or below: a time that
  // ended exactly on 0 would otherwise never be checked, and its lamp would
  // stay on.
  bool abgelaufen = false;
  if (Zeit1000Hz > 0) {
    Zeit1000Hz -= dt;
    abgelaufen = Zeit1000Hz <= 0;
  }
  if (abgelaufen || Zeit1000Hz < 0) {
    // The check happens once, in the step in which the time runs out.
    if (GeschwindigkeitUeber(v1000HzEnde, schritt.Geschwindigkeit)) {
      ZwangsbremsungSetzen(Zwangsbremsung1000Hz, PZBGrundMitGrenze("RovuPZB_IndusiI54.Angehaengt", v1000HzEnde));
    }
    Zeit1000Hz = 0;
    LM1000HzGehalten = false;
  } else if (Zeit1000Hz > 0 && Wachsam) {
    LM1000HzGehalten = true;
  }
  if (LM1000HzGehalten) LM1000HzModus = LampeAn;
  Hupengruende[0] = Wachsam;
  Hupengruende[2] = Befehl;
}
