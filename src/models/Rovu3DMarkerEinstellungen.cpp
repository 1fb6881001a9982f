/*
 * Holds the single shared set of marker settings, starting from the header's defaults.
 */
#include "models/Rovu3DMarkerEinstellungen.h"

TMarkerEinstellungen MarkerEinstellungen;
