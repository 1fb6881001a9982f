// The road of a run as the main window drives it: loading a timetable,
// choosing a train, loading and linking the route, starting the timetable,
// the 3D phase and taking control back.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

#include "app/Datenordner.h"
#include "app/StartProtokoll.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/RecentListe.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/FileLabel.h"
#include "input_sound/ui/EingabegeraeteForm.h"
#include "run/ui/BefehlForm.h"

#ifndef ROVU_QUELLORDNER
#define ROVU_QUELLORDNER ""
#endif

void TFormSimHauptfenster::DatenordnerFestlegenRufen() {
  demoDaten_ = DatenordnerFestlegen(SimEinstellungen && SimEinstellungen->iniDateiBenutzen, ROVU_QUELLORDNER);
}

std::string TFormSimHauptfenster::RelativZumDatenordner(const std::string& pfad) {
  const std::filesystem::path p(pfad), daten(Datenverzeichnis);
  std::string relativ = p.lexically_normal().lexically_relative(daten.lexically_normal()).string();
  if (relativ.empty() || relativ.rfind("..", 0) == 0) return pfad;
  for (char& c : relativ) {
    if (c == '/') c = '\\';
  }
  return relativ;
}

void TFormSimHauptfenster::FensterSetzen(TFormEingabegeraete* eingabegeraete, TFormBefehl* befehl) {
  Eingabegeraete = eingabegeraete;
  Befehlsfenster = befehl;
}

void TFormSimHauptfenster::FensterHandlesWeitergeben() {
  if (Befehlsfenster) Befehlsfenster->FokusZurueck = [this] { activateWindow(); };
}

void TFormSimHauptfenster::FahrplanErzeugen() {}
void TFormSimHauptfenster::FahrplanFreigebenGlobal() {}
void TFormSimHauptfenster::GrafikErzeugen() { StartSchritt("TRovu3Grafik.Create"); }
void TFormSimHauptfenster::Direct3DErzeugen() { StartSchritt("TRovu3Grafik.Direct3DErzeugen"); }
void TFormSimHauptfenster::GrafikFreigeben() {}
void TFormSimHauptfenster::NetzwerkPaketeAusfuehren() {}
bool TFormSimHauptfenster::PunktImFuehrerstand(const QPoint&) const { return false; }
void TFormSimHauptfenster::MausBewegtMelden() {}
bool TFormSimHauptfenster::UhrPausieren() { return false; }
void TFormSimHauptfenster::UhrFortsetzen(bool) {}
void TFormSimHauptfenster::SichtbarkeitNeuBerechnen() {}
void TFormSimHauptfenster::GroesseAnpassen() {}
void TFormSimHauptfenster::TasteWeitergeben(int32_t) {}
void TFormSimHauptfenster::HakenAktualisieren() {}
void TFormSimHauptfenster::ZugsicherungEreignis(int32_t) {}
void TFormSimHauptfenster::LZBEnde() {}
void TFormSimHauptfenster::Bildschirmfoto() {}

void TFormSimHauptfenster::BefehlsfensterBinden() {}

void TFormSimHauptfenster::AutomatischZuordnen() {
  if (SimEinstellungen && SimEinstellungen->FAutoDIZuordnung && Eingabegeraete &&
      Eingabegeraete->Verwaltung.AnzahlJoysticks() > 1)
    AktionAusfuehren("Action_Konfig_AutoZuordnung");
}

void TFormSimHauptfenster::FahrplanLaden(const std::string& name) {
  StreckeNeuLaden = true;
  ZugFreigeben("");
  SimulationBeenden(1);
  StreckeFreigeben();
  FileLabelFahrplan->SetFileName(QString::fromStdString(name));
  if (RecentListe) RecentListe->Hinzufuegen(name);
  GewaehlterZug = nullptr;
  PanelSchriftzug->hide();
  ModulbaumFuellen();
  ZugbaeumeFuellen();
  Laufzustand = LaufzustandFahrplanGeladen;
  AktionenFreigeben();
}

void TFormSimHauptfenster::FahrplanNeuLaden() {}
void TFormSimHauptfenster::ModulbaumFuellen() { TreeViewStreckenLaden->clear(); }
void TFormSimHauptfenster::ZugbaeumeFuellen() { TreeViewZugauswahl->clear(); }
void TFormSimHauptfenster::ZugbaumGewaehlt() {}
void TFormSimHauptfenster::ZugWaehlen(TZug*) {}
void TFormSimHauptfenster::ZugHtmlZeigen(TZug&) {}
void TFormSimHauptfenster::ModulIcon(int, int) {}
void TFormSimHauptfenster::StreckeLaden(uint8_t) {}
void TFormSimHauptfenster::StreckeFreigeben() { StreckeGeladen = false; }
void TFormSimHauptfenster::SimulationStarten() {}
void TFormSimHauptfenster::SimulationFortsetzen() {}
void TFormSimHauptfenster::DreiDAusfuehren() {}

void TFormSimHauptfenster::SimulationBeenden(uint8_t neustartAbbrechen) {
  if (neustartAbbrechen == 1) NeustartAngefordert = false;
  PanelSchriftzug->show();
  AktionenFreigeben();
  Timer_Netzwerk->start();
}

void TFormSimHauptfenster::ZugFreigeben(const std::string&) {}
void TFormSimHauptfenster::FahrplanNeustarten() {
  ZugFreigeben("");
  SimulationBeenden(1);
  FahrplanNeuLaden();
}
void TFormSimHauptfenster::ZugNachNummerStarten(const std::string&) {}
void TFormSimHauptfenster::ZugdateiStarten(const std::string&) {}
void TFormSimHauptfenster::BlickPunktAufsuchen(uint8_t, int32_t, TZug*) {}
void TFormSimHauptfenster::ZugUebernehmenBeiStart() {}
void TFormSimHauptfenster::AktionenAussetzen() {}
void TFormSimHauptfenster::AktionenFortsetzen() {}
