#pragma once
// The one way the program reads and writes persistent settings: the registry
// layer, or the ini file "_InstSetup\rovu.ini" of the program folder when one
// is asked for and exists. Reads never fail: a missing or mistyped value reads
// as 0, 0.0, false or "". One object serves one pass down one key path
// ("Software", "Rovu3", an application sub-key, ...), opened one step at a time.
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry/Registry.h"

class TIniDatei;

class TRovuRegistry {
 public:
  // The application sub-keys below "Software\Rovu3".
  static constexpr const char* Simulator = "Rorezar";
  static constexpr const char* Editor3D = "3DEditor";

  // `iniGewuenscht`: use the ini file when it exists; `schreiben`: keys may be created.
  TRovuRegistry(bool iniGewuenscht, bool schreiben);
  ~TRovuRegistry();
  TRovuRegistry(const TRovuRegistry&) = delete;
  TRovuRegistry& operator=(const TRovuRegistry&) = delete;

  // Plays no part in ini mode. Starts as CurrentUser.
  void RootKey(platform::RegistryRoot root) { root_ = root; }
  // Opens `key` below the current key (ini mode: below the current section);
  // `anlegen` creates it, which needs write access. False when it is not open.
  bool OpenKey(std::string_view key, bool anlegen);
  // Forgets the current key; the ini section stays.
  void CloseKey() { schluessel_.clear(); }

  bool ReadBool(std::string_view name) const;
  double ReadFloat(std::string_view name) const;
  int32_t ReadInteger(std::string_view name) const;
  std::string ReadString(std::string_view name) const;
  // True when the current key holds a value of that name, of any type.
  bool ValueExists(std::string_view name) const;

  // False when the value could not be stored.
  bool WriteBool(std::string_view name, bool wert);
  bool WriteFloat(std::string_view name, double wert);
  bool WriteInteger(std::string_view name, int32_t wert);
  bool WriteString(std::string_view name, std::string_view wert);

  bool IniModus() const { return iniModus_; }
  const std::string& IniSektion() const { return iniSektion_; }

 private:
  std::string IniText(std::string_view name, bool& vorhanden) const;

  platform::RegistryRoot root_ = platform::RegistryRoot::CurrentUser;
  bool schreiben_;
  bool iniModus_ = false;
  std::unique_ptr<TIniDatei> iniDatei_;
  std::string iniSektion_;
  std::string schluessel_;  // current key path, backslash-separated
};
