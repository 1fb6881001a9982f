#pragma once
// The font's messages: table texts with "%s" and "%d" filled in.
#include <initializer_list>
#include <string>

// Fills "%s" and "%d" of a table text with the given texts in order; other
// characters stay as they are, so a translated text cannot misuse the values.
std::string SchriftMeldungFuellen(const std::string& muster, std::initializer_list<std::string> werte);
