#pragma once
// The editor pages of the dynamic brakes: the supplementary air brake with
// its pressure curves, and the hydrodynamic, three-phase and series-wound
// brakes' own values. The proposals of their force maps are here too.
#include <array>
#include <memory>
#include <vector>

#include "foundation/RovuKennfeld2D.h"
#include "vehicle/ui/KomponentenFrame.h"

class QCheckBox;
class QToolBar;
class TDynBremseBasis;
class TDynBremseElektrDrehstrom;
class TDynBremseElektrReihenschluss;
class TDynBremseHydrodynamisch;
class TFahrzeugBasisKomponente;
class TStringGridVk;

// "Druckluftergänzungsbremse".
class TFrameDynBremseBasis : public TKomponentenFrame {
 public:
  TFrameDynBremseBasis(TDynBremseBasis& bremse, QWidget* eltern = nullptr);
  void Fuellen() override;

  void NeueZeile();
  void Loeschen();
  // The selected curve in the curve editor window; copied back on "OK".
  void Eigenschaften();
  void Aktivieren();

  QCheckBox* CheckBoxVorhanden;  // "Druckluftergänzungsbremse vorhanden"
  TStringGridVk* Gitter;
  QToolBar* Werkzeuge;
  std::array<TComboBoxVk*, 6> Kurven;
  std::array<TLabeledEditVk*, 6> Faktoren;
  // The curves being edited.
  std::vector<std::unique_ptr<TKennfeld2D>> Kopien;
  // How the curve editor window is shown (tests answer it).
  std::function<bool(TKennfeld2D&)> KurveBearbeiten;

 protected:
  void WerteUebernehmen() override;

 private:
  void ListeZeigen();
  TDynBremseBasis& bremse_;
  bool kopienGeaendert_ = false;
};

class TFrameDynBremseHydrodynamisch : public TKomponentenFrame {
 public:
  TFrameDynBremseHydrodynamisch(TDynBremseHydrodynamisch& bremse, QWidget* eltern = nullptr);
};

class TFrameDynBremseElektrDrehstrom : public TKomponentenFrame {
 public:
  TFrameDynBremseElektrDrehstrom(TDynBremseElektrDrehstrom& bremse, QWidget* eltern = nullptr);
};

class TFrameRovuDynBremseElektrReihenschluss : public TKomponentenFrame {
 public:
  TFrameRovuDynBremseElektrReihenschluss(TDynBremseElektrReihenschluss& bremse, QWidget* eltern = nullptr);
};

// The preset callbacks of a dynamic brake's force map: its dialog, then the
// proposal function. `geaendert` runs after a dialog changed the brake's own
// values (the pages show them again). Empty for other components.
struct TKennfeldVorschlag {
  TKennfeldVorauswahl Vorauswahl;
  TKennfeldVorschlagsfunktion Funktion;
};
TKennfeldVorschlag DynBremseVorschlag(TFahrzeugBasisKomponente& komponente, QWidget* eltern,
                                      std::function<void()> geaendert);
