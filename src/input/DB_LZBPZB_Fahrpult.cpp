#include "input/DB_LZBPZB_Fahrpult.h"

#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

constexpr double kAbfrageAbstand = 0.05;  // s
// The levers' readings are scaled from the converter's 4096 steps to
// 0..1000, so their calibration ends at 1000 too.
constexpr int32_t kHebelVoll = 1000;

bool IstHebel(int32_t n) { return n < 2; }

}  // namespace

const std::vector<std::string>& DBFahrpultEingangNamen() {
  static const std::vector<std::string> namen = {"Fahrschalter", "FbV",        "Befehl",  "Frei",
                                                 "Wachsam",      "Zugfunk",    "Start/Pause/Weiter",
                                                 "Fahrtenauswahl", "Ja",      "Nein"};
  return namen;
}

std::array<bool, 12> DBFahrpultSendebits(int32_t c) {
  // A start bit, the channel's three select bits (bit 0, bit 2, bit 1 of
  // c - 1; channel 9 repeats channel 8's), the mode bits.
  return {true,
          !(c == 1 || c == 3 || c == 5 || c == 7),
          !(c >= 1 && c <= 4),
          !(c == 1 || c == 2 || c == 5 || c == 6),
          true, true, true, false, true, true, true, true};
}

TDB_LZBPZB_Fahrpult::TDB_LZBPZB_Fahrpult() : TFahrpult() {
  EingangNamen.assign(DBFahrpultEingaenge, std::string());
  Ports = platform::input::serialBackend().ports();
  if (!Ports.empty()) PortText = Ports.front();
  // The levers are the desk's whether it is attached or not: a layout loaded
  // for a desk not found keeps their calibration for the next save.
  HebelKalibrierungenAnlegen();
}

TDB_LZBPZB_Fahrpult::~TDB_LZBPZB_Fahrpult() { PortSchliessen(); }

bool TDB_LZBPZB_Fahrpult::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "DBFahrpultPort") {
    // An empty port names none: the first port found stays what is shown.
    if (!item.Wert.empty()) PortWaehlen(std::string(item.Wert));
    if (Seite) Seite->PortsZeigen(Ports, PortText);
    return true;
  }
  return TFahrpult::Lesen(item, daten);
}

bool TDB_LZBPZB_Fahrpult::Schreiben(void* daten) {
  // The port merely shown is no choice; written, it would be opened next time.
  SchreibeString("DBFahrpultPort", PortFestgelegt ? PortText : std::string());
  return TFahrpult::Schreiben(daten);
}

void TDB_LZBPZB_Fahrpult::PortWaehlen(const std::string& port) {
  PortText = port;
  PortFestgelegt = !port.empty();
}

void TDB_LZBPZB_Fahrpult::AnschlussLaden(const std::string& ordner) {
  if (PortFestgelegt || !DateiVorhanden(ordner, LayoutDatei())) return;
  // Only the port is taken: the rest of the layout is loaded once the desk
  // is open, over the calibrations opening makes.
  TDB_LZBPZB_Fahrpult layout;
  if (layout.LadenDatei(ordner, LayoutDatei(), nullptr) != 0 || !layout.PortFestgelegt) return;
  PortWaehlen(layout.PortText);
  if (Seite) Seite->PortsZeigen(Ports, PortText);
}

void TDB_LZBPZB_Fahrpult::HebelKalibrierungenAnlegen() {
  AchsenFreigeben();
  for (int32_t i = 0; i < 2; ++i) {
    auto k = std::make_unique<TKalibrierung>();
    k->ObjektIndex = i;
    k->Unten = 0;
    k->Mitte = 0;
    k->Oben = kHebelVoll;
    k->Totbereich = 0;
    Achsen.push_back(std::move(k));
  }
}

bool TDB_LZBPZB_Fahrpult::PortOeffnen(const std::string& port) {
  PortSchliessen();
  std::string fehler;
  Port = platform::input::serialBackend().open(port, fehler);
  return Port != nullptr;
}

bool TDB_LZBPZB_Fahrpult::BitTauschen(bool bit, bool& empfangen) {
  if (!Port || !Port->setDtr(false) || !Port->setRts(bit) || !Port->setDtr(true)) return false;
  const std::optional<bool> cts = Port->cts();
  if (!cts) return false;
  empfangen = *cts;
  return true;
}

bool TDB_LZBPZB_Fahrpult::KanalLesen(int32_t kanal) {
  const std::array<bool, 12> senden = DBFahrpultSendebits(kanal);
  uint16_t wert = 0;
  for (int32_t j = 1; j <= 12; ++j) {
    bool bit = false;
    if (!BitTauschen(senden[static_cast<size_t>(j - 1)], bit)) return false;
    if (bit) wert = static_cast<uint16_t>(wert | (1u << (12 - j)));
  }
  if (!Port->setRts(false) || !Port->setRts(true)) return false;
  Dekodieren(kanal, wert);
  return true;
}

void TDB_LZBPZB_Fahrpult::Dekodieren(int32_t kanal, uint16_t wert) {
  if (kanal == 2 || kanal == 3)
    Eingaenge[static_cast<size_t>(kanal - 2)] = RundenGanz(wert / 4096.0 * kHebelVoll);
  else if (kanal >= 4 && kanal <= 6)
    Eingaenge[static_cast<size_t>(kanal - 2)] = wert > 250 ? 1 : 0;
  else if (kanal >= 7 && kanal <= 9)
    Codes[static_cast<size_t>(kanal - 7)] = wert > 0xED8 ? 7 : wert > 0xBB8 ? 3 : 1;
}

void TDB_LZBPZB_Fahrpult::Ableiten() {
  const auto hat = [this](size_t code, unsigned bit) { return (Codes[code] & bit) != 0; };
  Eingaenge[5] = hat(0, 4);
  Eingaenge[6] = hat(1, 4);
  Eingaenge[7] = hat(2, 4);
  Eingaenge[8] = hat(0, 2) && hat(1, 2);
  Eingaenge[9] = hat(0, 2) && hat(2, 2);
}

bool TDB_LZBPZB_Fahrpult::KanaeleLesen(bool alle) {
  if (alle) {
    for (int32_t c = 1; c <= 9; ++c) {
      if (!KanalLesen(c)) return false;
      if (Pausieren) Pausieren(10);
    }
  } else {
    const int32_t c = Kanal;
    Kanal = Kanal % 9 + 1;
    if (!KanalLesen(c)) return false;
  }
  Ableiten();
  return true;
}

uint32_t TDB_LZBPZB_Fahrpult::DirectInputSetzen(platform::input::InputSystem* system) {
  TFahrpult::DirectInputSetzen(system);
  // Opening drops the axes; the levers are the desk's whether it answers or
  // not, so the layout loaded for a desk not attached keeps their
  // calibration whole for the next save instead of being read in part.
  HebelKalibrierungenAnlegen();
  Getrennt = false;
  std::vector<std::string> kandidaten;
  if (PortFestgelegt) kandidaten.push_back(PortText);
  else if (platform::input::serialBackend().portsChosen()) kandidaten = Ports;
  for (const std::string& port : kandidaten) {
    if (!PortOeffnen(port)) continue;
    EingangNamen = DBFahrpultEingangNamen();
    if (!KanaeleLesen(true) || !KanaeleLesen(true)) continue;
    bool vorhanden = Eingaenge[0] != 0 && Eingaenge[1] != 0;
    for (size_t i = 2; i < Eingaenge.size(); ++i) vorhanden = vorhanden && Eingaenge[i] != 1;
    if (!vorhanden) continue;
    PortWaehlen(port);
    Anzeigen();
    Bereit = true;
    return 0;
  }
  return platform::kFail;
}

void TDB_LZBPZB_Fahrpult::Abfragen(TZustandEingabe& eingaben, const float*) {
  if (!Bereit) return;
  const double jetzt = Echtzeit();
  if (jetzt - LetzteAbfrage <= kAbfrageAbstand) return;
  LetzteAbfrage = jetzt;
  WerteAlt = WerteNeu;
  if (!KanaeleLesen(false)) {
    Verloren("die serielle Schnittstelle " + PortText + " antwortet nicht");
    return;
  }
  WerteNeu = Eingaenge;
  HebelUmrechnen(WerteNeu);
  EreignisseAnhaengen(eingaben, WerteAlt, WerteNeu, IstHebel);
}

int32_t TDB_LZBPZB_Fahrpult::GeaenderterEingang() {
  int32_t gefunden = -1;
  for (size_t i = 0; i < WerteNeu.size(); ++i)
    if (WerteNeu[i] != WerteAlt[i]) gefunden = static_cast<int32_t>(i);
  WerteAlt = WerteNeu;
  return gefunden;
}

void TDB_LZBPZB_Fahrpult::TasteErfassen() {
  // An empty choice (a port the list lacks) leaves the port as it is.
  if (Seite && !Seite->PortGewaehlt().empty() && Seite->PortGewaehlt() != PortText) PortWaehlen(Seite->PortGewaehlt());
  if (!Benutzen || !Bereit) return;
  if (!KanaeleLesen(true)) {
    Verloren("die serielle Schnittstelle " + PortText + " antwortet nicht");
    return;
  }
  WerteNeu = Eingaenge;
  const int32_t eingang = GeaenderterEingang();
  if (eingang >= 0) {
    if (Seite) Seite->TastenZeigen(WerteNeu);
    ErfasstenEingangSetzen(eingang);
  }
  // The power controller's gauge stands upside down.
  if (Seite) Seite->HebelZeigen(kHebelVoll - WerteNeu[0], WerteNeu[1]);
}

void TDB_LZBPZB_Fahrpult::AchsenAktualisieren() {
  if (!Benutzen || !Bereit || !KanaeleLesen(true)) return;
  WerteNeu = Eingaenge;
  RohwerteUebergeben(Eingaenge);
}

void TDB_LZBPZB_Fahrpult::Anzeigen() {
  if (Seite) Seite->PortsZeigen(Ports, PortText);
  TFahrpult::Anzeigen();
}
