#include "run/ui/ZugFenster.h"

#include "run/Fahrtenschreiber.h"
#include "run/Zug.h"
#include "run/ui/ErgebnisForm.h"
#include "run/ui/ZugdatenForm.h"

std::function<void(const std::string&, int32_t, int32_t)> ZugdatenfensterRueckruf(
    TFormZugdaten& fenster, std::function<bool()> ausblenden) {
  return [&fenster, ausblenden = std::move(ausblenden)](const std::string& bild, int32_t laenge, int32_t brh) {
    fenster.ZugdatenAnzeigen(bild, laenge, brh, !(ausblenden && ausblenden()));
  };
}

int32_t FahrtergebnisZeigen(TZug& zug, TBestenliste* bestenliste, QWidget* eltern) {
  if (!zug.Fahrtenschreiber) return 0;
  TFormErgebnis form(eltern);
  form.Binden(*zug.Fahrtenschreiber);
  form.setWindowTitle(QString::fromStdString(zug.Bezeichnung()));
  form.BestenlisteSetzen(bestenliste);
  form.ErgebnisSetzen(BesteneintragAusFahrt(*zug.Fahrtenschreiber));
  return form.exec();
}
