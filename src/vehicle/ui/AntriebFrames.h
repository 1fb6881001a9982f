#pragma once
// The editor pages of the drive models: the drive base with its
// tractive-effort map and power summary, the notching controller, the diesel
// engine, the diesel-mechanical, diesel-hydraulic, electric and simple
// models, and the traction motors; the element dialog of the
// diesel-hydraulic drive.
#include <memory>

#include "vehicle/RovuFahrzeugBasisKomponente.h"
#include "vehicle/ui/DynBremsenFrames.h"
#include "vehicle/ui/KennfeldForm.h"
#include "vehicle/ui/KomponentenFrame.h"

class QPlainTextEdit;
class QToolBar;
class TAntriebsmodellBasis;
class TAntriebsmodellDieselHydraulisch;
class TAntriebsmodellEinfach;
class TAntriebsmodellElektrisch;
class TDieselmotor;
class TDrehstrommotor;
class TFoettinger;
class TFrameSounddaten;
class TNachlaufSteuerung;
class TReihenschlussmotor;
class TSoundDatenKlasse;
class TStringGridVk;

// "Grunddaten" of every drive and dynamic brake.
class TFrameRovuAntriebsmodellBasis : public TKomponentenFrame {
 public:
  TFrameRovuAntriebsmodellBasis(TAntriebsmodellBasis& antrieb, const TKennfeldVorschlag& vorschlag,
                                QWidget* eltern = nullptr);
  ~TFrameRovuAntriebsmodellBasis() override;
  void Fuellen() override;
  void InfoZeigen();

  QWidget* PanelKennfeld;
  std::unique_ptr<TKennfeldKopie> Zugkraft;  // "Zugkraftkennung"
  QPlainTextEdit* Info;

 protected:
  void WerteUebernehmen() override;

 private:
  TAntriebsmodellBasis& antrieb_;
};

// "Nachlaufsteuerung".
class TFrameRovuNachlaufSteuerung : public TKomponentenFrame {
 public:
  TFrameRovuNachlaufSteuerung(TNachlaufSteuerung& steuerung, TFahrzeugBasisKomponente* besitzer,
                              QWidget* eltern = nullptr);
  ~TFrameRovuNachlaufSteuerung() override;
  void Fuellen() override;
  TFrameSounddaten *SoundAuf, *SoundAb;

 protected:
  void WerteUebernehmen() override;

 private:
  TNachlaufSteuerung& steuerung_;
  std::unique_ptr<TSoundDatenKlasse> leerAuf_, leerAb_;
};

// "Dieselmotor".
class TFrameRovuDieselmotor : public TKomponentenFrame {
 public:
  TFrameRovuDieselmotor(TDieselmotor& motor, TFahrzeugBasisKomponente* besitzer, QWidget* eltern = nullptr);
  ~TFrameRovuDieselmotor() override;
  void Fuellen() override;
  std::unique_ptr<TKennfeldKopie> Wirkungsgrad;
  TLabeledEditVk* EditLeistung;  // "Max.Leistung [kW]", shown only

 protected:
  void WerteUebernehmen() override;

 private:
  TDieselmotor& motor_;
};

// "Diesel-Mechanischer Antrieb": only the button.
class TFrameRovuAntriebsmodellDieselMechanisch : public TKomponentenFrame {
 public:
  TFrameRovuAntriebsmodellDieselMechanisch(TAntriebsmodellBasis& antrieb, QWidget* eltern = nullptr);
};

// "Dieselhydraulischer Antrieb".
class TFrameRovuAntriebsmodellDieselHydraulisch : public TKomponentenFrame {
 public:
  TFrameRovuAntriebsmodellDieselHydraulisch(TAntriebsmodellDieselHydraulisch& antrieb, QWidget* eltern = nullptr);
  void Fuellen() override;
  void Neu(bool wandler);
  void Loeschen();
  void Eigenschaften();
  // Moves a grid row only; the element list keeps its order.
  void Verschieben(int richtung);

  TStringGridVk *GitterElemente, *GitterUebersetzungen;
  QToolBar* Werkzeuge;
  // How an element's dialog is shown (tests answer it): true on "OK".
  std::function<bool(TFoettinger&, bool rauf, bool runter)> ElementBearbeiten;

 private:
  int Index() const;
  TAntriebsmodellDieselHydraulisch& antrieb_;
};

// "Elektrischer Antrieb".
class TFrameRovuAntriebsmodellElektrisch : public TKomponentenFrame {
 public:
  TFrameRovuAntriebsmodellElektrisch(TAntriebsmodellElektrisch& antrieb, QWidget* eltern = nullptr);
  ~TFrameRovuAntriebsmodellElektrisch() override;
  void Fuellen() override;
  TFrameSounddaten* Luefter;

 protected:
  void WerteUebernehmen() override;

 private:
  TAntriebsmodellElektrisch& antrieb_;
  std::unique_ptr<TSoundDatenKlasse> leer_;
};

class TFrameRovuDrehstrommotor : public TKomponentenFrame {
 public:
  TFrameRovuDrehstrommotor(TDrehstrommotor& motor, TFahrzeugBasisKomponente* besitzer, QWidget* eltern = nullptr);
};

class TFrameRovuReihenschlussmotor : public TKomponentenFrame {
 public:
  TFrameRovuReihenschlussmotor(TReihenschlussmotor& motor, TFahrzeugBasisKomponente* besitzer,
                               QWidget* eltern = nullptr);
};

// "Einfacher Antrieb".
class TFrameRovuAntriebsmodellEinfach : public TKomponentenFrame {
 public:
  TFrameRovuAntriebsmodellEinfach(TAntriebsmodellEinfach& antrieb, QWidget* eltern = nullptr);
  ~TFrameRovuAntriebsmodellEinfach() override;
  void Fuellen() override;
  // Both efficiency maps refilled from their presets and taken over.
  void WirkungsgradVorschlagen();
  std::unique_ptr<TKennfeldKopie> Last, Geschwindigkeit;

 protected:
  void WerteUebernehmen() override;

 private:
  TAntriebsmodellEinfach& antrieb_;
};

// The element dialog "Wandler/Kupplung"; true when closed with "OK".
bool EigenschaftenBearbeiten(TFoettinger& element, bool rauf, bool runter, QWidget* eltern);

// The preset callbacks of a drive's tractive-effort map: the drive's dialog
// and proposal, or a dynamic brake's. `geaendert` runs after a dialog changed
// the drive's own values.
TKennfeldVorschlag AntriebVorschlag(TAntriebsmodellBasis& antrieb, const TEditorKontext& kontext, QWidget* eltern,
                                    std::function<void()> geaendert);
