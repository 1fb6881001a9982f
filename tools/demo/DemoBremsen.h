#pragma once
// The brakes of the demo vehicles, added to a vehicle put together in code.
class TFahrzeug;

// Electric locomotive: compressor, KE locomotive block brake, direct brake,
// three-phase electric brake with a supplementary air brake.
void DemoBremsenLok(TFahrzeug& f);
// Diesel multiple unit: compressor, KE disc brake, direct brake as holding
// brake, magnetic track brake, hydrodynamic brake.
void DemoBremsenTriebwagen(TFahrzeug& f);
// Passenger coach: KE disc brake for G, P and R, magnetic track brake.
void DemoBremsenReisezugwagen(TFahrzeug& f);
// Freight wagon: KE brake for G and P.
void DemoBremsenGueterwagen(TFahrzeug& f);
