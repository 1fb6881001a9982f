/*
 * Ties six concrete drive models to the names under which the vehicle's component factory
 * registers them, one template call per model that fixes the class and passes its name as a
 * string.
 */
#include "vehicle/RovuAntriebsarten.h"

#include "vehicle/RovuAntriebsmodellDiesel.h"
#include "vehicle/RovuAntriebsmodellDieselElektrisch.h"
#include "vehicle/RovuAntriebsmodellDieselHydraulisch.h"
#include "vehicle/RovuAntriebsmodellEinfach.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"

void AntriebsartenRegistrieren() {
  FahrzeugKomponenteRegistrieren<TAntriebsmodellDieselHydraulisch>("AntriebsmodellDieselHydraulisch");
  // The class comes from RovuAntriebsmodellDiesel.h; its common base TAntriebsmodellDiesel is not
  // registered here.
  FahrzeugKomponenteRegistrieren<TAntriebsmodellDieselMechanisch>("AntriebsmodellDieselMechanisch");
  FahrzeugKomponenteRegistrieren<TAntriebsmodellDieselElektrischDrehstrom>("AntriebsmodellDieselElektrischDrehstrom");
  FahrzeugKomponenteRegistrieren<TAntriebsmodellEinfach>("AntriebsmodellEinfach");
  FahrzeugKomponenteRegistrieren<TAntriebsmodellElektrischDrehstrom>("AntriebsmodellElektrischDrehstrom");
  FahrzeugKomponenteRegistrieren<TAntriebsmodellElektrischReihenschluss>("AntriebsmodellElektrischReihenschluss");
}
