#pragma once
// The messages of the track network: a language-table text (its built-in
// text when the table has none) with its "%d" and "%s" filled in order.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

std::string StreckenText(std::string_view schluessel, std::string_view ersatz,
                         std::initializer_list<std::string> argumente = {});
// Reports StreckenText(...) with `detail` at `schwere`.
void StreckenMeldung(const std::string& detail, std::string_view schluessel, std::string_view ersatz,
                     std::initializer_list<std::string> argumente, uint8_t schwere);
