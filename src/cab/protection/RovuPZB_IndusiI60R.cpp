/*
 * Runs the protection as a list of processes: magnets append them, TIndusiI60R::Ueberwachen steps
 * them and merges their speed limits, lamps, horn and braking codes, then calls
 * TPZBRechnerGesteuert::Ueberwachen, which settles the state and writes the lamps. The merge has
 * to come first, because the shared step applies what it left in the fields. Train data exist in
 * three sets, and the driver's entry, moving off without one, or a long time in reverse decides
 * which becomes active. New train data clear the list and start it again with a vMax process.
 */
#include "cab/protection/RovuPZB_IndusiI60R.h"

#include <cmath>

#include "cab/RovuMelderBasis.h"
#include "cab/protection/RovuPZB_Prozess.h"
#include "foundation/RovuGeschwindigkeit.h"
#include "sound/RovuSoundDaten.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

// O, M, U must stay first: a type's lamp is found at ZugartO minus the type, so M (2) is at 3 - 2
// = 1.
const char* const kNamenLMPZBIndusiI60R[] = {"LMZugartO", "LMZugartM", "LMZugartU", "LM500Hz", "LMBefehl"};
constexpr float kHllLampenPZBIndusiI60R = 2.2f;      // bar: below it the lamps go dark and 1000 Hz blinks
constexpr float kHllPruefung = 3.5f;    // bar: the function test needs the pipe charged
constexpr uint8_t kRischaVPZBIndusiI60R = 35, kRischaRPZBIndusiI60R = 38;

}  // namespace

bool ManuelleZugdaten() { return TFahrzeugUmgebung::Einstellungen().ZugsicherungManuell; }

TPZBRechnerGesteuert::TPZBRechnerGesteuert() {
  // ParameterSetzen sorts data by this number: 2 closes the open entry and changes just the active
  // set, while a number up to 1 replaces the fallback set as well.
  Grunddaten.Datenquelle = 0;
  Ersatzzugdaten.Datenquelle = 1;
  AktiveDaten.Datenquelle = 1;
}

TPZBRechnerGesteuert::~TPZBRechnerGesteuert() = default;

bool TPZBRechnerGesteuert::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "SoundIndusiSchnarre") return SoundLesen(Schnarre, daten);
    if (item.Name == "IndusiErsatzzugdaten") {
      Ersatzzugdaten.LadenEingebettet(this, daten);
      Ersatzzugdaten.Datenquelle = 1;
      return true;
    }
  } else {
    for (size_t i = 0; i < NameLM.size(); ++i) {
      if (item.Name == kNamenLMPZBIndusiI60R[i]) {
        NameLM[i] = item.Wert;
        return true;
      }
    }
  }
  return TIndusiDBBasis::Lesen(item, daten);
}

bool TPZBRechnerGesteuert::Schreiben(void* daten) {
  for (size_t i = 0; i < NameLM.size(); ++i) SchreibeString(kNamenLMPZBIndusiI60R[i], NameLM[i]);
  bool kinder = TIndusiDBBasis::Schreiben(daten);
  kinder = SoundSchreiben("SoundIndusiSchnarre", Schnarre.get(), daten) || kinder;
  Ersatzzugdaten.SpeichernEingebettet("IndusiErsatzzugdaten", this, daten);
  return true;
}

void TPZBRechnerGesteuert::MelderBinden(TInstrument* element) {
  TIndusiDBBasis::MelderBinden(element);
  if (!element || element->Name.empty()) return;
  for (size_t i = 0; i < NameLM.size(); ++i) {
    if (element->Name == NameLM[i]) KnopfBinden(element, LM[i]);
  }
}

void TPZBRechnerGesteuert::MelderLoesen() {
  TIndusiDBBasis::MelderLoesen();
  LM.fill(nullptr);
}

void TPZBRechnerGesteuert::Starten(bool laufStart) {
  TIndusiDBBasis::Starten(laufStart);
  if (Schnarre) Schnarre->Sounddaten.Loop = true;
  SoundErzeugen(Schnarre.get(), SchnarreIndex, laufStart);
}

void TPZBRechnerGesteuert::Stoppen(bool laufStart) {
  SoundFreigeben(SchnarreIndex);
  TIndusiDBBasis::Stoppen(laufStart);
}

const TIndusiRechnergesteuertParameter& TPZBRechnerGesteuert::Rueckfalldaten() const {
  return LZBKombiniert ? Grunddaten : Ersatzzugdaten;
}

// Takes ownership. The process is connected before it is initialised, and Zugart has to be settled
// by then, since it is handed over here.
void TPZBRechnerGesteuert::ProzessAnhaengen(std::unique_ptr<TPZBProzess> prozess, float x) {
  prozess->Verbinden(Vorschau, &Prozesse);
  prozess->Initialisieren(Zugart, x);
  Prozesse.push_back(std::move(prozess));
}

// Drops every running process, also those of magnets already passed, and leaves the vMax process
// as the only one.
void TPZBRechnerGesteuert::VMaxNeuStarten() {
  ProzesseFreigeben();
  ProzessAnhaengen(std::make_unique<TRovuPZB_vMaxProzessI60R>(), 0);
}

void TPZBRechnerGesteuert::ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten,
                                          TFahrtenschreiber* schreiber, TStreckenvorschau* vorschau, float spAnfang,
                                          bool spieler) {
  TIndusiDBBasis::ZugdatenSetzen(zugart, daten, schreiber, vorschau, spAnfang, spieler);
  Grunddaten.ZugartBestimmen(static_cast<float>(Grunddaten.BRH));
  Ersatzzugdaten.ZugartBestimmen(static_cast<float>(Ersatzzugdaten.BRH));
  if (spieler && ManuelleZugdaten()) {
    // Until the driver has entered data the fallback set is active. With a starting speed other
    // than 0 no entry is opened here and the fallback set simply holds.
    if (spAnfang == 0) DateneingabeOffen = true;
    AktiveDaten.Zuweisen(Rueckfalldaten());
    ZugartSetzen(AktiveDaten.Zugart);
  } else {
    AktiveDaten.Zuweisen(daten);
    if (zugart.empty()) AktiveDaten.ZugartBestimmen(static_cast<float>(AktiveDaten.BRH));
    // Comes after the base step, so the type in the data wins over the one from the text; a type
    // of 0 is refused and the text's type stays.
    ZugartSetzen(AktiveDaten.Zugart);
    DateneingabeOffen = false;
  }
  VMaxNeuStarten();
}

uint8_t TPZBRechnerGesteuert::ZustandSetzen(uint8_t zustand) {
  const uint8_t neu = std::min(zustand, MaxZustand);
  // On entering suspension the data are set again, which restarts the processes unless the train
  // moves at 1 or more. This is tested before the base call below, while Zustand still holds the
  // old state.
  if (Zustand < ZugsicherungAusgesetzt && neu >= ZugsicherungAusgesetzt) {
    // A copy: the desk path assigns the data to the active data again.
    TIndusiRechnergesteuertParameter daten;
    daten.Zuweisen(AktiveDaten);
    ParameterSetzen(daten);
  }
  return TIndusiDBBasis::ZustandSetzen(neu);
}

void TPZBRechnerGesteuert::ZugartSetzen(uint8_t zugart) {
  TIndusiDBBasis::ZugartSetzen(zugart);
  if (!Vorschau) return;
  // The 500 Hz speed of the type, less a margin.
  switch (zugart) {
    case ZugartO:
      // 17.0556 m/s are 61.4 km/h; M gets 46.4 and U 36.4 km/h.
      Vorschau->PZBGeschwindigkeitSetzen(17.0556f);
      break;
    case ZugartM:
      Vorschau->PZBGeschwindigkeitSetzen(12.8889f);
      break;
    case ZugartU:
      Vorschau->PZBGeschwindigkeitSetzen(10.1111f);
      break;
    default:
      break;
  }
}

void TPZBRechnerGesteuert::ParameterSetzen(const TZugsicherungsparameter& daten) {
  if (std::fabs(Geschwindigkeit) >= 1) return;
  TIndusiDBBasis::ParameterSetzen(daten);
  VMaxNeuStarten();
  const auto* p = dynamic_cast<const TIndusiRechnergesteuertParameter*>(&daten);
  if (!p) return;
  if (p->Datenquelle == 2) {
    AktiveDaten.Zuweisen(*p);
    DateneingabeOffen = false;
    ZugartSetzen(AktiveDaten.Zugart);
  } else if (p->Datenquelle <= 1) {
    Ersatzzugdaten.Zuweisen(*p);
    AktiveDaten.Zuweisen(*p);
    ZugartSetzen(AktiveDaten.Zugart);
  }
}

void TPZBRechnerGesteuert::EreignisVerarbeiten(const TEreignis& ereignis) {
  if (ereignis.Er == 2000) ProzessAnhaengen(std::make_unique<TRovuPZB_2000Hz_Prozess>(), 0);
}

void TPZBRechnerGesteuert::LZBBetriebSetzen(bool wert) {
  // Once switched on the combination stays on; false is ignored. It changes the fallback set to
  // Grunddaten and rules out the function test.
  if (!wert) return;
  Blinkperiode = 2.0f;
  LZBKombiniert = true;
}

std::string TPZBRechnerGesteuert::Statustext() {
  std::string text = TIndusiDBBasis::Statustext();
  for (const auto& prozess : Prozesse) {
    if (auto* p = dynamic_cast<TPZBProzess*>(prozess.get())) {
      p->Statustext(text);
      text += "\r\n";
    }
  }
  return text;
}

void TPZBRechnerGesteuert::Ueberwachen(TFstSchritt& schritt) {
  TIndusiDBBasis::Ueberwachen(schritt);
  const float dt = TFahrzeugUmgebung::Framezeit();
  if (LZBKombiniert) {
    // 0 means not running, so the timer starts at 0.001; from a plain 0 the third branch would
    // never count. Leaving reverse sets it back.
    if (Richtungsschalter == kRischaRPZBIndusiI60R && RischaVorher != kRischaRPZBIndusiI60R) RueckwaertsZeit = 0.001f;
    else if (Richtungsschalter != kRischaRPZBIndusiI60R) RueckwaertsZeit = 0;
    else if (RueckwaertsZeit > 0) RueckwaertsZeit += dt;
    RischaVorher = Richtungsschalter;
    if (RueckwaertsZeit > 15) {
      // Ersatzzugdaten directly: Rueckfalldaten() would return Grunddaten here, as LZBKombiniert
      // is set.
      AktiveDaten.Zuweisen(Ersatzzugdaten);
      DateneingabeOffen = false;
      ZugartSetzen(AktiveDaten.Zugart);
    }
  }
  if (Zustand == ZugsicherungAus) {
    ZustandscodeSetzen(IndusiCodeAus);
  } else if (Zustand == ZugsicherungRueckwaerts) {
    ZustandscodeSetzen(IndusiCodeRueckwaerts);
  } else if (schritt.DruckHll < kHllLampenPZBIndusiI60R) {
    LM1000HzModus = LampeBlinkt;
    ZustandscodeSetzen(IndusiCodeHllNiedrig);
  } else {
    ZustandscodeSetzen(IndusiCodeNormal);
  }
  if (DateneingabeOffen) {
    ZustandscodeSetzen(IndusiCodeDateneingabe);
    if (std::fabs(schritt.Geschwindigkeit) > 1) {
      // The driver moved off without an entry: the fallback data hold.
      AktiveDaten.Zuweisen(Rueckfalldaten());
      DateneingabeOffen = false;
      ZugartSetzen(AktiveDaten.Zugart);
    }
  }
  if (Zustand == ZugsicherungAus || Zustand == ZugsicherungRueckwaerts) LMModus.fill(LampeAus);
  // Comes after the clearing so that it wins. It lasts one step; TIndusiI60R::Ueberwachen asks
  // again in each step in which its condition holds.
  if (Lampentest) {
    LMModus[PZBLampeO] = LMModus[PZBLampeM] = LMModus[PZBLampeU] = LampeAn;
    Lampentest = false;
  }
  for (size_t i = 0; i < LM.size(); ++i) LeuchtmelderSetzen(LM[i], LMModus[i], "", LMZustand[i]);
  // Both keys have to be held for more than 1 s without a break; a step that misses one condition
  // starts the time again.
  if (schritt.Geschwindigkeit == 0 && schritt.DruckHll >= kHllPruefung && !LZBKombiniert && Wachsam && Frei) {
    Pruefzeit += dt;
    if (Pruefzeit > 1) {
      auto test = std::make_unique<TRovuPZB_FunktionspruefungProzess>();
      test->Verbinden(Vorschau, &Prozesse);
      test->Initialisieren(Zugart, schritt.DruckHll);
      // At the front, not through ProzessAnhaengen: the stepping loop stops after a test, so only
      // processes behind it are hidden.
      Prozesse.insert(Prozesse.begin(), std::move(test));
      Pruefzeit = 0;
    }
  } else {
    Pruefzeit = 0;
  }
}

// ---- I60R ----

TIndusiI60R::TIndusiI60R() { Name = "Indusi I60R"; }

void TIndusiI60R::EreignisVerarbeiten(const TEreignis& ereignis) {
  if (ereignis.Er == 1000) ProzessAnhaengen(std::make_unique<TIndusiI60R_1000HzProzess>(), -1.0f);
  else if (ereignis.Er == 500) ProzessAnhaengen(std::make_unique<TIndusiI60R_500HzProzess>(), -1.0f);
  else TPZBRechnerGesteuert::EreignisVerarbeiten(ereignis);
}

void TIndusiI60R::Ueberwachen(TFstSchritt& schritt) {
  LMModus.fill(LampeAus);
  LM1000HzModus = LampeAus;
  uint16_t neuerCode = 0;
  // The code from before this step, kept because the loop may set a new one; the release after the
  // loop needs the old value.
  const uint16_t vorherCode = Zwangsbremscode;
  bool prozessHupe = false;
  // -1 stands for no limit. Merging goes through GeschwindigkeitMinimum, as a plain minimum would
  // keep the -1.
  float schutz = -1;
  schritt.LZBSoll = -1;
  Bremsanforderung = 0;
  FunktionspruefungLaeuft = false;
  const float v = schritt.Geschwindigkeit;
  for (size_t i = 0; i < Prozesse.size();) {
    auto* p = dynamic_cast<TPZBProzess*>(Prozesse[i].get());
    if (!p) {
      ++i;
      continue;
    }
    p->Schritt(Wachsam, Frei, v, schritt.DruckHll, Befehl, Zustand, schritt.Autopilot);
    const TPZBProzessInfo& info = p->Info;
    if (info.Bremsanforderung) Bremsanforderung = 1;
    schutz = GeschwindigkeitMinimum(info.vZul, schutz);
    prozessHupe = prozessHupe || info.Hupe;
    auto* test = dynamic_cast<TRovuPZB_FunktionspruefungProzess*>(p);
    if (test) {
      // A test assigns the modes outright, so its lamps can also go dark; the other processes are
      // merged by the highest mode.
      LMModus[PZBLampeO] = test->LMO;
      LMModus[PZBLampeM] = test->LMM;
      LMModus[PZBLampeU] = test->LMU;
      LM1000HzModus = test->LM1000HzBlinkt ? LampeBlinkt : info.LM1000Hz;
      LMModus[PZBLampe500Hz] = info.LM500Hz;
      LMModus[PZBLampeBefehl] = info.LMBefehl;
    } else {
      LM1000HzModus = std::max(LM1000HzModus, info.LM1000Hz);
      LMModus[PZBLampe500Hz] = std::max(LMModus[PZBLampe500Hz], info.LM500Hz);
      LMModus[PZBLampeBefehl] = std::max(LMModus[PZBLampeBefehl], info.LMBefehl);
    }
    // Out of operation a code is not counted, so neuerCode stays 0 and a braking from before is
    // released after the loop.
    if (info.Zwangsbremscode != 0 && Zustand == ZugsicherungInBetrieb) {
      // The first process that reports a code in a step starts the forced
      // braking; later ones in the same step do not replace its reason.
      if (vorherCode == 0 && neuerCode == 0) ZwangsbremsungSetzen(info.Zwangsbremscode, info.Grund);
      neuerCode = info.Zwangsbremscode;
    }
    // Everything of the info is read before an ended process is freed; the
    // next process moves to this index and is stepped next.
    if (info.Beendet && !info.Halten) {
      Prozesse.erase(Prozesse.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      if (test) FunktionspruefungLaeuft = true;
      ++i;
    }
    // A function test hides every other process while it runs.
    if (test) break;
  }
  // Released only when a braking was in force and no process reports a code any more; a braking
  // first set in this step has vorherCode 0 and stays.
  if (vorherCode != 0 && neuerCode == 0) ZwangsbremsungLoesen();
  // Set before the shared step, whose base part turns the reasons into the horn in this same step.
  Hupengruende[2] = Befehl;
  Hupengruende[3] = prozessHupe;
  if (!FunktionspruefungLaeuft) {
    if (schritt.DruckHll < kHllLampenPZBIndusiI60R) {
      LMModus.fill(LampeAus);
      LM1000HzModus = LampeBlinkt;
    } else if (Zustand == ZugsicherungInBetrieb) {
      if (DateneingabeOffen) {
        // While the entry is open the lamp of the fallback type blinks, not that of Zugart: U (1)
        // gives index 3 - 1 = 2.
        const uint8_t art = Ersatzzugdaten.Zugart;
        if (art >= ZugartU && art <= ZugartO) LMModus[static_cast<size_t>(ZugartO - art)] = LampeBlinkt;
      } else if (Zugart >= ZugartU && Zugart <= ZugartO) {
        LMModus[static_cast<size_t>(ZugartO - Zugart)] = LampeAn;
      }
      if (LZBKombiniert && LM1000HzModus == LampeAus && LMModus[PZBLampe500Hz] == LampeAus &&
          AktiveDaten.Datenquelle == 1) {
        // Asks for all three type lamps while fallback data are active and neither the 1000 Hz nor
        // the 500 Hz lamp is on; the shared step below carries it out.
        Lampentest = true;
      }
    } else {
      LMModus.fill(LampeAus);
      LM1000HzModus = LampeAus;
    }
  }
  schritt.Schutzgeschwindigkeit = schutz;
  TPZBRechnerGesteuert::Ueberwachen(schritt);
  // Last, because the shared step has just written another code.
  if (FunktionspruefungLaeuft) ZustandscodeSetzen(IndusiCodePruefung);
}
