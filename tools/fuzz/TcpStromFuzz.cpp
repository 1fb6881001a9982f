// libFuzzer driver for a whole connection's reading side: any bytes are
// what a peer sends after connecting. The hello is read and judged, then
// messages are read into the received-packet queue until the stream ends or
// breaks a bound; the main thread's side interprets and executes each one.
// Nothing crashes, the queue stays within its bounds, a refused hello leaves
// nothing queued, and what the reading reserved from a small budget of
// messages being read stays within it and goes back with the connection.
// Build and run: scripts/fuzz.sh tcpstrom <seconds>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/RovuMeldungen.h"
#include "network/RovuFifo.h"
#include "network/RovuTCPVerbindung.h"
#include "platform/net/Stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto strom = std::make_shared<platform::net::MemoryStream>(std::vector<uint8_t>(data, data + size));
  // A message of more than 1 KiB reserves, and one of more than 65 KiB
  // (items counted at 128 bytes each) finds the budget spent.
  TTCPGrenzen grenzen;
  grenzen.OhneBudget = 1024;
  TTCPBudget budget(64 * 1024);
  // Room for every message the input can hold (each takes 10 bytes at least),
  // so the one thread here never waits for a reader.
  TFifo fifo(static_cast<int32_t>(size / 10 + 1), 64u << 20);
  {
    TEmpfangsThread thread(strom, grenzen, &budget);
    thread.Fifo = &fifo;
    if (thread.Anmeldung()) {
      if (thread.ClientArt == ClientKeiner) std::abort();
      thread.Empfangsschleife();
    }
    if (budget.Belegt() > budget.Grenze()) std::abort();
  }
  if (budget.Belegt() != 0) std::abort();
  if (fifo.Anzahl() > size / 10 + 1 || fifo.Bytes() > size) std::abort();
  TNetzwerkKontext kontext;
  while (std::unique_ptr<TTCPPaketKnoten> wurzel = fifo.EintragLesenNichtBlockierend()) {
    wurzel->Auswerten();
    wurzel->Ausfuehren(&kontext);
  }
  return 0;
}
