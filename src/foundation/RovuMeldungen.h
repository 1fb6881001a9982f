#pragma once
// The one message output of the program. Severities: 0 discarded, 1 fatal
// error, 2 warning, 3 information, 4 help, 5 diagnostics. Any thread may call;
// no call waits for another thread.
//
// Once the message list is set (MeldungslisteSetzen), each report becomes a
// time-stamped line queued for the list and taken over on the main thread
// (at once when the main thread reports). Before that, fatal errors and
// warnings are appended to "temp\exportlog.txt" of the data folder when that
// file exists, and otherwise shown in the warning box; the rest is dropped.
#include <cstdint>
#include <functional>
#include <string>

class TMeldungsListe;

// Reports `meldung` (already formatted) with an optional detail in parentheses.
// Backslashes of the text (the separators of stored file names) are shown as "/".
void MeldungAusgeben(const std::string& detail, const std::string& meldung, uint8_t schwere);

// False when a report of that severity would be dropped: severity 0; with the
// message list set, a severity its filter does not show; before that, the
// severities above warnings. An observer takes every report. Checked before a
// report's text is built where the text is costly or the report frequent.
bool MeldungWirdAusgegeben(uint8_t schwere);

// Reports with the system's text for an error number (errno) as detail; 0 = no detail.
void SystemFehlerMeldung(uint32_t code, const std::string& meldung, uint8_t schwere);

// Reports with the text of a device result code as detail; 0 = no detail.
void DirectXFehlerMeldung(uint32_t code, const std::string& meldung, uint8_t schwere);

// Reports (severity 2) that reading a file ran out of memory: every file
// reader turns std::bad_alloc into this report and a failed load.
void SpeichermangelMelden(const std::string& datei);

// The list every later report goes to. The main window sets it when it is
// first shown; a list being destroyed takes itself out again.
void MeldungslisteSetzen(TMeldungsListe* liste);
TMeldungsListe* Meldungsliste();

// Shows a report (message plus detail, no time stamp) that neither the list nor
// the log file can take. The window layer installs a modal box; the default
// (and an empty function) writes to standard error. May be called on any thread.
using TWarnungsFenster = std::function<void(const std::string& text)>;
void WarnungsFensterSetzen(TWarnungsFenster fenster);

// Routes the reports of the platform layers into the message output (errors
// as severity 1, warnings 2, notes 3). Called by the program body at start.
void PlattformMeldungenUmleiten();

// Every report of severity 1..5 is also handed, as its final text (message
// plus detail, no time stamp), to the observer when one is set. Tests use it
// to see what was reported; an empty function removes it.
using TMeldungsBeobachter = std::function<void(uint8_t schwere, const std::string& text)>;
void MeldungsBeobachterSetzen(TMeldungsBeobachter beobachter);
