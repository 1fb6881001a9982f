#pragma once
// The PZB/LZB training desk on a serial port. Its converter of eight
// inputs is read bit by bit through the port's modem lines alone: DTR
// clocks, RTS carries the command to the desk, CTS the result back. From
// nine read channels come ten inputs: the power controller and the brake
// valve as levers (0..1000) and eight buttons. It is read one channel per
// poll, at most twenty times a second.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "input/FahrpultTypen.h"
#include "platform/input/SerialLines.h"

inline constexpr int32_t DBFahrpultEingaenge = 10;  // inputs 0 and 1 are levers

// The desk's page as the desk drives it (the window layer implements it).
class TDBFahrpultSeite {
 public:
  virtual ~TDBFahrpultSeite() = default;
  // The port choice "Anschluß" with `port` selected.
  virtual void PortsZeigen(const std::vector<std::string>& ports, const std::string& port) = 0;
  virtual std::string PortGewaehlt() const = 0;
  // The eight button indicators (inputs 2..9): red while the input is 1.
  virtual void TastenZeigen(std::span<const int32_t> werte) = 0;
  // The two lever gauges, 0..1000 each.
  virtual void HebelZeigen(int32_t fahrschalter, int32_t fbv) = 0;
};

const std::vector<std::string>& DBFahrpultEingangNamen();
// The twelve bits sent to read channel c (1..9), exchange 1 first.
std::array<bool, 12> DBFahrpultSendebits(int32_t kanal);

class TDB_LZBPZB_Fahrpult : public TFahrpult {
 public:
  // Looks up the machine's serial ports; the first one is shown as the port
  // until one is chosen.
  TDB_LZBPZB_Fahrpult();
  ~TDB_LZBPZB_Fahrpult() override;

  // "DBFahrpultPort", before the attributes and elements of the axes.
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void Anzeigen() override;
  void Abfragen(TZustandEingabe& eingaben, const float* physik) override;
  void TasteErfassen() override;
  // Looks for the desk on the chosen port, or, when the user named the
  // ports to search, on each in their order until it answers: 0, or E_FAIL.
  // Opening a port drives its modem lines, which may reset or dial whatever
  // hangs there: no other port is opened.
  uint32_t DirectInputSetzen(platform::input::InputSystem* system) override;
  // Kept with its page while not found, so that a port can be chosen there.
  bool OhneGeraetWaehlbar() const override { return !Ports.empty(); }
  // The port the layout file in `ordner` names, before the desk is opened.
  void AnschlussLaden(const std::string& ordner) override;
  // The user chose `port` (empty: none).
  void PortWaehlen(const std::string& port);
  std::string Bezeichnung() override { return "PZB/LZB-Trainingsfahrpult"; }
  void AchsenAktualisieren() override;
  std::string LayoutDatei() override { return LayoutDateiMitEndung(".dbfahrpult.xml"); }

  // The two lever calibrations a desk gets when it is found.
  void HebelKalibrierungenAnlegen();
  bool PortOeffnen(const std::string& port);
  void PortSchliessen() { Port.reset(); }
  // All nine channels (10 ms apart) or the next one of the channel counter;
  // false when the port stopped answering.
  bool KanaeleLesen(bool alle);
  // One clocked exchange: sends `bit`, receives the desk's bit.
  bool BitTauschen(bool bit, bool& empfangen);
  // The last input whose value changed since the previous read, or -1.
  int32_t GeaenderterEingang();

  std::vector<std::string> Ports;
  std::unique_ptr<platform::input::SerialLines> Port;
  std::string PortText;
  // The port was named by the layout file, chosen on the page or found
  // answering; only such a port is opened, unless the user named the ports.
  bool PortFestgelegt = false;
  double LetzteAbfrage = 0;
  std::array<int32_t, DBFahrpultEingaenge> Eingaenge{};  // decoded from the channels
  std::array<int32_t, DBFahrpultEingaenge> WerteAlt{};
  std::array<int32_t, DBFahrpultEingaenge> WerteNeu{};
  int32_t Kanal = 1;  // the channel the next poll reads
  std::array<uint16_t, 3> Codes{};  // buttons of channels 7, 8, 9: 1, 3 or 7
  TDBFahrpultSeite* Seite = nullptr;  // not owned

 private:
  bool KanalLesen(int32_t kanal);
  void Dekodieren(int32_t kanal, uint16_t wert);
  void Ableiten();
};
