/*
 * Walks a settings key path step by step from the chosen root, stopping at the first key that does
 * not open.
 */
#include "foundation/EinstellungsDurchgang.h"

TEinstellungsDurchgang::TEinstellungsDurchgang(bool iniGewuenscht, bool schreiben, platform::RegistryRoot wurzel)
    : TRovuRegistry(iniGewuenscht, schreiben), schreiben_(schreiben) {
  RootKey(wurzel);
}

bool TEinstellungsDurchgang::PfadOeffnen(std::initializer_list<std::string_view> pfad, size_t anlegenAb) {
  size_t i = 0;
  for (std::string_view teil : pfad) {
    // The index advances only in a writing pass, the only one that needs it.
    const bool anlegen = schreiben_ && i++ >= anlegenAb;
    if (!OpenKey(teil, anlegen)) return false;
  }
  return true;
}
