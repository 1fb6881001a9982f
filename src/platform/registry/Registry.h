#pragma once
// A persistent store of keys and typed values with the two roots the program
// uses (the current user's and the machine's). Each root lives in one
// human-readable file under the configuration folder ($XDG_CONFIG_HOME/rovu/,
// default ~/.config/rovu/); every change is saved at once, atomically, and
// every read sees what any other instance over the same folder has saved.
//
// Key paths are backslash-separated ("Software\Rovu3\Einstellungen"); key
// and value names compare case-insensitively and keep the case they were
// created with. The value name "" is the key's default value.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

enum class RegistryValueType { Integer, Text, Binary, Double };

struct RegistryValue {
  std::variant<int32_t, std::string, std::vector<uint8_t>, double> data;

  RegistryValueType type() const { return static_cast<RegistryValueType>(data.index()); }
  bool operator==(const RegistryValue&) const = default;
};

// The folder the registry files live in. Redirecting it affects every
// Registry object created afterwards (tests point it at a temporary folder).
std::filesystem::path registryFolder();
void setRegistryFolder(const std::filesystem::path& folder);
// Back to $XDG_CONFIG_HOME/rovu/ (default ~/.config/rovu/).
void resetRegistryFolder();

class Registry {
 public:
  explicit Registry(RegistryRoot root);

  // The file this root is stored in.
  std::filesystem::path file() const;

  bool keyExists(std::string_view key) const;
  // Creates the key and any missing parents; true when it exists afterwards.
  bool createKey(std::string_view key);
  // Deletes the key with all its sub-keys and values; false when it was missing.
  bool deleteKey(std::string_view key);
  // Names of the direct sub-keys / values of a key, in the order created.
  std::vector<std::string> subKeys(std::string_view key) const;
  std::vector<std::string> valueNames(std::string_view key) const;

  std::optional<RegistryValue> value(std::string_view key, std::string_view name) const;
  bool valueExists(std::string_view key, std::string_view name) const;
  // Sets a value, creating the key when needed; false when saving failed.
  bool setValue(std::string_view key, std::string_view name, RegistryValue value);
  bool setInteger(std::string_view key, std::string_view name, int32_t v) { return setValue(key, name, {v}); }
  bool setText(std::string_view key, std::string_view name, std::string v) { return setValue(key, name, {std::move(v)}); }
  bool setBinary(std::string_view key, std::string_view name, std::vector<uint8_t> v) {
    return setValue(key, name, {std::move(v)});
  }
  bool setDouble(std::string_view key, std::string_view name, double v) { return setValue(key, name, {v}); }
  bool deleteValue(std::string_view key, std::string_view name);

 private:
  RegistryRoot root_;
};

}  // namespace platform
