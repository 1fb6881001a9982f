/*
 * Reads and writes settings by name in one of two stores, an ini file or the registry. The
 * constructor settles the store for the life of the object; OpenKey then lengthens the current
 * path step by step, and the reads and writes work at that path. Ini values are texts and are
 * parsed here, while registry values must already have the matching type. The read methods turn a
 * failure into a neutral value.
 */
#include "foundation/RovuRegistry.h"

#include <charconv>
#include <cstring>
#include <exception>

#include "foundation/RovuIniDatei.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/DataPath.h"

namespace {

// Ini numbers: decimal, or hexadecimal after "0x"; leading blanks and a sign
// allowed, and what follows the digits ignored, as the profile readers do.
bool IniGanzzahl(std::string_view t, int32_t& wert) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  // The sign is taken off by hand because from_chars reads no minus into an unsigned number.
  bool negativ = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negativ = t.front() == '-';
    t.remove_prefix(1);
  }
  int basis = 10;
  // Needs a character after the prefix; a bare "0x" is read as decimal 0 with the rest ignored.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    basis = 16;
    t.remove_prefix(2);
  }
  // Unsigned, so that all 32 bits fit: "0xFFFFFFFF" gives -1.
  uint32_t u = 0;
  const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), u, basis);
  // No digits, or a number beyond 32 bits such as 4294967296, leaves `wert` untouched.
  if (fehler != std::errc() || ende == t.data()) return false;
  // Two's complement negation without signed overflow: for "-5", ~5 + 1 is 0xFFFFFFFB, which is
  // -5.
  wert = static_cast<int32_t>(negativ ? ~u + 1 : u);
  return true;
}

// Takes its own copy because commas are replaced in it: "1,5 m" becomes "1.5 m" and gives 1.5.
bool IniZahl(std::string t, double& wert) {
  for (char& c : t) {
    if (c == ',') c = '.';
  }
  size_t anfang = t.find_first_not_of(" \t");
  if (anfang == std::string::npos) return false;
  const char* a = t.data() + anfang;
  // from_chars accepts a minus but no plus, and skips no blanks.
  if (*a == '+') ++a;
  const auto [ende, fehler] = std::from_chars(a, t.data() + t.size(), wert);
  return fehler == std::errc() && ende != a;
}

}  // namespace

TRovuRegistry::TRovuRegistry(bool iniGewuenscht, bool schreiben) : schreiben_(schreiben) {
  try {
    const std::filesystem::path pfad = platform::resolveDataPath("_InstSetup\\rovu.ini", Programmverzeichnis);
    std::error_code fehler;
    // With the error code, a path that cannot be examined counts as no file instead of throwing,
    // and the registry is used.
    iniModus_ = iniGewuenscht && std::filesystem::is_regular_file(pfad, fehler);
    iniDatei_ = std::make_unique<TIniDatei>(pfad);
  } catch (const std::exception&) {
    // iniModus_ may already be true here, hence the null checks on iniDatei_ in the ini branches.
    iniDatei_.reset();
  }
}

// Defined here because unique_ptr needs the complete TIniDatei to delete it; the header only
// declares that class.
TRovuRegistry::~TRovuRegistry() = default;

bool TRovuRegistry::OpenKey(std::string_view key, bool anlegen) {
  try {
    if (iniModus_) {
      const std::string sektion = iniSektion_ + "\\" + std::string(key);
      // Moves on even when false is returned below: a section without entries does not exist, yet
      // deeper ones may. "Software", then "Rovu3" gives "\Software\Rovu3", with a leading
      // backslash.
      iniSektion_ = sektion;
      if (!anlegen) return iniDatei_ && iniDatei_->SektionVorhanden(sektion);
      // A section exists only while it holds an entry.
      if (iniDatei_ && !iniDatei_->Lesen(sektion, "Default")) iniDatei_->Schreiben(sektion, "Default", "");
      return true;
    }
    const std::string pfad = schluessel_.empty() ? std::string(key) : schluessel_ + "\\" + std::string(key);
    platform::Registry registry(root_);
    if (!registry.keyExists(pfad) && !(anlegen && schreiben_ && registry.createKey(pfad))) return false;
    // Reached only when the key exists or was created; after a failure the old path stays current.
    schluessel_ = pfad;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string TRovuRegistry::IniText(std::string_view name, bool& vorhanden) const {
  vorhanden = false;
  if (!iniDatei_) return {};
  auto wert = iniDatei_->Lesen(iniSektion_, name);
  if (!wert) return {};
  vorhanden = true;
  // Cuts by bytes, so a multi-byte character at the limit can be split.
  if (wert->size() > 2047) wert->resize(2047);
  return *wert;
}

// Any number but 0 is true; an ini text "true" has no digits and reads as false.
bool TRovuRegistry::ReadBool(std::string_view name) const { return ReadInteger(name) != 0; }

bool TRovuRegistry::ValueExists(std::string_view name) const {
  try {
    if (iniModus_) {
      bool vorhanden;
      IniText(name, vorhanden);
      return vorhanden;
    }
    return platform::Registry(root_).valueExists(schluessel_, name);
  } catch (const std::exception&) {
  }
  return false;
}

int32_t TRovuRegistry::ReadInteger(std::string_view name) const {
  try {
    if (iniModus_) {
      bool vorhanden;
      int32_t wert = 0;
      return IniGanzzahl(IniText(name, vorhanden), wert) ? wert : 0;
    }
    const auto wert = platform::Registry(root_).value(schluessel_, name);
    // No conversion: a number stored as text reads as 0.
    if (wert && wert->type() == platform::RegistryValueType::Integer) return std::get<int32_t>(wert->data);
  } catch (const std::exception&) {
  }
  return 0;
}

double TRovuRegistry::ReadFloat(std::string_view name) const {
  try {
    if (iniModus_) {
      bool vorhanden;
      double wert = 0;
      return IniZahl(IniText(name, vorhanden), wert) ? wert : 0.0;
    }
    const auto wert = platform::Registry(root_).value(schluessel_, name);
    if (!wert) return 0.0;
    if (wert->type() == platform::RegistryValueType::Double) return std::get<double>(wert->data);
    // Eight bytes holding a double, the stored form of older profiles.
    if (wert->type() == platform::RegistryValueType::Binary) {
      const auto& bytes = std::get<std::vector<uint8_t>>(wert->data);
      if (bytes.size() == sizeof(double)) {
        double d;
        // Copies the bytes because the vector's data may not be accessed as a double directly.
        std::memcpy(&d, bytes.data(), sizeof d);
        return d;
      }
    }
  } catch (const std::exception&) {
  }
  return 0.0;
}

std::string TRovuRegistry::ReadString(std::string_view name) const {
  try {
    if (iniModus_) {
      bool vorhanden;
      return IniText(name, vorhanden);
    }
    const auto wert = platform::Registry(root_).value(schluessel_, name);
    if (wert && wert->type() == platform::RegistryValueType::Text) return std::get<std::string>(wert->data);
  } catch (const std::exception&) {
  }
  return {};
}

bool TRovuRegistry::WriteBool(std::string_view name, bool wert) { return WriteInteger(name, wert ? 1 : 0); }

bool TRovuRegistry::WriteInteger(std::string_view name, int32_t wert) {
  if (iniModus_) return iniDatei_ && iniDatei_->Schreiben(iniSektion_, name, std::to_string(wert));
  return schreiben_ && platform::Registry(root_).setInteger(schluessel_, name, wert);
}

bool TRovuRegistry::WriteFloat(std::string_view name, double wert) {
  if (iniModus_) {
    // Fixed "." whatever the process locale says; the reader takes "," too.
    char text[40];
    // At most 15 significant digits, so 0.1 is written as "0.1". The longest result, such as
    // "-1.23456789012345e-308", has 22 characters and fits; no terminator is written, so the
    // length comes from `ptr`.
    const auto ergebnis = std::to_chars(text, text + sizeof text, wert, std::chars_format::general, 15);
    return iniDatei_ && iniDatei_->Schreiben(iniSektion_, name, std::string_view(text, ergebnis.ptr - text));
  }
  // Without write permission the registry is not touched and the result is false.
  return schreiben_ && platform::Registry(root_).setDouble(schluessel_, name, wert);
}

bool TRovuRegistry::WriteString(std::string_view name, std::string_view wert) {
  if (iniModus_) return iniDatei_ && iniDatei_->Schreiben(iniSektion_, name, wert);
  return schreiben_ && platform::Registry(root_).setText(schluessel_, name, std::string(wert));
}
