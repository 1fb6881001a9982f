/*
 * Turns supply, speed and load into motor values and line current, and builds the diagram curves
 * and presets of the electric drives. A concrete model's Berechnen first asks Versorgt, then sets
 * the motor voltage, steps the motor, derives Oberstrom and ends in the shared step, which hands
 * on to the drive base. VoltSetzen keeps Volt and Nennspannung in step with each other. The curves
 * run the same motor on a constructed record and so overwrite its live values. A preset writes the
 * motor data first and fills the force map afterwards.
 */
#include "vehicle/RovuAntriebsmodellElektrisch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuParsen.h"
#include "vehicle/RovuAntriebKonstanten.h"


TAntriebsmodellElektrisch::TAntriebsmodellElektrisch() {
  Bildindex = 13;
  VoltSetzen(0);
  TAntriebsmodellElektrisch::StandardwerteSetzen();
}

TAntriebsmodellElektrisch::~TAntriebsmodellElektrisch() = default;

void TAntriebsmodellElektrisch::StandardwerteSetzen() {
  TAntriebsmodellBasis::StandardwerteSetzen();
  Oberstrom = 0;
  Ausgeschaltet = false;
}

void TAntriebsmodellElektrisch::SoundsStarten(bool nurAussen) {
  TAntriebsmodellBasis::SoundsStarten(nurAussen);
  SoundAnmelden(SoundLuefter.get(), SoundLuefterIndex, nurAussen);
}

void TAntriebsmodellElektrisch::SoundsStoppen(bool nurInnen) {
  TAntriebsmodellBasis::SoundsStoppen(nurInnen);
  if (!nurInnen || !SoundDreiD(SoundLuefter.get())) SoundAbmelden(SoundLuefterIndex);
}

void TAntriebsmodellElektrisch::VoltSetzen(int32_t kind) {
  const int32_t anzahl = static_cast<int32_t>(Fahrleitungsspannungen.size());
  // An index outside the table becomes 0, so the lookup below stays inside the array. Lesen
  // notices this by comparing Volt with the value it passed in.
  Volt = kind >= 0 && kind < anzahl ? kind : 0;
  Nennspannung = static_cast<float>(Fahrleitungsspannungen[static_cast<size_t>(Volt)]);
}

void TAntriebsmodellElektrisch::EditorUebernehmen() { SeiteUebernehmen(Editorseite, *this); }

bool TAntriebsmodellElektrisch::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    if (n == "SoundLuefter" && SoundLesen(SoundLuefter, daten)) return true;
    return TAntriebsmodellBasis::Lesen(item, daten);
  }
  if (n == "Volt") {
    const int32_t kind = ReadInteger(item.Wert);
    VoltSetzen(kind);
    // A kind the table does not have becomes "ohne" rather than an unknown voltage.
    if (kind != Volt) XMLWertAblehnen("Unbekanntes Stromsystem des elektrischen Antriebs: Volt " + item.Wert + "; es gilt 0 (ohne)");
  } else if (n == "etaTrafo") {
    etaTrafo = ReadSingle(item.Wert);
  } else if (n == "MaxOberstrom") {
    MaxOberstrom = ReadSingle(item.Wert);
  } else if (n == "GrenzwertUeberwacht") {
    GrenzwertUeberwacht = ReadBoolean(item.Wert, GrenzwertUeberwacht);
  } else {
    return TAntriebsmodellBasis::Lesen(item, daten);
  }
  return true;
}

bool TAntriebsmodellElektrisch::Schreiben(void* daten) {
  SchreibeInteger("Volt", Volt);
  SchreibeSingleImmer("etaTrafo", etaTrafo);
  SchreibeSingle("MaxOberstrom", MaxOberstrom);
  SchreibeBoolean("GrenzwertUeberwacht", GrenzwertUeberwacht);
  TAntriebsmodellBasis::Schreiben(daten);
  SoundSchreiben("SoundLuefter", SoundLuefter.get(), daten);
  return true;
}

uint32_t TAntriebsmodellElektrisch::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  const uint32_t e = TAntriebsmodellBasis::LadenEingebettet(eltern, daten);
  VoltSetzen(Volt);
  return e;
}

bool TAntriebsmodellElektrisch::Versorgt(const TAntriebsschrittDaten& daten) const {
  // Example: a drive with Volt 2 is supplied on track kind 2 or 1, but not on 3. HauptschalterAus
  // counts inversely, 0 meaning that the switch is in.
  return !Ausgeschaltet && daten.Stromabnehmerfaktor != 0 &&
         (daten.Fahrleitungstyp == Volt || daten.Fahrleitungstyp == kFahrleitungstypUnbestimmt) &&
         daten.HauptschalterAus == 0;
}

float TAntriebsmodellElektrisch::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  // The concrete models ask Versorgt before they get here, so a switch-off cleared at notch 0
  // gives supply back from the next step on, not in this one.
  if (Nachlaufsteuerung->Stufe == 0) Ausgeschaltet = false;
  return TAntriebsmodellBasis::Berechnen(modus, daten);
}

void TAntriebsmodellElektrisch::SollZugkraftSetzen(float kraft) {
  TAntriebsmodellBasis::SollZugkraftSetzen(kraft);
  StufeFuerSollkraft();
}

void TAntriebsmodellElektrisch::Abschalten() {
  TAntriebsmodellBasis::Abschalten();
  Ausgeschaltet = true;
}

// ---- three-phase ----

TAntriebsmodellElektrischDrehstrom::TAntriebsmodellElektrischDrehstrom() {
  // Drehstrommotor() casts Motor without a check, so Motor must hold this type for the model's
  // whole life.
  Motor = std::make_unique<TDrehstrommotor>();
}

bool TAntriebsmodellElektrischDrehstrom::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) && item.Name == "Drehstrommotor") {
    Motor->LadenEingebettet(this, daten);
    return true;
  }
  return TAntriebsmodellElektrisch::Lesen(item, daten);
}

bool TAntriebsmodellElektrischDrehstrom::Schreiben(void* daten) {
  TAntriebsmodellElektrisch::Schreiben(daten);
  Motor->SpeichernEingebettet("Drehstrommotor", this, daten);
  return true;
}

float TAntriebsmodellElektrischDrehstrom::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  // Supply state, motor values and line current are renewed here in mode 0 only; in other modes
  // the record goes on to the shared step unchanged.
  if (modus == 0) {
    const bool versorgt = Versorgt(daten);
    Abgeschaltet = !versorgt;
    // The record is a copy, so the zeros reach the motor and the shared step but not the caller.
    if (!versorgt) daten.Antriebslast = daten.Zugkraftsumme = 0;
    TDrehstrommotor& m = Drehstrommotor();
    m.Spannung = m.SpannungBerechnen(daten.Geschwindigkeit, daten.Antriebslast);
    m.Berechnen(modus, daten);
    // The motor's power is carried over to the line side: 1000 A at 500 V, with a nominal 15000 V
    // and etaTrafo 0.95, gives 500000 / 14250, about 35 A.
    const float u = Nennspannung * etaTrafo;
    Oberstrom = u != 0 ? Endlich(m.Strom * m.Spannung / u) : 0.0f;
  }
  return TAntriebsmodellElektrisch::Berechnen(modus, daten);
}

// ---- series-wound ----

TAntriebsmodellElektrischReihenschluss::TAntriebsmodellElektrischReihenschluss() {
  Motor = std::make_unique<TReihenschlussmotor>();
}

void TAntriebsmodellElektrischReihenschluss::StandardwerteSetzen() {
  TAntriebsmodellElektrisch::StandardwerteSetzen();
  if (Motor) Motor->StandardwerteSetzen();
}

bool TAntriebsmodellElektrischReihenschluss::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item) && item.Name == "Reihenschlussmotor") {
    Motor->LadenEingebettet(this, daten);
    return true;
  }
  return TAntriebsmodellElektrisch::Lesen(item, daten);
}

bool TAntriebsmodellElektrischReihenschluss::Schreiben(void* daten) {
  TAntriebsmodellElektrisch::Schreiben(daten);
  Motor->SpeichernEingebettet("Reihenschlussmotor", this, daten);
  return true;
}

float TAntriebsmodellElektrischReihenschluss::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  // A drive without a line voltage (catenary kind "ohne") has nothing to
  // pull with, whatever the track offers.
  const bool versorgt = Versorgt(daten) && Nennspannung != 0;
  Abgeschaltet = !versorgt;
  TReihenschlussmotor& m = Reihenschlussmotor();
  if (!versorgt) {
    daten.Antriebslast = daten.Zugkraftsumme = 0;
    Oberstrom = 0;
    // Without supply the motor is still stepped, at 0 V and no load, so the last supplied voltage
    // does not linger. Unlike the three-phase model, this happens in every mode.
    m.Spannung = 0;
    m.Berechnen(modus, daten);
  } else {
    // The voltage follows the square root of the load: 0.25 gives half of MotorMaxSpannung. Loads
    // of 0 or less give 0 V, which keeps the root defined.
    m.Spannung = daten.Antriebslast > 0 ? std::sqrt(daten.Antriebslast) * m.MotorMaxSpannung : 0.0f;
    m.Berechnen(modus, daten);
    const float p = m.Strom * m.Spannung * m.Leistungsfaktor;
    // Example: 1000 A at 500 V with power factor 0.9 is 450 kW; with 50 kW of losses, a nominal
    // 15000 V and etaTrafo 0.95 the line current is 500000 / 12825, about 39 A.
    const float nenner = Nennspannung * etaTrafo * m.Leistungsfaktor;
    // Without a transformer efficiency or power factor no line current is defined: 0.
    Oberstrom = nenner != 0 ? Endlich((p + m.Verlustleistung) / nenner) : 0.0f;
  }
  return TAntriebsmodellElektrisch::Berechnen(modus, daten);
}

// ---- diagram curves ----

TAntriebsschrittDaten TAntriebsmodellElektrisch::Kennliniendaten(float v, float anteil) const {
  TAntriebsschrittDaten d;
  d.Geschwindigkeit = v;
  d.Zugkraftsumme = Kennfeldkraft(anteil, v);
  const float vMax = Kennfeld->Punkte.empty() ? 0.0f : Kennfeld->MaxX();
  d.Geschwindigkeitsanteil = vMax != 0 ? v / vMax : 0.0f;
  d.Antriebslast = anteil;
  d.HauptschalterAus = 0;
  d.Stromabnehmerfaktor = 1.0f;
  d.Fahrleitungstyp = static_cast<uint8_t>(Volt);
  return d;
}

// Berechnen is virtual, so this runs the concrete model's whole step. The record offers full
// supply, but a drive that is still switched off counts as unsupplied here too.
void TAntriebsmodellElektrisch::Kennlinienschritt(float v, float anteil) { Berechnen(0, Kennliniendaten(v, anteil)); }

float TAntriebsmodellElektrisch::MotorspannungKennlinie(float v, float anteil) {
  Kennlinienschritt(v, anteil);
  return AktuelleMotorspannung();
}

float TAntriebsmodellElektrisch::MotorstromKennlinie(float v, float anteil) {
  Kennlinienschritt(v, anteil);
  return AktuellerMotorstrom();
}

float TAntriebsmodellElektrisch::OberstromKennlinie(float v, float anteil) {
  Kennlinienschritt(v, anteil);
  return Oberstrom;
}

void TAntriebsmodellElektrischDrehstrom::Kennlinienschritt(float v, float anteil) {
  const TAntriebsschrittDaten d = Kennliniendaten(v, anteil);
  Motor->Spannung = Drehstrommotor().SpannungBerechnen(v, anteil);
  Motor->Berechnen(0, d);
  Berechnen(0, d);
}

float TAntriebsmodellElektrischDrehstrom::WirkungsgradKennlinie(float v, float anteil) {
  const TAntriebsschrittDaten d = Kennliniendaten(v, anteil);
  TDrehstrommotor& m = Drehstrommotor();
  m.Spannung = m.SpannungBerechnen(v, anteil);
  // Only the motor is stepped, so supply plays no part. The result is tractive power times
  // etaTrafo over electrical power plus losses: 50 kN at 20 m/s with 0.95 and a sum of 1050 kW
  // gives about 0.90.
  m.Berechnen(0, d);
  const float kraft = d.Zugkraftsumme;
  const float i = m.StromAusKraft(kraft);
  const float verluste = m.Verluste(v, i);
  return Endlich(v * etaTrafo * kraft / (i * m.Spannung * m.Leistungsfaktor + verluste));
}

float TAntriebsmodellElektrischReihenschluss::WirkungsgradKennlinie(float v, float anteil) {
  const TAntriebsschrittDaten d = Kennliniendaten(v, anteil);
  // Has to come first, because the step sets the voltage and current read below.
  Berechnen(0, d);
  TReihenschlussmotor& m = Reihenschlussmotor();
  const float p = std::cos(m.Phasenwinkel(v)) * m.Spannung * m.Strom;
  const float verluste = m.Verluste(v, m.Strom);
  return p + verluste > 0 ? Endlich(v * etaTrafo * d.Zugkraftsumme / (p + verluste)) : 1.0f;
}

// ---- presets ----

TVorauswahlDrehstrom TAntriebsmodellElektrischDrehstrom::VorauswahlVorbelegen() const {
  TVorauswahlDrehstrom w;
  w.vMax = Hoechstgeschwindigkeit * 3.6f;
  w.spUmschalt = static_cast<const TDrehstrommotor&>(*Motor).spUmschalt * 3.6f;
  // The starting force is 0.4 of the weight, rounded to whole kN: 80000 kg gives 313.92 and so
  // 314.
  w.Anfahrkraft = std::nearbyint(Masse * 9.81f * 0.4f / 1000.0f);
  w.MaxSpannung = static_cast<float>(MaxMotorspannungen[static_cast<size_t>(w.Stromsystem)]);
  return w;
}

bool TAntriebsmodellElektrischDrehstrom::KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte,
                                                            int32_t& stufen) {
  if (!VorauswahlGewaehlt) return TAntriebsmodellElektrisch::KennfeldVorauswahl(xVon, xBis, punkte, stufen);
  xVon = 0;
  xBis = Vorauswahl.vMax / 3.6f;
  punkte = 15;
  stufen = 1;
  return true;
}

float TAntriebsmodellElektrischDrehstrom::KennfeldFunktion(float v) {
  const float p = Vorauswahl.Leistung * 1000.0f;
  const float sp = Vorauswahl.spUmschalt / 3.6f;
  const float f0 = Vorauswahl.Anfahrkraft * 1000.0f;
  if (v >= sp) return v != 0 ? Endlich(p / v) : f0;
  // Example with 3000 kW, 20 m/s and 250 kN: the line ends at 150 kN, so 10 m/s gives 200 kN. With
  // a starting force of 500 kN the line would give 325 kN there, and the hyperbola caps it at 300
  // kN.
  const float f = f0 + (p / sp - f0) * v / sp;
  return v != 0 ? std::min(f, Endlich(p / std::fabs(v))) : f;
}

void TAntriebsmodellElektrischDrehstrom::VorauswahlAnwenden(const TVorauswahlDrehstrom& werte) {
  // The values and the flag must be in place before the map is filled, since KennfeldVorauswahl
  // and KennfeldFunktion read them.
  Vorauswahl = werte;
  VorauswahlGewaehlt = true;
  TDrehstrommotor& m = Drehstrommotor();
  Hoechstgeschwindigkeit = werte.vMax / 3.6f;
  m.spUmschalt = werte.spUmschalt / 3.6f;
  m.MotorMinFrequenz = werte.MinFrequenz;
  m.MotorMaxFrequenz = werte.MaxFrequenz;
  m.MotorMaxSpannung = werte.MaxSpannung;
  m.MotorAnfahrspannung = 0.15f * werte.MaxSpannung;
  const float p = werte.Leistung * 1000.0f;
  const float sp = m.spUmschalt;
  // From here the motor constant is formed at the switch-over point under full load, as force
  // times frequency over current times voltage. The motor's limits are set above because its own
  // functions supply voltage and frequency.
  const float u1 = m.SpannungBerechnen(sp, 1.0f);
  const float f1 = m.FrequenzBerechnen(Hoechstgeschwindigkeit != 0 ? sp / Hoechstgeschwindigkeit : 0.0f);
  const float i1 = Endlich(p / (TDrehstrommotor::Motorwirkungsgrad * u1 * m.Leistungsfaktor));
  const float f1Kraft = sp != 0 ? p / sp : 0.0f;
  // Without power, voltage or switch-over speed the constant keeps its value.
  const float k = Endlich(f1Kraft * f1 / (i1 * u1));
  if (k != 0) m.Motorkonstante = k;
  m.MotorkHysterese = werte.Hysterese / 100000.0f;
  m.MotorkWirbelstrom = werte.Wirbelstrom;
  etaTrafo = werte.etaTrafo / 100.0f;
  VoltSetzen(werte.Stromsystem);
  Kennfeld->DefaultVorschlagen();
  // Read only after the map has been refilled, otherwise the old map's maximum would stay.
  FMaxZugkraft = Kennfeld->MaxY();
  m.EditorAktualisieren();
}

bool TAntriebsmodellElektrischReihenschluss::KennfeldVorauswahl(float& xVon, float& xBis, int32_t& punkte,
                                                                int32_t& stufen) {
  if (!VorauswahlGewaehlt) return TAntriebsmodellElektrisch::KennfeldVorauswahl(xVon, xBis, punkte, stufen);
  xVon = 0;
  xBis = Vorauswahl.vMax / 3.6f;
  punkte = 20;
  stufen = 1;
  return true;
}

// The map comes from the motor, not from Vorauswahl, so a preset must finish the motor data before
// it fills the map.
float TAntriebsmodellElektrischReihenschluss::KennfeldFunktion(float v) { return Motor->Vollastzugkraft(v); }

void TAntriebsmodellElektrischReihenschluss::VorauswahlAnwenden(const TVorauswahlReihenschl& werte) {
  Vorauswahl = werte;
  VorauswahlGewaehlt = true;
  VoltSetzen(werte.Stromsystem);
  TReihenschlussmotor& m = Reihenschlussmotor();
  const float grad = std::numbers::pi_v<float> / 180.0f;
  const float phiN = werte.phiNenn * grad;
  const float phi0 = werte.phiAnfahr * grad;
  const float vN = werte.vNenn / 3.6f;
  const float p = werte.Leistung * 1000.0f;
  const float u = werte.MaxSpannung;
  m.MotorMaxSpannung = u;
  // Rated current from power, voltage and power factor: 1000 kW at 500 V and 16 degrees gives
  // about 2081 A.
  const float iN = Endlich(p / (std::cos(phiN) * u));
  const float tanN = std::tan(phiN);
  // Equals u · sin(phiN) / iN, the reactive part of the rated impedance; the example above gives
  // about 0.066 ohm.
  m.MotorX = Endlich(std::sqrt(u * u / ((1.0f / (tanN * tanN) + 1.0f) * iN * iN)));
  // The resistance follows from the same reactance and the starting angle: at 80 degrees it is
  // about 0.0117 ohm.
  m.MotorRaRf = Endlich(m.MotorX / std::tan(phi0));
  // Chosen so that the constant times iN² / 2π is the rated force p / vN.
  m.Motorkonstante = Endlich(2.0f * std::numbers::pi_v<float> * p / (iN * iN * vN));
  Kennfeld->DefaultVorschlagen();
  FMaxZugkraft = Kennfeld->MaxY();
  m.EditorAktualisieren();
}
