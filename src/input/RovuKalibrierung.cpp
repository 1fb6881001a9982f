/*
 * Converts raw axis values into command values and keeps the calibrations of a device's axes in
 * its layout file. RohwertSetzen passes a raw value through Umrechnen, into the axis itself or,
 * while a calibration panel is bound, into the panel's copy, which AusFrameUebernehmen brings
 * back. StufenUnten and StufenOben scale curve mode and are derived from the curve, so they have
 * to be renewed after the curve changes. The device class loads and saves its axes by position and
 * restores them when a file cannot be loaded.
 */
#include "input/RovuKalibrierung.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuXML.h"

namespace {

// x raw value, y controller step; a proposal places one point per step.
std::unique_ptr<TKennfeld2D> NeueKennlinie() {
  auto k = std::make_unique<TKennfeld2D>("1", "1", 1.0f, 1.0f);
  k->Abtastfaktor = 1;
  return k;
}

int32_t Begrenzt(int32_t w) { return std::clamp(w, -1000, 1000); }

// R(zaehler / nenner x 1000) in magnitude; a divisor of 0 gives 0.
int32_t Betrag(double zaehler, double nenner) {
  if (nenner == 0.0) return 0;
  return std::abs(RundenGanz(zaehler / nenner * 1000.0));
}

// "K" followed by a decimal number 0..46; -1 otherwise.
int32_t AchsNummer(const std::string& name) {
  // The upper limit keeps each number inside the two 32-bit masks of axes read. "K7" and "K07"
  // both give 7, "K47" gives -1.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'K') return -1;
  int32_t n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n <= 46 ? n : -1;
}

}  // namespace

TKalibrierung::TKalibrierung() : Kennlinie(NeueKennlinie()) {}
TKalibrierung::~TKalibrierung() = default;

int32_t TKalibrierung::Umrechnen(int32_t r) const {
  if (Kennlinienmodus) {
    const double y = Kennlinie->Wert(static_cast<float>(r), true, 1.0f);
    // StufenUnten is negative here, which gives the result its sign: y = -2 with StufenUnten = -4
    // is 2 * 1000 / -4 = -500. A side without steps gives 0 instead of a division by zero.
    if (y < 0) return StufenUnten == 0 ? 0 : Begrenzt(RundenGanz(-y * 1000.0 / StufenUnten));
    return StufenOben == 0 ? 0 : Begrenzt(RundenGanz(y * 1000.0 / StufenOben));
  }
  const double U = Unten, M = Mitte, O = Oben, T = Totbereich, x = r;
  if (x > M - T && x < M + T) return 0;
  int32_t w = 0;
  // The ends may lie either way round, so the side of the centre that counts as positive depends
  // on Oben. The dead zone is taken off both distance and span, so the value starts at 0 on its
  // edge: with Unten 1000, Mitte 0, Oben -1000 and Totbereich 100, raw -550 gives -450 / -900,
  // that is 500.
  if (O > M) {
    if (x >= M + T) w = Betrag(x - M - T, O - M - T);
    else w = -Betrag(x - M + T, U - M + T);
  } else {
    if (x <= M - T) w = Betrag(x - M + T, O - M + T);
    else w = -Betrag(x - M - T, U - M - T);
  }
  // A raw value beyond a calibrated end would otherwise exceed 1000.
  return Begrenzt(w);
}

// Reverses the scaling of curve mode: with StufenUnten = -4, -500 becomes -0.5 * 4 = -2.
int32_t TKalibrierung::Stufe(int32_t achswert) const {
  const double anteil = achswert / 1000.0;
  return RundenGanz(achswert < 0 ? anteil * -StufenUnten : anteil * StufenOben);
}

void TKalibrierung::RohwertSetzen(int32_t rohwert) {
  if (!KalibrierFrame) {
    Rohwert = rohwert;
    Achswert = Umrechnen(rohwert);
    return;
  }
  TKalibrierung& kopie = KalibrierFrame->Kopie();
  kopie.Rohwert = rohwert;
  kopie.Achswert = kopie.Umrechnen(rohwert);
  // The step shown follows the axis's own curve mode and steps.
  KalibrierFrame->WerteAnzeigen(Kennlinienmodus ? Stufe(kopie.Achswert) : kopie.Achswert);
}

// Judges the last Achswert, so RohwertSetzen has to run first. With StufenOben = 4, a value of 250
// is step 1 and matches, 500 is step 2 and does not.
bool TKalibrierung::PlatineErkannt() const { return Platinenzuordnung && Kennlinienmodus && Stufe(Achswert) == 1; }

// KalibrierFrame is left out: a panel's copy that pointed to its own panel would pass raw values
// on instead of keeping them. The curve's content is copied into the existing object, so each axis
// goes on owning its own.
void TKalibrierung::Kopieren(const TKalibrierung& q) {
  Unten = q.Unten;
  Mitte = q.Mitte;
  Oben = q.Oben;
  Totbereich = q.Totbereich;
  ObjektIndex = q.ObjektIndex;
  Rohwert = q.Rohwert;
  Achswert = q.Achswert;
  Platinenzuordnung = q.Platinenzuordnung;
  Kennlinienmodus = q.Kennlinienmodus;
  Kennlinie->Kopieren(*q.Kennlinie);
  StufenUnten = q.StufenUnten;
  StufenOben = q.StufenOben;
}

// Replaces the curve object, so pointers to the old one become invalid. The three points, the dead
// zone and the step counts stay.
void TKalibrierung::KennlinieZuruecksetzen() {
  Kennlinie = NeueKennlinie();
  Kennlinienmodus = false;
  Platinenzuordnung = false;
}

void TKalibrierung::StufenAusKennlinie() {
  if (Kennlinie->Punkte.empty()) {
    StufenUnten = StufenOben = 0;
    return;
  }
  StufenUnten = RundenGanz(Kennlinie->MinY());
  StufenOben = RundenGanz(Kennlinie->MaxY());
}

void TKalibrierung::FrameBinden(TKalibrierAnzeige* anzeige) {
  KalibrierFrame = anzeige;
  if (!anzeige) return;
  anzeige->Kopie().Kopieren(*this);
  // The counts may still be those of a proposal, so they are derived from the curve again, and the
  // copy gets the same ones.
  StufenAusKennlinie();
  anzeige->Kopie().StufenUnten = StufenUnten;
  anzeige->Kopie().StufenOben = StufenOben;
}

void TKalibrierung::AusFrameUebernehmen() {
  if (KalibrierFrame) Kopieren(KalibrierFrame->Kopie());
}

void TKalibrierung::StufenAnzahlSetzen(int32_t unten, int32_t oben) {
  // The counts size the proposal's points: never more than the range.
  StufenUnten = -std::clamp(unten, 0, KalibrierungStufenMax);
  StufenOben = std::clamp(oben, 0, KalibrierungStufenMax);
}

bool TKalibrierung::VorschlagBereich(float& xStart, float& xEnde, int32_t& punkte) const {
  if (Unten == Oben) return false;
  xStart = static_cast<float>(std::min(Unten, Oben));
  xEnde = static_cast<float>(std::max(Unten, Oben));
  // One point per step plus one for zero: 4 below and 5 above make 10. Without steps there would
  // be a single point, hence the minimum of 2.
  punkte = std::max(2, StufenUntenAnzahl() + 1 + StufenOben);
  return true;
}

float TKalibrierung::VorschlagWert(float x) const {
  const float unten = static_cast<float>(StufenUntenAnzahl());
  // Unten and Oben must differ, which VorschlagBereich checks. With Unten 1000, Oben -1000, 4
  // steps below and 5 above, x = 1000 gives -4, x = 0 gives 0.5 and x = -1000 gives 5.
  return (x - static_cast<float>(Unten)) / static_cast<float>(Oben - Unten) * (static_cast<float>(StufenOben) + unten) -
         unten;
}

void TKalibrierung::VorschlagBinden(TKennfeld2D& kurve, std::function<bool(TKalibrierung&)> stufenAbfragen) {
  kurve.Abtastfaktor = 1;
  // The counts are asked for first because the point count depends on them. Both callbacks hold a
  // bare pointer to this axis, so it must outlive their use by the curve.
  kurve.Vorauswahl = [this, stufenAbfragen](float& xStart, float& xEnde, int32_t& punkte, int32_t& stufen) {
    if (!stufenAbfragen || !stufenAbfragen(*this)) return false;
    stufen = 1;
    return VorschlagBereich(xStart, xEnde, punkte);
  };
  kurve.Vorschlagsfunktion = [this](float x) { return VorschlagWert(x); };
}

bool TKalibrierung::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    if (n == "Kennlinie") {
      Kennlinie->LadenEingebettet(this, daten);
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  if (n == "Unten") Unten = ReadInteger(item.Wert);
  else if (n == "Mitte") Mitte = ReadInteger(item.Wert);
  else if (n == "Oben") Oben = ReadInteger(item.Wert);
  else if (n == "Totbereich") Totbereich = ReadInteger(item.Wert);
  else if (n == "Platinenzuordnung") Platinenzuordnung = ReadBoolean(item.Wert, Platinenzuordnung);
  else if (n == "Kennlinienmodus") Kennlinienmodus = ReadBoolean(item.Wert, Kennlinienmodus);
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TKalibrierung::Schreiben(void* daten) {
  // A point or dead zone missing from a layout keeps what the axis held before
  // loading (a desk's own lever ends, an earlier calibration): each is written
  // even at 0, or a lever end at 0 would come back as the other.
  SchreibeIntegerImmer("Unten", Unten);
  SchreibeIntegerImmer("Mitte", Mitte);
  SchreibeIntegerImmer("Oben", Oben);
  SchreibeIntegerImmer("Totbereich", Totbereich);
  // LadenDatei turns both flags off before reading, so a layout that lacks them leaves them off.
  SchreibeBoolean("Platinenzuordnung", Platinenzuordnung);
  SchreibeBoolean("Kennlinienmodus", Kennlinienmodus);
  TRovuXMLObjekt::Schreiben(daten);
  Kennlinie->SpeichernEingebettet("Kennlinie", this, daten);
  return true;
}

uint32_t TKalibrierung::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  const uint32_t ergebnis = TRovuXMLObjekt::LadenEingebettet(eltern, daten);
  StufenAusKennlinie();
  // The steps become the counts of the curve proposal, which places a point
  // per step: a curve beyond the range would make it allocate without bound.
  if (StufenUnten < -KalibrierungStufenMax || StufenOben > KalibrierungStufenMax) {
    XMLWertAblehnen("Kennlinie mit Stufen von " + std::to_string(StufenUnten) + " bis " + std::to_string(StufenOben) +
                    " (erlaubt sind -" + std::to_string(KalibrierungStufenMax) + " bis " +
                    std::to_string(KalibrierungStufenMax) + "); die Achse bleibt ohne Kennlinie");
    // Refuses the curve alone: points and dead zone just read stay, the empty curve sets both step
    // counts to 0, and the load's result is unchanged.
    KennlinieZuruecksetzen();
    StufenAusKennlinie();
  }
  return ergebnis;
}

TEingabegeraetAchsen::~TEingabegeraetAchsen() = default;

void TEingabegeraetAchsen::KennlinienZuruecksetzen() {
  for (auto& a : Achsen) a->KennlinieZuruecksetzen();
}

bool TEingabegeraetAchsen::Lesen(const TParse& item, void* daten) {
  if (TEingabegeraet::Lesen(item, daten)) return true;
  if (!IstKnoten(item)) return false;
  const int32_t i = AchsNummer(item.Name);
  if (i < 0) return false;
  // Axis 35, for example, is bit 3 of the second mask.
  EinmaligesElement(item, i < 32 ? FAchsenGelesen[0] : FAchsenGelesen[1], static_cast<unsigned>(i % 32));
  if (static_cast<size_t>(i) < Achsen.size()) {
    Achsen[static_cast<size_t>(i)]->LadenEingebettet(this, daten);
  } else {
    // An axis this device does not have (a layout of another device): read
    // past, and the layout is one read in part, since saving it drops that.
    // Said for the first: the others follow from it.
    if (!FFremdeAchsen) {
      FFremdeAchsen = true;
      const std::string meldung = "Achse " + std::string(item.Name) + " gibt es bei diesem Gerät nicht (" +
                                  std::to_string(Achsen.size()) + " Achsen); sie und weitere werden nicht gelesen in " +
                                  XMLLeseStelle();
      if (!XMLAblehnungMelden("", meldung)) MeldungAusgeben("", meldung, 2);
    }
    TKalibrierung verworfen;
    verworfen.LadenEingebettet(this, daten);
  }
  return true;
}

bool TEingabegeraetAchsen::Schreiben(void* daten) {
  TEingabegeraet::Schreiben(daten);
  // The name is the position in Achsen, so a different order of axes would hand the stored
  // calibrations to the wrong ones.
  for (size_t i = 0; i < Achsen.size(); ++i) Achsen[i]->SpeichernEingebettet("K" + std::to_string(i), this, daten);
  return true;
}

uint32_t TEingabegeraetAchsen::LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname,
                                          void* daten) {
  // A file that gives no layout must not cost the axes their curves and
  // calibration either: they are put back.
  std::vector<std::unique_ptr<TKalibrierung>> vorher;
  // Contents are saved and not the objects, so pointers to the axes stay valid through a failed
  // load.
  for (const auto& a : Achsen) {
    vorher.push_back(std::make_unique<TKalibrierung>());
    vorher.back()->Kopieren(*a);
  }
  KennlinienZuruecksetzen();
  FFremdeAchsen = false;
  FAchsenGelesen = {};
  const uint32_t ergebnis = TEingabegeraet::LadenDatei(basisVerzeichnis, dateiname, daten);
  if (ergebnis != XMLErgebnisOK)
    for (size_t i = 0; i < Achsen.size() && i < vorher.size(); ++i) Achsen[i]->Kopieren(*vorher[i]);
  return ergebnis;
}

uint32_t TEingabegeraetAchsen::DirectInputSetzen(platform::input::InputSystem* system) {
  const uint32_t ergebnis = TEingabegeraet::DirectInputSetzen(system);
  // The device has no axes from here until the derived class adds those of the opened controller.
  AchsenFreigeben();
  return ergebnis;
}
