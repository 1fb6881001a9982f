/*
 * Builds a fixed-layout datagram with a time, a second double, one byte and a checksum, and sends
 * it by UDP. The sender keeps one double for each known `art`; set it before sending, as the send
 * picks it up from there. The clock and the sending step can each be replaced by a callback.
 */
#include "network/UDPEreignis.h"

#include <cstring>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuMeldungen.h"
#include "platform/net/Udp.h"

namespace {

// Slot in `werte_`, or -1 for an `art` that has none; callers must test for it before indexing.
int ArtIndex(uint8_t art) {
  switch (art) {
    case 1: return 0;
    case 5: return 1;
    case 12: return 2;
    default: return -1;
  }
}

void DoubleSchreiben(uint8_t* ziel, double wert) {
  uint64_t bits = 0;
  std::memcpy(&bits, &wert, sizeof bits);
  // Lowest byte first whatever the machine's byte order: 1.0 becomes six bytes 00, then F0, 3F.
  for (int i = 0; i < 8; ++i) ziel[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

TPruefwertTabelle Pruefwert32TabelleErzeugen(uint32_t polynom) {
  TPruefwertTabelle t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Shifts right and tests the lowest bit, so `polynom` must be given in its bit-reversed form.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? polynom ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

uint32_t Pruefwert32(const TPruefwertTabelle& tabelle, const uint8_t* bytes, size_t anzahl) {
  // Starting value and final inversion cancel out for zero bytes, which give 0.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < anzahl; ++i) c = tabelle[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

TUDPEreignisDatagramm UDPEreignisDatagramm(const TPruefwertTabelle& tabelle, double zeit, double wert,
                                           uint8_t wertByte) {
  TUDPEreignisDatagramm d{};
  d[0] = 0xFF;
  d[1] = 0x00;
  DoubleSchreiben(&d[2], zeit);
  DoubleSchreiben(&d[10], wert);
  d[18] = wertByte;
  // Must follow the writes above, since it covers the bytes in front of the checksum.
  const uint32_t p = Pruefwert32(tabelle, d.data(), UDPEreignisPruefLaenge);
  for (int i = 0; i < 4; ++i) d[UDPEreignisPruefLaenge + static_cast<size_t>(i)] = static_cast<uint8_t>(p >> (8 * i));
  return d;
}

TUDPEreignisSender::TUDPEreignisSender() = default;
TUDPEreignisSender::~TUDPEreignisSender() = default;

double TUDPEreignisSender::Wert(uint8_t art) const {
  const int i = ArtIndex(art);
  return i < 0 ? 0.0 : werte_[i];
}

void TUDPEreignisSender::WertSetzen(uint8_t art, double wert) {
  const int i = ArtIndex(art);
  if (i >= 0) werte_[i] = wert;
}

void TUDPEreignisSender::UDPEreignisSenden(uint8_t wert, uint8_t art) {
  if (Unterdrueckt) return;
  const double zeit = Jetzt ? Jetzt() : ::Jetzt();
  // An `art` without a slot sends the time in both doubles.
  const double zweiter = ArtIndex(art) < 0 ? zeit : Wert(art);
  const TUDPEreignisDatagramm d = UDPEreignisDatagramm(Tabelle, zeit, zweiter, wert);
  if (Senden) {
    Senden(d);
    return;
  }
  // Created at the first real send and kept for later ones; with a `Senden` callback it is never
  // reached.
  if (!socket_) socket_ = std::make_unique<platform::net::UdpSender>();
  std::string fehler;
  if (!socket_->send(Host, Port, d.data(), d.size(), fehler)) {
    // A failed send is only reported; the datagram is not repeated and the caller learns nothing.
    MeldungAusgeben(fehler, "UDP-Ereignis an " + Host + ":" + std::to_string(Port) + " nicht gesendet", 2);
  }
}
