/*
 * Finds a further interface on a vehicle's cab object by dynamic_cast; a null or unsuitable cab
 * gives null.
 */
#include "run/ZugFuehrerstand.h"

#include "run/FuehrerstandAnzeige.h"

#include "vehicle/RovuFuehrerstandDienste.h"

TZugFuehrerstand* ZugFuehrerstand(TFuehrerstandBasis* fuehrerstand) {
  return dynamic_cast<TZugFuehrerstand*>(fuehrerstand);
}

TFuehrerstandAnzeige* FuehrerstandAnzeige(TFuehrerstandBasis* fuehrerstand) {
  return dynamic_cast<TFuehrerstandAnzeige*>(fuehrerstand);
}
