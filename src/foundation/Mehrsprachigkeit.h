#pragma once
// The language table: every user-visible message, list entry and name is
// fetched here by its key ("Unit.Key", prefix + number, or a bare word).
#include <cstdint>
#include <string>
#include <string_view>

class TMehrsprachig {
 public:
  TMehrsprachig();
  ~TMehrsprachig();

  // The text of the first entry whose key equals `key` ignoring case; empty
  // when no key matches. Builds the table on first use. Thread-safe.
  std::string Text(std::string_view key);

  // German texts for the two device errors the user can act on; empty otherwise.
  std::string DirectXFehlerText(uint32_t code);
};

// The one table of the program.
extern TMehrsprachig Mehrsprachig;
