#pragma once
// The reports of the cab picture: a keyed text with its German default,
// filled with the arguments, with a device result code as detail when there
// is one.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

void FstMelden(std::string_view schluessel, std::string_view muster, std::initializer_list<std::string_view> argumente,
               uint32_t code, uint8_t schwere);
// The keyed text filled with the arguments, for a refusal of a file's value.
std::string FstText(std::string_view schluessel, std::string_view muster,
                    std::initializer_list<std::string_view> argumente);
