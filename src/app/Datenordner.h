#pragma once
// Where the program finds its data: the data folder the settings name, or,
// on a machine where none is set, the demo data that comes with the program,
// so that a first start has a route to drive.
#include <string>
#include <vector>

// The folders that may hold the bundled demo data, in the order they are
// tried: "data/demo/" beside the program and in the folders above it (a build
// folder inside the source tree); "share/rovu/demo/" of an installation, whose
// program lies in "<prefix>/lib/rovu/"; and "data/demo/" of `quellordner`,
// the source tree the program was built from (a build folder elsewhere).
std::vector<std::string> DemoDatenKandidaten(const std::string& programmordner, const std::string& quellordner);

// The first of `kandidaten` that holds demo data, with a trailing separator;
// empty when none does.
std::string DemoDatenSuchen(const std::vector<std::string>& kandidaten);

// The demo data of this program: searched from `programmordner` and the
// source tree the program was built from.
std::string DemoDatenSuchen(const std::string& programmordner);

// Fixes the program and data folders (VerzeichnisseInitialisieren). When the
// registry names no data folder ("DatenDir" under HKEY_LOCAL_MACHINE
// "Software\Rovu3"), the bundled demo folder is taken when one is found.
// True when the data folder is that demo folder.
bool DatenordnerFestlegen(bool ini);
