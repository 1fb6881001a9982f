/*
 * Ties the concrete brake, compressor and dynamic-brake classes to the names under which the
 * component factory knows them. It has to run before the factory is asked for one of these names.
 */
#include "vehicle/RovuBremsenarten.h"

#include "vehicle/RovuBremseLuftDirekt.h"
#include "vehicle/RovuBremseLuftIndirekt.h"
#include "vehicle/RovuBremseLuftMehrlKE.h"
#include "vehicle/RovuBremseMg.h"
#include "vehicle/RovuDynBremsen.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"
#include "vehicle/RovuLuftpresserFbV.h"

void BremsenartenRegistrieren() {
  // The string is independent of the class name, as TBremseMg under "MgBremse" shows, so renaming
  // a class must not touch it. TBremseLuftMehrlKE has no entry because its Maximaldruck is pure
  // virtual; its concrete kinds are entered instead.
  FahrzeugKomponenteRegistrieren<TBremseLuftDirekt>("BremseLuftDirekt");
  FahrzeugKomponenteRegistrieren<TBremseLuftEinlWestinghouse>("BremseLuftEinlWestinghouse");
  FahrzeugKomponenteRegistrieren<TBremseLuftMehrlKE_GP>("Bremse_KE_GP");
  FahrzeugKomponenteRegistrieren<TBremseLuftMehrlKE_GPR_Klotz>("Bremse_KE_GPR_Klotz");
  FahrzeugKomponenteRegistrieren<TBremseLuftMehrlKE_GPR_Scheibe>("Bremse_KE_GPR_Scheibe");
  FahrzeugKomponenteRegistrieren<TBremseLuftMehrlKE_Tm>("Bremse_KE_Tm");
  FahrzeugKomponenteRegistrieren<TBremseLuftMehrlKE_L2a>("Bremse_KE_L2a");
  FahrzeugKomponenteRegistrieren<TBremseLuftMehrlKE_L2d>("Bremse_KE_L2d");
  FahrzeugKomponenteRegistrieren<TBremseMg>("MgBremse");
  FahrzeugKomponenteRegistrieren<TLuftpresserFbV>("Luftpresser");
  FahrzeugKomponenteRegistrieren<TDynBremseHydrodynamisch>("DynbremseHydrodynamisch");
  FahrzeugKomponenteRegistrieren<TDynBremseElektrDrehstrom>("DynbremseElektrDrehstrom");
  FahrzeugKomponenteRegistrieren<TDynBremseElektrReihenschluss>("DynbremseElektrReihenschluss");
}
