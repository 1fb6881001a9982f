#pragma once
// The recent-file list on the menu actions of a window.
#include <cstdint>
#include <string>

#include "foundation/RecentListe.h"

class QObject;

// Binds `liste` to the actions among the children of `besitzer` whose object
// names are "Action_Recent_" + aktionsname + "_" + position. Each action
// keeps its binding as long as it lives.
void RecentAktionenZuordnen(TRecentListe& liste, const std::string& aktionsname, int32_t maxAnzahl, QObject* besitzer);
