#pragma once
// The render-flag block written for a reader that starts from other values
// than 0 (a landscape subset starts from the standard render states): a state
// of 0 where `standard` holds another is written as "0", since a missing one
// reads as the standard. Otherwise as TRovuXMLObjekt::RenderFlagsSchreiben,
// which is this with an all-zero standard; true when it wrote the stages.
#include "foundation/RovuRenderFlags.h"

class TRovuXMLObjekt;

bool RenderFlagsSchreiben(TRovuXMLObjekt& objekt, const TMeshRenderFlags& flags, const TMeshRenderFlags& standard);
