#pragma once
// The RailDriver USB desk: 51 inputs (28 numbered buttons, named buttons and
// switches, seven levers), a three-digit LED display that can show one
// physical quantity of the driven vehicle, and a speaker. It is read as
// 16-byte input reports through the platform's HID layer, at most four
// times a second.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "input/FahrpultTypen.h"
#include "platform/input/Hid.h"

inline constexpr int32_t RailDriverEingaenge = 51;
inline constexpr int32_t RailDriverErsterHebel = 10;  // inputs 10..16 are levers
inline constexpr int32_t RailDriverHebel = 7;
inline constexpr uint16_t RailDriverHersteller = 0x05F3;
inline constexpr uint16_t RailDriverProdukt = 0x00D2;

// The desk's page as the desk drives it (the window layer implements it).
class TRailDriverSeite {
 public:
  virtual ~TRailDriverSeite() = default;
  // The display choice and the speaker check box.
  virtual void EinstellungenZeigen(int32_t ausgabeTyp, bool lautsprecher) = 0;
  virtual int32_t AusgabeTypGewaehlt() const = 0;
  virtual bool LautsprecherGewaehlt() const = 0;
  // Enables the display label, the display choice and the speaker check box.
  virtual void EinstellungenFreigeben() = 0;
  // Every button's indicator: red while its input is 1.
  virtual void TastenZeigen(std::span<const int32_t> werte) = 0;
  // The gauge of lever `hebel` (0..6) shows `wert`.
  virtual void HebelZeigen(int32_t hebel, int32_t wert) = 0;
};

// The input names in input-number order.
const std::vector<std::string>& RailDriverEingangNamen();
// A 16-byte input report as the 51 input values.
void RailDriverBerichtDekodieren(std::span<const uint8_t, 16> bericht, std::span<int32_t, RailDriverEingaenge> werte);
// The display texts: a whole number (three characters, a dash for the
// digits that do not fit) and a value with its decimal point after
// character `punkt` (1..3, 0 = none).
std::string RailDriverZahlText(int64_t n);
std::string RailDriverWertText(float x, int32_t& punkt);
// The seven segments of a character (bit 0 = segment a); 0 is blank.
uint8_t SiebenSegmente(char zeichen);
// The output report that shows the first three characters of `text`.
std::vector<uint8_t> RailDriverAnzeigeBericht(const std::string& text, int32_t punkt, int32_t laenge);

class TPIRailDriver : public TFahrpult {
 public:
  TPIRailDriver();
  ~TPIRailDriver() override;

  // "RailDriverAusgabeTyp" and "RailDriverLautsprecherAn", before the
  // attributes and elements of the axes.
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Anzeigen() override;
  void Abfragen(TZustandEingabe& eingaben, const float* physik) override;
  void TasteErfassen() override;
  // Opens the desk: 0 when one was found, E_FAIL otherwise.
  uint32_t DirectInputSetzen(platform::input::InputSystem* system) override;
  std::string Bezeichnung() override { return "P.I.-Raildriver"; }
  void AchsenAktualisieren() override;
  std::string LayoutDatei() override { return LayoutDateiMitEndung(".raildriver.xml"); }

  // The seven lever calibrations a desk gets when it is opened (the levers
  // read 255 at their lower end).
  void HebelKalibrierungenAnlegen();
  void TextAnzeigen(const std::string& text, int32_t punkt = 0);
  void ZahlAnzeigen(int32_t n);
  void WertAnzeigen(float x);
  void LautsprecherEin() { LautsprecherSchalten(true); }
  void LautsprecherAus() { LautsprecherSchalten(false); }
  // The input the user operated since the previous read, or -1.
  int32_t GeaenderterEingang();
  // The newest report into the current values (the last one stays in
  // effect when none arrived); false when the desk is gone.
  bool BerichtLesen();

  double LetzteAbfrage = 0;
  std::unique_ptr<platform::input::HidDevice> Geraet;
  int32_t EingabeLaenge = 0;
  int32_t AusgabeLaenge = 0;
  std::array<uint8_t, 16> Bericht{};
  std::array<int32_t, RailDriverEingaenge> WerteAlt{};
  std::array<int32_t, RailDriverEingaenge> WerteNeu{};
  uint8_t AusgabeTyp = 1;  // the quantity on the display, 0 = off
  bool LautsprecherAn = true;
  TRailDriverSeite* Seite = nullptr;  // not owned

 private:
  void LautsprecherSchalten(bool an);
  void Senden(const std::vector<uint8_t>& bericht);
  std::array<int32_t, RailDriverHebel> gezeigt_;
};
