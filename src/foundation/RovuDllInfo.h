#pragma once
// The information of plug-in libraries: every library answers its
// description, version and author through three exported functions.
#include <string>
#include <vector>

// Clears both lists, then adds every library ("*.so", or "*.dll" as the
// folder may hold) of the folder below the program folder, in name order.
void DllListeErstellen(const std::string& ordner, std::vector<std::string>& pfade,
                       std::vector<std::string>& namen);
// Appends the path, and "Bezeichnung  Version dllVersion (Autor)" or, for a
// library that cannot be loaded or lacks an export, "Fehlerhafte dll".
void DllInfo(const std::string& pfad, std::vector<std::string>& pfade, std::vector<std::string>& namen);
