#pragma once
// The track position and the walk along the network. Everything that moves
// on or looks along the track (train head and tail, vehicles, look-ahead,
// interlocking) keeps a TGleisPosition and moves it with
// GleisPositionVerschieben; these run for every vehicle in every frame, so
// they allocate nothing and report nothing in the normal case.
#include <cstdint>

#include "platform/gfx/Types.h"
#include "track/Rovu3StreckenElement.h"

// A point on the chord of an element and a direction on it (true = the
// element's normal direction). The remaining way on the element is the
// distance from the point to the element's end point in that direction.
struct TGleisPosition {
  platform::gfx::Vector3 Punkt;
  TStreckenelement* Element = nullptr;
  bool Richtung = true;
};

// Element boundaries one walk or search crosses at most: beyond, the network
// loops without progress (elements of length 0) and the search stops.
inline constexpr int32_t MaxSchritteAufStrecke = 10000;

// The successor at the switch position of `richtung` and the direction of
// travel on it; none without (or with an inconsistent, reported) position.
TStreckenelement* NachfolgerElement(const TStreckenelement* element, bool richtung, bool& nachRichtung);
// The element travel in `richtung` arrives from; `nachRichtung` gets the
// direction of travel on it when walking backwards, unchanged when none.
TStreckenelement* VorgaengerElement(const TStreckenelement* element, bool richtung, bool& nachRichtung);
int32_t AnzahlNachfolger(const TStreckenelement* element, bool richtung);

// Moves `start` by `distanz` metres in direction `richtung` across element
// ends and switches. A distance that is not positive (or not finite) and a
// walk that runs out of track return `start` unchanged; the latter sets
// `streckenende` when given. A walk past MaxSchritteAufStrecke element ends
// is reported and returns `start`.
TGleisPosition GleisPositionVerschieben(const TGleisPosition& start, bool richtung, float distanz,
                                        bool* streckenende = nullptr);

// The point of the element's arc that belongs to the position's chord point.
platform::gfx::Vector3 GleisPositionBogenpunkt(const TGleisPosition& position);
