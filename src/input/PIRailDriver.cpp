#include "input/PIRailDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuXML.h"

namespace {

constexpr uint8_t kBerichtLautsprecher = 133;
constexpr uint8_t kBerichtAnzeige = 134;
constexpr double kAbfrageAbstandPIRailDriver = 0.25;  // s: at most four reads a second

bool IstHebelPIRailDriver(int32_t n) { return n >= RailDriverErsterHebel && n < RailDriverErsterHebel + RailDriverHebel; }

std::vector<std::string> NamenAufbauen() {
  std::vector<std::string> n = {"Range up", "Range down", "Emerg.-Brake up", "Emerg.-Brake down", "Alerter",
                                "Sander", "Pantograph", "Bell", "Whistle up", "Whistle down", "Reverser",
                                "Throttle/Dyn.brake", "Indirect brake", "Direkt brake", "Release dir. brake",
                                "Wiper", "Light", "Zoom/Rocker up", "Zoom/Rocker down", "Panning control up",
                                "Panning control down", "Panning control left", "Panning control right"};
  for (int i = 1; i <= 28; ++i) n.push_back((i < 10 ? "Button  " : "Button ") + std::to_string(i));
  return n;
}

}  // namespace

const std::vector<std::string>& RailDriverEingangNamen() {
  static const std::vector<std::string> namen = NamenAufbauen();
  return namen;
}

void RailDriverBerichtDekodieren(std::span<const uint8_t, 16> b, std::span<int32_t, RailDriverEingaenge> w) {
  const auto bit = [&b](size_t byte, unsigned n) { return static_cast<int32_t>((b[byte] >> n) & 1u); };
  for (size_t i = 0; i < RailDriverHebel; ++i) w[RailDriverErsterHebel + i] = b[1 + i];
  for (unsigned k = 0; k < 8; ++k) {
    w[23 + k] = bit(8, k);
    w[31 + k] = bit(9, k);
    w[39 + k] = bit(10, k);
  }
  for (unsigned k = 0; k < 4; ++k) w[47 + k] = bit(11, k);
  w[17] = bit(11, 4);
  w[18] = bit(11, 5);
  w[19] = bit(11, 6);
  w[22] = bit(11, 7);
  w[20] = bit(12, 0);
  w[21] = bit(12, 1);
  for (unsigned k = 0; k < 6; ++k) w[k] = bit(12, 2 + k);
  for (unsigned k = 0; k < 4; ++k) w[6 + k] = bit(13, k);
}

std::string RailDriverZahlText(int64_t n) {
  std::string t = std::to_string(n);
  if (t.size() > 3) t = t.substr(0, 2) + "-";
  return std::string(3 - t.size(), ' ') + t;
}

std::string RailDriverWertText(float x, int32_t& punkt) {
  punkt = 0;
  if (!std::isfinite(x)) return "";  // a quantity that is no number shows nothing
  const double wert = std::clamp(static_cast<double>(x), -1e15, 1e15);
  const int64_t ganz = static_cast<int64_t>(wert);
  if (std::to_string(ganz).size() >= 3) return RailDriverZahlText(ganz);
  // Rounded to hundredths as a whole, so that 9.996 shows 10.0 rather than
  // the carried digit as "9.10", and with the sign of the value itself, so
  // that -0.5 does not show as 0.50.
  const int64_t hundertstel = std::llabs(RundenGanz64(wert * 100.0));
  const bool negativ = wert < 0 && hundertstel != 0;
  const int64_t vorKomma = hundertstel / 100, nachKomma = hundertstel % 100;
  const std::string vorn = (negativ ? "-" : "") + std::to_string(vorKomma);
  if (vorn.size() >= 3) return RailDriverZahlText(negativ ? -vorKomma : vorKomma);
  std::string text = vorn + (nachKomma < 10 ? "0" : "") + std::to_string(nachKomma);
  punkt = static_cast<int32_t>(vorn.size());
  return text.substr(0, 3);
}

uint8_t SiebenSegmente(char c) {
  switch (c) {
    case '0': return 63;
    case '1': return 6;
    case '2': return 91;
    case '3': return 79;
    case '4': return 102;
    case '5': return 109;
    case '6': return 125;
    case '7': return 7;
    case '8': return 127;
    case '9': return 103;
    case '-': return 64;
    // The letters of the start-up text.
    case 'R': return 0x50;
    case 'O': return 0x5C;
    case 'V': return 0x1C;
    case 'U': return 0x3E;
    default: return 0;
  }
}

std::vector<uint8_t> RailDriverAnzeigeBericht(const std::string& text, int32_t punkt, int32_t laenge) {
  std::vector<uint8_t> r(static_cast<size_t>(std::max(laenge, 8)), 0);
  const auto zeichen = [&text](size_t i) { return i < text.size() ? text[i] : ' '; };
  r[1] = kBerichtAnzeige;
  r[4] = SiebenSegmente(zeichen(0));
  r[3] = SiebenSegmente(zeichen(1));
  r[2] = SiebenSegmente(zeichen(2));
  if (punkt >= 1 && punkt <= 3) r[static_cast<size_t>(5 - punkt)] |= 0x80;
  return r;
}

TPIRailDriver::TPIRailDriver() : TFahrpult() {
  EingangNamen.assign(RailDriverEingaenge, std::string());
  gezeigt_.fill(-1);
  // The levers are the desk's whether it is attached or not: a layout loaded
  // for a desk not found keeps their calibration for the next save.
  HebelKalibrierungenAnlegen();
}

TPIRailDriver::~TPIRailDriver() = default;

bool TPIRailDriver::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "RailDriverAusgabeTyp") {
    const int32_t typ = ReadInteger(item.Wert);
    // The choice indexes the quantity table: a number outside it would read
    // beyond the quantities the desk is handed.
    if (typ < 0 || typ >= PhysikGroesse::Anzahl) {
      const std::string meldung = "RailDriverAusgabeTyp " + item.Wert +
                                  " ist keine physikalische Größe (0 bis 102); die Anzeige bleibt bei " +
                                  std::to_string(AusgabeTyp) + " in " + XMLLeseStelle();
      if (!XMLAblehnungMelden("", meldung)) MeldungAusgeben(Info.Dateiname, meldung, 2);
    } else {
      AusgabeTyp = static_cast<uint8_t>(typ);
    }
    return true;
  }
  if (!IstKnoten(item) && item.Name == "RailDriverLautsprecherAn") {
    LautsprecherAn = ReadBoolean(item.Wert, LautsprecherAn);
    return true;
  }
  return TFahrpult::Lesen(item, daten);
}

bool TPIRailDriver::Schreiben(void* daten) {
  // Written also when 0 and off: left out, a display switched off or a
  // silent speaker would come back as the defaults when the file is loaded.
  SchreibeString("RailDriverAusgabeTyp", std::to_string(AusgabeTyp));
  SchreibeString("RailDriverLautsprecherAn", BooleanText(LautsprecherAn));
  return TFahrpult::Schreiben(daten);
}

uint32_t TPIRailDriver::DirectInputSetzen(platform::input::InputSystem* system) {
  TFahrpult::DirectInputSetzen(system);
  Geraet.reset();
  Getrennt = false;
  uint32_t ergebnis = platform::kFail;
  platform::input::HidBackend& hid = platform::input::hidBackend();
  for (const platform::input::HidDeviceInfo& info : hid.enumerate(RailDriverHersteller)) {
    if (info.usagePage != 12 || info.productId != RailDriverProdukt) continue;
    std::unique_ptr<platform::input::HidDevice> g = hid.open(info);
    if (!g) continue;
    // Of several desks the last one opened is used; its levers are
    // calibrated once, not once per desk found.
    Geraet = std::move(g);
    HebelKalibrierungenAnlegen();
    EingabeLaenge = Geraet->inputReportLength();
    AusgabeLaenge = Geraet->outputReportLength();
    // A window slides over the text and stops with a dash in the middle.
    const std::string start = "  ROVU ROVU - ";
    for (size_t schritt = 0; schritt < 12; ++schritt) {
      TextAnzeigen(start.substr(schritt, 3));
      if (schritt < 11 && Pausieren) Pausieren(200);
    }
    EingangNamen = RailDriverEingangNamen();
    ergebnis = 0;
    Anzeigen();
    Bereit = Geraet != nullptr;
  }
  return ergebnis;
}

void TPIRailDriver::HebelKalibrierungenAnlegen() {
  AchsenFreigeben();
  for (int32_t i = 0; i < RailDriverHebel; ++i) {
    auto k = std::make_unique<TKalibrierung>();
    k->ObjektIndex = RailDriverErsterHebel + i;
    k->Unten = 255;
    k->Mitte = 128;
    k->Oben = 0;
    k->Totbereich = 0;
    Achsen.push_back(std::move(k));
  }
}

void TPIRailDriver::Senden(const std::vector<uint8_t>& bericht) {
  if (!Geraet || Getrennt) return;
  if (Geraet->write(bericht) == platform::input::HidStatus::Gone) Verloren("die USB-Verbindung ist getrennt");
}

void TPIRailDriver::TextAnzeigen(const std::string& text, int32_t punkt) {
  Senden(RailDriverAnzeigeBericht(text, punkt, AusgabeLaenge));
}

void TPIRailDriver::ZahlAnzeigen(int32_t n) { TextAnzeigen(RailDriverZahlText(n)); }

void TPIRailDriver::WertAnzeigen(float x) {
  int32_t punkt = 0;
  const std::string text = RailDriverWertText(x, punkt);
  TextAnzeigen(text, punkt);
}

void TPIRailDriver::LautsprecherSchalten(bool an) {
  std::vector<uint8_t> r(static_cast<size_t>(std::max(AusgabeLaenge, 8)), 0);
  r[1] = kBerichtLautsprecher;
  r[7] = an ? 1 : 0;
  Senden(r);
}

bool TPIRailDriver::BerichtLesen() {
  if (!Geraet || Getrennt) return false;
  if (Geraet->readLatest(Bericht) == platform::input::HidStatus::Gone) {
    Verloren("die USB-Verbindung ist getrennt");
    return false;
  }
  // Without a new report the last one read stays in effect.
  RailDriverBerichtDekodieren(Bericht, WerteNeu);
  return true;
}

void TPIRailDriver::Abfragen(TZustandEingabe& eingaben, const float* physik) {
  if (!Bereit) return;
  const double jetzt = Echtzeit();
  if (jetzt - LetzteAbfrage <= kAbfrageAbstandPIRailDriver) return;
  LetzteAbfrage = jetzt;
  WerteAlt = WerteNeu;
  if (!BerichtLesen()) return;
  HebelUmrechnen(WerteNeu);
  if (AusgabeTyp == 0) {
    TextAnzeigen("");
  } else if (physik && AusgabeTyp < PhysikGroesse::Anzahl) {
    const float wert = physik[AusgabeTyp];
    WertAnzeigen(AusgabeTyp == PhysikGroesse::Geschwindigkeit ? wert * 3.6f : wert);
  }
  if (!Bereit) return;  // the display found the desk gone
  EreignisseAnhaengen(eingaben, WerteAlt, WerteNeu, IstHebelPIRailDriver);
}

int32_t TPIRailDriver::GeaenderterEingang() {
  int32_t gefunden = -1;
  for (size_t i = 0; i < WerteNeu.size(); ++i) {
    const int32_t alt = WerteAlt[i], neu = WerteNeu[i];
    if (neu == alt) continue;
    // A press, or a lever moved by more than its jitter; a release is none.
    if (alt == 0 || (alt > 1 && std::abs(neu - alt) > 15)) gefunden = static_cast<int32_t>(i);
  }
  WerteAlt = WerteNeu;
  return gefunden;
}

void TPIRailDriver::TasteErfassen() {
  if (Seite) {
    Seite->EinstellungenFreigeben();
    const int32_t typ = Seite->AusgabeTypGewaehlt();
    if (typ >= 0 && typ < PhysikGroesse::Anzahl) AusgabeTyp = static_cast<uint8_t>(typ);
    LautsprecherAn = Seite->LautsprecherGewaehlt();
  }
  if (!Benutzen || !Bereit) return;
  LautsprecherSchalten(LautsprecherAn);
  if (!BerichtLesen()) return;
  const int32_t eingang = GeaenderterEingang();
  if (eingang >= 0) {
    if (Seite) Seite->TastenZeigen(WerteNeu);
    ErfasstenEingangSetzen(eingang);
  }
  for (int32_t h = 0; h < RailDriverHebel; ++h) {
    int32_t wert = WerteNeu[static_cast<size_t>(RailDriverErsterHebel + h)];
    // Reverser, throttle and the two brakes read 255 at their lower end.
    if (h < 4) wert = 255 - wert;
    if (wert == gezeigt_[static_cast<size_t>(h)]) continue;
    gezeigt_[static_cast<size_t>(h)] = wert;
    if (Seite) Seite->HebelZeigen(h, wert);
  }
}

void TPIRailDriver::AchsenAktualisieren() {
  if (!Benutzen || !BerichtLesen()) return;
  RohwerteUebergeben(WerteNeu);
}

void TPIRailDriver::Anzeigen() {
  if (Seite) Seite->EinstellungenZeigen(AusgabeTyp, LautsprecherAn);
  TFahrpult::Anzeigen();
}
