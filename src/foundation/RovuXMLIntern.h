#pragma once
// Helpers shared by the XML reader, writer, data-file base and document tree;
// not for use outside them.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace RovuXMLIntern {

// The language text of `schluessel`, or `ersatz` when the table has none, so
// a message is never reported empty.
std::string Text(std::string_view schluessel, std::string_view ersatz);

// Replaces every occurrence of `alt` by `neu`, left to right; occurrences
// inside inserted text are not replaced again.
std::string AllesErsetzen(std::string_view text, std::string_view alt, std::string_view neu);

// After a '&': the length of the rest of the reference it begins ("lt;",
// "gt;", "quot;", "amp;", "apos;", "#" and decimal digits and ";", "#x" and
// hexadecimal digits and ";"), or 0 when it begins none. A '&' that begins
// one is read as the reference, so the writer escapes it.
size_t ReferenzRumpfLaenge(std::string_view nachUnd);

// An attribute value as written: valid UTF-8 (a text that is not is taken
// as Windows-1252), with "<", ">" and '"' escaped, and "&" where it begins
// a reference (so that "&#252;" typed as such reads back so); any other "&"
// stays as it is, as the program always wrote it.
std::string WertMaskieren(std::string_view wert);

// A line of a data file in memory: kept when it is UTF-8, else read as
// Windows-1252 and converted.
std::string ZeileAlsUtf8(std::string_view zeile);

// The lines of a file's contents joined without separator, each kept or
// converted as ZeileAlsUtf8 says.
std::string ZeilenVerbinden(std::string_view inhalt);

// Reads a whole file; false (with the reason) when it cannot be read. This
// form leaves the buffer uncleared before the file is read into it: data
// files reach tens of megabytes.
bool DateiLesen(const std::string& pfad, std::unique_ptr<char[]>& daten, size_t& groesse, std::string& fehler);
bool DateiLesen(const std::string& pfad, std::string& inhalt, std::string& fehler);

// The temporary folder of the settings object; empty while there is none.
std::string TempVerzeichnisHolen();

}  // namespace RovuXMLIntern
