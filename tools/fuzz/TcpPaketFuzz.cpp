// libFuzzer driver for the packet reader: any bytes are one message from a
// peer. Reading never crashes, never exceeds its bounds, and a message it
// accepts writes back in as many bytes as it consumed (attributes move
// before children), which read again write the same bytes; the hello root
// reads it the same way. Interpreting and executing what was read never
// fails. The judgement of a connection's first bytes without reading them
// (NachrichtFehlt) agrees with the reader under the default bounds and
// under narrow ones: whole where the reader takes the message, exactly at
// its end and not before; broken where, and only where, the reader refuses
// it, the hello's reader too; short where the reader runs out of bytes,
// asking for more than there are.
// Build and run: scripts/fuzz.sh tcp <seconds>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/RovuMeldungen.h"
#include "network/RovuNetzwerkKontext.h"
#include "network/RovuTCPPaket.h"
#include "network/RovuTCPVerbindung.h"
#include "platform/net/Stream.h"

namespace {

void Pruefen(TTCPPaketKnoten& wurzel, const uint8_t* data, size_t size) {
  platform::net::MemoryStream s(std::vector<uint8_t>(data, data + size));
  TTCPLeser leser(s);
  if (!wurzel.Empfangen(leser, TNetzwerkRueckrufe{})) return;
  if (leser.Bytes != s.position || leser.Bytes > leser.Grenzen.NachrichtBytes) std::abort();
  std::vector<uint8_t> geschrieben;
  wurzel.Schreiben(geschrieben);
  if (geschrieben.size() != leser.Bytes || wurzel.Umfang() != geschrieben.size()) std::abort();
  platform::net::MemoryStream wieder(geschrieben);
  TTCPLeser leser2(wieder);
  TTCPPaketKnoten zweit;
  if (!zweit.Empfangen(leser2, TNetzwerkRueckrufe{})) std::abort();
  std::vector<uint8_t> nochmal;
  zweit.Schreiben(nochmal);
  if (nochmal != geschrieben) std::abort();
  wurzel.Auswerten();
  TNetzwerkKontext kontext;
  wurzel.Ausfuehren(&kontext);
}

// The reader and the judgement of the first bytes under `grenzen`.
void FehltPruefen(const uint8_t* data, size_t size, const TTCPGrenzen& grenzen) {
  bool gebrochen = true;
  const size_t fehlt = NachrichtFehlt(data, size, grenzen, &gebrochen);
  if (fehlt != 0 && fehlt <= size) std::abort();
  if (gebrochen && fehlt != 0) std::abort();
  platform::net::MemoryStream s(std::vector<uint8_t>(data, data + size));
  TTCPLeser leser(s, grenzen);
  TTCPPaketKnoten wurzel;
  if (wurzel.Empfangen(leser, TNetzwerkRueckrufe{})) {
    if (fehlt != 0 || gebrochen || NachrichtFehlt(data, leser.Bytes, grenzen) != 0) std::abort();
    if (leser.Bytes > 0 && NachrichtFehlt(data, leser.Bytes - 1, grenzen) <= leser.Bytes - 1) std::abort();
  } else if ((fehlt == 0) != !leser.Fehler.empty() || gebrochen != !leser.Fehler.empty()) {
    std::abort();
  }
  // A hello judged broken is refused from its bytes by the hello's own
  // reader, which gives the reason.
  if (gebrochen) {
    platform::net::MemoryStream h(std::vector<uint8_t>(data, data + size));
    TTCPLeser hl(h, grenzen);
    TTCP_0001_Connect hallo;
    if (hallo.Empfangen(hl, TNetzwerkRueckrufe{}) || hl.Fehler.empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTCPPaketKnoten knoten;
  Pruefen(knoten, data, size);
  TTCP_0001_Connect hello;
  Pruefen(hello, data, size);
  FehltPruefen(data, size, TTCPGrenzen{});
  TTCPGrenzen eng;
  eng.NachrichtBytes = 300;
  eng.AttributBytes = 100;
  eng.Tiefe = 4;
  eng.AttributeJeKnoten = 3;
  eng.KinderJeKnoten = 3;
  eng.EintraegeJeNachricht = 10;
  FehltPruefen(data, size, eng);
  return 0;
}
