#pragma once
// The train data of train protection: what an on-board unit of PZB or LZB
// must know of its train (brake percentage, brake type, maximum speed,
// length, driver and train number) and the train type derived from them.
// The train builds them when it is placed and hands them to its cab; cab
// files carry them as embedded elements (basic and substitute data), and
// desks send them. Each class adds fields to the one before it; a copy takes
// what both sides have.
#include <cstdint>
#include <string>

#include "foundation/RovuXMLObjekt.h"

class TZugsicherungsparameter : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Zugsicherungsparameter"; }

  // Copies every field the other object has too; fields of a higher class
  // than the source's stay.
  virtual void Zuweisen(const TZugsicherungsparameter& quelle);
};

// Train types.
inline constexpr uint8_t ZugartKeine = 0, ZugartU = 1, ZugartM = 2, ZugartO = 3;

class TIndusiParameter : public TZugsicherungsparameter {
 public:
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Zuweisen(const TZugsicherungsparameter& quelle) override;
  // The train type a brake percentage gives: O from 111, M from 66, else U.
  virtual uint8_t ZugartErmitteln(float brh) const;
  // Sets the train type from a brake percentage.
  void ZugartBestimmen(float brh) { Zugart = ZugartErmitteln(brh); }

  uint8_t Zugart = ZugartKeine;  // not stored
  uint16_t BRH = 40;             // "BRH": brake hundredths
};

class TIndusiRechnergesteuertParameter : public TIndusiParameter {
 public:
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Zuweisen(const TZugsicherungsparameter& quelle) override;
  // A brake type below 4 always gives U.
  uint8_t ZugartErmitteln(float brh) const override;

  uint8_t Datenquelle = 0;         // 0 basic data, 1 substitute data, 2 the train's own; not stored
  std::string TfNummer = "-";      // "TfNummer": driver number
  std::string Zugnummer;           // "Zugnummer"
  uint16_t BRA = 1;                // "BRA": brake type
};

class TIndusiLZBParameter : public TIndusiRechnergesteuertParameter {
 public:
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Zuweisen(const TZugsicherungsparameter& quelle) override;
  // How far ahead the LZB takes targets into account, from BRH and VMZ.
  void VorausschauweiteBerechnen();

  uint16_t VMZ = 100;              // "VMZ": maximum speed, km/h
  uint16_t ZL = 400;               // "ZL": train length, m
  uint16_t Vorausschauweite = 0;   // m; not stored
};
