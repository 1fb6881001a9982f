#include "vehicle/RovuFuehrerstandDienste.h"

#include <utility>

namespace {
// Main thread only, like every vehicle operation.
std::function<std::unique_ptr<TFuehrerstandBasis>()> g_fabrik;
}  // namespace

void FuehrerstandFabrikSetzen(std::function<std::unique_ptr<TFuehrerstandBasis>()> fabrik) {
  g_fabrik = std::move(fabrik);
}

std::unique_ptr<TFuehrerstandBasis> FuehrerstandErzeugen() { return g_fabrik ? g_fabrik() : nullptr; }
