#pragma once
// The relay Indusi kinds a cab file names: "IndusiI54" with one train-type
// lamp and release once the brake pipe is below 2.2 bar; "IndusiI60" and its
// descendants "PZB60", "IndusiI60M", "IndusiI60DR" with a lamp per train type
// and release 6 s after the brake pipe was last above 2 bar.
#include <array>
#include <cstdint>
#include <string>

#include "cab/protection/RovuPZB_IndusiAnalog.h"

class TIndusiI54 : public TIndusiAnalog {
 public:
  TIndusiI54();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  void Ueberwachen(TFstSchritt& schritt) override;

  TMelderDX* LMZugart = nullptr;
  uint8_t LMZugartZustand = 0;
  uint8_t LMZugartModus = LampeAus;
  std::string NameLMZugart;  // "LMZugart"
};

class TIndusiI60 : public TIndusiAnalog {
 public:
  TIndusiI60();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  void Ueberwachen(TFstSchritt& schritt) override;

  // Lamps in the order O, M, U.
  std::array<TMelderDX*, 3> LMZugart{};
  std::array<std::string, 3> NameLMZugart;  // "LMZugartO", "LMZugartM", "LMZugartU"
  std::array<uint8_t, 3> LMZugartZustand{};
  std::array<uint8_t, 3> LMZugartModus{};
  float Loesewartezeit = 6.0f;  // s
  double ZeitHllHoch = 0;       // simulated date-time of the last brake-pipe pressure above 2 bar
};

class TPZB60 : public TIndusiI60 {
 public:
  TPZB60();
  // A "U" train runs as M: the kind has no U.
  void ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten, TFahrtenschreiber* schreiber,
                      TStreckenvorschau* vorschau, float spAnfang, bool spieler) override;
  bool Werte(uint8_t zugart, TIndusiWerte& werte) const override;
};

class TIndusiI60M : public TIndusiI60 {
 public:
  TIndusiI60M();
  // One row for every type.
  bool Werte(uint8_t zugart, TIndusiWerte& werte) const override;
};

class TIndusiI60DR : public TIndusiI60 {
 public:
  TIndusiI60DR();
  bool Werte(uint8_t zugart, TIndusiWerte& werte) const override;
};
