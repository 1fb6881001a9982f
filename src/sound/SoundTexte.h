#pragma once
// Message texts of the sound unit: "%s", "%d" and "%f" filled in order with
// texts made beforehand; numbers with "." whatever the locale.
#include <initializer_list>
#include <string>
#include <string_view>

namespace soundtexte {

std::string Fuellen(std::string_view muster, std::initializer_list<std::string_view> argumente);
// Two decimals, as the messages show fractions.
std::string Zahl(double wert);
// "-1" for true, "0" for false, as the status lines show flags.
inline std::string Flag(bool wert) { return wert ? "-1" : "0"; }
// The language text of the key with "%s" filled.
std::string Sprachtext(std::string_view schluessel, std::string_view ersatz, std::string_view argument);

}  // namespace soundtexte
