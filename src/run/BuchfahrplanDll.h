#pragma once
// The booklet plug-in libraries: shared libraries in "_InstSetup/lib/
// Buchfahrplan" of the program folder that turn a raw booklet file into a
// picture. A train names its library by plain file name; nothing outside
// that folder is ever loaded.
#include <string>
#include <vector>

// The library folder, with a trailing "/".
std::string BuchfahrplanDllOrdner();
// The file of the library a train names: a plain file name, or the name as
// the editor stores it below "_InstSetup\lib\Buchfahrplan\"; a Windows
// library name ".dll" finds the library of the same name ending ".so".
// Anything else (a folder, "..", an absolute path) is reported and gives an
// empty path, as does, without a report, a library that is not installed.
std::string BuchfahrplanDllPfad(const std::string& name);
// Renders the raw booklet with the library into the temporary folder as
// `name` (cleaned) + ".bmp" and returns that path; empty when the raw file
// name is empty, the library does not load or lacks "FahrplanErzeugen", or
// the library wrote no picture (an old picture of that name is deleted
// before the call).
std::string BuchfahrplanBildErzeugen(const std::string& rohDatei, const std::string& dll, const std::string& name);

struct TBuchfahrplanDll {
  std::string Datei;  // the plain file name
  std::string Text;   // "Bezeichnung  Version x (Autor)", or "Fehlerhafte dll"
};
// Every library of the folder, by file name.
std::vector<TBuchfahrplanDll> BuchfahrplanDllsAuflisten();
// Runs the library's settings ("Config") with the application window.
void BuchfahrplanDllKonfigurieren(const std::string& dll, void* fenster);
