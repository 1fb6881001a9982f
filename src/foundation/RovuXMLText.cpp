/*
 * Streams a TXMLText through its string view, without copying it first.
 */
#include "foundation/RovuXMLText.h"

#include <ostream>

std::ostream& operator<<(std::ostream& aus, TXMLText t) { return aus << std::string_view(t); }
