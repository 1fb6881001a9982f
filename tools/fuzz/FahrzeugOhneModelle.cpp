// The vehicle fuzz driver loads and steps vehicles; it reads no model file.
// This stands in for the one model-file routine the track's signals reach,
// so that the driver links without the model files.
#include "models/Rovu3DRovuLS3Datei.h"

void TRovu3DRovuLS3Datei::AnimationsListeLesen(const std::string&, std::vector<std::string>&) {}
