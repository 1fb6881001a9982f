#pragma once
// Generated texture coordinates of one landscape subset: a planar projection
// from above onto a grid of whole repeats, or the triangles unfolded into one
// chart from a start triangle so that each keeps its shape.
#include <cstdint>

class TRovu3DRovuLS3DateiBasis;

inline constexpr int32_t kTexturPlanar = 0;
inline constexpr int32_t kTexturAusbreiten = 1;

// `meterProTex` 0: the subset's own value for the set, else 10. `satz` 0: the
// first pair, 1: the second. A negative start triangle means triangle 0. A
// subset or start triangle out of range is reported and nothing changes.
void TexturKoordinatenBerechnen(TRovu3DRovuLS3DateiBasis& objekt, int32_t subset, int32_t startDreieck,
                                float meterProTex, int32_t modus, int32_t satz);
