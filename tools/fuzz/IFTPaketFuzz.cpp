// libFuzzer driver for the IFT client's messages: any bytes are what an IFT
// client sends after its hello, read message by message with the IFT root as
// its receive thread reads them. Nothing crashes, a message whose leading
// word is below 2 is never accepted, and every accepted one is interpreted
// and executed without effect.
// Build and run: scripts/fuzz.sh ift <seconds>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/RovuMeldungen.h"
#include "network/RovuIFTProzess.h"
#include "platform/net/Stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::net::MemoryStream s(std::vector<uint8_t>(data, data + size));
  TTCPLeser leser(s);
  TNetzwerkKontext kontext;
  TTCPWarnungen warnungen;
  warnungen.Ausgabe = [](const std::string&) {};
  // Each message takes 10 bytes at least: the loop ends with the input.
  for (size_t n = 0; n <= size / 10 && !leser.Abgebrochen; ++n) {
    leser.NachrichtBeginnen();
    TDatenpaketIFTInput wurzel;
    if (!wurzel.Empfangen(leser, {})) {
      if (leser.Abgebrochen || !leser.Fehler.empty()) break;
      if (wurzel.L >= 2) std::abort();
      continue;
    }
    if (wurzel.L < 2) std::abort();
    wurzel.Auswerten(warnungen);
    wurzel.Ausfuehren(&kontext);
  }
  return 0;
}
