#pragma once
// The continuous train protection (LZB): over a stretch of line that begins
// with "LZB-Anfang" and ends with "LZB-Ende" it guides the train with a cab
// display of the permitted speed, the target speed and the distance to the
// target, and supervises the train against them. Its guidance runs as
// processes whose records it merges each step. Outside guidance its embedded
// computer-controlled PZB supervises the train; while the LZB guides, that
// part stands by. TLZB80Basis adds the "Ende" lamp, the look-ahead distance
// from the train data, and the status text; TLZB80_I80 is the cab's kind.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cab/protection/RovuPZB_IndusiBasis.h"
#include "run/Zugsicherungsparameter.h"

class TIndusiI60R;

// The LZB's lamps in the order of their names.
enum : uint8_t {
  LZBLM1000Hz = 0,
  LZBLMZugartU = 1,
  LZBLMZugartM = 2,
  LZBLMZugartO = 3,
  LZBLMH = 4,
  LZBLMG = 5,
  LZBLME40 = 6,
  LZBLMB = 7,
  LZBLMEL = 8,
  LZBLMV40 = 9,
  LZBLMS = 10,
  LZBLMUe = 11,
  LZBLMPruefen = 12,
};
// Its instruments.
enum : uint8_t {
  LZBInstrZielGeschw = 0,
  LZBInstrAFBSollGeschw = 1,
  LZBInstrSollGeschw = 2,
  LZBInstrZielweg = 3,
  LZBBalkenZielweg = 4,
};

// Track events that begin and end guidance.
inline constexpr int32_t EreignisLZBAnfang = 1003001;
inline constexpr int32_t EreignisLZBEnde = 3002;

class TLZBBasis : public TIndusiBasis {
 public:
  ~TLZBBasis() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void GeaendertSetzen(bool wert) override;
  void GeaendertZuruecksetzen() override;
  void VollstaendigSenden(bool wert) override;
  // The LZB's part, then the PZB part's; the hold request once.
  void BediendatenSchreiben(TBediendaten& bd) override;
  std::string Zwangsbremsgrund() override;
  void Schalten(uint8_t wert) override;
  uint8_t ZustandSetzen(uint8_t zustand) override;
  void ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten, TFahrtenschreiber* schreiber,
                      TStreckenvorschau* vorschau, float spAnfang, bool spieler) override;
  // A desk's train data, taken only below 1 m/s: guidance ends.
  void ParameterSetzen(const TZugsicherungsparameter& daten) override;
  // "LZB-Anfang" and "LZB-Ende"; every event reaches the PZB part too.
  void EreignisVerarbeiten(const TEreignis& ereignis) override;
  void ZugartenAuflisten(TTextListe& liste, bool nurFreigegeben) override;
  void Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override;
  void MelderEreignis(TInstrument* element, bool links, bool gedrueckt) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;
  void Ueberwachen(TFstSchritt& schritt) override;

  // The active data's look-ahead distance.
  virtual void VorausschauweiteBestimmen() = 0;

  uint8_t SummerPhase = 0;         // last blink phase applied to the buzzer
  bool HalteAnforderung = false;   // ask the vehicle once to hold its speed control
  uint16_t GesendetZielweg = 0;
  float GesendetvSoll = 0, GesendetvZiel = 0;
  uint8_t BdZwangsbremsung = 0;    // the record's forced braking as written last
  uint8_t RischaVorher = 0;
  float RueckwaertsZeit = 0;
  std::unique_ptr<TIndusiI60R> PZB;
  std::array<std::string, 13> NameLM;
  std::array<TMelderDX*, 13> LM{};
  TIndusiLZBParameter Grunddaten;       // "IndusiGrunddaten"
  TIndusiLZBParameter Ersatzzugdaten;   // "IndusiErsatzzugdaten"
  TIndusiLZBParameter AktiveDaten;
  std::unique_ptr<TLZBProzessInfo> LZBInfo;
  bool LZBAktiv = false;
  bool PZBHupe = false;            // the PZB part's horn as last applied
  std::array<std::string, 5> NameInstr;
  std::array<TInstrument*, 5> Instr{};
  std::unique_ptr<TSoundDatenKlasse> Schnarre;  // "SoundIndusiSchnarre"
  int32_t SchnarreIndex = -1;

 protected:
  // The concrete kind creates its PZB part and its info record first.
  TLZBBasis(std::unique_ptr<TIndusiI60R> pzb, std::unique_ptr<TLZBProzessInfo> info);
  // The PZB part's lamp names from the LZB's.
  virtual void PZBNamenSetzen();

 private:
  void ProzesseSchrittMergen(TFstSchritt& schritt, uint16_t codeVorher, bool anforderungVorher);
  void InstrumentZeigen(uint8_t index, float wert, bool zahl);
  void SummerSchalten();
};

class TLZB80Basis : public TLZBBasis {
 public:
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  void ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten, TFahrtenschreiber* schreiber,
                      TStreckenvorschau* vorschau, float spAnfang, bool spieler) override;
  void ZugartenAuflisten(TTextListe& liste, bool nurFreigegeben) override;
  std::string Statustext() override;
  void Ueberwachen(TFstSchritt& schritt) override;
  void VorausschauweiteBestimmen() override;

  std::string NameLM500Hz, NameLMBefehl, NameLMEnde;  // "LM500Hz", "LMBefehl", "LMLZBEnde"
  TMelderDX* LMEnde = nullptr;
  uint8_t LMEndeZustand = 0;

 protected:
  explicit TLZB80Basis(std::unique_ptr<TIndusiI60R> pzb);
  void PZBNamenSetzen() override;
};

class TLZB80_I80 : public TLZB80Basis {
 public:
  TLZB80_I80();
};
