// A sample desk plug-in, the smallest desk a maker can start from. The
// program asks it every frame how many input events it has ("Befehlzahl"),
// makes room for that many zeroed events at the end of its event queue and
// hands it the queue with the driven vehicle's 103 quantities ("Berechnen").
// This desk's inputs arrive through its own export "BeispielpultEreignis"
// (a program that bridges a real desk, or a test, calls it); it keeps the
// quantities it was handed, as a desk with displays would show them.
#include <cstdint>
#include <cstring>
#include <deque>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One input event as the program lays it out: 11 bytes, packed, little-endian.
#pragma pack(push, 1)
struct Ereignis {
  uint8_t gruppe;
  uint8_t aktion;
  uint8_t kommando;
  int32_t wert;
  float param;
};
#pragma pack(pop)
static_assert(sizeof(Ereignis) == 11);

constexpr int32_t kGroessen = 103;

std::deque<Ereignis> warteschlange;
int32_t angekuendigt = 0;  // what the last "Befehlzahl" promised
// A count the next "Befehlzahl" answers instead of its queue's (a test's
// misbehaving desk); -1 none.
int64_t vorgegeben = -1;
bool ohneAdresse = false;  // the last "Berechnen" got no queue address
float groessen[kGroessen] = {};
// For the host: counts of the calls and what the last call was handed.
int32_t berechnenAufrufe = 0, letzteAnzahl = 0, neueWarenNull = 0, grundzustandAufrufe = 0, configAufrufe = 0;

}  // namespace

EXPORT const char* dllVersion() { return "1.0"; }
EXPORT const char* Autor() { return "Rovu-Entwickler"; }
EXPORT const char* Bezeichnung() { return "Beispielpult"; }

// The program's main window; a desk with settings would open its dialog on it.
EXPORT int32_t Config(uint32_t) {
  ++configAufrufe;
  return 0;
}

EXPORT int32_t Befehlzahl() {
  angekuendigt = static_cast<int32_t>(warteschlange.size());
  if (vorgegeben != -1) {
    const auto zahl = static_cast<int32_t>(vorgegeben);
    vorgegeben = -1;
    return zahl;
  }
  return angekuendigt;
}

EXPORT void Berechnen(Ereignis* ereignisse, int32_t anzahl, const float* physik) {
  ++berechnenAufrufe;
  letzteAnzahl = anzahl;
  ohneAdresse = ereignisse == nullptr;
  if (physik) std::memcpy(groessen, physik, sizeof groessen);
  // Only the events promised and given room for are written, into the room
  // at the end of the queue; a queue without an address gets nothing.
  const int32_t platz = ereignisse && anzahl > 0 ? (angekuendigt < anzahl ? angekuendigt : anzahl) : 0;
  neueWarenNull = 1;
  for (int32_t i = anzahl - platz; i < anzahl && !warteschlange.empty(); ++i) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&ereignisse[i]);
    for (size_t b = 0; b < sizeof(Ereignis); ++b)
      if (bytes[b] != 0) neueWarenNull = 0;
    ereignisse[i] = warteschlange.front();
    warteschlange.pop_front();
  }
  angekuendigt = 0;
}

EXPORT void Grundzustand() {
  ++grundzustandAufrufe;
  warteschlange.clear();
}

// An input of the desk: queued until the program's next frame.
EXPORT void BeispielpultEreignis(uint8_t gruppe, uint8_t aktion, uint8_t kommando, int32_t wert) {
  warteschlange.push_back({gruppe, aktion, kommando, wert, 0.0f});
}

// The next "Befehlzahl" answers `zahl`, whatever the queue holds.
EXPORT void BeispielpultZahlVorgeben(int32_t zahl) { vorgegeben = zahl; }

// 0 calls of "Berechnen", 1 the count the last one was handed, 2 whether
// its new events arrived zeroed, 3 calls of "Grundzustand", 4 of "Config",
// 5 whether the last one got no queue address.
EXPORT int32_t BeispielpultStand(int32_t was) {
  switch (was) {
    case 0: return berechnenAufrufe;
    case 1: return letzteAnzahl;
    case 2: return neueWarenNull;
    case 3: return grundzustandAufrufe;
    case 4: return configAufrufe;
    case 5: return ohneAdresse ? 1 : 0;
    default: return -1;
  }
}

// Quantity i as the last call handed it.
EXPORT float BeispielpultGroesse(int32_t i) { return i >= 0 && i < kGroessen ? groessen[i] : 0.0f; }
