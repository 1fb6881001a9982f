/*
 * Turns item texts into range-checked numbers: the text is parsed into a local wider than the
 * field, compared with the limits, and only then narrowed and stored. ByteLesen and WortLesen go
 * through IntegerLesen, so parsing, check and refusal stand in one place for them. Wort32Lesen
 * needs 64 bits and ByteNehmen stores even a value it refuses, so these two check for themselves.
 */
#include "foundation/RovuWertLesen.h"

#include <algorithm>

#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"

void BereichAblehnen(const TParse& item, const std::string& min, const std::string& max, const std::string& folge) {
  XMLWertAblehnen(item.Name + " " + item.Wert + " liegt außerhalb von " + min + " bis " + max + "; " + folge);
}

void EinmaligesElement(const TParse& item, uint32_t& gelesen, unsigned bit) {
  // `bit` must stay below 32, the width of `gelesen`; a wider shift is undefined.
  if (gelesen & (1u << bit)) {
    XMLWertAblehnen("Der Knoten \"" + std::string(item.Name) + "\" steht ein zweites Mal in seinem Knoten; was er gibt, gilt "
                    "über das des ersten");
  }
  gelesen |= 1u << bit;
}

bool IntegerLesen(const TParse& item, int32_t& feld, int32_t min, int32_t max) {
  int32_t wert = feld;
  if (!IntegerGelesen(item.Wert, wert)) return false;
  if (wert < min || wert > max) {
    BereichAblehnen(item, std::to_string(min), std::to_string(max), "es bleibt " + std::to_string(feld));
    return false;
  }
  feld = wert;
  return true;
}

bool ByteLesen(const TParse& item, uint8_t& feld, uint8_t max) {
  int32_t wert = feld;
  if (!IntegerLesen(item, wert, 0, max)) return false;
  feld = static_cast<uint8_t>(wert);
  return true;
}

bool WortLesen(const TParse& item, uint16_t& feld) {
  int32_t wert = feld;
  if (!IntegerLesen(item, wert, 0, 0xFFFF)) return false;
  feld = static_cast<uint16_t>(wert);
  return true;
}

bool Wort32Lesen(const TParse& item, uint32_t& feld) {
  if (item.Wert.empty()) {
    feld = 0;
    return true;
  }
  int64_t wert = 0;
  if (!Int64Gelesen(item.Wert, wert)) return false;
  if (wert < INT32_MIN || wert > int64_t{UINT32_MAX}) {
    BereichAblehnen(item, std::to_string(INT32_MIN), std::to_string(UINT32_MAX), "es bleibt " + std::to_string(feld));
    return false;
  }
  // The conversion works modulo 2^32, so "-1" is stored as 4294967295.
  feld = static_cast<uint32_t>(wert);
  return true;
}

bool ByteNehmen(const TParse& item, uint8_t& feld, uint8_t max, bool gekappt) {
  int32_t wert = 0;
  IntegerGelesen(item.Wert, wert);
  const bool imBereich = wert >= 0 && wert <= max;
  // With max 10, "300" becomes 10 when capped and 44 otherwise; "-1" becomes 0 or 255. Stored
  // before the refusal, whose text quotes the new value.
  feld = static_cast<uint8_t>(gekappt ? std::clamp<int32_t>(wert, 0, max) : (wert & 0xFF));
  if (!imBereich) BereichAblehnen(item, "0", std::to_string(max), "es gilt " + std::to_string(feld));
  return imBereich;
}
