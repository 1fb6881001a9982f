// The built-in table: the name columns of the constant tables under their
// generated keys, then the fixed pairs. The order is the order of the
// exported template, so translators' files line up with it.
#include <string>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/MehrsprachigkeitTexte.h"
#include "foundation/RovuAllgKonstanten.h"

namespace {

void Eintragen(std::vector<TMehrsprachigEintrag>& eintraege, std::string schluessel, std::string_view text) {
  eintraege.push_back({std::move(schluessel), std::string(text)});
}

// "praefix" + index for every name of a table of texts.
template <size_t N>
void NamenEintragen(std::vector<TMehrsprachigEintrag>& eintraege, std::string_view praefix,
                    const std::array<std::string_view, N>& namen) {
  for (size_t i = 0; i < N; ++i) Eintragen(eintraege, std::string(praefix) + std::to_string(i), namen[i]);
}

// As NamenEintragen, for a table of records whose field `Name` is shown.
template <typename T, size_t N>
void NamensspalteEintragen(std::vector<TMehrsprachigEintrag>& eintraege, std::string_view praefix,
                           const std::array<T, N>& tabelle) {
  for (size_t i = 0; i < N; ++i) Eintragen(eintraege, std::string(praefix) + std::to_string(i), tabelle[i].Name);
}

}  // namespace

void TMehrsprachig::StandardTexteEintragen(std::vector<TMehrsprachigEintrag>& eintraege) {
  eintraege.reserve(eintraege.size() + 1024);
  for (const auto& e : EreignisDefinitionen) {
    const std::string nr = std::to_string(e.Er);
    Eintragen(eintraege, "Er_Sg_" + nr, e.WertBedeutung);
    Eintragen(eintraege, "Er_Tx_" + nr, e.TextBedeutung);
    Eintragen(eintraege, "Er_Bz_" + nr, e.Name);
  }
  NamensspalteEintragen(eintraege, "AnkerKategorie_", AnkerKategorien);
  NamensspalteEintragen(eintraege, "Anker_", AnkerTypen);
  NamenEintragen(eintraege, "ls3_Typ_", Ls3Typen);
  NamenEintragen(eintraege, "GF_Typ_", GelaendeformerTypen);
  NamenEintragen(eintraege, "SG_Typ_", SchwierigkeitsgradOptionen);
  NamenEintragen(eintraege, "Tuer_Typ_", TuerSysteme);
  NamenEintragen(eintraege, "Fahrl_Typ_", FahrleitungsTypen);
  NamenEintragen(eintraege, "Beleuchtung_Typ_", BeleuchtungsTypen);
  NamenEintragen(eintraege, "SigFlag_", SignalFlags);
  NamenEintragen(eintraege, "SigTyp_", SignalTypen);
  NamenEintragen(eintraege, "StrFlag_Typ_", StreckenFlags);
  NamenEintragen(eintraege, "AniFkt_", AnimationsFunktionen);
  NamensspalteEintragen(eintraege, "phys_", PhysikGroessenDefinitionen);
  NamensspalteEintragen(eintraege, "PrgrmDaten_", Programmdaten);
  for (size_t i = 0; i < DateiTypen.size(); ++i) {
    Eintragen(eintraege, "Datei_" + std::to_string(i), DateiTypen[i].Beschreibung);
  }
  NamenEintragen(eintraege, "Sound_", Rechenoperationen);
  NamenEintragen(eintraege, "JoyEdit_", EditorJoystickAchsen);
  for (size_t i = 0; i < KombischalterFunktionen.size(); ++i) {
    const auto& f = KombischalterFunktionen[i];
    Eintragen(eintraege, std::string(f.Name), f.Anzeige);
    Eintragen(eintraege, "Param_" + std::to_string(i), f.Parameter);
  }
  NamenEintragen(eintraege, "LOD_", LODStufen);
  for (const auto& f : MehrsprachigFesteTexte) Eintragen(eintraege, std::string(f.Schluessel), f.Text);
}
