#pragma once
// The one settings object of the simulator: the shared and graphics settings
// plus the simulator's own choices (cab panel fitting, brightness and fog,
// driver's zoom, rail adhesion, network, start options, difficulty
// simplifications) and the programs started with a run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Autostart.h"
#include "foundation/FahrzeugEinstellungen.h"
#include "foundation/GrafikEinstellungen.h"

class TSimEinstellungen;

// The pages of the settings dialog, in page order.
enum class TSimEinstellungenSeite : int32_t {
  GrafikInit = 0,  // "Grafik-Initialisierung"
  Grafik = 1,      // "Grafik+Sound"
  Umgebung = 2,
  Simulation = 3,
  Sonstiges = 4,
  DLR = 5,
};

// The settings dialog "Simulator-Einstellungen" as the settings drive it.
// The user interface makes it (TSimEinstellungen::SimDialogFabrik); its
// buttons call back into the settings it was made for.
class TSimEinstellungenDialog {
 public:
  virtual ~TSimEinstellungenDialog() = default;
  // The device lists of the page "Grafik-Initialisierung".
  virtual TEinstellungsListe* AdapterListe() = 0;
  virtual TEinstellungsListe* DeviceListe() = 0;
  virtual TEinstellungsListe* AufloesungListe() = 0;
  virtual TEinstellungsListe* MultisamplingListe() = 0;
  virtual TEinstellungsListe* zBufferListe() = 0;
  // Settings into a page's controls, and back.
  virtual void SeiteFuellen(TSimEinstellungenSeite seite) = 0;
  virtual void SeiteUebernehmen(TSimEinstellungenSeite seite) = 0;
  virtual void SeiteWaehlen(int32_t index) = 0;
  // Shows the dialog modally; true when it was closed with "OK".
  virtual bool ModalZeigen() = 0;
};

class TSimEinstellungen : public TGrafikEinstellungen {
 public:
  // Makes the dialog for a settings object; set by the user interface.
  using TSimDialogFabrik = std::function<std::unique_ptr<TSimEinstellungenDialog>(TSimEinstellungen&)>;
  static TSimDialogFabrik SimDialogFabrik;

  TSimEinstellungen() = default;
  // Ends the autostart programs, then frees the dialog.
  ~TSimEinstellungen() override;

  std::string AnwendungsSchluessel() const override;
  // Defaults, stored values, then the dialog (when a factory is set).
  void Initialisieren() override;
  void StandardwerteSetzen() override;
  void Laden() override;
  void Speichern() override;
  // Edits the settings in the dialog: "OK" takes and stores them, anything
  // else reloads the stored values.
  void DialogZeigen() override;
  void SeiteWaehlen(int32_t index);
  // Every page of the dialog from the settings, in the dialog's fill order.
  void SeitenFuellen();

  // Defaults of one dialog page each.
  void StandardGrafikInit();
  void StandardGrafik();
  void StandardUmgebung();
  void StandardSimulation();
  void StandardSonstiges();
  void StandardDLR() {}
  // 1 "Profi" (none), 2 "Fortgeschritten" (bits 0 to 2), 3 "Anfänger" (all nine).
  void SchwierigkeitsgradVoreinstellen(int32_t stufe);
  bool SchwierigkeitsgradAktiv(int32_t bit) const;
  // What the vehicles and their cabs read of these settings.
  TFahrzeugEinstellungen Fahrzeugeinstellungen() const;

  float Nebelsichtweite() const { return FNebelsichtweite; }
  // A negative value means automatic and is kept as -1.
  void SetzeNebelsichtweite(float wert);

  void AutostartStarten();
  void AutostartBeenden();

  TSimEinstellungenDialog* SimDialog() const { return simDialog_.get(); }

  uint8_t Skalierungsmodus = 0;  // cab panel fitting bits, see the cab
  float Zwangshelligkeit = 0;   // 0..1; negative automatic
  bool NebelAn = false;
  float FNebelsichtweite = 0;  // metres; negative automatic
  float LokfuehrerZoom = 0;    // the field of view is divided by it
  float mueHaftreibungSchiene = 0;
  int32_t NetzwerkFiFoPuffer = 0;
  bool NetzwerkServerAutom = false;
  bool NetzwerkNurAenderungsenden = false;
  double NetzwerkSendeIntervall = 0;  // days
  TAutostartListe Autostart;
  bool TempLeeren = false;
  bool FAutoDIZuordnung = false;
  float Chaos = 0;
  bool Startpause = false;
  bool KeineFstGrafik = false;
  bool SifaFahrpultmodus = false;
  bool TuerenFahrpultmodus = false;
  bool BewertungUnterdruecken = false;
  bool ZugdatenfensterAusblenden = false;
  bool ZugsicherungManuell = false;
  uint32_t Schwierigkeitsgrade = 0;  // bits 0 to 8, texts "SG_Typ_" + bit
  bool SeitenverhaeltnisErzwingen = false;
  int32_t SeitenverhaeltnisBreite = 0;
  int32_t SeitenverhaeltnisHoehe = 0;

 private:
  void AutostartLaden(TEinstellungsDurchgang& d);
  void AutostartSpeichern(TEinstellungsDurchgang& d) const;

  std::unique_ptr<TSimEinstellungenDialog> simDialog_;
};

// The settings object of the program, created by the program body before any
// window and freed last; empty before and after. Only the program body and
// its windows and session name it: they hand the layers below what those
// read (the run and the network a function giving the object, the vehicles,
// the scene, the signal boxes and the desk libraries the values they need).
extern TSimEinstellungen* SimEinstellungen;
