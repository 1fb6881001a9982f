#pragma once
// The built-in pairs of the language table that are not generated from the
// constant tables. Only the table itself reads them.
#include <array>
#include <string_view>

struct TFesterText {
  std::string_view Schluessel;
  std::string_view Text;
};

extern const std::array<TFesterText, 387> MehrsprachigFesteTexte;
