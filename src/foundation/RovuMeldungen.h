#pragma once
// The one message output of the program. Severities: 0 discarded, 1 fatal
// error, 2 warning, 3 information, 4 help, 5 diagnostics. Any thread may call.
#include <cstdint>
#include <functional>
#include <string>

// Reports `meldung` (already formatted) with an optional detail in parentheses.
void MeldungAusgeben(const std::string& detail, const std::string& meldung, uint8_t schwere);

// Reports with the system's text for an error number (errno) as detail; 0 = no detail.
void SystemFehlerMeldung(uint32_t code, const std::string& meldung, uint8_t schwere);

// Reports with the text of a device result code as detail; 0 = no detail.
void DirectXFehlerMeldung(uint32_t code, const std::string& meldung, uint8_t schwere);

// Every report of severity 1..5 is also handed, as its final text (message
// plus detail, no time stamp), to the observer when one is set. Tests use it
// to see what was reported; an empty function removes it.
using TMeldungsBeobachter = std::function<void(uint8_t schwere, const std::string& text)>;
void MeldungsBeobachterSetzen(TMeldungsBeobachter beobachter);
