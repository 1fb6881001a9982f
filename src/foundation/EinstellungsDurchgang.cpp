#include "foundation/EinstellungsDurchgang.h"

#include <cstring>
#include <optional>

#include "platform/registry/Registry.h"

struct TEinstellungsDurchgang::Daten {
  platform::Registry registry;
  bool schreiben;
  bool offen = false;
  std::string pfad;

  std::optional<platform::RegistryValue> Wert(std::string_view name) const {
    if (!offen) return std::nullopt;
    return registry.value(pfad, name);
  }
};

TEinstellungsDurchgang::TEinstellungsDurchgang(bool /*iniGewuenscht*/, bool schreiben, TEinstellungsWurzel wurzel)
    : daten_(std::make_unique<Daten>(Daten{platform::Registry(wurzel == TEinstellungsWurzel::Maschine
                                                                  ? platform::RegistryRoot::LocalMachine
                                                                  : platform::RegistryRoot::CurrentUser),
                                           schreiben, false, {}})) {}

TEinstellungsDurchgang::~TEinstellungsDurchgang() = default;

bool TEinstellungsDurchgang::PfadOeffnen(std::initializer_list<std::string_view> pfad, size_t anlegenAb) {
  std::string schluessel = daten_->pfad;
  size_t i = 0;
  for (std::string_view teil : pfad) {
    // "Software" exists below both roots on every machine the settings know.
    const bool immerDa = schluessel.empty() && teil == "Software";
    if (!schluessel.empty()) schluessel += '\\';
    schluessel.append(teil);
    const bool anlegen = daten_->schreiben && (i++ >= anlegenAb || immerDa);
    if (!(anlegen ? daten_->registry.createKey(schluessel) : daten_->registry.keyExists(schluessel))) return false;
  }
  daten_->pfad = schluessel;
  daten_->offen = true;
  return true;
}

int32_t TEinstellungsDurchgang::ReadInteger(std::string_view name) {
  const auto w = daten_->Wert(name);
  return w && w->type() == platform::RegistryValueType::Integer ? std::get<int32_t>(w->data) : 0;
}

bool TEinstellungsDurchgang::ReadBool(std::string_view name) { return ReadInteger(name) != 0; }

double TEinstellungsDurchgang::ReadFloat(std::string_view name) {
  const auto w = daten_->Wert(name);
  if (!w) return 0.0;
  if (w->type() == platform::RegistryValueType::Double) return std::get<double>(w->data);
  if (w->type() == platform::RegistryValueType::Binary) {
    const auto& b = std::get<std::vector<uint8_t>>(w->data);
    double d = 0.0;
    if (b.size() == sizeof d) std::memcpy(&d, b.data(), sizeof d);
    return d;
  }
  return 0.0;
}

std::string TEinstellungsDurchgang::ReadString(std::string_view name) {
  const auto w = daten_->Wert(name);
  return w && w->type() == platform::RegistryValueType::Text ? std::get<std::string>(w->data) : std::string();
}

void TEinstellungsDurchgang::WriteInteger(std::string_view name, int32_t wert) {
  if (daten_->offen && daten_->schreiben) daten_->registry.setInteger(daten_->pfad, name, wert);
}

void TEinstellungsDurchgang::WriteBool(std::string_view name, bool wert) { WriteInteger(name, wert ? 1 : 0); }

void TEinstellungsDurchgang::WriteFloat(std::string_view name, double wert) {
  if (daten_->offen && daten_->schreiben) daten_->registry.setDouble(daten_->pfad, name, wert);
}

void TEinstellungsDurchgang::WriteString(std::string_view name, const std::string& wert) {
  if (daten_->offen && daten_->schreiben) daten_->registry.setText(daten_->pfad, name, wert);
}
