/*
 * Turns key commands and clicks on cab elements into the three held-key flags, derives the
 * operating state from the direction switch, and drives the horn and the 1000 Hz lamp once per
 * step. Keyboard events and clicks meet in Taste, which sets the flags and mirrors them on the
 * bound elements. A kind leaves its horn reasons and lamp mode in the shared fields and then calls
 * the Ueberwachen here, which applies them in the same step. The elements are borrowed pointers
 * that stay null until MelderBinden finds the configured name.
 */
#include "cab/protection/RovuPZB_IndusiBasis.h"

#include "cab/RovuMelderBasis.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "sound/RovuAllgSound.h"
#include "sound/RovuSoundDaten.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

// Difficulty option: the driver's Frei is pressed for him while the train
// stands in a forced braking.
constexpr int32_t kAutomatischFrei = 6;

// The direction switch's codes.
constexpr uint8_t kRischaVPZBIndusiBasis = 35, kRischaMPZBIndusiBasis = 36, kRischa0 = 37, kRischaRPZBIndusiBasis = 38;

void Zeigen(TMelderDX* element, bool gedrueckt) {
  if (element) element->WertSetzen("", gedrueckt ? 1.0f : 0.0f);
}

}  // namespace

// The limit comes in m/s and is shown in whole km/h: 12.5 becomes "45".
std::string PZBGrundMitGrenze(const char* schluessel, float v) {
  return TextFormatieren(Mehrsprachig.Text(schluessel), {std::to_string(RundenGanz(v * 3.6)), "km/h"});
}

TIndusiBasis::TIndusiBasis() { Name = "Indusi"; }
TIndusiBasis::~TIndusiBasis() = default;

// True means the item is used up; what no branch here knows goes on to the base class. Derived
// kinds try their own names first in the same way.
bool TIndusiBasis::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "SoundIndusiHupe") return SoundLesen(Hupe, daten);
  } else if (item.Name == "Zugarten") {
    Zugarten = ReadInteger(item.Wert);
    return true;
  } else if (item.Name == "SchalterWachsam") {
    NameWachsam = item.Wert;
    return true;
  } else if (item.Name == "SchalterFrei") {
    NameFrei = item.Wert;
    return true;
  } else if (item.Name == "SchalterBefehl") {
    NameBefehl = item.Wert;
    return true;
  } else if (item.Name == "Sprachausgabe") {
    Sprachausgabe = ReadBoolean(item.Wert, Sprachausgabe);
    return true;
  }
  return TZugsicherungBasis::Lesen(item, daten);
}

bool TIndusiBasis::Schreiben(void* daten) {
  SchreibeIntegerImmer("Zugarten", Zugarten);  // read as the kind's own types when missing
  SchreibeString("SchalterWachsam", NameWachsam);
  SchreibeString("SchalterFrei", NameFrei);
  SchreibeString("SchalterBefehl", NameBefehl);
  SchreibeBoolean("Sprachausgabe", Sprachausgabe);
  bool kinder = TZugsicherungBasis::Schreiben(daten);
  // SoundSchreiben stands left of the || so that it runs even when the base has already reported
  // children; the other way round the horn would be missing from the file.
  return SoundSchreiben("SoundIndusiHupe", Hupe.get(), daten) || kinder;
}

void TIndusiBasis::Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) {
  if (gruppe == Tastaturzuordnung) Taste(aktion, wert, kommando);
}

void TIndusiBasis::Taste(uint8_t aktion, int32_t wert, uint8_t kommando) {
  // A state or axis event with the value 0 lets the key go.
  if ((aktion == AktionZustand || aktion == AktionAchse) && wert == 0 &&
      (kommando == PZBWachsamDown || kommando == PZBFreiDown || kommando == PZBBefehlDown)) {
    // Works because each Up code is its Down code plus one: an axis event 49 with the value 0
    // becomes 50 and lets Frei go.
    ++kommando;
  }
  switch (kommando) {
    case PZBWachsamDown:
    case PZBWachsamUp:
      Wachsam = kommando == PZBWachsamDown;
      Zeigen(ElementWachsam, Wachsam);
      break;
    case PZBFreiDown:
    case PZBFreiUp:
      Frei = kommando == PZBFreiDown;
      Zeigen(ElementFrei, Frei);
      break;
    case PZBBefehlDown:
    case PZBBefehlUp:
      Befehl = kommando == PZBBefehlDown;
      Zeigen(ElementBefehl, Befehl);
      break;
    default:
      break;
  }
}

void TIndusiBasis::MelderEreignis(TInstrument* element, bool, bool gedrueckt) {
  // An unbound key has a null pointer too, so a null element would otherwise count as a click on
  // Wachsam.
  if (!element) return;
  uint8_t kommando = 0;
  if (element == ElementWachsam) kommando = PZBWachsamDown;
  else if (element == ElementFrei) kommando = PZBFreiDown;
  else if (element == ElementBefehl) kommando = PZBBefehlDown;
  else return;
  if (gedrueckt) {
    Taste(AktionAuf, 0, kommando);
  } else {
    Taste(AktionAuf + 1, 0, static_cast<uint8_t>(kommando + 1));
  }
}

// When the element is no indicator, ziel keeps what it had and a message names the element. The
// element itself must not be null; the callers check that.
void TIndusiBasis::KnopfBinden(TInstrument* element, TMelderDX*& ziel) {
  if (auto* melder = dynamic_cast<TMelderDX*>(element)) {
    ziel = melder;
    return;
  }
  MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text("RovuFstFunktionalitaetBasis_NoMelder"), {element->Name}), 2);
}

void TIndusiBasis::MelderBinden(TInstrument* element) {
  // A key that the cab file does not name has an empty name here, which an unnamed element would
  // match. The tests below are independent, so one element can be bound to several keys.
  if (!element || element->Name.empty()) return;
  if (element->Name == NameWachsam) KnopfBinden(element, ElementWachsam);
  if (element->Name == NameFrei) KnopfBinden(element, ElementFrei);
  if (element->Name == NameBefehl) KnopfBinden(element, ElementBefehl);
}

void TIndusiBasis::MelderLoesen() { ElementWachsam = ElementFrei = ElementBefehl = nullptr; }

void TIndusiBasis::Starten(bool laufStart) {
  TZugsicherungBasis::Starten(laufStart);
  // Ueberwachen starts the horn once per change and not in every step, so the sound has to loop by
  // itself.
  if (Hupe) Hupe->Sounddaten.Loop = true;
  SoundErzeugen(Hupe.get(), HupenIndex, laufStart);
}

void TIndusiBasis::Stoppen(bool laufStart) {
  SoundFreigeben(HupenIndex);
  // A horn created again starts silent.
  HupeAn = false;
  TZugsicherungBasis::Stoppen(laufStart);
}

void TIndusiBasis::GroessenUebernehmen(const TPhysikGroessen&, uint8_t richtungsschalter) {
  Richtungsschalter = richtungsschalter;
}

void TIndusiBasis::EditorUebernehmen() {
  SeiteUebernehmen(Editorseite, *this);
  NameAnzeigen();
}

void TIndusiBasis::ZustandscodeSetzen(uint16_t code) {
  if (code != Zustandscode) GeaendertSetzen(true);
  Zustandscode = code;
}

bool TIndusiBasis::Automatisch(bool autopilot, int32_t option) {
  return autopilot || TFahrzeugUmgebung::SchwierigkeitsgradAktiv(option);
}

void TIndusiBasis::Ueberwachen(TFstSchritt& schritt) {
  // Suspension is not ended by the direction switch, and a switch code other than the four leaves
  // the state alone. The state is settled before the base step so that the rest of the step sees
  // the new one.
  if (Zustand != ZugsicherungAusgesetzt) {
    if (Richtungsschalter == kRischa0) ZustandSetzen(ZugsicherungAus);
    else if (Richtungsschalter == kRischaRPZBIndusiBasis) ZustandSetzen(ZugsicherungRueckwaerts);
    else if (Richtungsschalter == kRischaVPZBIndusiBasis || Richtungsschalter == kRischaMPZBIndusiBasis) ZustandSetzen(ZugsicherungInBetrieb);
  }
  TZugsicherungBasis::Ueberwachen(schritt);
  bool gewollt = Zwangsbremscode != 0;
  for (bool g : Hupengruende) gewollt = gewollt || g;
  if (gewollt != HupeAn) {
    // With speech output, or without a sound, nothing is played, yet HupeAn below still follows,
    // so a change is handled once.
    if (HupenIndex != -1 && !Sprachausgabe) {
      if (gewollt) {
        SoundAbspielen(HupenIndex);
      } else if (TSoundVerwaltungDienste* v = SoundVerwaltungDienste()) {
        // A failed stop gives the index up, so that later steps do not use it again.
        if (!v->Stoppen(HupenIndex)) HupenIndex = -1;
      }
    }
    // The horn loops: once started it sounds on, in operation or not, until
    // it is no longer wanted (started again every step it would only
    // stutter from its beginning).
    HupeAn = gewollt;
  }
  const bool steht = schritt.Geschwindigkeit == 0;
  if (Zwangsbremscode != 0) {
    if (Vorschau) Vorschau->GeschwindigkeitBegrenzen(0);
    // Frei is held for the driver only at a standstill. The kinds read the flag to release the
    // braking, and once the code is gone the branch below lets the key go again.
    if (steht && Automatisch(schritt.Autopilot, kAutomatischFrei)) Frei = true;
  } else if (steht && Automatisch(schritt.Autopilot, kAutomatischFrei)) {
    Frei = false;
  }
}

// ---- TIndusiDBBasis ----

bool TIndusiDBBasis::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "LM1000Hz") {
    NameLM1000Hz = item.Wert;
    return true;
  }
  return TIndusiBasis::Lesen(item, daten);
}

bool TIndusiDBBasis::Schreiben(void* daten) {
  SchreibeString("LM1000Hz", NameLM1000Hz);
  return TIndusiBasis::Schreiben(daten);
}

void TIndusiDBBasis::MelderBinden(TInstrument* element) {
  TIndusiBasis::MelderBinden(element);
  if (element && !element->Name.empty() && element->Name == NameLM1000Hz) KnopfBinden(element, LM1000Hz);
}

void TIndusiDBBasis::MelderLoesen() {
  TIndusiBasis::MelderLoesen();
  LM1000Hz = nullptr;
}

// A set bit disables: Zugarten = 3 leaves only U. Type 0 is refused as well, so a chosen type
// cannot be reset to none through ZugartSetzen.
bool TIndusiDBBasis::ZugartFreigegeben(uint8_t zugart) const {
  switch (zugart) {
    case ZugartO:
      return (Zugarten & ZugartOGesperrt) == 0;
    case ZugartM:
      return (Zugarten & ZugartMGesperrt) == 0;
    case ZugartU:
      return (Zugarten & ZugartUGesperrt) == 0;
    default:
      return false;
  }
}

void TIndusiDBBasis::ZugartenAuflisten(TTextListe& liste, bool nurFreigegeben) {
  liste.clear();
  const std::pair<uint8_t, const char*> arten[] = {{ZugartO, "O"}, {ZugartM, "M"}, {ZugartU, "U"}};
  for (const auto& [art, text] : arten) {
    if (!nurFreigegeben || ZugartFreigegeben(art)) liste.emplace_back(text);
  }
}

void TIndusiDBBasis::ZugartSetzen(uint8_t zugart) {
  if (!ZugartFreigegeben(zugart)) return;
  if (zugart != Zugart) GeaendertSetzen(true);
  Zugart = zugart;
}

void TIndusiDBBasis::ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten,
                                    TFahrtenschreiber* schreiber, TStreckenvorschau* vorschau, float spAnfang,
                                    bool spieler) {
  TIndusiBasis::ZugdatenSetzen(zugart, daten, schreiber, vorschau, spAnfang, spieler);
  // Any other text, the empty one included, leaves the type as it was.
  if (zugart == "O") ZugartSetzen(ZugartO);
  else if (zugart == "M") ZugartSetzen(ZugartM);
  else if (zugart == "U") ZugartSetzen(ZugartU);
}

void TIndusiDBBasis::ParameterSetzen(const TZugsicherungsparameter& daten) {
  TIndusiBasis::ParameterSetzen(daten);
  if (const auto* p = dynamic_cast<const TIndusiParameter*>(&daten)) ZugartSetzen(p->Zugart);
}

void TIndusiDBBasis::Ueberwachen(TFstSchritt& schritt) {
  TIndusiBasis::Ueberwachen(schritt);
  // The base step has just set the state, so reverse running overrides the lamp mode the kind
  // chose.
  if (Zustand == ZugsicherungRueckwaerts) LM1000HzModus = LampeBlinkt;
  LeuchtmelderSetzen(LM1000Hz, LM1000HzModus, "", LM1000HzZustand);
  LM1000HzModus = LampeAus;
}
