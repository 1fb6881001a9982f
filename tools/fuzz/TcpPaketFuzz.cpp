// libFuzzer driver for the packet reader: any bytes are one message from a
// peer. Reading never crashes, never exceeds its bounds, and a message it
// accepts writes back in as many bytes as it consumed (attributes move
// before children), which read again write the same bytes; the hello root
// reads it the same way. Interpreting and executing what was read never
// fails.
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
  return 0;
}
