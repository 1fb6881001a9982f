#pragma once
// Turns the polygons of a ".ls" file into the blocks of its shared record:
// triangle fans in shared vertex and index buffers, one subset per group of
// equal colour, luminous colour, blink period and kind.
#include <string>

#include "models/Rovu3DLSDatei.h"
#include "models/Rovu3DRovu2lsLesen.h"

// The keyed text with its "%s" filled in.
std::string LsMeldung(const char* schluessel, const std::string& wert);

// The elements are marked consumed as they are placed; the record's name
// names the buffers.
void LsGeometrieAufbauen(TRovu3DLSDatei& datei, const TLSRovu2Liste& elemente, TGlobaleListen& listen);
