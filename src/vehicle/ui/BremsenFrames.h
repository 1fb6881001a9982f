#pragma once
// The editor pages of the brakes and the compressor: the speed
// characteristic with its proposal, the air-brake base with the brake-force
// ratio proposal, the holding brake, the indirect brakes' brake weights and
// reservoirs, the magnetic track brake and the compressor with its sound.
#include <memory>

#include "vehicle/RovuFahrzeugBasisKomponente.h"
#include "vehicle/ui/KennfeldForm.h"
#include "vehicle/ui/KomponentenFrame.h"

class QCheckBox;
class TBremseBasis;
class TBremseLuftBasis;
class TBremseLuftDirekt;
class TBremseLuftEinl;
class TBremseLuftIndirektBasis;
class TBremseMg;
class TFrameSounddaten;
class TLuftpresserFbV;
class TSoundDatenKlasse;

// "Basisdaten": the speed characteristic "Faktor Bremsenkennung".
class TFrameRovuBremseBasis : public TKomponentenFrame {
 public:
  TFrameRovuBremseBasis(TBremseBasis& bremse, const TEditorKontext& kontext, QWidget* eltern = nullptr);
  ~TFrameRovuBremseBasis() override;
  void Fuellen() override;

  QWidget* PanelKennfeld;
  std::unique_ptr<TKennfeldKopie> Kennung;

 protected:
  void WerteUebernehmen() override;

 private:
  bool KennungVorauswahl(float& von, float& bis, int32_t& punkte, int32_t& stufen);
  TBremseBasis& bremse_;
  float vmaxKontext_;
  int art_ = -1;
  float vmax_ = 0;  // m/s, from the dialog
};

// "Druckluftbremse".
class TFrameRovuBremseLuftBasis : public TKomponentenFrame {
 public:
  TFrameRovuBremseLuftBasis(TBremseLuftBasis& bremse, const TEditorKontext& kontext, QWidget* eltern = nullptr);
  // "Standard vorschlagen...": the dialog "Bremsparameter vorschlagen".
  void BremsuebersetzungVorschlagen();

  TLabeledEditVk *EditVolumen, *EditUebersetzung;
  QPushButton* ButtonVorschlagen;

 private:
  TBremseLuftBasis& bremse_;
  TEditorKontext kontext_;
};

// "Haltebremse".
class TFrameRovuBremseLuftDirekt : public TKomponentenFrame {
 public:
  TFrameRovuBremseLuftDirekt(TBremseLuftDirekt& bremse, QWidget* eltern = nullptr);
  void Fuellen() override;
  void Abhaengigkeiten();

  QCheckBox *CheckBoxHaltebremse, *CheckBoxAFB, *CheckBoxEigenerDruck;
  TLabeledEditVk* EditDruck;
};

// "Indirekte Bremse" with the further values of the KE kinds.
class TFrameRovuBremseLuftIndirektBasis : public TKomponentenFrame {
 public:
  TFrameRovuBremseLuftIndirektBasis(TBremseLuftIndirektBasis& bremse, QWidget* eltern = nullptr);
  TLabeledEditVk *EditG, *EditP, *EditR;
  TLabeledEditVk* EditVolumenR = nullptr;  // KE only
};

// "Einlösige Bremse".
class TFrameRovuBremseLuftEinl : public TKomponentenFrame {
 public:
  TFrameRovuBremseLuftEinl(TBremseLuftEinl& bremse, QWidget* eltern = nullptr);
};

// "Mg-Bremse".
class TFrameRovuBremseMg : public TKomponentenFrame {
 public:
  TFrameRovuBremseMg(TBremseMg& bremse, QWidget* eltern = nullptr);
};

// "Luftpresser".
class TFrameRovuBremseLuftpresserFbV : public TKomponentenFrame {
 public:
  TFrameRovuBremseLuftpresserFbV(TLuftpresserFbV& presser, QWidget* eltern = nullptr);
  ~TFrameRovuBremseLuftpresserFbV() override;
  void Fuellen() override;
  TFrameSounddaten* Sound;

 protected:
  void WerteUebernehmen() override;

 private:
  TLuftpresserFbV& presser_;
  std::unique_ptr<TSoundDatenKlasse> leer_;
};

// Takes a sound frame back into the owner's sound data: an empty file name
// frees them, otherwise they are created when missing and filled.
void SoundAusEditor(TFrameSounddaten& frame, std::unique_ptr<TSoundDatenKlasse>& daten);
// Shows the data, or empty ones when there are none (kept in `leer`).
void SoundInEditor(TFrameSounddaten& frame, TSoundDatenKlasse* daten, std::unique_ptr<TSoundDatenKlasse>& leer);
