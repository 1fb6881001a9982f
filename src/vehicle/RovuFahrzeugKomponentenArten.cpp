// The brake and drive kinds of this program. A kind's unit adds its line
// here, e.g. FahrzeugKomponenteRegistrieren<TBremseMg>("MgBremse").
#include "vehicle/RovuAntriebsarten.h"
#include "vehicle/RovuBremsenarten.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"

void FahrzeugKomponentenArtenRegistrieren() {
  BremsenartenRegistrieren();
  AntriebsartenRegistrieren();
}
