// Recording, emptying, reading and writing of the speed recorder.
#include "run/Fahrtenschreiber.h"

#include <new>

#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"

namespace {

// A kind-0 sample is kept when the train has run more than this since the
// last entry, or when more than kMessAbstandZeit days have passed.
constexpr float kMessAbstandWeg = 50.0f;
// In days, as the simulation time is: 86400 / 8640 = 10 seconds.
constexpr double kMessAbstandZeit = 1.0 / 8640.0;

double SimzeitFahrtenschreiber() {
  if (ZentralObjekt && ZentralObjekt->Timer) return ZentralObjekt->Timer->Simzeit();
  return 0.0;
}

}  // namespace

float FahrtenschreiberGeschwindigkeitsfaktor() {
  if (ZentralObjekt && ZentralObjekt->Einstellungen) return ZentralObjekt->Einstellungen->Geschwindigkeitsfaktor;
  // Without settings the factor is the one from metres per second to kilometres per hour.
  return 3.6f;
}

// ---- one entry --------------------------------------------------------------

void TFahrtenschreiberEintrag::Kopieren(const TFahrtenschreiberEintrag& q) {
  // Copies the recorded values one by one, so a new field has to be added here as well as in Lesen
  // and Schreiben, or it is lost when a recorder is copied.
  FahrtTyp = q.FahrtTyp;
  FahrtWeg = q.FahrtWeg;
  FahrtZeit = q.FahrtZeit;
  Fahrtsp = q.Fahrtsp;
  FahrtspStrecke = q.FahrtspStrecke;
  FahrtspSignal = q.FahrtspSignal;
  FahrtspZugsicherung = q.FahrtspZugsicherung;
  FahrtAutopilot = q.FahrtAutopilot;
  FahrtText = q.FahrtText;
}

bool TFahrtenschreiberEintrag::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) return TRovuXMLObjekt::Lesen(item, daten);
  const std::string& n = item.Name;
  if (n == "FahrtTyp") {
    ByteLesen(item, FahrtTyp);
    return true;
  }
  struct Feld {
    const char* name;
    float TFahrtenschreiberEintrag::*wert;
  };
  // The float fields share one reader through member pointers. Each name must match the one
  // Schreiben uses, or the value is not found again on loading.
  static constexpr Feld kFelder[] = {{"FahrtWeg", &TFahrtenschreiberEintrag::FahrtWeg},
                                     {"Fahrtsp", &TFahrtenschreiberEintrag::Fahrtsp},
                                     {"FahrtspStrecke", &TFahrtenschreiberEintrag::FahrtspStrecke},
                                     {"FahrtspSignal", &TFahrtenschreiberEintrag::FahrtspSignal},
                                     {"FahrtspZugsicherung", &TFahrtenschreiberEintrag::FahrtspZugsicherung}};
  for (const Feld& f : kFelder) {
    if (n == f.name) {
      this->*f.wert = ReadSingle(item.Wert);
      return true;
    }
  }
  if (n == "FahrtZeit") {
    FahrtZeit = ReadDateTime(item.Wert);
    return true;
  }
  if (n == "FahrtAutopilot") {
    FahrtAutopilot = ReadBoolean(item.Wert, FahrtAutopilot);
    return true;
  }
  if (n == "FahrtText") {
    FahrtText = item.Wert;
    return true;
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TFahrtenschreiberEintrag::Schreiben(void*) {
  SchreibeInteger("FahrtTyp", FahrtTyp);
  SchreibeSingle("FahrtWeg", FahrtWeg);
  SchreibeDatumZeit("FahrtZeit", FahrtZeit);
  SchreibeSingle("Fahrtsp", Fahrtsp);
  SchreibeSingle("FahrtspStrecke", FahrtspStrecke);
  SchreibeSingle("FahrtspSignal", FahrtspSignal);
  SchreibeSingle("FahrtspZugsicherung", FahrtspZugsicherung);
  SchreibeBoolean("FahrtAutopilot", FahrtAutopilot);
  SchreibeString("FahrtText", FahrtText);
  // An entry has no child nodes; the recorder's Schreiben returns true once it has written some.
  return false;
}

// ---- the recorder -----------------------------------------------------------

TFahrtenschreiber::TFahrtenschreiber() = default;
TFahrtenschreiber::~TFahrtenschreiber() = default;

void TFahrtenschreiber::EintragHinzufuegen(uint8_t typ, bool spielerFaehrt, float v, float vStrecke, float vSignal,
                                           float vZugsicherung, float weg, const std::string& text) {
  const double jetzt = SimzeitFahrtenschreiber();
  // Only kind-0 samples are thinned out; other kinds are recorded at once. After an entry at
  // distance 1000, a sample at 1040 four seconds later is dropped, while one at 1051, or at 1040
  // after eleven seconds, is kept.
  if (typ == FahrtTypMessung && !(weg - LetzterWeg > kMessAbstandWeg) && !(jetzt - LetzteZeit > kMessAbstandZeit)) {
    return;
  }
  // Set by entries of every kind, so the next sample is measured from the last entry of whatever
  // kind, not from the last sample.
  LetzterWeg = weg;
  LetzteZeit = jetzt;
  auto e = std::make_unique<TFahrtenschreiberEintrag>();
  e->FahrtTyp = typ;
  e->FahrtWeg = weg;
  e->FahrtZeit = jetzt;
  e->Fahrtsp = v;
  e->FahrtspStrecke = vStrecke;
  e->FahrtspSignal = vSignal;
  e->FahrtspZugsicherung = vZugsicherung;
  // Despite its name the field is true when the player drives; Computeranteil counts false as the
  // computer.
  e->FahrtAutopilot = spielerFaehrt;
  e->FahrtText = text;
  Eintraege.push_back(std::move(e));
  // The prepared entries no longer match the list and have to be built again.
  Aufbereitet = false;
}

void TFahrtenschreiber::TextEintragHinzufuegen(uint8_t typ, const std::string& text) {
  EintragHinzufuegen(typ, false, FahrtKeinWert, FahrtKeinWert, FahrtKeinWert, FahrtKeinWert, FahrtKeinWert, text);
}

// Gives the computer's share of the distance, from 0 to 1. With entries at 0 (computer), 300
// (player) and 1000 the result is 300 / 1000 = 0.3. Entries with a negative distance are passed
// over, and without any distance run the share is 0.
float TFahrtenschreiber::Computeranteil() const {
  double gesamt = 0, computer = 0;
  const TFahrtenschreiberEintrag* vorher = nullptr;
  for (const auto& e : Eintraege) {
    if (e->FahrtWeg < 0) continue;
    // A distance that falls back adds nothing, but the entry still becomes the new starting point,
    // so the next stretch is measured from the lower value.
    if (vorher && e->FahrtWeg > vorher->FahrtWeg) {
      const double d = e->FahrtWeg - vorher->FahrtWeg;
      gesamt += d;
      // A stretch counts for whoever drove at its start.
      if (!vorher->FahrtAutopilot) computer += d;
    }
    vorher = e.get();
  }
  return gesamt > 0 ? static_cast<float>(computer / gesamt) : 0.0f;
}

// Clears the entries only; Grunddaten and the marks of the last entry stay as they are.
void TFahrtenschreiber::Leeren() {
  Eintraege.clear();
  AufbereiteteEintraege.clear();
  Aufbereitet = false;
}

// Makes new entries, so the two recorders share nothing afterwards. q must be another recorder,
// because this one is emptied first. Prepared entries are not copied; Aufbereitet stays false
// until they are built again.
void TFahrtenschreiber::Kopieren(const TFahrtenschreiber& q) {
  Leeren();
  for (const auto& e : q.Eintraege) {
    auto kopie = std::make_unique<TFahrtenschreiberEintrag>();
    kopie->Kopieren(*e);
    Eintraege.push_back(std::move(kopie));
  }
  LetzterWeg = q.LetzterWeg;
  LetzteZeit = q.LetzteZeit;
  Grunddaten = q.Grunddaten;
}

bool TFahrtenschreiber::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "FahrtEintrag") {
      auto e = std::make_unique<TFahrtenschreiberEintrag>();
      e->LadenEingebettet(this, daten);
      // Entries are appended to what is there, which is why LadenDatei empties the recorder before
      // reading.
      Eintraege.push_back(std::move(e));
      Aufbereitet = false;
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  if (item.Name == "Zugnummer") {
    Grunddaten.Zugnummer = item.Wert;
    return true;
  }
  if (item.Name == "TfNummer") {
    Grunddaten.TfNummer = item.Wert;
    return true;
  }
  if (item.Name == "Datum") {
    Grunddaten.Datum = ReadDateTime(item.Wert);
    return true;
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TFahrtenschreiber::Schreiben(void* daten) {
  // These values are read back as attributes, which in XML belong to the start tag, so they are
  // written before the entries, which are child nodes.
  SchreibeString("Zugnummer", Grunddaten.Zugnummer);
  SchreibeString("TfNummer", Grunddaten.TfNummer);
  SchreibeDatumZeit("Datum", Grunddaten.Datum);
  bool kinder = TRovuXMLObjekt::Schreiben(daten);
  for (const auto& e : Eintraege) {
    e->SpeichernEingebettet("FahrtEintrag", this, daten);
    kinder = true;
  }
  return kinder;
}

uint32_t TFahrtenschreiber::LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname,
                                       void* daten) {
  // The recorder shown may hold a run not saved yet: a file that holds no
  // recording at all (missing, or nothing of it read) gives it back as it was.
  TFahrtenschreiber vorher;
  // The copy has to be taken before Leeren. If loading fails, Kopieren also throws away whatever
  // was read up to then.
  vorher.Kopieren(*this);
  Leeren();
  const uint32_t ergebnis = TRovuXMLObjekt::LadenDatei(basisVerzeichnis, dateiname, daten);
  if (ergebnis != XMLErgebnisOK) Kopieren(vorher);
  return ergebnis;
}

// Splits the range into pages of 8000 that overlap by 500, so each begins 7500 after the one
// before. From 0 to 20000 this gives 0 to 8000, 7500 to 15500 and 15000 to 23000. The last page
// keeps its full length beyond xMax, and even an empty range gives one page.
std::vector<TDruckSeite> FahrtenschreiberDruckSeiten(float xMin, float xMax) {
  constexpr float kSeitenlaenge = 8000.0f;
  constexpr float kUeberlappung = 500.0f;
  // A distance read from a damaged file must not start an endless print.
  constexpr size_t kMaxSeiten = 1000;
  std::vector<TDruckSeite> seiten;
  float anfang = xMin;
  for (;;) {
    const float ende = anfang + kSeitenlaenge;
    seiten.push_back({anfang, ende});
    // Negated so that a NaN range ends after one page.
    if (!(ende < xMax) || seiten.size() >= kMaxSeiten) break;
    const float naechster = ende - kUeberlappung;
    if (!(naechster > anfang)) break;  // beyond float precision
    anfang = naechster;
  }
  return seiten;
}
