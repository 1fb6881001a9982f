#pragma once
// Registers the drive models with the vehicle's component factory.
void AntriebsartenRegistrieren();
