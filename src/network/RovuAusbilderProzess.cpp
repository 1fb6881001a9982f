#include "network/RovuAusbilderProzess.h"
#include "network/TCPAttribute.h"

#include <algorithm>
#include <thread>

#include "cab/RovuFuehrerstand.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "network/TCP_0003_AusbilderAusgaben.h"
#include "platform/net/Stream.h"
#include "run/Fahrtenschreiber.h"
#include "run/RunVerzeichnisse.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "track/Rovu3StreckenElement.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

bool TAusbilderProzess::Initialisieren(TEmpfangsThread& thread, TFifo& fifo) {
  const bool ok = TClientProzess::Initialisieren(thread, fifo);
  thread.WurzelKlasse = [] { return std::make_unique<TTCP_0003_ClientAusbilder>(); };
  Ausgaben.reset();
  Gesendet.reset();
  if (!ok) return false;
  TTCP_0003_ClientAusbilder bedarf;
  if (!bedarf.Empfangen(thread.Leser, thread.Rueckrufe)) return false;
  for (const auto& k : bedarf.Knoten)
    if (auto* n = dynamic_cast<TTCP_0003_0003_NeededData*>(k.get())) {
      for (const auto& a : n->Attribute) n->AttributAuswerten(*a);
      Ausgaben |= n->Ausgaben;
    }
  auto quittung = std::make_unique<TTCPPaketKnoten>(TCPKennung::ClientAusbilder);
  quittung->KnotenHinzufuegen(TCPKennung::NeededDataQuittung).AttributHinzufuegen(TCPAttribut::Wert).ByteSetzen(uint8_t{0});
  // The send thread is the connection's one writer.
  return ZuerstSenden(std::move(quittung));
}

std::string TAusbilderProzess::AngeforderteDaten() const {
  static constexpr char ziffern[] = "0123456789abcdef";
  std::string text;
  for (uint16_t id = AusbilderAusgabeErste; id <= AusbilderAusgabeLetzte; ++id) {
    if (!Gewollt(id)) continue;
    if (id >= 16) text += ziffern[id >> 4];
    text += ziffern[id & 15];
    text += "\r\n";
  }
  return text;
}

void TAusbilderProzess::Streckenwechsel() {
  Weichen.clear();
  weichenStrecke_ = nullptr;
  fahrstrassenGemeldet_.clear();
  fahrstrassenStrecke_ = nullptr;
}

bool TAusbilderProzess::Ausgeben(std::unique_ptr<TTCP_0003_00xx_OutputBasis> ausgabe) {
  std::string fehler;
  if (!ausgabe->AttributeFuellen(fehler)) {
    // The station keeps its copy rather than one overwritten by nothing.
    MeldungAusgeben(fehler, "Datei nicht an Ausbilderstation gesendet", 2);
    return true;
  }
  // The position and the view ahead are whole each time: a station that
  // fell behind gets the newest rather than the history.
  const uint16_t kennung = ausgabe->Kennung;
  const bool zustand = kennung == TCPKennung::AusbilderTrainPos || kennung == TCPKennung::AusbilderTrainview;
  auto wurzel = std::make_unique<TTCP_0003_ClientAusbilder>();
  wurzel->KnotenAnhaengen(std::move(ausgabe));
  return Versenden(std::move(wurzel), zustand ? kennung : 0);
}

void TAusbilderProzess::WeichenMerken(const TStrecke& strecke) {
  Weichen.clear();
  weichenStrecke_ = &strecke;
  for (const auto& r : strecke.Referenzpunkte) {
    if (!r || r->RefTyp != 3) continue;
    TStreckenelement* e = strecke.Element(r->StrElement);
    if (!e) continue;
    Weichen.push_back({e, r->StrNorm, 0, r->Modul, r->ReferenzNr});
  }
}

bool TAusbilderProzess::DateiSendenUndWarten(const std::string& datenordner, const std::string& datei) {
  if (!Ausgeben(std::make_unique<TTCP_0003_Datei>(TCPKennung::AusbilderModul, datei, datenordner))) return false;
  // Modules and signal files can be large and many: the queue is let drain
  // below half before the next, so it never overflows and drops the
  // station. A station that does not read is dropped rather than waited
  // for without end: the main thread must not hang on a peer.
  const auto frist = std::chrono::steady_clock::now() + ModulWartezeit;
  while (SendeschlangeHalbVoll() && !Getrennt()) {
    // The send thread has ended the connection (a write failed, or the
    // station took nothing for its stall limit): nothing drains any more.
    if (!Verbindung->isOpen()) return false;
    if (std::chrono::steady_clock::now() >= frist) {
      MeldungAusgeben(Bezeichnung(), "Ausbilderstation liest nicht, Verbindung getrennt", 2);
      Verwerfen(SchlangeVollGrund());
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

bool TAusbilderProzess::ModuleSenden(TNetzwerkKontext& kontext) {
  if (kontext.Fahrplan)
    for (int32_t i = 0; TModuldatei* m = kontext.Fahrplan->Moduldatei(i); ++i)
      if (!DateiSendenUndWarten(kontext.Fahrplan->Datenordner(), m->Datei.Dateiname)) return false;
  if (!kontext.Strecke) return true;
  std::vector<std::string> dateien;
  for (int32_t n = 0; n < kontext.Strecke->ElementAnzahl(); ++n) {
    const TStreckenelement* e = kontext.Strecke->Element(n);
    if (!e) continue;
    for (bool richtung : {true, false}) {
      const TInfoEineRichtung* info = e->InfoRichtung(richtung);
      if (info && info->Signal) info->Signal->DateienAuflisten(dateien);
    }
  }
  std::sort(dateien.begin(), dateien.end());
  dateien.erase(std::unique(dateien.begin(), dateien.end()), dateien.end());
  for (const std::string& datei : dateien)
    if (!datei.empty() && !DateiSendenUndWarten(kontext.Strecke->Datenordner(), datei)) return false;
  return true;
}

bool TAusbilderProzess::FahrstrassenMelden(const TStrecke& strecke) {
  if (fahrstrassenStrecke_ != &strecke || fahrstrassenGemeldet_.size() != strecke.Fahrstrassen.size()) {
    fahrstrassenStrecke_ = &strecke;
    fahrstrassenGemeldet_.assign(strecke.Fahrstrassen.size(), 0);
  }
  for (size_t i = 0; i < strecke.Fahrstrassen.size(); ++i) {
    const TStwFahrstrasse* f = strecke.Fahrstrassen[i].get();
    if (!f || f->Stellungen == fahrstrassenGemeldet_[i]) continue;
    // Each setting is reported once, and only while the route stands.
    fahrstrassenGemeldet_[i] = f->Stellungen;
    if (!f->Gestellt || !f->FahrstrStart.Element) continue;
    auto a = std::make_unique<TTCP_0003_0011_AusbilderRoutePos>();
    const TInfoEineRichtung* info = f->FahrstrStart.Element->InfoRichtung(f->FahrstrStart.Richtung);
    if (info && info->Signal) a->Stellwerk = info->Signal->Stellwerk;
    a->Fahrstrasse = f->FahrstrName;
    a->FahrstrTyp = f->FahrstrTyp;
    a->Aktion = 1;
    if (!Ausgeben(std::move(a))) return false;
  }
  return true;
}

bool TAusbilderProzess::BefehlSenden(TZug& zug) {
  if (markenZug_ != &zug) {
    markenZug_ = &zug;
    befehleGesendet_ = 0;
  }
  if (!Gewollt(TCPKennung::AusbilderBefehl) || zug.AusbilderBefehle == befehleGesendet_) return true;
  befehleGesendet_ = zug.AusbilderBefehle;
  // The order's own page: a filled form, or the page the timetable names.
  const std::string seite =
      zug.AusbilderBefehlsseite.empty() ? RunTempVerzeichnis() + "befehl.htm" : zug.AusbilderBefehlsseite;
  return Ausgeben(std::make_unique<TTCP_0003_Inhalt>(TCPKennung::AusbilderBefehl, seite));
}

namespace {

// The root that carries a run's results. The driver is told where they went
// only once they went: when the send thread has written them whole to the
// connection, which then still stands; or that they did not reach the
// station, when the root goes unsent or the connection broke under it.
class TErgebnisWurzel : public TTCP_0003_ClientAusbilder {
 public:
  TErgebnisWurzel(std::shared_ptr<platform::net::Stream> verbindung, std::string zug, std::string station)
      : verbindung_(std::move(verbindung)), zug_(std::move(zug)), station_(std::move(station)) {}
  ~TErgebnisWurzel() override {
    if (geschrieben_ && verbindung_ && verbindung_->isOpen())
      MeldungAusgeben("", "Fahrt von " + zug_ + " beendet: das Ergebnis ging an die Ausbilderstation " + station_, 2);
    else
      MeldungAusgeben("Verbindung getrennt", "Fahrt von " + zug_ +
                                                 ": das Ergebnis konnte nicht an die Ausbilderstation " + station_ +
                                                 " gesendet werden; Hilfe / Ergebnis-Fenster... zeigt die Fahrt",
                      2);
  }
  void Schreiben(std::vector<uint8_t>& puffer) const override {
    TTCP_0003_ClientAusbilder::Schreiben(puffer);
    geschrieben_ = true;
  }

 private:
  std::shared_ptr<platform::net::Stream> verbindung_;
  std::string zug_, station_;
  mutable bool geschrieben_ = false;
};

}  // namespace

bool TAusbilderProzess::ErgebnisSenden(TZug& zug) {
  if (!Gewollt(TCPKennung::AusbilderErgebnis) || !Sender || Getrennt() || !zug.Fahrtenschreiber) return false;
  const std::string ordner = RunTempVerzeichnis();
  const std::string name = AusbilderErgebnisDateiname(Jetzt());
  if (zug.Fahrtenschreiber->SpeichernDatei(ordner, name, nullptr) != XMLErgebnisOK) {
    MeldungAusgeben(ordner + name, "Fahrtenschreiber konnte nicht gespeichert werden", 2);
    return false;
  }
  auto ergebnis = std::make_unique<TTCP_0003_Inhalt>(TCPKennung::AusbilderErgebnis, ordner + name);
  std::string fehler;
  if (!ergebnis->AttributeFuellen(fehler)) {
    MeldungAusgeben(fehler, "Datei nicht an Ausbilderstation gesendet", 2);
    return false;
  }
  auto wurzel = std::make_unique<TErgebnisWurzel>(Verbindung, zug.Zugname(), Empfang ? Empfang->ClientName : "");
  wurzel->KnotenAnhaengen(std::move(ergebnis));
  return Versenden(std::move(wurzel));
}

void TAusbilderProzess::Senden(TNetzwerkKontext& kontext) {
  if (!kontext.Strecke) {
    Weichen.clear();
    weichenStrecke_ = nullptr;
  } else if (weichenStrecke_ != kontext.Strecke || Weichen.empty()) {
    WeichenMerken(*kontext.Strecke);
  }
  if (!Sender || Getrennt()) return;
  // The refused roots of the last cycle go first, also between runs: the
  // results of a run that has ended may be among them.
  if (!Versenden(nullptr)) return;
  TZug* zug = kontext.Zug;
  if (!zug) return;

  auto einmal = [&](uint16_t id) {
    if (!Gewollt(id) || Gesendet.test(id - AusbilderAusgabeErste)) return false;
    Gesendet.set(id - AusbilderAusgabeErste);
    return true;
  };
  if (einmal(TCPKennung::AusbilderModul) && !ModuleSenden(kontext)) return;
  if (einmal(TCPKennung::AusbilderZug) && kontext.Fahrplan)
    for (const auto& z : kontext.Fahrplan->Zuege)
      if (z && !Ausgeben(std::make_unique<TTCP_0003_Datei>(TCPKennung::AusbilderZug, DatenordnerRelativ(z->Dateiname()),
                                                            z->Datenordner())))
        return;
  if (einmal(TCPKennung::AusbilderFahrplan) && kontext.Fahrplan &&
      !Ausgeben(std::make_unique<TTCP_0003_Datei>(TCPKennung::AusbilderFahrplan,
                                                  DatenordnerRelativ(kontext.Fahrplan->Dateiname()),
                                                  kontext.Fahrplan->Datenordner())))
    return;

  if (Gewollt(TCPKennung::AusbilderTrainPos)) {
    auto p = std::make_unique<TTCP_0003_000D_AusbilderTrainPos>();
    p->Zugnummer = zug->Nummer;
    const platform::gfx::Vector3 kopf = zug->KopfPosition();
    p->X = kopf.x;
    p->Y = kopf.y;
    p->Z = kopf.z;
    p->Richtung = zug->KopfRichtung();
    p->Geschwindigkeit = zug->Geschwindigkeit;
    p->Km = zug->Km;
    if (auto* fst = dynamic_cast<TFuehrerstand*>(kontext.Fuehrerstand)) p->Zwangsbremsgrund = fst->Zwangsbremsgrund();
    if (const TRovuTimer* timer = SzenenTimer()) p->Simzeit = timer->Simzeit();
    if (!Ausgeben(std::move(p))) return;
  }
  if (Gewollt(TCPKennung::AusbilderTrainview)) {
    auto v = std::make_unique<TTCP_0003_000E_AusbilderTrainview>();
    v->Zugnummer = zug->Nummer;
    const TZug::TTrainviewDaten d = zug->AusbilderTrainviewDaten(v->Punkte);
    v->vMax = d.vMax;
    v->Streckengrenze = d.StreckenGrenze;
    v->Signalgrenze = d.SignalGrenze;
    v->Reichweite = d.Reichweite;
    if (!Ausgeben(std::move(v))) return;
  }
  if (Gewollt(TCPKennung::AusbilderSwitchPos))
    for (TSwitchmerker& w : Weichen) {
      const auto lage = static_cast<uint8_t>(w.Element->Weichenlage(w.Richtung));
      if (lage == w.Lage) continue;
      w.Lage = lage;
      auto a = std::make_unique<TTCP_0003_000F_AusbilderSwitchPos>();
      a->Modul = w.Modul;
      a->ReferenzNr = w.ReferenzNr;
      a->Lage = lage;
      if (!Ausgeben(std::move(a))) return;
    }
  // AusbilderSignalPos is never sent.
  if (Gewollt(TCPKennung::AusbilderRoutePos) && kontext.Strecke && !FahrstrassenMelden(*kontext.Strecke)) return;
  BefehlSenden(*zug);
}
