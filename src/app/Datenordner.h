#pragma once
// Where the program finds its data: the data folder the settings name, or,
// on a machine where none is set, the demo data that comes with the program,
// so that a first start has a route to drive.
#include <string>

// The bundled demo folder "data/demo/": beside the program, or in a folder
// above it (a build tree inside the source tree), or in `quellordner` (the
// source tree the program was built from). Empty when none exists.
std::string DemoDatenSuchen(const std::string& programmordner, const std::string& quellordner);

// Fixes the program and data folders (VerzeichnisseInitialisieren). When the
// registry names no data folder ("DatenDir" under HKEY_LOCAL_MACHINE
// "Software\Rovu3"), the bundled demo folder is taken when one is found.
// True when the data folder is that demo folder.
bool DatenordnerFestlegen(bool ini, const std::string& quellordner);
