#pragma once
// The program's start-up and shut-down steps can be watched: each step names
// itself here as it runs. Used by tests to see the order; nothing by default.
#include <functional>
#include <string>

using TStartBeobachter = std::function<void(const std::string& schritt)>;
void StartBeobachterSetzen(TStartBeobachter beobachter);
void StartSchritt(const std::string& schritt);
