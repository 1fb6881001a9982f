#pragma once
// The reports of the cab picture: a keyed text with its German default,
// filled with the arguments, with a device result code as detail when there
// is one.
#include <cstdint>
#include <initializer_list>
#include <string_view>

void FstMelden(std::string_view schluessel, std::string_view muster, std::initializer_list<std::string_view> argumente,
               uint32_t code, uint8_t schwere);
