#pragma once
// The language table: every user-visible message, list entry and name is
// fetched here by its key ("Unit.Key", prefix + number, or a bare word).
// Texts are UTF-8; keys are compared without regard to letter case.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One pair of the table.
struct TMehrsprachigEintrag {
  std::string Schluessel;
  std::string Text;
};

class TMehrsprachig {
 public:
  TMehrsprachig();
  ~TMehrsprachig();
  TMehrsprachig(const TMehrsprachig&) = delete;
  TMehrsprachig& operator=(const TMehrsprachig&) = delete;

  // The text of the first entry whose key equals `key` ignoring case; empty
  // when no key matches. Builds the table on first use. Thread-safe.
  std::string Text(std::string_view key);
  // The text of the key `praefix` followed by `nummer` in decimal
  // ("phys_", 17 -> "phys_17").
  std::string Text(std::string_view praefix, int64_t nummer);

  // German texts for the two device errors the user can act on; empty otherwise.
  std::string DirectXFehlerText(uint32_t code);

  // (Re)builds the table from the built-in texts. Lookups on other threads
  // wait for it.
  void Aufbauen();

  // Appends the built-in pairs, in build order, to `eintraege`.
  static void StandardTexteEintragen(std::vector<TMehrsprachigEintrag>& eintraege);

  // Writes the table as a translators' template: one line "key = text" per
  // pair in build order, then `weitereZeilen` as given (the captions of the
  // open windows), all in Windows-1252 with CR LF. A file that cannot be
  // written is reported and yields false; an existing file is replaced only
  // by a complete new one.
  bool Exportieren(const std::string& dateiname, const std::vector<std::string>& weitereZeilen = {});

  // A copy of the table in build order (built first when needed).
  std::vector<TMehrsprachigEintrag> Eintraege();

 private:
  struct Daten;
  std::unique_ptr<Daten> daten_;
};

// The one table of the program.
extern TMehrsprachig Mehrsprachig;

// Fills "%s", "%d" and "%f" of a text of the table, in order, with the given
// texts; "%%" gives "%". Missing arguments leave the rest of the text
// unfilled, surplus ones are ignored: a translated text with other
// placeholders than the built-in one never reads beyond its arguments.
std::string TextFormatieren(std::string_view muster, std::initializer_list<std::string_view> argumente);
