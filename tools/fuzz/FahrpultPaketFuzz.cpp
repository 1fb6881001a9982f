// libFuzzer driver for the desk family: any bytes are one message of a
// driver's desk. Reading, interpreting and executing it (into an input
// manager that keeps what it is handed) never crashes, and every input event
// that reaches the manager lies inside the command vocabulary.
// Build and run: scripts/fuzz.sh fahrpult <seconds>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/RovuMeldungen.h"
#include "NetzFuzzPruefungen.h"
#include "network/TCP_0002_Fahrpult.h"
#include "platform/net/Stream.h"

// The train data go to a cab, which this driver does not have.
void TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit::Ausfuehren(TNetzwerkKontext*) {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::net::MemoryStream s(std::vector<uint8_t>(data, data + size));
  TTCPLeser leser(s);
  TTCP_0002_ClientFahrpult wurzel;
  TNetzwerkRueckrufe rueckrufe;
  rueckrufe.Neustart = rueckrufe.ZugStart = DateinamePruefen;
  if (!wurzel.Empfangen(leser, rueckrufe)) return 0;
  TTCPWarnungen warnungen;
  warnungen.Ausgabe = [](const std::string&) {};
  wurzel.Auswerten(warnungen);
  PruefendeEingaben eingaben;
  TNetzwerkKontext kontext;
  kontext.Eingabegeraete = &eingaben;
  wurzel.Ausfuehren(&kontext);
  return 0;
}
