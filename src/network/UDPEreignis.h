#pragma once
// The event datagram of an outside research interface: 23 bytes, little-
// endian, that report an event with the local date-time, a value and the
// event's value byte, closed by a 32-bit table-driven check value over the
// 19 bytes before it. The sender keeps the destination, the check-value
// table (a reflected CRC-32; the polynomial is the interface's choice,
// 0xEDB88320 unless it gives another), the values of the event kinds 1, 5
// and 12, and a flag that suppresses sending.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::net {
class UdpSender;
}

using TPruefwertTabelle = std::array<uint32_t, 256>;

inline constexpr size_t UDPEreignisLaenge = 23;
inline constexpr size_t UDPEreignisPruefLaenge = 19;
using TUDPEreignisDatagramm = std::array<uint8_t, UDPEreignisLaenge>;

TPruefwertTabelle Pruefwert32TabelleErzeugen(uint32_t polynom = 0xEDB88320u);
uint32_t Pruefwert32(const TPruefwertTabelle& tabelle, const uint8_t* bytes, size_t anzahl);

// 0xFF, 0x00, the time stamp, the kind's value, the value byte, the check value.
TUDPEreignisDatagramm UDPEreignisDatagramm(const TPruefwertTabelle& tabelle, double zeit, double wert,
                                           uint8_t wertByte);

class TUDPEreignisSender {
 public:
  TUDPEreignisSender();
  ~TUDPEreignisSender();

  // Builds and sends one datagram (nothing while suppressed). For event
  // kinds 1, 5 and 12 the second double is the value kept for the kind,
  // for every other kind the time stamp again.
  void UDPEreignisSenden(uint8_t wert, uint8_t art);
  // The value kept for an event kind (0 for kinds that keep none).
  double Wert(uint8_t art) const;
  void WertSetzen(uint8_t art, double wert);

  std::string Host = "127.0.0.1";
  uint16_t Port = 0;
  bool Unterdrueckt = false;
  TPruefwertTabelle Tabelle = Pruefwert32TabelleErzeugen();
  // The current local date-time in days; the clock unless a test sets it.
  std::function<double()> Jetzt;
  // How the datagram leaves; a UDP socket unless a test sets it. A failed
  // send is reported and not repeated.
  std::function<void(const TUDPEreignisDatagramm&)> Senden;

 private:
  double werte_[3] = {0, 0, 0};
  std::unique_ptr<platform::net::UdpSender> socket_;
};
