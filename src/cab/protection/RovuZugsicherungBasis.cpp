/*
 * Keeps the state that the kinds of train protection share and leaves the supervision itself to
 * them. A step stores the speed and recomputes the blink phase, and the lamp routine reads that
 * phase, so the base's step has to run before lamps are set. A new forced-braking code or a
 * changed lamp value marks the function changed. Forced braking and braking demand reach the cab's
 * record through BediendatenSchreiben.
 */
#include "cab/protection/RovuZugsicherungBasis.h"

#include <algorithm>

#include "cab/RovuInstrument.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "run/Fahrtenschreiber.h"

TZugsicherungBasis::TZugsicherungBasis() {
  Bildindex = 8;
  Tastaturzuordnung = 15;  // "Tast_Zugsicherung"
}

TZugsicherungBasis::~TZugsicherungBasis() { ProzesseFreigeben(); }

void TZugsicherungBasis::Render() { MeldungAusgeben("", "Abstrakte Funktion TZugsicherungBasis.Render aufgerufen", 0); }

void TZugsicherungBasis::BediendatenSchreiben(TBediendaten& bd) {
  // A zero writes nothing, so a value already entered in the record stays.
  if (Zwangsbremscode != 0) bd.Zwangsbremsung = 1;
  if (Bremsanforderung != 0) bd.Bremsanforderung = Bremsanforderung;
}

void TZugsicherungBasis::GeaendertZuruecksetzen() {
  TFstFunktionBasis::GeaendertZuruecksetzen();
  VollSenden = false;
}

uint32_t TZugsicherungBasis::KnotenLesen(void* daten, const TXMLLeseHandler& handler) {
  // The function's own element reads its name; what its children read
  // (embedded objects read through here too) leaves the name alone.
  if (FKnotentiefe == 0) {
    // A child read through here meanwhile finds the depth above zero and takes the branch that
    // restores the name.
    ++FKnotentiefe;
    const uint32_t ergebnis = TFstFunktionBasis::KnotenLesen(daten, handler);
    --FKnotentiefe;
    return ergebnis;
  }
  const std::string name = Name;
  const uint32_t ergebnis = TFstFunktionBasis::KnotenLesen(daten, handler);
  Name = name;
  return ergebnis;
}

void TZugsicherungBasis::ZwangsbremsungSetzen(uint16_t code, const std::string& grund) {
  // Compared before the code is stored. A repeated code marks no change, yet it replaces the
  // reason and adds another recorder entry.
  if (code != Zwangsbremscode) GeaendertSetzen(true);
  Zwangsbremscode = code;
  Grund = grund;
  if (Fahrtenschreiber) Fahrtenschreiber->TextEintragHinzufuegen(FahrtTypZwangsbremsung, grund);
}

void TZugsicherungBasis::ZwangsbremsungLoesen() {
  if (Zwangsbremscode != 0) GeaendertSetzen(true);
  Zwangsbremscode = 0;
  Grund.clear();
}

void TZugsicherungBasis::VollstaendigSenden(bool wert) {
  // False does not withdraw a request; GeaendertZuruecksetzen does.
  if (wert) VollSenden = true;
}

uint8_t TZugsicherungBasis::ZustandSetzen(uint8_t zustand) {
  // The limit relies on the numeric order of the states: with a maximum of 0 every request ends at
  // 0.
  Zustand = std::min(zustand, MaxZustand);
  return Zustand;
}

void TZugsicherungBasis::ZugdatenSetzen(const std::string&, const TZugsicherungsparameter&,
                                        TFahrtenschreiber* schreiber, TStreckenvorschau* vorschau, float, bool) {
  Vorschau = vorschau;
  Fahrtenschreiber = schreiber;
  ZustandSetzen(ZugsicherungInBetrieb);
}

void TZugsicherungBasis::Ueberwachen(TFstSchritt& schritt) {
  Geschwindigkeit = schritt.Geschwindigkeit;
  BlinkphaseBerechnen();
}

void TZugsicherungBasis::BlinkphaseBerechnen() {
  const int64_t periode = RundenGanz64(static_cast<double>(Blinkperiode) * 1000.0);
  // A period that rounds to 0 ms would divide by zero below; the lamps then count as steadily lit.
  if (periode <= 0) {
    Blinkphase = true;
    return;
  }
  // The time is in days, hence the factor to milliseconds. With a period of 1 s, t = 12345678
  // leaves 678, which is not below 500, so the phase is dark.
  const int64_t t = RundenGanz64(FstJetzt() * 86400.0 * 1000.0);
  // The simulated time never runs before its epoch; a remainder is taken
  // positive all the same.
  const int64_t rest = ((t % periode) + periode) % periode;
  Blinkphase = rest < RundenGanz64(static_cast<double>(Blinkperiode) * 500.0);
}

std::string TZugsicherungBasis::Statustext() { return Zwangsbremscode != 0 ? Grund + "\r\n" : std::string(); }

void TZugsicherungBasis::ParameterSetzen(const TZugsicherungsparameter&) {
  VollstaendigSenden(true);
  GeaendertSetzen(true);
}

void TZugsicherungBasis::Schalten(uint8_t wert) {
  if (wert == 1) MaxZustand = ZugsicherungAus;
  else if (wert == 2) MaxZustand = ZugsicherungInBetrieb;
}

void TZugsicherungBasis::LeuchtmelderSetzen(TInstrument* element, uint8_t modus, const std::string& text,
                                            uint8_t& zustand) {
  uint8_t wert = 0;
  if (modus == LampeAn) wert = 1;
  else if (modus == LampeBlinkt) wert = Blinkphase ? 1 : 0;
  else if (modus == LampeGegenblinkt) wert = Blinkphase ? 0 : 1;
  // `zustand` is the caller's memory of the value shown last, one per lamp; the element itself is
  // written at every call.
  if (wert != zustand) GeaendertSetzen(true);
  zustand = wert;
  if (element) element->WertSetzen(text, static_cast<float>(wert));
}

void TZugsicherungBasis::ProzesseFreigeben() {
  while (!Prozesse.empty()) Prozesse.pop_back();
}
