#pragma once
// Registers the brakes, the compressor and the dynamic brakes with the
// vehicle's component factory.
void BremsenartenRegistrieren();
