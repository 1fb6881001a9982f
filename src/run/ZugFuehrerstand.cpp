#include "run/ZugFuehrerstand.h"

#include "vehicle/RovuFuehrerstandDienste.h"

TZugFuehrerstand* ZugFuehrerstand(TFuehrerstandBasis* fuehrerstand) {
  return dynamic_cast<TZugFuehrerstand*>(fuehrerstand);
}
