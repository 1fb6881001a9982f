#include "vehicle/RovuAntriebsarten.h"

#include "vehicle/RovuAntriebsmodellEinfach.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"

void AntriebsartenRegistrieren() {
  FahrzeugKomponenteRegistrieren<TAntriebsmodellEinfach>("AntriebsmodellEinfach");
  FahrzeugKomponenteRegistrieren<TAntriebsmodellElektrischDrehstrom>("AntriebsmodellElektrischDrehstrom");
  FahrzeugKomponenteRegistrieren<TAntriebsmodellElektrischReihenschluss>("AntriebsmodellElektrischReihenschluss");
}
