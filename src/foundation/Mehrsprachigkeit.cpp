// Placeholder until the table itself is built: every key yields an empty text.
#include "foundation/Mehrsprachigkeit.h"

TMehrsprachig Mehrsprachig;

TMehrsprachig::TMehrsprachig() = default;
TMehrsprachig::~TMehrsprachig() = default;

std::string TMehrsprachig::Text(std::string_view) { return {}; }

std::string TMehrsprachig::DirectXFehlerText(uint32_t) { return {}; }
