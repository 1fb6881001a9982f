#pragma once
// The proposal and preset dialogs of brakes and drives, one class each with
// its fields as members: a caller reads a field by its member, so a field
// that does not exist cannot be read. The callers fill the fields with the
// values to show before `Zeigen`.
#include "vehicle/ui/VorauswahlForm.h"

class QButtonGroup;
class QCheckBox;
class TComboBoxVk;
class TLabeledEditVk;

// ---- brakes ----

// "Bremsenkennung": the speed characteristic from the kind of brake block.
class TFormVorauswahlBremsenkennung : public TFormVorauswahl {
 public:
  explicit TFormVorauswahlBremsenkennung(QWidget* eltern);
  QButtonGroup* RadioGroupBremsbauart;  // "Geschwindigkeitskennung"
  TLabeledEditVk* EditVMax;
};

// "Bremsparameter vorschlagen": the brake-force ratio from the stopping distance.
class TFormVorauswahlBremsuebersetzung : public TFormVorauswahl {
 public:
  explicit TFormVorauswahlBremsuebersetzung(QWidget* eltern);
  TLabeledEditVk* EditVMax;
  TLabeledEditVk* EditMasse;
  TLabeledEditVk* EditBremsgewicht;
  QButtonGroup* RadioGroupBremsbauart;
};

class TFormVorauswahlHydrodynamisch : public TFormVorauswahl {
 public:
  explicit TFormVorauswahlHydrodynamisch(QWidget* eltern);
  TLabeledEditVk* EditLeistung;
  TLabeledEditVk* EditVMax;
  TLabeledEditVk* EditMaxKraft;
  QCheckBox* CheckOptimiert;  // enables the next two
  TLabeledEditVk* EditExponent;
  TLabeledEditVk* EditVAus;
};

class TFormVorauswahlDrehstrombremse : public TFormVorauswahl {
 public:
  explicit TFormVorauswahlDrehstrombremse(QWidget* eltern);
  TLabeledEditVk* EditLeistung;
  TLabeledEditVk* EditVMax;
  TLabeledEditVk* EditMaxKraft;
  TLabeledEditVk* EditEtaTrafo;
  TLabeledEditVk* EditVUebergang;
  TLabeledEditVk* EditMaxSpannung;
  TLabeledEditVk* EditEtaMotor;
  TLabeledEditVk* EditMaxFrequenz;
  TLabeledEditVk* EditMinFrequenz;
};

class TFormVorauswahlReihenschlussbremse : public TFormVorauswahl {
 public:
  explicit TFormVorauswahlReihenschlussbremse(QWidget* eltern);
  TLabeledEditVk* EditLeistung;
  TLabeledEditVk* EditVMax;
  TLabeledEditVk* EditMotorkonstante;
  TLabeledEditVk* EditVUebergang;
  TLabeledEditVk* EditMaxSpannung;
  TLabeledEditVk* EditWiderstand;
  TLabeledEditVk* EditBlindwiderstand;
  QCheckBox* CheckFremderregt;
};

// ---- drives ----

// "Wandler/Kupplung": one converter or coupling of a diesel-hydraulic drive.
class TFormRovuWandler : public TFormVorauswahl {
 public:
  explicit TFormRovuWandler(QWidget* eltern);
  TLabeledEditVk* EditUebersetzung;
  TLabeledEditVk* EditUeberhoehung;
  TLabeledEditVk* EditFuelldauer;
  TLabeledEditVk* EditEtaMax;  // converters only
};

class TFormVorauswahlDrehstrom : public TFormVorauswahl {
 public:
  explicit TFormVorauswahlDrehstrom(QWidget* eltern);
  TLabeledEditVk* EditVMax;
  TLabeledEditVk* EditSpUmschalt;
  TLabeledEditVk* EditAnfahrkraft;
  TLabeledEditVk* EditLeistung;
  TLabeledEditVk* EditEtaTrafo;
  TLabeledEditVk* EditHysterese;
  TLabeledEditVk* EditWirbelstrom;
  TLabeledEditVk* EditMinFrequenz;
  TLabeledEditVk* EditMaxFrequenz;
  TLabeledEditVk* EditMaxSpannung;
};

class TFormVorauswahlReihenschl : public TFormVorauswahl {
 public:
  explicit TFormVorauswahlReihenschl(QWidget* eltern);
  TLabeledEditVk* EditLeistung;
  TLabeledEditVk* EditVMax;
  TLabeledEditVk* EditPhiNenn;
  TLabeledEditVk* EditPhiAnfahr;
  TLabeledEditVk* EditVNenn;
  TLabeledEditVk* EditMaxSpannung;
};

class TFormVorauswahlDieselhydr : public TFormVorauswahl {
 public:
  explicit TFormVorauswahlDieselhydr(QWidget* eltern);
  TLabeledEditVk* EditMotorleistung;
  TLabeledEditVk* EditNMin;
  TLabeledEditVk* EditVMax;
  TLabeledEditVk* EditNMax;
  TLabeledEditVk* EditWandler;
  TLabeledEditVk* EditKupplungen;  // only with a fill-controlled engine
  QButtonGroup* RadioGroupMotor;   // 0 speed-controlled, 1 fill-controlled
  QCheckBox* CheckNurKennfeld;     // disables every other input
};

class TFormVorauswahlEinfach : public TFormVorauswahl {
 public:
  explicit TFormVorauswahlEinfach(QWidget* eltern);
  TLabeledEditVk* EditLeistung;
  TLabeledEditVk* EditMaxKraft;
  TLabeledEditVk* EditVMax;
};
