#include "app/LaufSitzung.h"

#include <strings.h>

#include <chrono>
#include <utility>

#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/VerknuepfungsParameter.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"
#include "run/Fahrtenschreiber.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuNetzwerkBasis.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "sound/RovuSoundVerwaltung.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"

namespace {

// The reader keeps what it could read of a damaged file and counts the load
// as done; a file that did not even carry the frame of a timetable is a
// failed load all the same. The message names the file and why; a load the
// reader failed it has said so itself, with its reason.
void FahrplanDateiLaden(TStwFahrplan& fahrplan, const std::string& name) {
  fahrplan.Info.DateiTyp.clear();
  fahrplan.Info.Version.clear();
  const uint32_t ergebnis = fahrplan.LadenDatei(Datenverzeichnis, name, nullptr);
  std::string grund;
  const bool fremd = !fahrplan.Info.DateiTyp.empty() && fahrplan.Info.DateiTyp != fahrplan.DateiTyp();
  // A failed load, and the content of another kind, the reader has said.
  if ((ergebnis != 0 || fremd) && !fahrplan.Lesemeldung.empty()) return;
  if (ergebnis != 0) grund = "die Datei ergab keinen Fahrplan";
  else if (fahrplan.Info.DateiTyp.empty()) grund = "die Datei nennt keinen Dateityp";
  else if (fremd) grund = "die Datei ist vom Typ \"" + fahrplan.Info.DateiTyp + "\"";
  else if (fahrplan.Info.Version.empty()) grund = "die Datei nennt keine Version";
  else return;
  MeldungAusgeben(grund, "Fehler beim Laden des Fahrplans \"" + name + "\"", 2);
}

// Links one module's landscape below the route frame.
void ModulVerknuepfen(TRovu3DFrame* routenFrame, const TModuldatei& m, bool nachladen) {
  if (!routenFrame || m.Landschaft.empty()) return;
  TVerknuepfungsParameter parameter;
  parameter.Datei = {m.Landschaft, false};
  parameter.p = {m.Vektor.x + m.p.x, m.Vektor.y + m.p.y, m.Vektor.z + m.p.z};
  parameter.phi = m.phi;
  TRovu3DFrame* frame = routenFrame->KindHinzufuegen(parameter, false);
  if (frame && nachladen) frame->NachladenSetzen(true);
}

}  // namespace

TLaufSitzung::TLaufSitzung() : Fahrplan(std::make_unique<TStwFahrplan>()) {
  // The vehicles, their cabs and the scene read the program's settings
  // through the session, asked anew each time: the settings object is the
  // program's, made and freed by it, and may change in its dialog.
  vorigeFahrzeugeinstellungen_ = TFahrzeugUmgebung::EinstellungenGeben(
      [] { return SimEinstellungen ? SimEinstellungen->Fahrzeugeinstellungen() : TFahrzeugEinstellungen{}; });
  vorigeSzenenGrafik_ =
      SzenenGrafikGeben([] { return SimEinstellungen ? SzenenGrafikAus(*SimEinstellungen) : TSzenenGrafik{}; });
}

TLaufSitzung::~TLaufSitzung() {
  // The route's and the trains' frames hang below the run object's scene:
  // they go first.
  Strecke.reset();
  Stellwerke.reset();
  Registerliste.clear();
  Fahrplan.reset();
  grafik_.reset();
  SzenenGrafikGeben(std::move(vorigeSzenenGrafik_));
  TFahrzeugUmgebung::EinstellungenGeben(std::move(vorigeFahrzeugeinstellungen_));
}

TRovu3Grafik& TLaufSitzung::GrafikErzeugen(std::unique_ptr<TLaufUmgebung> umgebung,
                                           std::unique_ptr<TZeitquelle> zeitquelle) {
  grafik_.reset();
  grafik_ = std::make_unique<TRovu3Grafik>();
  TRovu3Grafik& g = *grafik_;
  if (zeitquelle) g.Zentrale->Timer = std::make_unique<TRovuTimer>(std::move(zeitquelle));
  if (umgebung) g.Umgebung = std::move(umgebung);
  SoundDiensteEinrichten(*g.Zentrale);
  g.DiensteSetzen(Eingabe, Netzwerk);
  // The settings object is the program's, made and freed by it: asked for
  // each time, never kept.
  g.Programmeinstellungen = [] { return SimEinstellungen; };
  g.MausVerbergen = [this] {
    if (Anzeige) Anzeige->MauszeigerVerbergen();
  };
  g.LadenBeginn = [this] {
    if (Anzeige) Anzeige->AktionenAussetzen();
  };
  g.LadenEnde = [this] {
    if (Anzeige) Anzeige->AktionenFortsetzen();
  };
  g.Ladefortschritt = [this](int32_t prozent) {
    if (Anzeige) Anzeige->LadefortschrittZeigen(prozent);
  };
  g.NachLaden = [this] { ZugUebernehmenBeiStart(); };
  g.WeltSetzen(nullptr, Fahrplan.get(), nullptr);
  TSpielSteuerung& s = *g.Steuerung;
  s.Menue = [this] {
    if (Anzeige) Anzeige->MenueUmschalten();
  };
  s.Standort = [this](uint8_t art, int32_t index, TZug* zug) { BlickPunktAufsuchen(art, index, zug); };
  s.ZugdatenfensterSchalten = [this] {
    if (Anzeige) Anzeige->ZugdatenfensterSchalten();
  };
  if (g.Zentrale->ObjektListe) {
    g.Zentrale->ObjektListe->Ereignis = [this](uint8_t wert, uint8_t art) {
      if (Ereignis) Ereignis(wert, art);
    };
  }
  g.Direct3DErzeugen();
  return g;
}

void TLaufSitzung::GrafikFreigeben() { grafik_.reset(); }

void TLaufSitzung::TonausgabeOeffnen() {
  if (!grafik_) return;
  if (auto* sound = dynamic_cast<TSoundVerwaltung*>(grafik_->Zentrale->SoundVerwaltung.get())) sound->GeraetOeffnen();
}

void TLaufSitzung::DiensteSetzen(TEingabeVerwaltungBasis* eingabe, TRovuNetzwerkBasis* netzwerk) {
  Eingabe = eingabe;
  Netzwerk = netzwerk;
  if (grafik_) grafik_->DiensteSetzen(eingabe, netzwerk);
}

void TLaufSitzung::BefehlsfensterSetzen(TBefehlsanzeige* befehlsfenster) { Fahrplan->Befehlsfenster = befehlsfenster; }

void TLaufSitzung::ZugdatenfensterSetzen(std::function<void(const std::string&, int32_t, int32_t)> zeigen) {
  Fahrplan->ZugdatenfensterZeigen = std::move(zeigen);
}

void TLaufSitzung::MausBewegt() {
  if (!grafik_) return;
  grafik_->MausVerbergenAnfrage = true;
  grafik_->MausVerbergenZeit =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() + 5.0;
}

bool TLaufSitzung::SchliessenAnfordern() {
  SimulationBeenden(1);
  SchliessenNachFahrt = true;
  return Laufzustand != LaufzustandLaeuft;
}

TRovu3DFrame* TLaufSitzung::RoutenFrame() const { return grafik_ ? grafik_->Streckenframe : nullptr; }

void TLaufSitzung::BeendenAnfordern() {
  if (grafik_) grafik_->Steuerung->BeendenAnfordern();
}

void TLaufSitzung::ZugMerken(TZug* zug) {
  gewaehlterZug_ = zug;
  if (zug) NeustartzugMerken(zug->Dateiname());
}

void TLaufSitzung::NeustartzugMerken(const std::string& zugdatei) {
  if (grafik_) grafik_->Steuerung->Zugdatei = zugdatei;
}

void TLaufSitzung::SpielerzugAbgeben() {
  if (grafik_) grafik_->Steuerung->SpielerzugAbgeben();
}

void TLaufSitzung::NachDreiD(std::function<void()> auftrag) {
  if (!Beschaeftigt()) {
    auftrag();
    return;
  }
  nachDreiD_.push_back(std::move(auftrag));
  BeendenAnfordern();
}

void TLaufSitzung::AuftraegeAusfuehren() {
  // A window closing after the run takes no further command.
  if (SchliessenNachFahrt) nachDreiD_.clear();
  while (!nachDreiD_.empty()) {
    std::function<void()> auftrag = std::move(nachDreiD_.front());
    nachDreiD_.erase(nachDreiD_.begin());
    auftrag();
  }
}

void TLaufSitzung::FahrplanLaden(const std::string& name) {
  if (Beschaeftigt()) {
    NachDreiD([this, name] { FahrplanLaden(name); });
    return;
  }
  StreckeNeuLaden = true;
  ZugFreigeben("");
  SimulationBeenden(1);
  StreckeFreigeben();
  fahrplandatei_ = name;
  if (Anzeige) Anzeige->FahrplanAnzeigen(name);
  // The player's train is handed back before the timetable frees it.
  SpielerzugAbgeben();
  Fahrplan->Leeren();
  Fahrplan->FahrtEndeMelden = [this](TZug& zug, TErgebnisVerbleib verbleib) { FahrtEndeGemeldet(zug, verbleib); };
  Fahrplan->PauseSchalten = [this](int32_t modus) {
    if (grafik_) grafik_->Steuerung->PauseSchalten(static_cast<uint8_t>(modus));
  };
  ZugMerken(nullptr);
  if (grafik_) grafik_->SzeneZuruecksetzen();
  if (!name.empty()) FahrplanDateiLaden(*Fahrplan, name);
  if (Anzeige) {
    Anzeige->SchriftzugZeigen(false);
    Anzeige->ModulbaumFuellen();
    Anzeige->ZugbaeumeFuellen();
  }
  const std::string& begruessung = Fahrplan->Begruessungsdatei.Dateiname;
  if (Anzeige && !begruessung.empty() && DateiVorhanden(Datenverzeichnis, begruessung))
    Anzeige->SeiteZeigen(platform::resolveDataPath(begruessung, Datenverzeichnis).string());
  Laufzustand = LaufzustandFahrplanGeladen;
  if (Anzeige) Anzeige->AktionenFreigeben();
}

void TLaufSitzung::FahrplanNeu() {
  // Cancelled, the new timetable gives way to the one loaded before.
  vorNeuFahrplan_ = fahrplandatei_;
  vorNeuZug_ = gewaehlterZug_ ? gewaehlterZug_->Dateiname() : std::string();
  Fahrplan->Leeren();
  FahrplanLaden("");
  Fahrplan->InfoSetzen(TInfo{});
}

void TLaufSitzung::FahrplanBearbeitet(bool gespeichert) {
  const std::string vorher = std::exchange(vorNeuFahrplan_, std::string());
  const std::string vorherZug = std::exchange(vorNeuZug_, std::string());
  if (!gespeichert) {
    // A new timetable never saved: the one loaded before it, with its train.
    const std::string name = fahrplandatei_.empty() ? vorher : fahrplandatei_;
    FahrplanLaden(name);
    if (name.empty()) Fahrplan->InfoSetzen(TInfo{});
    if (name == vorher && !vorherZug.empty()) ZugWaehlen(Fahrplan->ZugSuchenNachDatei(vorherZug));
    return;
  }
  const std::string name = Fahrplan->Dateiname();
  ZugFreigeben("");
  SimulationBeenden(1);
  if (name.empty()) {
    // Never saved: nothing to load again.
    FahrplanLaden("");
    Fahrplan->InfoSetzen(TInfo{});
    return;
  }
  fahrplandatei_ = name;
  if (Anzeige) Anzeige->FahrplanAnzeigen(name);
  FahrplanNeuLaden();
}

void TLaufSitzung::FahrplanNeuLaden() {
  BeendenAnfordern();
  // The loaded route stays: the modules keep what the merge wrote into them.
  std::vector<TModuldatei> module;
  for (const auto& m : Fahrplan->Module) module.push_back(*m);
  // The player's train is handed back before the timetable frees it.
  SpielerzugAbgeben();
  Fahrplan->Leeren();
  FahrplanDateiLaden(*Fahrplan, fahrplandatei_);
  // An entry keeps what the merge wrote into the entry of its own module
  // file, wherever the file now lists it.
  bool gleicheModule = true;
  for (const auto& neu : Fahrplan->Module) {
    bool gefunden = false;
    for (TModuldatei& alt : module) {
      if (!alt.Datei.Dateiname.empty() && strcasecmp(alt.Datei.Dateiname.c_str(), neu->Datei.Dateiname.c_str()) == 0) {
        *neu = alt;
        alt.Datei.Dateiname.clear();
        gefunden = true;
        break;
      }
    }
    gleicheModule = gleicheModule && gefunden;
  }
  for (const TModuldatei& alt : module) gleicheModule = gleicheModule && alt.Datei.Dateiname.empty();
  // A module removed from the timetable or added to it: the loaded route
  // holds other modules than the timetable (a train would be placed on the
  // track of a module that is gone). It is loaded anew at the next start.
  const bool neuLaden = !gleicheModule && Strecke;
  if (neuLaden) {
    StreckeGeladen = true;
    StreckeFreigeben();
    // The old route's frames go with it: the new one builds its own.
    if (grafik_) grafik_->SzeneZuruecksetzen();
    for (const auto& m : Fahrplan->Module) m->Wert = -1;
  }
  ZugMerken(nullptr);
  if (Anzeige) Anzeige->ZugbaeumeFuellen();
  Laufzustand = LaufzustandFahrplanGeladen;
  StreckeGeladen = false;
  StreckeNeuLaden = neuLaden || !Strecke;
  if (Anzeige) {
    Anzeige->ModulbaumFuellen();
    Anzeige->SchriftzugZeigen(false);
    // No train is chosen now: "Start" waits for one.
    Anzeige->AktionenFreigeben();
  }
}

void TLaufSitzung::ZugWaehlen(TZug* zug) {
  if (Laufzustand == LaufzustandInitial || Laufzustand == LaufzustandLaeuft) return;
  if (Laufzustand == LaufzustandBeendet) {
    // The ended run's trains stay as they are; the next start takes this one.
    if (!zug) return;
    ZugMerken(zug);
    ZugSeiteSchreiben(*zug);
    if (Anzeige) Anzeige->ZugAuswahlZeigen(zug);
    return;
  }
  if (zug) {
    Laufzustand = LaufzustandZugGewaehlt;
    ZugMerken(zug);
    ZugSeiteSchreiben(*zug);
  } else {
    Laufzustand = LaufzustandFahrplanGeladen;
    ZugMerken(nullptr);
  }
  if (Anzeige) {
    Anzeige->ZugAuswahlZeigen(zug);
    Anzeige->AktionenFreigeben();
  }
}

void TLaufSitzung::ZugSeiteSchreiben(TZug& zug) {
  const std::string ordner = SimEinstellungen ? SimEinstellungen->TempVerzeichnis(true) : Datenverzeichnis + "Temp/";
  VerzeichnisseAnlegen(ordner);
  const std::string datei = ordner + "zug.htm";
  std::string html = zug.InfoHTML();
  for (char& c : html) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  if (!platform::saveTemporaryFile(datei, html + "\r\n") && Anzeige) Anzeige->DateiNichtGeschrieben(datei);
  if (Anzeige) Anzeige->SeiteZeigen(datei);
}

void TLaufSitzung::StreckeLaden(uint8_t laden) {
  if (StreckeGeladen) return;
  SchliessenNachFahrt = false;
  if (laden == 1) {
    if (Netzwerk) Netzwerk->StreckenwechselMelden();
    // An ended run freed the scene the kept route hung in (the timetable
    // editor loads the route after "Fahrplan neu starten..."): the new route
    // goes into a fresh one.
    StreckeVerwerfen();
    if (grafik_) grafik_->SzeneZuruecksetzen();
    Strecke = std::make_unique<TStrecke>(RoutenFrame());
    Strecke->KameraInitialisieren();
    Strecke->UTMSetzen(Fahrplan->UTM);
    // The timetable's modules are named against the folder it was read from.
    Strecke->DatenordnerSetzen(Fahrplan->Datenordner());
    Registerliste.clear();
    Stellwerke = std::make_unique<TStwStellwerksVerwaltung>();
    Stellwerke->ChaosSetzen([] { return SimEinstellungen ? SimEinstellungen->Chaos : TStwStellwerk::kStandardChaos; });
    // The window lets pending messages through after each module.
    streckeLaedt_ = true;
    for (int32_t i = 0; i < Fahrplan->ModulAnzahl(); ++i) {
      TModuldatei& m = *Fahrplan->Moduldatei(i);
      if (Anzeige) Anzeige->ModulZustand(i, ModulLaedt);
      float radius = 0;
      TStandortBaum baum;
      if (Anzeige) {
        baum = [this](const std::string& modul, const std::vector<const TStandort*>& standorte) {
          Anzeige->StandorteHinzufuegen(modul, standorte);
        };
      }
      const uint32_t ergebnis =
          Strecke->ModulHinzufuegen(m.Datei.Dateiname, true, m.p, m.phi, m.Vektor, m.Landschaft, radius, baum);
      if (ergebnis == 0) {
        m.Wert = static_cast<int32_t>(Strecke->Module.size()) - 1;
        ModulVerknuepfen(RoutenFrame(), m, true);
        if (Anzeige) Anzeige->ModulZustand(i, ModulGeladen);
      } else if (Anzeige) {
        Anzeige->ModulZustand(i, ModulFehler);
      }
    }
    streckeLaedt_ = false;
    Strecke->Init();
    Stellwerke->Aufbauen(*Strecke);
    WeltWeitergeben();
  } else {
    Laufzustand = LaufzustandLaeuft;
    if (Anzeige) Anzeige->AktionenFreigeben();
    if (grafik_) grafik_->SzeneZuruecksetzen();
    if (Strecke) Strecke->FrameSetzen(RoutenFrame());
    if (Stellwerke) Stellwerke->Zuruecksetzen();
    for (const auto& m : Fahrplan->Module) {
      if (m->Wert >= 0) ModulVerknuepfen(RoutenFrame(), *m, true);
    }
  }
  StreckeGeladen = true;
}

void TLaufSitzung::StreckeFreigeben() {
  if (!StreckeGeladen) return;
  StreckeGeladen = false;
  if (Anzeige) {
    for (int32_t i = 0; i < Fahrplan->ModulAnzahl(); ++i) Anzeige->ModulZustand(i, ModulNichtGeladen);
  }
  StreckeVerwerfen();
}

void TLaufSitzung::StreckeVerwerfen() {
  // The viewpoints are the route's own.
  if (Anzeige) Anzeige->StandorteLeeren();
  Strecke.reset();
  Stellwerke.reset();
  Registerliste.clear();
  WeltWeitergeben();
}

void TLaufSitzung::WeltWeitergeben() {
  if (grafik_) grafik_->WeltSetzen(Strecke.get(), Fahrplan.get(), Stellwerke.get());
  KontextWeitergeben();
}

void TLaufSitzung::KontextWeitergeben() {
  // Outside a 3D phase the network executes its commands with no cab and no train.
  if (Netzwerk) Netzwerk->KontextSetzen(nullptr, nullptr, grafik_.get(), Eingabe, Strecke.get(), Fahrplan.get(),
                                        Stellwerke.get());
}

void TLaufSitzung::SimulationStarten() {
  // A start asked for while one runs (a network command carried out after
  // the 3D phase) is taken by the running start's loop, so a client's
  // restarts never pile up calls on the stack.
  if (startLaeuft_) {
    startAngefordert_ = true;
    return;
  }
  if (Laufzustand == LaufzustandBeendet) {
    // The ended run's trains have run: the timetable starts afresh.
    if (!gewaehlterZug_) MeldungAusgeben(fahrplandatei_, "Kein Zug gewählt: bitte einen Zug in der Liste wählen", 2);
    FahrplanNeuLadenMitZug();
    if (Laufzustand != LaufzustandZugGewaehlt) return;
  }
  startLaeuft_ = true;
  do {
    startAngefordert_ = false;
    EinmalStarten();
    if (NeustartAngefordert && grafik_) {
      // The restart is carried out now; left pending, every later end would
      // start the run once more.
      NeustartAngefordert = false;
      FahrplanNeuLaden();
      ZugMerken(Fahrplan->ZugSuchenNachDatei(grafik_->Steuerung->Zugdatei));
      startAngefordert_ = true;
    }
  } while (startAngefordert_ && !SchliessenNachFahrt);
  startAngefordert_ = false;
  startLaeuft_ = false;
  AuftraegeAusfuehren();
}

void TLaufSitzung::EinmalStarten() {
  StreckeLaden(StreckeNeuLaden ? 1 : 0);
  if (!Strecke) return;
  // The signal boxes note the time a train is announced at as its earliest
  // attempt for a route: the clock still stood where the last run ended
  // (hours later after a time jump), and a train placed in this run waited
  // for that time while the player's train took its track.
  if (grafik_) grafik_->UhrAufAnfangStellen();
  Fahrplan->Starten(*Strecke);
  Fahrplan->ZuegeBerechnen();
  Laufzustand = LaufzustandLaeuft;
  if (Anzeige) {
    Anzeige->ZugbaeumeFuellen();
    Anzeige->AktionenFreigeben();
  }
  if (gewaehlterZug_) gewaehlterZug_->Spielerzug = true;
  FahrtBewertet = false;
  DreiDAusfuehren();
  if (Anzeige) Anzeige->MenueZeigen();
  // A timetable loaded or a train chosen after the phase keeps its state.
  if (Laufzustand == LaufzustandLaeuft) Laufzustand = LaufzustandBeendet;
  if (SchliessenNachFahrt && Anzeige) Anzeige->Schliessen();
  if (Anzeige) Anzeige->AktionenFreigeben();
}

void TLaufSitzung::SimulationFortsetzen() {
  if (Laufzustand != LaufzustandBeendet) return;
  Laufzustand = LaufzustandLaeuft;
  if (Anzeige) Anzeige->AktionenFreigeben();
  if (grafik_) grafik_->SzeneZuruecksetzen();
  if (Strecke) Strecke->FrameSetzen(RoutenFrame());
  for (const auto& m : Fahrplan->Module) {
    if (m->Wert >= 0) ModulVerknuepfen(RoutenFrame(), *m, false);
  }
  if (Anzeige) Anzeige->SchriftzugZeigen(false);
  DreiDAusfuehren(true);
  if (Laufzustand == LaufzustandLaeuft) Laufzustand = LaufzustandBeendet;
  if (SchliessenNachFahrt && Anzeige) Anzeige->Schliessen();
  if (Anzeige) Anzeige->AktionenFreigeben();
}

void TLaufSitzung::DreiDAusfuehren(bool fortsetzen) {
  if (!grafik_ || dreiDLaeuft_) return;
  if (Anzeige) Anzeige->NetzwerkTimer(false);
  // A command that came while the route loaded is carried out instead.
  if (nachDreiD_.empty() && (!Anzeige || Anzeige->DreiDBeginnen())) {
    if (SimEinstellungen) {
      const TSimEinstellungen& e = *SimEinstellungen;
      grafik_->DarstellungWaehlen(e.VollbildModus == 3, static_cast<int32_t>(e.Adapter),
                                 static_cast<int32_t>(e.Aufloesung), static_cast<int32_t>(e.Device),
                                 static_cast<int32_t>(e.zBuffer), e.Multisampling);
    }
    grafik_->WeltSetzen(Strecke.get(), Fahrplan.get(), Stellwerke.get());
    if (Netzwerk) Netzwerk->AllesSenden();
    dreiDLaeuft_ = true;
    const uint32_t ergebnis = grafik_->Start3D(fortsetzen);
    dreiDLaeuft_ = false;
    ErgebnisNachreichen();
    LetzteFahrtMerken();
    // Between runs the network acts without a cab or a train.
    KontextWeitergeben();
    if (ergebnis != 0) MeldungAusgeben("", "Start des 3D-Grafik-Prozesses fehlgeschlagen", 1);
    grafik_->Ausgabefenster = {};
    if (Anzeige) Anzeige->DreiDBeenden();
  }
  // Outside the phase the timer executes the messages and shows what
  // happened to clients, however the phase ended.
  if (Anzeige) Anzeige->NetzwerkTimer(true);
  AuftraegeAusfuehren();
}

void TLaufSitzung::SimulationBeenden(uint8_t neustartAbbrechen) {
  if (grafik_) {
    TSpielSteuerung& s = *grafik_->Steuerung;
    if (s.Spielerzug() && !FahrtBewertet) {
      // The session evaluates the run itself: no result window for this end.
      FahrtBewertet = true;
      s.Spielerzug()->FahrtBeenden();
      if (grafik_->Geraet) {
        grafik_->BildBerechnen();
        grafik_->BildBerechnen();
      }
    }
  }
  if (neustartAbbrechen == 1) NeustartAngefordert = false;
  if (Anzeige) Anzeige->SchriftzugZeigen(true);
  if (grafik_ && !NeustartAngefordert) grafik_->FensterGeschlossen();
  if (Anzeige) {
    Anzeige->AktionenFreigeben();
    Anzeige->NetzwerkTimer(true);
  }
}

void TLaufSitzung::ErgebnisNachreichen() {
  // A run that ends otherwise than at its last stop or from the window (Esc,
  // the window closed, a client's restart or start) has not been evaluated:
  // trainer stations that take the results get them as they stand. The
  // train stays in service, so the run may be continued.
  if (!grafik_ || FahrtBewertet || !Netzwerk || Netzwerk->Ergebnisausbilder() == 0) return;
  if (SimEinstellungen && SimEinstellungen->BewertungUnterdruecken) return;
  TZug* zug = grafik_->Steuerung->Spielerzug();
  if (!zug || zug->Beendet || !zug->Fahrtenschreiber || zug->Fahrtenschreiber->Eintraege.empty()) return;
  if (zug->ErgebnisAnAusbilderGeben() == 0)
    MeldungAusgeben("", "Fahrt von " + zug->Zugname() +
                            " beendet: das Ergebnis konnte an keine Ausbilderstation gesendet werden; Hilfe / "
                            "Ergebnis-Fenster... zeigt die Fahrt",
                    2);
}

void TLaufSitzung::ZugFreigeben(const std::string& zugdatei) {
  // The player leaves the train of a running phase: its results go first.
  if (dreiDLaeuft_) ErgebnisNachreichen();
  if (grafik_) {
    TSpielSteuerung& s = *grafik_->Steuerung;
    // The track point view hands the player's train back and releases its cab.
    s.StandortSetzen(AnsichtGleispunkt, 0, TStandort{});
    if (!zugdatei.empty()) {
      s.BeendenAnfordern();
      NeustartzugMerken(zugdatei);
      NeustartAngefordert = true;
    }
    SimulationBeenden(0);
  }
  KontextWeitergeben();
}

void TLaufSitzung::FahrplanNeustarten() {
  ZugFreigeben("");
  SimulationBeenden(1);
  // The reload frees the trains that the running frame still steps.
  NachDreiD([this] { FahrplanNeuLadenMitZug(); });
}

void TLaufSitzung::FahrplanNeuLadenMitZug() {
  if (!gewaehlterZug_) {
    FahrplanNeuLaden();
    return;
  }
  const std::string datei = gewaehlterZug_->Dateiname();
  const std::string name = gewaehlterZug_->Zugname();
  FahrplanNeuLaden();
  TZug* zug = Fahrplan->ZugSuchenNachDatei(datei);
  // The file may have changed since: the train is gone from it.
  if (!zug) MeldungAusgeben(datei, "Zug " + name + " ist nicht mehr im Fahrplan: bitte einen Zug in der Liste wählen", 2);
  ZugWaehlen(zug);
}

void TLaufSitzung::ZugNachNummerStarten(const std::string& nummer) {
  // A start the program cannot carry out says why: the client that sent it
  // hears nothing back.
  const std::string befehl = "Zugstart vom Netzwerk (Zug " + nummer + ")";
  if (Laufzustand == LaufzustandInitial) {
    MeldungAusgeben(befehl, "Kein Fahrplan geladen: es wurde kein Zug gestartet", 2);
    return;
  }
  if (Laufzustand == LaufzustandLaeuft) {
    MeldungAusgeben(befehl, "Eine Fahrt läuft: der Zug startet erst, wenn sie beendet ist und der Befehl erneut kommt", 2);
    return;
  }
  // After a run its trains have run: the timetable starts afresh.
  if (Laufzustand == LaufzustandBeendet) FahrplanNeuLaden();
  TZug* zug = Fahrplan->ZugSuchenNachNummer(nummer);
  if (!zug) MeldungAusgeben(befehl, "Kein Zug dieser Nummer im Fahrplan: die Fahrt beginnt ohne eigenen Zug", 2);
  ZugWaehlen(zug);
  SimulationStarten();
}

void TLaufSitzung::ZugdateiStarten(const std::string& zugdatei) {
  if (!DateiVorhanden(Datenverzeichnis, zugdatei)) {
    MeldungAusgeben(zugdatei, "Zugstart vom Netzwerk: Zugdatei nicht gefunden, es wurde kein Zug gestartet", 2);
    return;
  }
  std::string fahrplan;
  {
    TZug zug;
    // A file that could not be read has said why.
    if (zug.Laden(Datenverzeichnis, zugdatei) != XMLErgebnisOK) return;
    fahrplan = zug.Datei.Dateiname;
  }
  if (fahrplan.empty()) {
    MeldungAusgeben("", "Zugdatei " + zugdatei + " enthält keine Information über die zugehörige Fahrplandatei", 2);
    return;
  }
  if (!grafik_) return;
  NachDreiD([this, fahrplan, zugdatei] {
    FahrplanLaden(fahrplan);
    ZugMerken(Fahrplan->ZugSuchenNachDatei(zugdatei));
    if (!gewaehlterZug_)
      MeldungAusgeben(zugdatei, "Zugstart vom Netzwerk: der Zug steht nicht im Fahrplan " + fahrplan +
                                    ", die Fahrt beginnt ohne eigenen Zug", 2);
    Laufzustand = LaufzustandZugGewaehlt;
    if (Anzeige) Anzeige->AktionenFreigeben();
    NeustartzugMerken(zugdatei);
    SimulationStarten();
  });
}

void TLaufSitzung::BlickPunktAufsuchen(uint8_t art, int32_t index, TZug* zug) {
  if (!grafik_) return;
  TSpielSteuerung& s = *grafik_->Steuerung;
  if (art == 0) {
    if (zug) {
      s.ZugUebernehmen(zug);
      if (Eingabe) Eingabe->GrundzustandAlle();
    } else {
      MeldungAusgeben("", "BlickPunktAufsuchen mit nil nicht möglich (I)", 2);
    }
  } else if (art == 2) {
    if (zug) s.StandortSetzen(2, index, TStandort{});
    else MeldungAusgeben("", "BlickPunktAufsuchen mit nil nicht möglich (II)", 2);
  } else if (art == 1) {
    // The viewpoint selected in the viewpoint selection's tree.
    if (const TStandort* standort = Anzeige ? Anzeige->GewaehlterStandort() : nullptr)
      s.StandortSetzen(AnsichtStandort, index, *standort);
  }
  grafik_->SzeneAktualisieren();
}

TZug* TLaufSitzung::Spielerzug() const {
  TZug* zug = grafik_ ? grafik_->Steuerung->Spielerzug() : nullptr;
  return zug ? zug : gewaehlterZug_;
}

void TLaufSitzung::LetzteFahrtMerken() {
  TZug* zug = Spielerzug();
  if (!zug) return;
  TLetzteFahrt fahrt = LetzteFahrtAus(*zug);
  if (fahrt.Vorhanden()) letzteFahrt_ = std::move(fahrt);
}

const TLetzteFahrt& TLaufSitzung::LetzteFahrt() {
  if (dreiDLaeuft_) LetzteFahrtMerken();
  return letzteFahrt_;
}

void TLaufSitzung::ZugUebernehmenBeiStart() {
  if (gewaehlterZug_) ZugUebernehmen(gewaehlterZug_);
}

int32_t TLaufSitzung::ZugIndex(const TZug* zug) const {
  for (size_t i = 0; i < Fahrplan->Zuege.size(); ++i) {
    if (Fahrplan->Zuege[i].get() == zug) return static_cast<int32_t>(i);
  }
  return 0;
}

void TLaufSitzung::ZugUebernehmen(TZug* zug) {
  if (!zug || !grafik_) return;
  BlickPunktAufsuchen(0, ZugIndex(zug), zug);
  if (!SimEinstellungen || !SimEinstellungen->KeineFstGrafik) grafik_->Steuerung->FstAnzeigeSetzen(true);
}

void TLaufSitzung::FahrtEndeGemeldet(TZug& zug, TErgebnisVerbleib verbleib) {
  // The train calls this at the end of the player's run, whatever became of
  // its results; the run ends here in every case: after the results are
  // read, or with a word of where they went. An end from the window
  // evaluates the run itself and ends it.
  // Results handed to trainer stations are told of once they have gone, or
  // could not go, station by station (the network reports it).
  const std::string zugname = zug.Zugname();
  if (FahrtBewertet) return;
  FahrtBewertet = true;
  if (verbleib == TErgebnisVerbleib::Fenster && Anzeige) Anzeige->FahrtErgebnisZeigen(zug);
  if (verbleib == TErgebnisVerbleib::Unterdrueckt)
    MeldungAusgeben("",
                    "Fahrt von " + zugname +
                        " beendet, ohne Bewertung (Einstellungen); Hilfe / Ergebnis-Fenster... zeigt die Fahrt",
                    2);
  if (grafik_ && grafik_->Steuerung->Spielerzug() == &zug) grafik_->Steuerung->BeendenAnfordern();
}
