// libFuzzer driver for the trainer-station family: any bytes are one message
// of a trainer station. It is read, interpreted and executed on the demo
// route with its signal boxes, so that switch, signal, route and settings
// commands meet real reference points, signals and routes. Nothing crashes,
// no peer file name that leaves the data folder reaches the run, every input
// event that reaches the manager lies inside the command vocabulary, and
// every signal keeps a row of its own matrix.
// Build and run: scripts/fuzz.sh ausbilder <seconds>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "NetzFuzzPruefungen.h"
#include "network/TCP_0003_Ausbilder.h"
#include "platform/net/Stream.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StellwerksVerwaltung.h"

namespace {

TStrecke* Strecke = nullptr;
TStwStellwerksVerwaltung* Stellwerke = nullptr;


}  // namespace

// No 3D run: ZentralObjekt stays empty, so the signal boxes read no
// simulated time.

// The train and cab commands need a run, which this driver does not have.
void TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit::Ausfuehren(TNetzwerkKontext*) {}
void TTCP_0003_010A_TrainCtrl::Ausfuehren(TNetzwerkKontext*) {}
void TTCP_0003_010F_TrainProp::Ausfuehren(TNetzwerkKontext*) {}
void TTCP_0003_0110_TrainLoc::Ausfuehren(TNetzwerkKontext*) {}
void TTCP_0003_0111_TrainRefresh::Ausfuehren(TNetzwerkKontext*) {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  // scripts/fuzz.sh runs from the repository.
  Datenverzeichnis = "data/demo/";
  Strecke = new TStrecke;
  Strecke->UTMSetzen({5000, 500, 32, "U"});
  platform::gfx::Vector3 versatz;
  std::string landschaft;
  float radius = 0;
  for (const char* modul : {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"})
    Strecke->ModulHinzufuegen(modul, true, {}, {}, versatz, landschaft, radius);
  Strecke->Init();
  Stellwerke = new TStwStellwerksVerwaltung;
  // "Chaos" 0: no random refusals or postponements.
  Stellwerke->ChaosSetzen([] { return 0.0f; });
  Stellwerke->Aufbauen(*Strecke);
  // Without the demo route the commands would meet nothing.
  if (Strecke->ElementAnzahl() < 10 || Stellwerke->Stellwerke.empty()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::net::MemoryStream s(std::vector<uint8_t>(data, data + size));
  TTCPLeser leser(s);
  TTCP_0003_ClientAusbilder wurzel;
  TNetzwerkRueckrufe rueckrufe;
  rueckrufe.Neustart = rueckrufe.ZugStart = DateinamePruefen;
  if (!wurzel.Empfangen(leser, rueckrufe)) return 0;
  TTCPWarnungen warnungen;
  warnungen.Ausgabe = [](const std::string&) {};
  wurzel.Auswerten(warnungen);
  PruefendeEingaben eingaben;
  TNetzwerkKontext kontext;
  kontext.Eingabegeraete = &eingaben;
  kontext.Strecke = Strecke;
  kontext.Stellwerke = Stellwerke;
  wurzel.Ausfuehren(&kontext);
  for (int32_t i = 0; i < Strecke->ElementAnzahl(); ++i) {
    const TStreckenelement* e = Strecke->Element(i);
    for (bool r : {true, false}) {
      const TInfoEineRichtung* info = e ? e->InfoRichtung(r) : nullptr;
      const TSignal* sig = info ? info->Signal.get() : nullptr;
      if (!sig) continue;
      const size_t zeilen = sig->ErsatzsignalAktiv ? sig->Ersatzsignale.size() : sig->Zeilen.size();
      if (sig->AktZeile < -1 || (sig->AktZeile >= 0 && static_cast<size_t>(sig->AktZeile) >= zeilen && zeilen > 0))
        std::abort();
    }
  }
  // Every input starts from the same interlocking.
  Stellwerke->Zuruecksetzen();
  return 0;
}
