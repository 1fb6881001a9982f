#include "network/RovuFahrpultProzess.h"
#include "network/TCPAttribute.h"

#include <algorithm>
#include <cstring>

#include "cab/RovuFuehrerstand.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "input/RovuEingabegeraete.h"
#include "network/DateiInhalt.h"
#include "network/RovuFstNetzwerkStatus.h"
#include "network/TCPKennungen.h"
#include "platform/fs/DataPath.h"
#include "platform/net/Stream.h"
#include "run/Zug.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

std::unique_ptr<TTCPPaketKnoten> Wurzel(uint16_t kind, TTCPPaketKnoten*& knoten) {
  auto wurzel = std::make_unique<TTCPPaketKnoten>(TCPKennung::ClientFahrpult);
  knoten = &wurzel->KnotenHinzufuegen(kind);
  return wurzel;
}

// The kinds of queued roots that newer ones supersede.
constexpr uint32_t SorteWerte = 1, SorteZustaende = 2;

// The quantities that go as states of cab functions, not as values.
bool AlsZustandGesendet(int32_t n) {
  return n == PhysikGroesse::SifaLM || n == PhysikGroesse::SifaHupe || n == PhysikGroesse::StatusZugsicherung ||
         n == PhysikGroesse::StatusTueren;
}

}  // namespace

std::unique_ptr<TTCPPaketKnoten> FahrpultBedarfQuittung() {
  auto wurzel = std::make_unique<TTCPPaketKnoten>(TCPKennung::ClientFahrpult);
  wurzel->KnotenHinzufuegen(TCPKennung::NeededDataQuittung).AttributHinzufuegen(TCPAttribut::Wert).ByteSetzen(uint8_t{0});
  return wurzel;
}

TFahrpultProzess::TFahrpultProzess(int32_t kapazitaet, size_t bytes)
    : TClientProzess(ClientFahrpult, kapazitaet, bytes) {}

bool TFahrpultProzess::Initialisieren(TEmpfangsThread& thread, TFifo& fifo) {
  const bool ok = TClientProzess::Initialisieren(thread, fifo);
  thread.WurzelKlasse = [] { return std::make_unique<TTCP_0002_ClientFahrpult>(); };
  Groessen.reset();
  Programmdaten.reset();
  Bedienung = false;
  if (!ok) return false;
  TTCP_0002_ClientFahrpult bedarf;
  // A desk that breaks while its needs are read ends the connect.
  if (!bedarf.Empfangen(thread.Leser, thread.Rueckrufe)) return false;
  // Unknown numbers are ignored, not reported: the needs only select.
  TTCPWarnungen still;
  still.Einzeln = 0;
  still.Ausgabe = [](const std::string&) {};
  bedarf.Auswerten(still);
  for (const auto& k : bedarf.Knoten) {
    if (k->Kennung != TCPKennung::NeededData) continue;
    for (const auto& kind : k->Knoten) {
      if (auto* ftd = dynamic_cast<TTCP_0002_0003_000A_NeededDataFtd*>(kind.get())) Groessen |= ftd->Groessen;
      else if (auto* prog = dynamic_cast<TTCP_0002_0003_000C_NeededDataProg*>(kind.get())) Programmdaten |= prog->Daten;
      else if (kind->Kennung == TCPKennung::FahrpultDataOperation) Bedienung = true;
    }
  }
  // Written by the send thread, which may already be writing: two writers
  // on one connection could mix their bytes.
  return ZuerstSenden(FahrpultBedarfQuittung());
}

std::string TFahrpultProzess::AngeforderteDaten() const {
  std::string text;
  for (int32_t n = 0; n < PhysikGroesse::Anzahl; ++n)
    if (Groessen.test(static_cast<size_t>(n))) text += Mehrsprachig.Text("phys_", n) + "\r\n";
  if (Bedienung) text += Mehrsprachig.Text("Führerstandsbedienung") + "\r\n";
  for (int32_t i = 0; i < FahrpultProgrammdatenAnzahl; ++i)
    if (Programmdaten.test(static_cast<size_t>(i))) text += Mehrsprachig.Text("PrgrmDaten_", i) + "\r\n";
  return text;
}

TFstStatusAuswahl TFahrpultProzess::StatusAuswahl() const {
  return {Groessen.test(PhysikGroesse::StatusZugsicherung), Groessen.test(PhysikGroesse::StatusTueren),
          Groessen.test(PhysikGroesse::SifaLM)};
}

void TFahrpultProzess::AllesSenden() {
  std::lock_guard lock(Abschnitt);
  LetzteZugdatei.clear();
  LetzteZugnummer.clear();
  LetztePause = 1;
  AllesSendenFlag = true;
}

bool TFahrpultProzess::Legen(std::unique_ptr<TTCPPaketKnoten> wurzel, const std::string& fehlertext, uint32_t sorte,
                             const std::function<bool(TTCPPaketKnoten&)>& ersetzt) {
  // Called with the section held: the queue is offered directly.
  if (!Sender) return false;
  if (!Wartend.empty()) {
    Wartend.push_back(std::move(wurzel));
    return true;
  }
  switch (Sender->Fifo.NeuerEintragNichtBlockierend(wurzel, sorte, ersetzt)) {
    case TFifo::Belegt: Wartend.push_back(std::move(wurzel)); return true;
    case TFifo::Voll:
      Wartend.clear();
      Verwerfen(SchlangeVollGrund());
      if (!fehlertext.empty()) MeldungAusgeben("", fehlertext, 5);
      return false;
    default: return true;
  }
}

void TFahrpultProzess::Senden(TNetzwerkKontext& kontext) {
  auto* fst = dynamic_cast<TFuehrerstand*>(kontext.Fuehrerstand);
  std::lock_guard lock(Abschnitt);
  // A dropped desk stays listed until its connection's thread removes it;
  // it is offered nothing more meanwhile.
  if (!Sender || !fst || Getrennt()) return;
  if (kontext.Einstellungen) NurAenderungen = kontext.Einstellungen->NetzwerkNurAenderungsenden;

  // Roots a busy queue refused last cycle go first, in order.
  while (!Wartend.empty()) {
    const int ergebnis = Sender->Fifo.NeuerEintragNichtBlockierend(Wartend.front());
    if (ergebnis == TFifo::Belegt) break;
    if (ergebnis == TFifo::Voll) {
      Wartend.clear();
      Verwerfen(SchlangeVollGrund());
      return;
    }
    Wartend.erase(Wartend.begin());
  }

  if (AllesSendenFlag) fst->AllesGeaendertSetzen();

  // Cab-function states.
  std::vector<TFstFunktionBasis*> faellig;
  fst->FunktionenZumSenden(faellig, NurAenderungen);
  if (!faellig.empty()) {
    TTCPPaketKnoten* knoten = nullptr;
    auto wurzel = Wurzel(TCPKennung::FahrpultDataFtd, knoten);
    for (TFstFunktionBasis* f : faellig) NetzwerkStatusSchreiben(*f, *knoten, StatusAuswahl(), NurAenderungen);
    // Every function's whole state replaces what a desk that fell behind
    // was still to get of the last; changes alone replace nothing.
    if (!Legen(std::move(wurzel), "", NurAenderungen ? 0 : SorteZustaende,
               [](TTCPPaketKnoten&) { return true; }))
      return;
  }

  // Values of the controlling vehicle.
  TFahrzeugInfo* info = kontext.Zug ? kontext.Zug->SteuerndesFzg() : nullptr;
  if (info && info->Fahrzeug) {
    const TPhysikGroessen& g = info->Fahrzeug->Groessen;
    TTCPPaketKnoten* knoten = nullptr;
    auto wurzel = Wurzel(TCPKennung::FahrpultDataFtd, knoten);
    for (int32_t n = 0; n < PhysikGroesse::Anzahl; ++n) {
      if (!Groessen.test(static_cast<size_t>(n)) || AlsZustandGesendet(n)) continue;
      const auto i = static_cast<size_t>(n);
      // Compared bit for bit: a NaN that stays NaN is not sent again.
      if (!AllesSendenFlag && std::memcmp(&g[i], &LetzteWerte[i], sizeof(float)) == 0) continue;
      knoten->AttributHinzufuegen(static_cast<uint16_t>(n)).SingleSetzen(g[i]);
      LetzteWerte[i] = g[i];
    }
    // A desk that falls behind gets each quantity as it is now: the values
    // of a quantity still queued give way to its new one.
    std::bitset<PhysikGroesse::Anzahl> neu;
    for (const auto& a : knoten->Attribute) neu.set(a->Kennung);
    const auto ersetzt = [&neu](TTCPPaketKnoten& alt) {
      TTCPPaketKnoten& werte = *alt.Knoten.front();
      std::erase_if(werte.Attribute, [&](const auto& a) { return a->Kennung < neu.size() && neu.test(a->Kennung); });
      return werte.Attribute.empty();
    };
    if (!knoten->Attribute.empty() &&
        !Legen(std::move(wurzel),
               "TCP-Eintrag " + std::to_string(PhysikGroesse::Anzahl) + " konnte nicht geschrieben werden", SorteWerte,
               ersetzt))
      return;
  }
  AllesSendenFlag = false;

  // The driver's commands of the interval.
  auto* eingabe = dynamic_cast<TEingabegeraeteVerwaltung*>(kontext.Eingabegeraete);
  if (Bedienung && eingabe && !eingabe->NetzEingaben.empty()) {
    TTCPPaketKnoten* knoten = nullptr;
    auto wurzel = Wurzel(TCPKennung::FahrpultDataOperation, knoten);
    for (const TEingabeEreignis& e : eingabe->NetzEingaben) {
      TTCPPaketKnoten& k = knoten->KnotenHinzufuegen(TCPKennung::FahrpultDatum);
      k.AttributHinzufuegen(TCPAttribut::Tastatur::Gruppe).WordSetzen(uint16_t{e.Tastaturzuordnung});
      k.AttributHinzufuegen(TCPAttribut::Tastatur::Kommando).WordSetzen(uint16_t{e.TstKommando});
      k.AttributHinzufuegen(TCPAttribut::Tastatur::Aktion).WordSetzen(uint16_t{e.Aktion});
      k.AttributHinzufuegen(TCPAttribut::Tastatur::Wert).WordSetzen(static_cast<int16_t>(static_cast<uint16_t>(e.Wert & 0xFFFF)));
      k.AttributHinzufuegen(TCPAttribut::Tastatur::Param).SingleSetzen(e.Param);
    }
    if (!Legen(std::move(wurzel), "TCP-Eintrag (Führerstandsbedienung) konnte nicht geschrieben werden")) return;
  }

  // Program data.
  auto programm = [&](uint16_t item, auto setzen, const std::string& text) {
    TTCPPaketKnoten* knoten = nullptr;
    auto wurzel = Wurzel(TCPKennung::FahrpultDataProg, knoten);
    setzen(knoten->AttributHinzufuegen(item));
    return Legen(std::move(wurzel), "TCP-Eintrag " + text + " konnte nicht geschrieben werden");
  };
  TZug* zug = kontext.Zug;
  if (Programmdaten.test(1) && zug && zug->Dateiname() != LetzteZugdatei) {
    LetzteZugdatei = zug->Dateiname();
    const std::string relativ = DatenordnerRelativ(LetzteZugdatei);
    if (!programm(1, [&](TTCPPaketAttribut& a) { a.StringSetzen(relativ); }, relativ)) return;
  }
  if (Programmdaten.test(2) && zug && zug->Nummer != LetzteZugnummer) {
    LetzteZugnummer = zug->Nummer;
    if (!programm(2, [&](TTCPPaketAttribut& a) { a.StringSetzen(LetzteZugnummer); }, LetzteZugnummer)) return;
  }
  if (Programmdaten.test(3)) {
    const TRovuTimer* timer = SzenenTimer();
    const uint8_t pause = timer && timer->Pausiert ? 1 : 0;
    if (pause != LetztePause) {
      LetztePause = pause;
      if (!programm(3, [&](TTCPPaketAttribut& a) { a.ByteSetzen(pause); }, std::to_string(pause))) return;
    }
  }
  // Asked only for a desk that wants it: the train builds its booklet on the first request.
  const std::string buchfahrplan = zug && Programmdaten.test(4) ? zug->BuchfahrplanRohPfad() : std::string();
  if (!buchfahrplan.empty() && buchfahrplan != LetzterBuchfahrplan) {
    LetzterBuchfahrplan = buchfahrplan;
    TTCPNutzlast inhalt;
    std::string fehler;
    // A booklet that cannot be read is not sent: the desk keeps its copy.
    if (!DateiGanzLesen(buchfahrplan, inhalt, fehler)) {
      MeldungAusgeben(buchfahrplan + ": " + fehler, "Buchfahrplan nicht an Fahrpult gesendet", 2);
      return;
    }
    programm(4, [&](TTCPPaketAttribut& a) { a.Daten = std::move(inhalt); }, LetzterBuchfahrplan);
  }
}
