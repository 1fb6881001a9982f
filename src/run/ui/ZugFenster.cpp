/*
 * Wraps the window in a callback that holds it by reference, so the window must outlive the
 * callback; without `ausblenden` it is shown.
 */
#include "run/ui/ZugFenster.h"

#include "run/ui/ZugdatenForm.h"

std::function<void(const std::string&, int32_t, int32_t)> ZugdatenfensterRueckruf(
    TFormZugdaten& fenster, std::function<bool()> ausblenden) {
  return [&fenster, ausblenden = std::move(ausblenden)](const std::string& bild, int32_t laenge, int32_t brh) {
    fenster.ZugdatenAnzeigen(bild, laenge, brh, !(ausblenden && ausblenden()));
  };
}
