#pragma once
// The input-device manager: owns the input system, the keyboard, the game
// controllers and the desks; polls them once per frame into the frame queue
// and keeps every event of that queue a second time for the network's desk
// clients; stores the user's choices and the individual layouts. Its window
// (the ui library) shows and edits what it holds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/FahrpultTypen.h"
#include "input/RovuBefehlstabelle.h"
#include "input/RovuGeraeteZuordnung.h"
#include "input/RovuJoystick.h"
#include "input/RovuTastatur.h"

namespace platform::input {
class InputSystem;
}

// A layout that could not be saved: the file as a path of this machine and
// the reason.
struct TLayoutFehler {
  std::string Datei;
  std::string Grund;
};

class TEingabegeraeteVerwaltung : public TEingabeVerwaltungBasis {
 public:
  TEingabegeraeteVerwaltung();
  ~TEingabegeraeteVerwaltung() override;
  TEingabegeraeteVerwaltung(const TEingabegeraeteVerwaltung&) = delete;
  TEingabegeraeteVerwaltung& operator=(const TEingabegeraeteVerwaltung&) = delete;

  // Once per frame. `physik`: the quantities of the player train's
  // controlling vehicle, nullptr when there is none (then no device is
  // polled); then the whole frame queue is appended to the network queue.
  void EingabenAbfragen(const float* physik) override;
  // The game control's mouse and the received network packets.
  void EingabeHinzufuegen(const TEingabeEreignis& ereignis) override;
  TZustandEingabe& FrameEingaben() override { return Eingaben; }
  // After the network's periodic send.
  void EingabenLoeschen() { NetzEingaben.clear(); }
  void GrundzustandAlle() override;
  int32_t AnzahlJoysticks() const;

  // Creates the input system and the devices of the families in use and
  // loads the controllers' individual layouts and the desks' kept layouts;
  // `JoystickEinrichten` and `FahrpultEinrichten` are called for each new
  // device (its window page) before it is opened, `FahrpultFertig` after a
  // desk's opening (`behalten`: it is kept, otherwise it is freed).
  // `geraeteSpaeter`: the input system, the game controllers and the desks
  // are left for GeraeteNachholen, so that a start need not load the
  // controller library nor search the ports before its window shows; a poll
  // of the run sets them up at the latest. The keyboard is set up at once.
  void GeraeteEinrichten(bool geraeteSpaeter = false);
  // The input system, the game controllers and the desks GeraeteEinrichten
  // left; nothing when none are left.
  void GeraeteNachholen();
  bool GeraeteAusstehend() const { return geraeteAusstehend_; }
  void GeraeteFreigeben();
  // The keyboard layout choice "Vorauswahl" (item n of five).
  void VorauswahlWaehlen(int32_t n);
  // Saves the individual keyboard layout (when chosen), every controller's
  // layout under its list number and every desk's layout under its name,
  // each only when it differs from what the file the next start reads holds
  // (SpeicherVerzeichnis, LeseVerzeichnis: the user's own folder beside the
  // program's demo data). A layout read only in part from the file it would
  // replace is saved only when `UeberschreibenErlaubt` agrees (the window
  // asks the user); without it, it is left and reported. The layouts that
  // could not be written are returned; they stay on their devices.
  std::vector<TLayoutFehler> LayoutsSpeichern();
  std::vector<TLayoutFehler> JoystickLayoutsSpeichern();
  std::function<bool(const TRovuXMLObjekt& layout, const std::string& datei)> UeberschreibenErlaubt;
  // A layout file saved by another program since it was read takes the
  // assignments changed here on what it holds now; where more changed on
  // both sides (a calibration, a port), it is written over only when this
  // agrees (the window asks the user), else left and reported.
  std::function<bool(const std::string& datei)> GeaendertUeberschreiben;

  // The board check: one band per controller, each controller with board
  // axes read twice; true when one of them is not recognised.
  bool PlatinenPruefen(bool vorher, TAutozuordnungAnzeige& anzeige);
  // Swaps layouts between controllers until the board axes recognise every
  // one; the layouts are saved when the check afterwards finds all right.
  void Autozuordnung(TAutozuordnungAnzeige& anzeige);
  // For each controller's layout in turn, the user operates the controller
  // it belongs to, which then takes it; saved unless cancelled.
  void Schnellzuordnung(TSchnellzuordnungAnzeige& anzeige);
  // The two controllers exchange their layouts through temporary files;
  // false (nothing exchanged) when a layout cannot be stored.
  bool LayoutsTauschen(TJoystick& a, TJoystick& b);
  // The registry values under the profile key. A value never stored (a
  // first start, or a profile that other windows made) keeps its default:
  // the families in use, and the keyboard layout the data folder brings.
  void EinstellungenLaden();
  // The keyboard choice of a start without a stored one: "Individuell" when
  // the data folder holds an individual layout (the demo folder brings the
  // layout its cabs are wired to), else layout 0.
  static int32_t StartVorauswahl();
  // Loads the individual layout file into the keyboard.
  void IndividuellesLayoutLaden();
  void EinstellungenSpeichern();

  static std::string JoystickLayoutName(size_t nummer);
  static constexpr const char* TastaturLayoutName = "_setup\\input\\individuell.keyboard.xml";

  // Set up by the window before GeraeteEinrichten.
  std::function<void(TJoystick&, size_t nummer)> JoystickEinrichten;
  std::function<void(TFahrpult&)> FahrpultEinrichten;
  std::function<void(TFahrpult&, bool behalten)> FahrpultFertig;
  // Handed to every desk library: whether its use flag goes to the ini file.
  std::function<bool()> IniBenutzen;
  TZuordnungsTabelle* TastaturTabelle = nullptr;
  std::function<TTastenSteuerelement*(int32_t)> TastenSteuerelement;
  std::function<void(const std::string&)> InfoAnzeige;

  std::unique_ptr<platform::input::InputSystem> DirectInputObjekt;
  bool TastaturBenutzen = true;
  bool JoysticksBenutzen = true;
  bool FahrpulteBenutzen = true;
  std::unique_ptr<TTastatur> Tastatur;
  std::vector<std::unique_ptr<TJoystick>> Joysticks;
  // The RailDriver and the serial desk when found, then every plug-in desk.
  std::vector<std::unique_ptr<TFahrpult>> Fahrpulte;
  int32_t Vorauswahl = 0;
  TZustandEingabe Eingaben;
  // Emptied by the network's periodic send; while no client sends, only the
  // newest events are kept, so the queue cannot grow for the program's life.
  TZustandEingabe NetzEingaben;
  static constexpr size_t NetzEingabenHoechstzahl = 4096;

 private:
  void JoystickGeraeteAnlegen();
  void FahrpulteEinrichten();
  bool geraeteAusstehend_ = false;
};
