#include "foundation/RovuAllgKonstanten.h"

#include "foundation/RovuRunden.h"

namespace {

// Event numbers are stored in files and looked up by the first match, so a
// second row with the same number could never be reached.
constexpr bool EreignisNummernEindeutig() {
  for (size_t i = 0; i < EreignisDefinitionen.size(); ++i) {
    for (size_t j = i + 1; j < EreignisDefinitionen.size(); ++j) {
      if (EreignisDefinitionen[i].Er == EreignisDefinitionen[j].Er) return false;
    }
  }
  return true;
}
static_assert(EreignisNummernEindeutig());

// The dialogs' selection masks have one bit per file kind.
static_assert(DateiTypen.size() <= 64);
static_assert(Fahrleitungsspannungen.size() == FahrleitungsTypen.size());
static_assert(MaxMotorspannungen.size() == FahrleitungsTypen.size());

}  // namespace

std::string SpurweiteText(float spurweite) {
  return std::to_string(RundenGanz(static_cast<double>(spurweite) * 1000.0)) + " mm";
}
