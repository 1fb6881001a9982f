/*
 * Takes the left and right doors through closed, opening, open and closing, and locks the
 * traction. TuerenAnfordern stores the requested sides and the hold time, while the driver or the
 * autopilot selects sides. Berechnen counts by the frame time and so has to run once per frame; it
 * opens a side that is both requested and selected, and closes it when the button is held or the
 * hold time is over. Clicks on the selection element become the same commands as keys and go
 * through Eingabe.
 */
#include "cab/RovuFstFunktionTuerSysteme.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "cab/RovuMelderBasis.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuXML.h"
#include "sound/RovuSoundDaten.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

constexpr uint8_t kGruppeTueren = 10;
// Command values of the group: the door button, the left and the right side.
constexpr uint8_t kTasterDown = 55, kTasterUp = 56;
// Each release value is its press value plus one; Eingabe relies on this.
constexpr uint8_t kLinksDown = 57, kLinksUp = 58, kRechtsDown = 59, kRechtsUp = 60;
// Moving off faster than this ends a stop's request.
constexpr float kAnfahrgeschwindigkeit = 1.0f;  // m/s

bool FahrpultmodusFstFunktionTuerSysteme() { return TFahrzeugUmgebung::Einstellungen().TuerenFahrpultmodus; }

bool Gewaehlt(uint8_t auswahl, uint8_t seite) { return auswahl == seite || auswahl == TuerseiteBeide; }

// The looping sounds of the doors are only allocated; when they sound is left to their owners.
TSoundDatenKlasse* AlsLoopFstFunktionTuerSysteme(const std::unique_ptr<TSoundDatenKlasse>& daten) {
  if (daten) daten->Sounddaten.Loop = true;
  return daten.get();
}

// The side selection after a command: with held switches of a desk a side
// follows its switch; with keys each press of a side steps through the
// selections, left 0 -> 1 -> 3 -> 2 -> 0 and right 0 -> 2 -> 3 -> 1 -> 0.
uint8_t NeueSeitenwahl(uint8_t auswahl, uint8_t kommando, bool fahrpult) {
  // The tables below have four entries; a larger selection would index past their end.
  if (auswahl > TuerseiteBeide) return auswahl;
  if (fahrpult) {
    // The selections are the sides' bits.
    switch (kommando) {
      // With both sides selected (3), releasing the left switch keeps only the right bit: 3 & 2 =
      // 2. Repeating a command changes nothing more.
      case kLinksDown: return auswahl | TuerseiteLinks;
      case kLinksUp: return auswahl & TuerseiteRechts;
      case kRechtsDown: return auswahl | TuerseiteRechts;
      case kRechtsUp: return auswahl & TuerseiteLinks;
      default: return auswahl;
    }
  }
  static constexpr uint8_t kLinksFolge[] = {TuerseiteLinks, TuerseiteBeide, TuerseiteKeine, TuerseiteRechts};
  static constexpr uint8_t kRechtsFolge[] = {TuerseiteRechts, TuerseiteKeine, TuerseiteBeide, TuerseiteLinks};
  // The current selection is the index, the entry its successor: from left only (1), a left press
  // gives both sides and a right press gives none. Releases leave the selection alone.
  if (kommando == kLinksDown) return kLinksFolge[auswahl];
  if (kommando == kRechtsDown) return kRechtsFolge[auswahl];
  return auswahl;
}

}  // namespace

// ---- base ----

TFstFunktionTuerSystemeBasis::TFstFunktionTuerSystemeBasis() {
  Tastaturzuordnung = kGruppeTueren;
  // The position is thus 1 only while the button is held, which the two-sided system reads as the
  // command to close.
  Taster = true;
  Bildindex = 25;
}
TFstFunktionTuerSystemeBasis::~TFstFunktionTuerSystemeBasis() = default;

void TFstFunktionTuerSystemeBasis::Berechnen(bool autopilot, float radgeschwindigkeit) {
  Autopilot = autopilot;
  PositionAlt = Position;
  if (RestHaltezeit > 0) RestHaltezeit -= TFahrzeugUmgebung::Framezeit();
  Radgeschwindigkeit = radgeschwindigkeit;
  // Travel in either direction counts. Once the requests are gone, selecting a side opens nothing
  // until the next TuerenAnfordern.
  if (std::fabs(radgeschwindigkeit) > kAnfahrgeschwindigkeit) AnforderungLinks = AnforderungRechts = false;
}

bool TFstFunktionTuerSystemeBasis::TuerenAnfordern(bool, bool, float haltezeit) {
  // The closing time is taken off so that the doors are shut at about the end of the stop: with 30
  // s of hold and 5 s of closing, they begin to close after 25 s.
  RestHaltezeit = haltezeit - Schliesszeit;
  GeoeffnetLinks = GeoeffnetRechts = 0;
  return true;
}

// ---- two-sided ----

TFstFunktionTuerSystem2seitig::TFstFunktionTuerSystem2seitig() = default;
TFstFunktionTuerSystem2seitig::~TFstFunktionTuerSystem2seitig() = default;

bool TFstFunktionTuerSystem2seitig::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "SoundSchliessen") return SoundLesen(SoundSchliessen, daten);
  } else if (item.Name == "NameSchalter") {
    // Here the attribute names the side selection; it is consumed before the base class gets to
    // see it.
    NameSeitenwahl = item.Wert;
    return true;
  } else if (item.Name == "LMLi") {
    NameLMLinks = item.Wert;
    return true;
  } else if (item.Name == "LMRe") {
    NameLMRechts = item.Wert;
    return true;
  }
  return TFstFunktionTuerSystemeBasis::Lesen(item, daten);
}

bool TFstFunktionTuerSystem2seitig::Schreiben(void* daten) {
  SchreibeString("NameSchalter", NameSeitenwahl);
  SchreibeString("LMLi", NameLMLinks);
  SchreibeString("LMRe", NameLMRechts);
  const bool kinder = TFstFunktionTuerSystemeBasis::Schreiben(daten);
  return SoundSchreiben("SoundSchliessen", SoundSchliessen.get(), daten) || kinder;
}

bool TFstFunktionTuerSystem2seitig::TuerSchritt(uint8_t& tuer, float& zeit, float dt) {
  const bool zu = tuer == TuerZu;
  if (tuer == TuerOeffnet) {
    // The time runs up from 0 while opening and down from 0 while closing, and returns to 0 at the
    // end of each. The limit must be exceeded: an opening time of 2 s in steps of 0.5 s ends in
    // the fifth step, at 2.5.
    zeit += dt;
    if (zeit > Oeffnungszeit) {
      zeit = 0;
      tuer = TuerOffen;
    }
  } else if (tuer == TuerSchliesst) {
    zeit -= dt;
    if (zeit < -Schliesszeit) {
      zeit = 0;
      tuer = TuerZu;
      // The autopilot takes its selection back once a side has closed.
      if (Autopilot) Seitenwahl = TuerseiteKeine;
    }
  }
  return zu;
}

void TFstFunktionTuerSystem2seitig::Oeffnen(bool anforderung, uint8_t seite, uint8_t& tuer, uint8_t& geoeffnet) {
  if (!anforderung || !Gewaehlt(Seitenwahl, seite)) return;
  // A side opens once per request; the traction stays locked while the
  // requested side is selected.
  if (tuer == TuerZu && geoeffnet == 0) {
    tuer = TuerOeffnet;
    geoeffnet = 1;
  }
  // Also reached after the door has closed again, so shut doors alone do not end the lock while
  // the request stands; the selection has to be taken back.
  Traktionssperre = true;
}

void TFstFunktionTuerSystem2seitig::Berechnen(bool autopilot, float radgeschwindigkeit) {
  // Runs first because it stores Autopilot, which TuerSchritt reads, and drops the requests of a
  // moving train before Oeffnen tests them.
  TFstFunktionTuerSystemeBasis::Berechnen(autopilot, radgeschwindigkeit);
  const float dt = TFahrzeugUmgebung::Framezeit();
  const uint8_t vorher[] = {TuerLinks, TuerRechts, Seitenwahl, Traktionssperre, LinksZu, RechtsZu};
  // Judged by the state at the start of the step: when TuerSchritt below closes the last door and
  // clears the autopilot's selection, the lock goes in the next step.
  if (TuerLinks == TuerZu && TuerRechts == TuerZu && Seitenwahl == TuerseiteKeine) Traktionssperre = false;
  if (Position == 1) {
    // Only a fully open door obeys the button; one still opening finishes first. As this precedes
    // TuerSchritt, the closing time counts from this step on, whereas closing by hold time below
    // begins to count in the next.
    if (TuerLinks == TuerOffen) TuerLinks = TuerSchliesst;
    if (TuerRechts == TuerOffen) TuerRechts = TuerSchliesst;
  }
  const bool linksWarZu = TuerSchritt(TuerLinks, ZeitLinks, dt);
  const bool rechtsWarZu = TuerSchritt(TuerRechts, ZeitRechts, dt);
  Oeffnen(AnforderungLinks, TuerseiteLinks, TuerLinks, GeoeffnetLinks);
  Oeffnen(AnforderungRechts, TuerseiteRechts, TuerRechts, GeoeffnetRechts);
  // Even a hold time shorter than the closing time lets a door open completely, since only an open
  // door is turned to closing.
  if (RestHaltezeit <= 0) {
    if (TuerLinks == TuerOffen) TuerLinks = TuerSchliesst;
    if (TuerRechts == TuerOffen) TuerRechts = TuerSchliesst;
  }
  // The closed lamps show the state as the step began: a door that finished
  // closing or started opening in this step shows it in the next.
  LinksZu = linksWarZu;
  RechtsZu = rechtsWarZu;
  Anzeigen();
  SchliessenKlingen();
  const uint8_t nachher[] = {TuerLinks, TuerRechts, Seitenwahl, Traktionssperre, LinksZu, RechtsZu};
  GeaendertSetzen(!std::equal(std::begin(vorher), std::end(vorher), std::begin(nachher)));
}

bool TFstFunktionTuerSystem2seitig::TuerenAnfordern(bool links, bool rechts, float haltezeit) {
  TFstFunktionTuerSystemeBasis::TuerenAnfordern(links, rechts, haltezeit);
  AnforderungLinks = links;
  AnforderungRechts = rechts;
  if (!links && !rechts) return false;
  // Both sides are selected even if only one is requested; Oeffnen tests the request too, so the
  // other side stays shut.
  if (Autopilot && Seitenwahl != TuerseiteBeide) {
    Seitenwahl = TuerseiteBeide;
    GeaendertSetzen(true);
    Anzeigen();
  }
  // False does not drop the request: with the right side requested and only the left selected,
  // adding the right later still opens it while the request stands.
  return (links && Gewaehlt(Seitenwahl, TuerseiteLinks)) || (rechts && Gewaehlt(Seitenwahl, TuerseiteRechts));
}

bool TFstFunktionTuerSystem2seitig::TuerenGeschlossen() { return TuerLinks == TuerZu && TuerRechts == TuerZu; }

void TFstFunktionTuerSystem2seitig::Grundstellung() {
  TFstFunktionTuerSystemeBasis::Grundstellung();
  if (Seitenwahl != TuerseiteKeine) GeaendertSetzen(true);
  Seitenwahl = TuerseiteKeine;
  Anzeigen();
}

void TFstFunktionTuerSystem2seitig::Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) {
  if (gruppe != Tastaturzuordnung) return;
  // An absolute setting of a side to 0 lets its switch go.
  if ((aktion == AktionZustand || aktion == AktionAchse) && wert == 0 &&
      (kommando == kLinksDown || kommando == kRechtsDown)) {
    // Turns 57 into 58 and 59 into 60. On a desk this deselects the side; with keys it has no
    // effect, where the press value would have stepped the selection on.
    ++kommando;
  }
  if (kommando == kTasterDown || kommando == kTasterUp) {
    TFstFunktionTuerSystemeBasis::Eingabe(gruppe, aktion, wert, kommando);
    return;
  }
  const uint8_t neu = NeueSeitenwahl(Seitenwahl, kommando, FahrpultmodusFstFunktionTuerSysteme());
  if (neu == Seitenwahl) return;
  Seitenwahl = neu;
  GeaendertSetzen(true);
  Anzeigen();
}

void TFstFunktionTuerSystem2seitig::MelderEreignis(TInstrument* element, bool links, bool gedrueckt) {
  TFstFunktionTuerSystemeBasis::MelderEreignis(element, links, gedrueckt);
  if (!element || element != Seitenwahlmelder) return;
  // A click on the selection acts as the side's switch: the left button for
  // the left side, the right button for the right.
  const uint8_t kommando = gedrueckt ? (links ? kLinksDown : kRechtsDown) : (links ? kLinksUp : kRechtsUp);
  Eingabe(kGruppeTueren, gedrueckt ? AktionAuf : AktionAuf + 1, 0, kommando);
}

void TFstFunktionTuerSystem2seitig::BediendatenSchreiben(TBediendaten& bd) {
  if (Traktionssperre) bd.Zugkraftsperre = 1;
}

void TFstFunktionTuerSystem2seitig::MelderBinden(TInstrument* element) {
  TFstFunktionTuerSystemeBasis::MelderBinden(element);
  MelderBindenAls(element, NameSeitenwahl, Seitenwahlmelder);
  MelderBindenAls(element, NameLMLinks, MelderLinks);
  MelderBindenAls(element, NameLMRechts, MelderRechts);
}

void TFstFunktionTuerSystem2seitig::MelderLoesen() {
  TFstFunktionTuerSystemeBasis::MelderLoesen();
  // Anzeigen tests all three for null, so the doors go on working while no picture is bound.
  Seitenwahlmelder = MelderLinks = MelderRechts = nullptr;
}

void TFstFunktionTuerSystem2seitig::SchliessenKlingen() {
  // The closing sound loops while a side is closing.
  const bool schliesst = TuerLinks == TuerSchliesst || TuerRechts == TuerSchliesst;
  // Acting only on a change keeps one loop running when the second side starts to close before the
  // first is shut, instead of starting it anew at each step.
  if (schliesst == FSchliessenKlingt) return;
  FSchliessenKlingt = schliesst;
  if (schliesst) {
    SoundAbspielen(SoundSchliessenIndex);
  } else {
    SoundStoppen(SoundSchliessenIndex);
  }
}

void TFstFunktionTuerSystem2seitig::Anzeigen() {
  if (Seitenwahlmelder) Seitenwahlmelder->WertSetzen("@@", Seitenwahl);
  if (MelderLinks) MelderLinks->WertSetzen("@@", LinksZu ? 1.0f : 0.0f);
  if (MelderRechts) MelderRechts->WertSetzen("@@", RechtsZu ? 1.0f : 0.0f);
}

void TFstFunktionTuerSystem2seitig::Starten(bool laufStart) {
  TFstFunktionTuerSystemeBasis::Starten(laufStart);
  Anzeigen();
  SoundErzeugen(AlsLoopFstFunktionTuerSysteme(SoundSchliessen), SoundSchliessenIndex, laufStart);
}

void TFstFunktionTuerSystem2seitig::Stoppen(bool laufStart) {
  TFstFunktionTuerSystemeBasis::Stoppen(laufStart);
  SoundFreigeben(SoundSchliessenIndex);
}

// ---- TB0 ----

TFstFunktionTuerSystemTB0::TFstFunktionTuerSystemTB0() { Name = "Türsystem TB0"; }
TFstFunktionTuerSystemTB0::~TFstFunktionTuerSystemTB0() = default;

bool TFstFunktionTuerSystemTB0::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) && item.Name == "SoundTB0") return SoundLesen(SoundTB0, daten);
  return TFstFunktionTuerSystemeBasis::Lesen(item, daten);
}

bool TFstFunktionTuerSystemTB0::Schreiben(void* daten) {
  const bool kinder = TFstFunktionTuerSystemeBasis::Schreiben(daten);
  return SoundSchreiben("SoundTB0", SoundTB0.get(), daten) || kinder;
}

void TFstFunktionTuerSystemTB0::Starten(bool laufStart) {
  TFstFunktionTuerSystemeBasis::Starten(laufStart);
  // The data is marked as a loop before the sound is created from it.
  SoundErzeugen(AlsLoopFstFunktionTuerSysteme(SoundTB0), SoundTB0Index, laufStart);
}

void TFstFunktionTuerSystemTB0::Stoppen(bool laufStart) {
  TFstFunktionTuerSystemeBasis::Stoppen(laufStart);
  SoundFreigeben(SoundTB0Index);
}

// ---- kinds ----

TFstFunktionTuerSystemICE::TFstFunktionTuerSystemICE() { Name = "Türsystem ICE"; }
TFstFunktionTuerSystemSST::TFstFunktionTuerSystemSST() { Name = "Türsystem SST"; }
TFstFunktionTuerSystemSAT::TFstFunktionTuerSystemSAT() { Name = "Türsystem SAT (Selbstfertigung)"; }
TFstFunktionTuerSystemTAV::TFstFunktionTuerSystemTAV() { Name = "Türsystem TAV"; }
