#pragma once
// The dialog "Simulator-Einstellungen": six pages of controls that show the
// simulator settings and take them back. Its "Standardwerte" buttons, the
// difficulty presets and the adapter and device lists act on the settings it
// was made for.
#include <QDialog>
#include <array>
#include <memory>

#include "foundation/SimEinstellungen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;

class TFormSimEinstellungen : public QDialog, public TSimEinstellungenDialog {
 public:
  explicit TFormSimEinstellungen(TSimEinstellungen& einstellungen, QWidget* eltern = nullptr);
  ~TFormSimEinstellungen() override;

  TEinstellungsListe* AdapterListe() override;
  TEinstellungsListe* DeviceListe() override;
  TEinstellungsListe* AufloesungListe() override;
  TEinstellungsListe* MultisamplingListe() override;
  TEinstellungsListe* zBufferListe() override;
  void SeiteFuellen(TSimEinstellungenSeite seite) override;
  void SeiteUebernehmen(TSimEinstellungenSeite seite) override;
  void SeiteWaehlen(int32_t index) override;
  bool ModalZeigen() override;

  // Makes this dialog for every settings object from now on.
  static void AlsDialogEinsetzen();

  // The controls, by page.
  QTabWidget* Seiten;
  // "Grafik-Initialisierung"
  QComboBox *ComboBoxAdapter, *ComboBoxDevice, *ComboBoxAufloesung, *ComboBoxMultisampling, *ComboBoxzBuffer;
  QLabel* LabelDesktop;
  std::array<QRadioButton*, 4> RadioVollbild;  // by VollbildModus
  QComboBox* ComboBoxMonitor;
  QCheckBox* CheckBoxSkalierungBehalten;
  std::array<QRadioButton*, 3> RadioBreit;    // left, centre, right
  std::array<QRadioButton*, 3> RadioSchmal;   // top, centre, bottom
  // "Grafik+Sound"
  QSlider *SliderHorizont, *SliderLODFaktor, *SliderMipBias, *SliderSound, *SliderzZoom;
  QComboBox *ComboBoxLOD, *ComboBoxMipFilter;
  QCheckBox *CheckBoxAnisotropieMax, *CheckBoxLadeThread, *CheckBoxFps, *CheckBoxFramebremse;
  QSpinBox *SpinAnisotropie, *SpinFramebremse;
  // "Umgebung"
  QCheckBox *CheckBoxHelligkeitAuto, *CheckBoxNebelAn, *CheckBoxNebelAuto;
  QSlider *SliderHelligkeit, *SliderNebel, *SliderZoom, *SliderReibung;
  QLineEdit* EditNebelsichtweite;
  // "Simulation"
  QSlider* SliderChaos;
  std::array<QCheckBox*, 7> CheckBoxSimulation;  // in the order of the settings' fields
  QListWidget* ListeSchwierigkeitsgrad;
  QPushButton *ButtonProfi, *ButtonFortgeschritten, *ButtonAnfaenger;
  // "Sonstiges"
  QSpinBox* SpinPuffer;
  QLineEdit* EditSendeIntervall;
  QCheckBox *CheckBoxServerAutom, *CheckBoxNurAenderungen, *CheckBoxIni, *CheckBoxTempLeeren, *CheckBoxAutoDI;
  QTableWidget* GridAutostart;
  QPushButton *ButtonAutostartNeu, *ButtonAutostartLoeschen, *ButtonAutostartBearbeiten;
  QLabel *LabelProgrammverzeichnis, *LabelDatenverzeichnis, *LabelTempVerzeichnis;
  // buttons of the dialog and of the pages, by page
  std::array<QPushButton*, 4> ButtonStandardwerte;  // GrafikInit, Grafik, Umgebung, Simulation
  QPushButton *ButtonStandardwerteAlle, *ButtonOK, *ButtonAbbrechen;

 private:
  class Liste;
  // Selects an entry; beyond the list the last one, below 0 none.
  static void AuswahlSetzen(QComboBox* box, int64_t index);
  QWidget* GrafikInitSeite();
  QWidget* GrafikSeite();
  QWidget* UmgebungSeite();
  QWidget* SimulationSeite();
  QWidget* SonstigesSeite();
  QWidget* DLRSeite();
  void SchwierigkeitAnzeigen();
  void AutostartZeileBearbeiten(int zeile);

  TSimEinstellungen& e_;
  std::unique_ptr<Liste> adapter_, device_, aufloesung_, multisampling_, zBuffer_;
};
