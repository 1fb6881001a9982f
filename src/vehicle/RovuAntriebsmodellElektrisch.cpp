#include "vehicle/RovuAntriebsmodellElektrisch.h"

#include <cmath>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuMeldungen.h"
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
  Volt = kind >= 0 && kind < anzahl ? kind : 0;
  Nennspannung = static_cast<float>(Fahrleitungsspannungen[static_cast<size_t>(Volt)]);
}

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
    if (kind != Volt) MeldungAusgeben(item.Wert, "Unbekanntes Stromsystem des elektrischen Antriebs", 2);
  } else if (n == "etaTrafo") {
    etaTrafo = ReadSingle(item.Wert);
  } else if (n == "MaxOberstrom") {
    MaxOberstrom = ReadSingle(item.Wert);
  } else if (n == "GrenzwertUeberwacht") {
    GrenzwertUeberwacht = ReadBoolean(item.Wert);
  } else {
    return TAntriebsmodellBasis::Lesen(item, daten);
  }
  return true;
}

bool TAntriebsmodellElektrisch::Schreiben(void* daten) {
  SchreibeInteger("Volt", Volt);
  SchreibeSingle("etaTrafo", etaTrafo);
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
  return !Ausgeschaltet && daten.Stromabnehmerfaktor != 0 &&
         (daten.Fahrleitungstyp == Volt || daten.Fahrleitungstyp == kFahrleitungstypUnbestimmt) &&
         daten.HauptschalterAus == 0;
}

float TAntriebsmodellElektrisch::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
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
  if (modus == 0) {
    const bool versorgt = Versorgt(daten);
    Abgeschaltet = !versorgt;
    if (!versorgt) daten.Antriebslast = daten.Zugkraftsumme = 0;
    TDrehstrommotor& m = Drehstrommotor();
    m.Spannung = m.SpannungBerechnen(daten.Geschwindigkeit, daten.Antriebslast);
    m.Berechnen(modus, daten);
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
    m.Spannung = 0;
    m.Berechnen(modus, daten);
  } else {
    m.Spannung = daten.Antriebslast > 0 ? std::sqrt(daten.Antriebslast) * m.MotorMaxSpannung : 0.0f;
    m.Berechnen(modus, daten);
    const float p = m.Strom * m.Spannung * m.Leistungsfaktor;
    const float nenner = Nennspannung * etaTrafo * m.Leistungsfaktor;
    // Without a transformer efficiency or power factor no line current is defined: 0.
    Oberstrom = nenner != 0 ? Endlich((p + m.Verlustleistung) / nenner) : 0.0f;
  }
  return TAntriebsmodellElektrisch::Berechnen(modus, daten);
}
