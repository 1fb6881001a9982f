#pragma once
// Where the program finds its data: the data folder the settings name, or,
// on a machine where none is set, the demo data that comes with the program,
// so that a first start has a route to drive.
#include <string>
#include <vector>

// The folders that may hold the bundled demo data, in the order they are
// tried. A program run from the folder it was built in (`bauordner`) takes
// "data/demo/" of `quellordner`, the source tree it was built from; any other
// program is an installed one and takes "share/rovu/demo/" of its own
// installation, whose program lies in "<prefix>/lib/rovu/". Never a folder
// beside or above the program: another user may have made one there.
std::vector<std::string> DemoDatenKandidaten(const std::string& programmordner, const std::string& bauordner,
                                             const std::string& quellordner);

// The first of `kandidaten` that holds demo data, with a trailing separator;
// empty when none does.
std::string DemoDatenSuchen(const std::vector<std::string>& kandidaten);

// The demo data of this program: that of its installation, or, run from its
// build folder, that of the source tree it was built from.
std::string DemoDatenSuchen(const std::string& programmordner);

// Fixes the program and data folders (VerzeichnisseInitialisieren). When the
// registry names no data folder ("DatenDir" under HKEY_LOCAL_MACHINE
// "Software\Rovu3"), the bundled demo folder is taken when one is found, and
// it becomes the Demoverzeichnis (what the user saves goes to a folder of
// their own). True when the data folder is that demo folder.
bool DatenordnerFestlegen(bool ini);
