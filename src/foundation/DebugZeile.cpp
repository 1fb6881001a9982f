/*
 * Holds the registered text target in an atomic pointer; this covers exchanging the pointer, not
 * appending to the text behind it.
 */
#include "foundation/DebugZeile.h"

#include <atomic>

namespace {
std::atomic<TDebugFenster*> g_fenster{nullptr};
}

TDebugFenster* DebugFenster() { return g_fenster.load(); }
void DebugFensterSetzen(TDebugFenster* fenster) { g_fenster.store(fenster); }

void DebugZeileAnhaengen(TDebugFenster* fenster, const std::string& text) {
  if (fenster) fenster->Text += text + "\r\n";
}
