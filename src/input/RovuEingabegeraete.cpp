#include "input/RovuEingabegeraete.h"

#include <filesystem>
#include <system_error>

#include "foundation/RovuDllInfo.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/PIRailDriver.h"
#include "input/RovuFahrpultDll.h"
#include "platform/fs/DataPath.h"
#include "platform/fs/FolderLock.h"
#include "platform/input/GameController.h"

namespace {

// Software\Rovu3\<program profile>, step by step; false when it is not there.
bool ProfilOeffnen(TRovuRegistry& registry, bool anlegen) {
  return registry.OpenKey("Software", anlegen) && registry.OpenKey("Rovu3", anlegen) &&
         registry.OpenKey(TRovuRegistry::Simulator, anlegen);
}

}  // namespace

TEingabegeraeteVerwaltung::TEingabegeraeteVerwaltung() = default;

TEingabegeraeteVerwaltung::~TEingabegeraeteVerwaltung() { GeraeteFreigeben(); }

std::string TEingabegeraeteVerwaltung::JoystickLayoutName(size_t nummer) {
  return "_setup\\input\\individuell" + std::to_string(nummer) + ".joystick.xml";
}

void TEingabegeraeteVerwaltung::EingabenAbfragen(const float* physik) {
  // A run never polls without the game controllers that are attached.
  if (geraeteAusstehend_) GeraeteNachholen();
  if (physik) {
    if (TastaturBenutzen && Tastatur) Tastatur->Abfragen(Eingaben, physik);
    if (JoysticksBenutzen)
      for (auto& j : Joysticks) j->Abfragen(Eingaben, physik);
    if (FahrpulteBenutzen)
      for (auto& f : Fahrpulte) f->Abfragen(Eingaben, physik);
  }
  NetzEingaben.insert(NetzEingaben.end(), Eingaben.begin(), Eingaben.end());
  if (NetzEingaben.size() > NetzEingabenHoechstzahl)
    NetzEingaben.erase(NetzEingaben.begin(),
                       NetzEingaben.end() - static_cast<std::ptrdiff_t>(NetzEingabenHoechstzahl));
}

void TEingabegeraeteVerwaltung::EingabeHinzufuegen(const TEingabeEreignis& ereignis) {
  EingabeAnhaengen(ereignis, Eingaben);
}

void TEingabegeraeteVerwaltung::GrundzustandAlle() {
  if (TastaturBenutzen && Tastatur) Tastatur->Grundzustand();
  if (JoysticksBenutzen)
    for (auto& j : Joysticks) j->Grundzustand();
  if (FahrpulteBenutzen)
    for (auto& f : Fahrpulte) f->Grundzustand();
}

int32_t TEingabegeraeteVerwaltung::AnzahlJoysticks() const {
  return JoysticksBenutzen ? static_cast<int32_t>(Joysticks.size()) : 0;
}

void TEingabegeraeteVerwaltung::GeraeteEinrichten(bool geraeteSpaeter) {
  // The keyboard is read from our own window and needs no input system, so
  // it stays usable when the joystick subsystem cannot start.
  geraeteAusstehend_ = geraeteSpaeter;
  if (!geraeteSpaeter) DirectInputObjekt = platform::input::InputSystem::create();
  Tastatur = std::make_unique<TTastatur>();
  Tastatur->TastenSteuerelement = TastenSteuerelement;
  Tastatur->InfoAnzeige = InfoAnzeige;
  Tastatur->Tabelle = TastaturTabelle;
  Tastatur->DirectInputSetzen(DirectInputObjekt.get());
  Tastatur->BenutzenSetzen(TastaturBenutzen);
  Tastatur->VorauswahlLaden(0);
  if (geraeteSpaeter) return;
  JoystickGeraeteAnlegen();
  if (FahrpulteBenutzen) FahrpulteEinrichten();
}

void TEingabegeraeteVerwaltung::GeraeteNachholen() {
  if (!geraeteAusstehend_) return;
  geraeteAusstehend_ = false;
  DirectInputObjekt = platform::input::InputSystem::create();
  JoystickGeraeteAnlegen();
  // The desks follow the controllers, as in a set-up at once: they are
  // opened with the input system, and searching the serial and HID ports
  // need not hold up the program's start.
  if (FahrpulteBenutzen) FahrpulteEinrichten();
}

void TEingabegeraeteVerwaltung::JoystickGeraeteAnlegen() {
  if (!JoysticksBenutzen || !DirectInputObjekt) return;
  for (platform::input::ControllerInfo& info : DirectInputObjekt->controllers())
    Joysticks.push_back(std::make_unique<TJoystick>(std::move(info)));
  for (size_t n = 0; n < Joysticks.size(); ++n) {
    if (JoystickEinrichten) JoystickEinrichten(*Joysticks[n], n);
    Joysticks[n]->DirectInputSetzen(DirectInputObjekt.get());
  }
  for (size_t n = 0; n < Joysticks.size(); ++n) {
    const std::string name = JoystickLayoutName(n);
    Joysticks[n]->LadenDatei(LeseVerzeichnis(name), name, nullptr);
  }
}

void TEingabegeraeteVerwaltung::FahrpulteEinrichten() {
  std::unique_ptr<TFahrpult> geraete[] = {std::make_unique<TPIRailDriver>(), std::make_unique<TDB_LZBPZB_Fahrpult>()};
  for (std::unique_ptr<TFahrpult>& p : geraete) {
    if (FahrpultEinrichten) FahrpultEinrichten(*p);
    const std::string ordner = LeseVerzeichnis(p->LayoutDatei());
    p->AnschlussLaden(ordner);
    const bool offen = p->DirectInputSetzen(DirectInputObjekt.get()) == 0;
    // A desk not found may stay so that its page can say where to look.
    const bool behalten = offen || p->OhneGeraetWaehlbar();
    if (FahrpultFertig) FahrpultFertig(*p, behalten);
    if (!behalten) continue;
    // The layout the desk had when the program last ended.
    if (DateiVorhanden(ordner, p->LayoutDatei())) p->LadenDatei(ordner, p->LayoutDatei(), nullptr);
    Fahrpulte.push_back(std::move(p));
  }
  std::vector<std::string> pfade, namen;
  DllListeErstellen(TFahrpultDll::Ordner, pfade, namen);
  for (const std::string& pfad : pfade) {
    auto d = std::make_unique<TFahrpultDll>();
    d->IniBenutzen = IniBenutzen;
    if (FahrpultEinrichten) FahrpultEinrichten(*d);
    d->Laden(DirectInputObjekt.get(), pfad, d->Seite);
    if (FahrpultFertig) FahrpultFertig(*d, true);
    Fahrpulte.push_back(std::move(d));
  }
}

void TEingabegeraeteVerwaltung::GeraeteFreigeben() {
  geraeteAusstehend_ = false;
  Tastatur.reset();
  Joysticks.clear();
  Fahrpulte.clear();
  DirectInputObjekt.reset();
}

void TEingabegeraeteVerwaltung::VorauswahlWaehlen(int32_t n) {
  Vorauswahl = n;
  TastaturBenutzen = n != VorauswahlKeineTastatur;
  if (!Tastatur) return;
  Tastatur->VorauswahlLaden(n);
  Tastatur->BenutzenSetzen(TastaturBenutzen);
}

namespace {

// Whether `datei` may be written over, `teilweise` being the layout read
// from it only in part (none: it may).
bool Ueberschreibbar(TEingabegeraeteVerwaltung& v, const TRovuXMLObjekt* teilweise, const std::string& datei) {
  if (!teilweise) return true;
  if (v.UeberschreibenErlaubt) return v.UeberschreibenErlaubt(*teilweise, datei);
  MeldungAusgeben(datei, "Belegung nicht gespeichert: die Datei wurde nur teilweise gelesen", 2);
  return false;
}

// The folder a layout is saved to, with its folder of layouts made (on a
// first start it does not exist yet).
std::string LayoutOrdner() {
  const std::string ordner = SpeicherVerzeichnis();
  std::error_code fehler;
  std::filesystem::create_directories(platform::resolveDataPath("_setup\\input", ordner), fehler);
  return ordner;
}

// The folder `datei` is saved to, held for writing (not made: a layout
// left as it was is written nowhere). Not had, the save fails with the
// holder named. Never held while the user is asked.
platform::FolderLock LayoutOrdnerHalten(const std::string& datei) {
  const std::string eigenes = EigenesVerzeichnis();
  return platform::FolderLock(
      platform::resolveDataPath(datei, eigenes.empty() ? Datenverzeichnis : eigenes).parent_path(),
      platform::FolderLock::Mode::Write);
}

void Abgelehnt(const std::string& pfad) {
  MeldungAusgeben(pfad, "Belegung nicht gespeichert: die Datei wurde seit dem Lesen von einem anderen Programm "
                        "geändert, und hier wurde mehr als die Belegung geändert; sie gilt bis zum Programmende",
                  2);
}

// What another program of the user saved into the file since the layout
// was read is kept: the layout takes it, with the changes made here on it.
// Where more than assignments changed on both sides, the user is asked
// whether this layout shall take the file's place whole (`ganz`); false
// when not.
bool AenderungenUebernehmen(TEingabegeraeteVerwaltung& v, TEingabegeraet& layout, const std::string& datei,
                            bool& ganz) {
  ganz = false;
  {
    const platform::FolderLock sperre = LayoutOrdnerHalten(datei);
    if (layout.AenderungenAufDateiSetzen(LeseVerzeichnis(datei), datei) != TEingabegeraet::TDateiStand::Konflikt)
      return true;
  }
  const std::string pfad = platform::resolveDataPath(datei, LeseVerzeichnis(datei)).string();
  ganz = v.GeaendertUeberschreiben && v.GeaendertUeberschreiben(pfad);
  if (!ganz) Abgelehnt(pfad);
  return ganz;
}

// Saves `layout` as `datei`; a failure is added to `fehler`. From the look
// at the file to its writing no other program saves there: what one saved
// while the user was asked is taken in as well, unless the user agreed to
// write this layout whole (`ganz`).
void Schreiben(TEingabegeraet& layout, const std::string& datei, std::vector<TLayoutFehler>& fehler,
               bool ganz = false) {
  const std::string ordner = LayoutOrdner();
  const platform::FolderLock sperre = LayoutOrdnerHalten(datei);
  if (!ganz &&
      layout.AenderungenAufDateiSetzen(LeseVerzeichnis(datei), datei) == TEingabegeraet::TDateiStand::Konflikt) {
    Abgelehnt(platform::resolveDataPath(datei, LeseVerzeichnis(datei)).string());
    return;
  }
  if (layout.SpeichernDatei(ordner, datei, nullptr) == XMLErgebnisOK) return;
  fehler.push_back({platform::resolveDataPath(datei, ordner).string(), layout.Speicherfehler});
}

// A layout file is written over unless the layout was read from it only in
// part and that is not agreed to. A layout that the file the next start
// reads holds already is not written at all: the file keeps what it holds,
// whole or not, and nothing is asked.
void LayoutSpeichern(TEingabegeraeteVerwaltung& v, TEingabegeraet& layout, const std::string& datei,
                     std::vector<TLayoutFehler>& fehler) {
  bool ganz = false;
  if (!AenderungenUebernehmen(v, layout, datei, ganz)) return;
  if (layout.WieGeladen(LeseVerzeichnis(datei), datei)) return;
  if (!Ueberschreibbar(v, layout.Unvollstaendig ? &layout : nullptr, datei)) return;
  Schreiben(layout, datei, fehler, ganz);
}

bool GleicheDatei(const std::string& a, const std::string& b) {
  const auto pfad = [](const std::string& n) { return platform::resolveDataPath(n, Datenverzeichnis).lexically_normal(); };
  return !a.empty() && !b.empty() && pfad(a) == pfad(b);
}

}  // namespace

std::vector<TLayoutFehler> TEingabegeraeteVerwaltung::LayoutsSpeichern() {
  std::vector<TLayoutFehler> fehler;
  if (Vorauswahl == VorauswahlIndividuell && Tastatur) LayoutSpeichern(*this, *Tastatur, TastaturLayoutName, fehler);
  if (JoysticksBenutzen) {
    std::vector<TLayoutFehler> joysticks = JoystickLayoutsSpeichern();
    fehler.insert(fehler.end(), joysticks.begin(), joysticks.end());
  }
  // A desk's assignment would otherwise be gone at the next program start.
  for (auto& p : Fahrpulte)
    if (!p->LayoutDatei().empty()) LayoutSpeichern(*this, *p, p->LayoutDatei(), fehler);
  return fehler;
}

std::vector<TLayoutFehler> TEingabegeraeteVerwaltung::JoystickLayoutsSpeichern() {
  std::vector<TLayoutFehler> fehler;
  // A swap moves a layout together with the name of the file it was read
  // from: that file is written over, whichever layout now goes into it, only
  // when agreed if its layout was read from it only in part.
  std::vector<bool> erlaubt(Joysticks.size(), true);
  bool abgelehnt = false;
  std::vector<bool> ganz(Joysticks.size(), false);
  for (size_t n = 0; n < Joysticks.size(); ++n) {
    const std::string datei = JoystickLayoutName(n);
    bool ganzErlaubt = false;
    const bool weiter = AenderungenUebernehmen(*this, *Joysticks[n], datei, ganzErlaubt);
    ganz[n] = ganzErlaubt;
    if (!weiter) {
      erlaubt[n] = false;
      abgelehnt = true;
      continue;
    }
    // Left as its own file gave it: that file stays as it is.
    if (Joysticks[n]->WieGeladen(LeseVerzeichnis(datei), datei)) {
      erlaubt[n] = false;
      continue;
    }
    const TJoystick* teilweise = nullptr;
    for (const auto& j : Joysticks)
      if (j->Unvollstaendig && GleicheDatei(j->Dateiname(), datei)) teilweise = j.get();
    erlaubt[n] = Ueberschreibbar(*this, teilweise, datei);
    abgelehnt = abgelehnt || !erlaubt[n];
  }
  for (size_t n = 0; n < Joysticks.size(); ++n) {
    if (!erlaubt[n]) continue;
    const std::string datei = JoystickLayoutName(n);
    TJoystick& j = *Joysticks[n];
    // With one file kept, a layout swapped away from its own file would be
    // lost from both: the one it left is not written, nor is its new place.
    if (abgelehnt && !j.Dateiname().empty() && !GleicheDatei(j.Dateiname(), datei)) {
      MeldungAusgeben(datei, "Belegung nicht gespeichert: sie wurde mit der einer nicht gespeicherten Datei getauscht",
                      2);
      continue;
    }
    Schreiben(j, datei, fehler, ganz[n]);
  }
  return fehler;
}

int32_t TEingabegeraeteVerwaltung::StartVorauswahl() {
  return DateiVorhanden(LeseVerzeichnis(TastaturLayoutName), TastaturLayoutName) ? VorauswahlIndividuell : 0;
}

void TEingabegeraeteVerwaltung::IndividuellesLayoutLaden() {
  if (Tastatur) Tastatur->LadenDatei(LeseVerzeichnis(TastaturLayoutName), TastaturLayoutName, nullptr);
}

void TEingabegeraeteVerwaltung::EinstellungenLaden() {
  Vorauswahl = StartVorauswahl();
  TRovuRegistry registry(false, false);
  if (!ProfilOeffnen(registry, false)) return;
  // The main window writes its own values under the same key, so the key
  // alone does not tell that these were ever stored: a missing value would
  // otherwise switch the game controllers and desks off.
  if (registry.ValueExists("TastaturVorauswahl")) {
    Vorauswahl = registry.ReadInteger("TastaturVorauswahl");
    if (Vorauswahl < 0 || Vorauswahl > VorauswahlIndividuell) Vorauswahl = 0;
  }
  if (registry.ValueExists("Joysticksbenutzen")) JoysticksBenutzen = registry.ReadBool("Joysticksbenutzen");
  if (registry.ValueExists("Fahrpultebenutzen")) FahrpulteBenutzen = registry.ReadBool("Fahrpultebenutzen");
}

void TEingabegeraeteVerwaltung::EinstellungenSpeichern() {
  TRovuRegistry registry(false, true);
  if (!ProfilOeffnen(registry, true)) return;
  registry.WriteInteger("TastaturVorauswahl", Vorauswahl);
  registry.WriteBool("Joysticksbenutzen", JoysticksBenutzen);
  registry.WriteBool("Fahrpultebenutzen", FahrpulteBenutzen);
}
