#pragma once
// Where the platform layers report what went wrong. The layers sit below the
// message output, so they report through a sink that the program routes into
// it once it exists; until then reports go to standard error.
#include <functional>
#include <string>

namespace platform {

enum class Severity { Info = 0, Error = 1, Warning = 2 };

using DiagnosticSink = std::function<void(Severity, const std::string& where, const std::string& what)>;

// Installs the sink; an empty function restores the standard-error default.
void setDiagnosticSink(DiagnosticSink sink);

// Reports through the current sink. Safe to call from any thread.
void report(Severity severity, const std::string& where, const std::string& what);

}  // namespace platform
