// The route fuzz driver reads and walks routes; it builds no scene. These
// stand in for the signal's scene functions so that the driver links without
// the 3D engine and the model files.
#include "track/Signal.h"

void TSignal::DateiAnimationenLesen(TSigDateiEintrag&) {}
void TSignal::FrameFreigeben() { Frame = nullptr; }
void TSignal::FrameErzeugen(TRovu3DFrame*) {}
void TSignal::SignalbildAnzeigen() {}

// Without a scene no element ever carries a marker.
#include "track/Rovu3StreckenElement.h"

void TStreckenelement::MarkerEntfernen() { Markerframe = nullptr; }
bool TStreckenelement::MarkerAusgewaehlt() const { return false; }
