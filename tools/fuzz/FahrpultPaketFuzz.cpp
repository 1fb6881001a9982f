// libFuzzer driver for the desk family: any bytes are one message of a
// driver's desk. Reading, interpreting and executing it (into an input
// manager that keeps what it is handed) never crashes, and every input event
// that reaches the manager lies inside the command vocabulary.
// Build and run: scripts/fuzz.sh fahrpult <seconds>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/RovuBefehlswertnamen.h"
#include "foundation/RovuMeldungen.h"
#include "input_sound/RovuBefehlstabelle.h"
#include "network/TCP_0002_Fahrpult.h"
#include "platform/net/Stream.h"

namespace {

struct Eingaben : TEingabeVerwaltungBasis {
  void EingabenAbfragen(const float*) override {}
  void EingabeHinzufuegen(const TEingabeEreignis& e) override {
    if (e.Tastaturzuordnung >= AnzahlTastaturzuordnungen || e.TstKommando >= Befehlswertnamen.size() ||
        e.Aktion > AktionAchse || !std::isfinite(e.Param))
      std::abort();
  }
  TZustandEingabe& FrameEingaben() override { return liste; }
  void GrundzustandAlle() override {}
  TZustandEingabe liste;
};

}  // namespace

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
  rueckrufe.Neustart = rueckrufe.ZugStart = [](const std::string& name) {
    std::string fehler;
    if (!name.empty() && !PeerDateinameZulaessig(name, fehler)) std::abort();
  };
  if (!wurzel.Empfangen(leser, rueckrufe)) return 0;
  TTCPWarnungen warnungen;
  warnungen.Ausgabe = [](const std::string&) {};
  wurzel.Auswerten(warnungen);
  Eingaben eingaben;
  TNetzwerkKontext kontext;
  kontext.Eingabegeraete = &eingaben;
  wurzel.Ausfuehren(&kontext);
  return 0;
}
