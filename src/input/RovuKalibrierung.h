#pragma once
// The calibration of one analog axis: a raw value becomes a command value
// -1000..1000 either through three calibrated points with a dead zone round
// the centre or through a characteristic curve whose y values are controller
// steps; and the input device whose axes carry such calibrations.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/RovuKennfeld2D.h"
#include "input/RovuEingabegeraet.h"

class TKalibrierung;

// Steps of a curve to either side of zero: the command value has 1000 units
// to a side, so more steps could not be told apart (nor reached by an axis).
inline constexpr int32_t KalibrierungStufenMax = 1000;

// The calibration window's panel of one axis: it edits a copy of the axis
// and shows the live values (the window layer implements it).
class TKalibrierAnzeige {
 public:
  virtual ~TKalibrierAnzeige() = default;
  virtual TKalibrierung& Kopie() = 0;
  // Shows the copy's values; `stufe` is the step number to show.
  virtual void WerteAnzeigen(int32_t stufe) = 0;
};

class TKalibrierung : public TRovuXMLObjekt {
 public:
  TKalibrierung();
  ~TKalibrierung() override;

  std::string DateiTyp() override { return "Kalibrierung"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // After the element: the step range from the curve's smallest and largest
  // y; a curve whose steps lie beyond KalibrierungStufenMax is reported and
  // not taken (the axis keeps no curve).
  uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) override;

  int32_t Umrechnen(int32_t rohwert) const;
  // Without a panel: Rohwert and Achswert; with one, the panel's copy takes
  // the value and the panel shows it.
  void RohwertSetzen(int32_t rohwert);
  // The controller step a command value stands for in curve mode.
  int32_t Stufe(int32_t achswert) const;
  bool PlatineErkannt() const;
  void Kopieren(const TKalibrierung& quelle);
  // A new empty curve; curve mode and board assignment off.
  void KennlinieZuruecksetzen();
  // StufenUnten/StufenOben := the curve's smallest/largest y, rounded.
  void StufenAusKennlinie();

  // The calibration panel: binding copies this axis into the panel's copy.
  void FrameBinden(TKalibrierAnzeige* anzeige);
  void AusFrameUebernehmen();
  void FrameLoesen() { KalibrierFrame = nullptr; }

  // The curve proposal: the step counts of the dialog ("Anzahl Stufen unten"
  // is a count of steps below zero, kept as StufenUnten = -count) and the
  // straight line from -below at Unten to +above at Oben.
  int32_t StufenUntenAnzahl() const { return -StufenUnten; }
  // Each count is limited to 0..KalibrierungStufenMax.
  void StufenAnzahlSetzen(int32_t unten, int32_t oben);
  // The proposal's x range and point count (false when Unten = Oben).
  bool VorschlagBereich(float& xStart, float& xEnde, int32_t& punkte) const;
  float VorschlagWert(float x) const;
  // Installs the curve's proposal callbacks; `stufenAbfragen` asks the user
  // for the two counts (false: cancelled).
  void VorschlagBinden(TKennfeld2D& kurve, std::function<bool(TKalibrierung&)> stufenAbfragen);

  TKalibrierAnzeige* KalibrierFrame = nullptr;
  int32_t StufenUnten = 0;  // the curve's lowest step (0 or negative)
  int32_t StufenOben = 0;
  bool Kennlinienmodus = false;
  std::unique_ptr<TKennfeld2D> Kennlinie;
  bool Platinenzuordnung = false;
  int32_t ObjektIndex = 0;
  int32_t Rohwert = 0;
  int32_t Achswert = 0;
  int32_t Unten = 1000;
  int32_t Mitte = 0;
  int32_t Oben = -1000;
  int32_t Totbereich = 0;
};

class TEingabegeraetAchsen : public TEingabegeraet {
 public:
  using TEingabegeraet::TEingabegeraet;
  ~TEingabegeraetAchsen() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Resets every curve first; points and dead zones the file does not name stay.
  uint32_t LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) override;
  uint32_t DirectInputSetzen(platform::input::InputSystem* system) override;
  // Reads the raw axis values into the calibrations.
  virtual void AchsenAktualisieren() = 0;

  void AchsenFreigeben() { Achsen.clear(); }
  void KennlinienZuruecksetzen();

  std::vector<std::unique_ptr<TKalibrierung>> Achsen;

 private:
  // The load running has met an axis the device does not have.
  bool FFremdeAchsen = false;
  // The axes the load running has read, a bit each.
  std::array<uint32_t, 2> FAchsenGelesen{};
};
