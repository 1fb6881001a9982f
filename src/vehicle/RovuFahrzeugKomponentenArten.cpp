// The brake and drive kinds of this program. A kind's unit adds its line
// here, e.g. FahrzeugKomponenteRegistrieren<TBremseMg>("MgBremse").
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"
#include "vehicle/RovuAntriebsarten.h"

void FahrzeugKomponentenArtenRegistrieren() {
  AntriebsartenRegistrieren();
}
