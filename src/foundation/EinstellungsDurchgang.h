#pragma once
// One read or write pass of the settings down one key path, as every
// settings class makes them.
#include <initializer_list>
#include <string_view>

#include "foundation/RovuRegistry.h"

class TEinstellungsDurchgang : public TRovuRegistry {
 public:
  TEinstellungsDurchgang(bool iniGewuenscht, bool schreiben, platform::RegistryRoot wurzel);

  // Opens the components in turn below the key opened so far; those from
  // index `anlegenAb` on are created when missing (only by a writing pass).
  // False when one does not open; the caller then skips the pass.
  bool PfadOeffnen(std::initializer_list<std::string_view> pfad, size_t anlegenAb);

 private:
  bool schreiben_;
};
