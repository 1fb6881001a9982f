#pragma once
// Access to the stored settings, one pass at a time, as every settings class
// reads and writes them.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// Where the settings are kept: the current user's or the machine's tree.
enum class TEinstellungsWurzel { Benutzer, Maschine };

// One read or write pass over one key path of the stored settings, opened
// one component at a time from the root. Reads never fail: a missing or
// unreadable value gives 0, 0.0, false or the empty text. A pass that has
// opened no key reads nothing and writes nothing.
class TEinstellungsDurchgang {
 public:
  TEinstellungsDurchgang(bool iniGewuenscht, bool schreiben, TEinstellungsWurzel wurzel);
  ~TEinstellungsDurchgang();
  TEinstellungsDurchgang(const TEinstellungsDurchgang&) = delete;
  TEinstellungsDurchgang& operator=(const TEinstellungsDurchgang&) = delete;

  // Opens the components in turn below the key opened so far; those from
  // index `anlegenAb` on are created when missing (only by a writing pass).
  // False, with the open key unchanged, when one fails.
  bool PfadOeffnen(std::initializer_list<std::string_view> pfad, size_t anlegenAb);

  int32_t ReadInteger(std::string_view name);
  bool ReadBool(std::string_view name);
  double ReadFloat(std::string_view name);
  std::string ReadString(std::string_view name);
  void WriteInteger(std::string_view name, int32_t wert);
  void WriteBool(std::string_view name, bool wert);
  void WriteFloat(std::string_view name, double wert);
  void WriteString(std::string_view name, const std::string& wert);

 private:
  struct Daten;
  std::unique_ptr<Daten> daten_;
};
