/*
 * Supervises the driver by a timer that restarts when the pedal or button changes position. In
 * each step a kind first runs TSifaBasis::Ueberwachen, which advances the timer and puts out the
 * lamp and horn states stored so far. The kind then applies its own limits through WarnungSetzen
 * and ZwangsbremsungSetzen, so a new lamp or horn state reaches the outputs one step later.
 * BediendatenSchreiben hands a braking demand on to the control record.
 */
#include "cab/protection/RovuFstFunktionSifa.h"

#include <cmath>
#include <random>

#include "cab/RovuMelderBasis.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuBediendaten.h"
#include "foundation/RovuParsen.h"
#include "sound/RovuSoundDaten.h"
#include "sound/RovuSoundVerwaltung.h"
#include "run/Fahrtenschreiber.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

constexpr uint8_t kGruppeSifa = 16;
constexpr uint8_t kEintragSifa = FahrtTypSifa;

// Main thread only, like the cab files that create the devices.
TSifaZufallsquelle& Zufallsquelle() {
  static TSifaZufallsquelle quelle;
  return quelle;
}

double Zufall() {
  if (Zufallsquelle()) return Zufallsquelle()();
  // Seeded once on first use and then shared by all devices created later.
  static std::mt19937 erzeuger{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(erzeuger);
}

bool Fahrpultmodus() { return TFahrzeugUmgebung::Einstellungen().SifaFahrpultmodus; }

bool Zeitraffer() { return ZentralObjekt && ZentralObjekt->Timer && ZentralObjekt->Timer->ZeitrafferAktiv(); }

TSprachausgabe* Sprache() {
  return ZentralObjekt ? dynamic_cast<TSprachausgabe*>(ZentralObjekt->Sprachausgabe.get()) : nullptr;
}

// The warning and forced-braking sounds loop; the flag is set before they are allocated.
TSoundDatenKlasse* AlsLoop(const std::unique_ptr<TSoundDatenKlasse>& daten) {
  if (daten) daten->Sounddaten.Loop = true;
  return daten.get();
}

}  // namespace

// Has to be called before a device is created to affect it, since the random times are drawn in
// the constructor.
void SifaZufallsquelleSetzen(TSifaZufallsquelle quelle) { Zufallsquelle() = std::move(quelle); }

// ---- base ----

TSifaBasis::TSifaBasis() {
  Taster = true;
  Tastaturzuordnung = kGruppeSifa;
  Bildindex = 24;
}
TSifaBasis::~TSifaBasis() = default;

bool TSifaBasis::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "SoundSifa") return SoundLesen(SoundSifa, daten);
    if (item.Name == "SoundSifaZB") return SoundLesen(SoundSifaZB, daten);
  } else if (item.Name == "NameLM") {
    NameLM = item.Wert;
    return true;
  } else if (item.Name == "Sprachausgabe") {
    Sprachausgabe = ReadBoolean(item.Wert, Sprachausgabe);
    return true;
  }
  return TFstFunktionSchalter::Lesen(item, daten);
}

bool TSifaBasis::Schreiben(void* daten) {
  SchreibeString("NameLM", NameLM);
  SchreibeBoolean("Sprachausgabe", Sprachausgabe);
  bool kinder = TFstFunktionSchalter::Schreiben(daten);
  // The call stands left of the || on purpose: the other way round, a true kinder would skip
  // writing the sound.
  kinder = SoundSchreiben("SoundSifa", SoundSifa.get(), daten) || kinder;
  return SoundSchreiben("SoundSifaZB", SoundSifaZB.get(), daten) || kinder;
}

void TSifaBasis::BediendatenSchreiben(TBediendaten& bd) {
  // A device at rest leaves the record untouched and so does not clear a demand already in it.
  if (Zwangsbremsung != 0) bd.Zwangsbremsung = Zwangsbremsung;
}

void TSifaBasis::MelderBinden(TInstrument* element) {
  TFstFunktionSchalter::MelderBinden(element);
  MelderBindenAls(element, NameLM, Lampenelement);
}

void TSifaBasis::MelderLoesen() {
  TFstFunktionSchalter::MelderLoesen();
  Lampenelement = nullptr;
}

void TSifaBasis::Starten(bool laufStart) {
  TFstFunktionSchalter::Starten(laufStart);
  SoundErzeugen(AlsLoop(SoundSifa), SoundSifaIndex, laufStart);
  SoundErzeugen(AlsLoop(SoundSifaZB), SoundSifaZBIndex, laufStart);
}

void TSifaBasis::Stoppen(bool laufStart) {
  TFstFunktionSchalter::Stoppen(laufStart);
  SoundFreigeben(SoundSifaIndex);
  SoundFreigeben(SoundSifaZBIndex);
}

void TSifaBasis::GroessenUebernehmen(const TPhysikGroessen&, uint8_t richtungsschalter) {
  // Just stored here; the next supervision step evaluates it.
  Richtungsschalter = richtungsschalter;
}

void TSifaBasis::ZwangsbremsungSetzen(uint8_t wert) {
  // Repeated calls with the same value end here, which keeps it to one recorder entry and one
  // sound start per braking.
  if (wert == Zwangsbremsung) return;
  GeaendertSetzen(true);
  // The forced-braking sound loops while the braking lasts.
  if (Zwangsbremsung == 0) {
    if (Fahrtenschreiber) Fahrtenschreiber->TextEintragHinzufuegen(kEintragSifa, "Sifa");
    SoundAbspielen(SoundSifaZBIndex);
  } else if (wert == 0) {
    SoundStoppen(SoundSifaZBIndex);
  }
  // Stored last, because the branches above compare the old value with the new one. A change
  // between two non-zero values neither starts nor stops the sound.
  Zwangsbremsung = wert;
}

void TSifaBasis::WarnungSetzen(bool lampe, bool hupe) {
  if (lampe != Lampe) GeaendertSetzen(true);
  Lampe = lampe;
  Hupe = hupe;
}

void TSifaBasis::Ueberwachen(bool autopilot, float geschwindigkeit, float) {
  // Other switch values keep the previous enabling.
  switch (Richtungsschalter) {
    case Bedienfunktion::Rischa0: Freigegeben = false; break;
    case Bedienfunktion::RischaV:
    case Bedienfunktion::RischaM:
    case Bedienfunktion::RischaR: Freigegeben = true; break;
    default: break;
  }
  // While suspended the timer is held at 0, so supervision resumes with the full time.
  if (autopilot || Zeitraffer() || Modus == 1 || !Freigegeben) {
    Zeit = 0;
  } else {
    Zeit += TFahrzeugUmgebung::Framezeit();
  }
  const bool fahrpult = Fahrpultmodus();
  // A desk's pedal is held: a released pedal counts as the threshold
  // reached, a key's press and release each restart the timer.
  if (geschwindigkeit == 0 && !Lampe) Zeit = fahrpult && Position != 1 ? Schwelle : 0;
  // Both pressing and releasing count as a change, so holding a key down does not keep the timer
  // back. In mode 2 the change is ignored.
  if (Position != PositionAlt && Modus != 2) Zeit = fahrpult && Position != 1 ? Schwelle : 0;
  if (Lampenelement) Lampenelement->WertSetzen("@@", Lampe ? 1.0f : 0.0f);
  // Must run before HupeAlt is updated, since it acts on the difference between the two.
  HupeSchalten();
  if (Hupe != HupeAlt) GeaendertSetzen(true);
  HupeAlt = Hupe;
  PositionAlt = Position;
}

void TSifaBasis::HupeSchalten() {
  if (Hupe == HupeAlt || SoundSifaIndex == -1) return;
  TSprachausgabe* sprache = Sprachausgabe ? Sprache() : nullptr;
  bool erfolg = true;
  if (Hupe) {
    if (Sprachausgabe) {
      erfolg = sprache && sprache->Sprechen(SoundSifaIndex, 0);
    } else {
      SoundAbspielen(SoundSifaIndex);
    }
  } else if (Sprachausgabe) {
    erfolg = sprache && sprache->SprechenBeenden(SoundSifaIndex);
  } else {
    SoundStoppen(SoundSifaIndex);
  }
  // After a failed speech call the index is dropped, and later horn changes return at the top
  // instead of trying again.
  if (!erfolg) SoundSifaIndex = -1;
}

// ---- kinds ----

TFstFunktionSifaZeitZeit::TFstFunktionSifaZeitZeit() { Name = "Zeit-Zeit-Sifa"; }

void TFstFunktionSifaZeitZeit::Ueberwachen(bool autopilot, float geschwindigkeit, float druckHll) {
  TSifaBasis::Ueberwachen(autopilot, geschwindigkeit, druckHll);
  // At 33 s, for example, lamp and horn are on and the brake is still free. An operation sets the
  // timer back, and all three go off in the same step.
  WarnungSetzen(Zeit > Schwelle, Zeit > 32.5f);
  ZwangsbremsungSetzen(Zeit > 35.0f ? 1 : 0);
}

TFstFunktionSifaZeitWeg::TFstFunktionSifaZeitWeg() { Name = "Zeit-Weg-Sifa"; }

void TFstFunktionSifaZeitWeg::Ueberwachen(bool autopilot, float geschwindigkeit, float druckHll) {
  TSifaBasis::Ueberwachen(autopilot, geschwindigkeit, druckHll);
  const bool lampe = Zeit > Schwelle;
  // Adds up the distance while the lamp is lit: 20 m/s over a 0.05 s frame adds 1 m. The absolute
  // speed makes reversing count too, and a dark lamp sets the distance back to 0.
  Weg = lampe ? Weg + std::fabs(geschwindigkeit) * TFahrzeugUmgebung::Framezeit() : 0;
  WarnungSetzen(lampe, Weg > 75.0f);
  ZwangsbremsungSetzen(Weg > 150.0f ? 1 : 0);
}

TFstFunktionSifaRZM::TFstFunktionSifaRZM() {
  Name = "R.Z.M.-Sifa";
  // Draws of 0.5 for both times give the lamp after 50 s, the horn after 53 s and braking after
  // 57.5 s.
  Schwelle = static_cast<float>(40.0 + 20.0 * Zufall());
  Zusatzzeit = static_cast<float>(3.0 + 3.0 * Zufall());
}

void TFstFunktionSifaRZM::Ueberwachen(bool autopilot, float geschwindigkeit, float druckHll) {
  TSifaBasis::Ueberwachen(autopilot, geschwindigkeit, druckHll);
  constexpr float kLangsam = 15.0f / 3.6f;  // m/s
  // The base has already advanced the timer, and it keeps running while the train moves slowly. A
  // warning can therefore come at once when the speed rises above the limit.
  if (std::fabs(geschwindigkeit) <= kLangsam) {
    WarnungSetzen(false, false);
    ZwangsbremsungSetzen(0);
    return;
  }
  WarnungSetzen(Zeit > Schwelle, Zeit > Schwelle + 3.0f);
  ZwangsbremsungSetzen(Zeit > Schwelle + 3.0f + Zusatzzeit ? 1 : 0);
}

TFstFunktionSifa86::TFstFunktionSifa86() { Name = "Sifa86"; }
TFstFunktionSifa66::TFstFunktionSifa66() { Name = "Sifa66"; }
