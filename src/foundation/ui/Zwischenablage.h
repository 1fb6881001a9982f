#pragma once
// Copy and paste of vectors, positions with angles and vertices through the
// desktop's clipboard, in the name=value text form of the core.
#include "foundation/Zwischenablage.h"

// Replace the clipboard content with the text form.
void VektorKopieren(const platform::gfx::Vector3& v);
void PositionKopieren(const TPositionWinkel& pos);
void VertexKopieren(const TVertexWerte& vertex);

// Read the clipboard text into the record: false when the clipboard holds no
// text (the record untouched) or a value is no number.
bool VektorEinfuegen(platform::gfx::Vector3& v);
bool PositionEinfuegen(TPositionWinkel& pos);
bool VertexEinfuegen(TVertexWerte& vertex);
