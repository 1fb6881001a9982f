// The road of a run as the main window drives it: loading a timetable,
// choosing a train, loading and linking the route, starting the timetable,
// the 3D phase and taking control back.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>
#include <filesystem>

#include "app/Datenordner.h"
#include "app/ui/FahrplanBaumAnsicht.h"
#include "app/ui/SimHauptfensterForm.h"
#include "engine3d/Rovu3DFrames.h"
#include "foundation/RecentListe.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/VerknuepfungsParameter.h"
#include "foundation/ui/FileLabel.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"


TStwFahrplan* StwFahrplan = nullptr;

namespace {

// Icons of the module tree.
enum : int { ModulNichtGeladen = 0, ModulGeladen = 1, ModulFehler = 2, ModulLaedt = 3 };

// The reader keeps what it could read of a damaged file and counts the load
// as done; a file that did not even carry the frame of a timetable is a
// failed load all the same.
void FahrplanDateiLaden(TStwFahrplan& fahrplan, const std::string& name) {
  fahrplan.Info.DateiTyp.clear();
  fahrplan.Info.Version.clear();
  const uint32_t ergebnis = fahrplan.LadenDatei(Datenverzeichnis, name, nullptr);
  if (ergebnis != 0 || fahrplan.Info.DateiTyp != fahrplan.DateiTyp() || fahrplan.Info.Version.empty())
    MeldungAusgeben("", "Fehler beim Laden des Fahrplans", 2);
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

void TFormSimHauptfenster::DatenordnerFestlegenRufen() {
  demoDaten_ = DatenordnerFestlegen(SimEinstellungen && SimEinstellungen->iniDateiBenutzen);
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

void TFormSimHauptfenster::FahrplanErzeugen() {
  Fahrplan = std::make_unique<TStwFahrplan>();
  StwFahrplan = Fahrplan.get();
}

void TFormSimHauptfenster::FahrplanFreigebenGlobal() {
  if (StwFahrplan == Fahrplan.get()) StwFahrplan = nullptr;
  Fahrplan.reset();
}

void TFormSimHauptfenster::FahrplanLaden(const std::string& name) {
  StreckeNeuLaden = true;
  ZugFreigeben("");
  SimulationBeenden(1);
  StreckeFreigeben();
  FileLabelFahrplan->SetFileName(QString::fromStdString(name));
  if (RecentListe && !name.empty()) RecentListe->Hinzufuegen(name);
  Fahrplan->Leeren();
  Fahrplan->FahrtEndeMelden = [this](TZug& zug) { FahrtEndeGemeldet(zug); };
  Fahrplan->PauseSchalten = [this](int32_t modus) { PauseSchaltenRufen(static_cast<uint8_t>(modus)); };
  GewaehlterZug = nullptr;
  SpielerzugVergessen();
  SzeneZuruecksetzen();
  if (!name.empty()) FahrplanDateiLaden(*Fahrplan, name);
  PanelSchriftzug->hide();
  ModulbaumFuellen();
  ZugbaeumeFuellen();
  if (!Fahrplan->Begruessungsdatei.Dateiname.empty() &&
      DateiVorhanden(Datenverzeichnis, Fahrplan->Begruessungsdatei.Dateiname)) {
    const auto pfad = platform::resolveDataPath(Fahrplan->Begruessungsdatei.Dateiname, Datenverzeichnis);
    WebBrowserInfo->setSource(QUrl::fromLocalFile(QString::fromStdString(pfad.string())));
  }
  Laufzustand = LaufzustandFahrplanGeladen;
  AktionenFreigeben();
}

void TFormSimHauptfenster::FahrplanNeuLaden() {
  BeendenAnfordern();
  // The loaded route stays: the modules keep what the merge wrote into them.
  std::vector<TModuldatei> module;
  for (const auto& m : Fahrplan->Module) module.push_back(*m);
  Fahrplan->Leeren();
  FahrplanDateiLaden(*Fahrplan, FileLabelFahrplan->FileName().toStdString());
  for (size_t i = 0; i < module.size() && i < Fahrplan->Module.size(); ++i) *Fahrplan->Module[i] = module[i];
  GewaehlterZug = nullptr;
  SpielerzugVergessen();
  ZugbaeumeFuellen();
  Laufzustand = LaufzustandFahrplanGeladen;
  StreckeGeladen = false;
  StreckeNeuLaden = false;
  PanelSchriftzug->hide();
}

void TFormSimHauptfenster::ModulbaumFuellen() {
  TreeViewStreckenLaden->clear();
  int hoehe = 10;
  TreeViewStreckenLaden->setFixedHeight(hoehe);
  const int zeile = static_cast<int>(RundenGerade(1.5 * TreeViewStreckenLaden->fontMetrics().height()));
  for (const auto& m : Fahrplan->Module) {
    auto* knoten = new QTreeWidgetItem(TreeViewStreckenLaden);
    knoten->setText(0, QString::fromStdString(DateinameOhnePfad(m->Datei.Dateiname)));
    knoten->setIcon(0, TFahrplanBaumAnsicht::Bild(ModulNichtGeladen));
    hoehe = std::min(hoehe + zeile, height() / 5);
    TreeViewStreckenLaden->setFixedHeight(hoehe);
  }
}

void TFormSimHauptfenster::ZugbaeumeFuellen() {
  // The main window's tree keeps no selection signal while it is refilled.
  const QSignalBlocker sperre(TreeViewZugauswahl);
  TFahrplanBaumAnsicht baum(*TreeViewZugauswahl);
  Fahrplan->ZugbaumFuellen(0, baum);
  // The train-selection dialog's tree comes with that dialog.
}

void TFormSimHauptfenster::ZugbaumGewaehlt() {
  ZugWaehlen(static_cast<TZug*>(TFahrplanBaumAnsicht::Daten(TreeViewZugauswahl->currentItem())));
}

void TFormSimHauptfenster::ZugWaehlen(TZug* zug) {
  if (Laufzustand == LaufzustandInitial || Laufzustand == LaufzustandLaeuft || Laufzustand == LaufzustandBeendet)
    return;
  if (zug) {
    Laufzustand = LaufzustandZugGewaehlt;
    GemerkteZugdateiSetzen(zug->Dateiname());
    ZugHtmlZeigen(*zug);
  } else {
    Laufzustand = LaufzustandFahrplanGeladen;
  }
  GewaehlterZug = zug;
  AktionenFreigeben();
}

void TFormSimHauptfenster::ZugHtmlZeigen(TZug& zug) {
  const std::string ordner = SimEinstellungen ? SimEinstellungen->TempVerzeichnis(true) : Datenverzeichnis + "Temp/";
  VerzeichnisseAnlegen(ordner);
  const std::string datei = ordner + "zug.htm";
  std::string html = zug.InfoHTML();
  for (char& c : html) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  if (!platform::atomicSave(datei, html + "\r\n")) {
    QMessageBox::critical(this, windowTitle(),
                          QStringLiteral("Datei %1 konnte nicht geschrieben werden").arg(QString::fromStdString(datei)),
                          QMessageBox::Ok);
  }
  WebBrowserInfo->setSource(QUrl::fromLocalFile(QString::fromStdString(datei)));
}

void TFormSimHauptfenster::ModulIcon(int index, int icon) {
  if (QTreeWidgetItem* k = TreeViewStreckenLaden->topLevelItem(index)) k->setIcon(0, TFahrplanBaumAnsicht::Bild(icon));
  TreeViewStreckenLaden->repaint();
  QApplication::processEvents();
}

void TFormSimHauptfenster::StreckeLaden(uint8_t laden) {
  if (StreckeGeladen) return;
  SchliessenNachFahrt = false;
  if (laden == 1) {
    // The network window would tell its clients that the route changes here.
    Strecke = std::make_unique<TStrecke>(RoutenFrame());
    Strecke->KameraInitialisieren();
    Strecke->UTMSetzen(Fahrplan->UTM);
    Registerliste.clear();
    Stellwerke = std::make_unique<TStwStellwerksVerwaltung>();
    for (int32_t i = 0; i < Fahrplan->ModulAnzahl(); ++i) {
      TModuldatei& m = *Fahrplan->Moduldatei(i);
      ModulIcon(i, ModulLaedt);
      if (QTreeWidgetItem* k = TreeViewStreckenLaden->topLevelItem(i)) {
        TreeViewStreckenLaden->setCurrentItem(k);
        TreeViewStreckenLaden->scrollToItem(k);
      }
      float radius = 0;
      const uint32_t ergebnis =
          Strecke->ModulHinzufuegen(m.Datei.Dateiname, true, m.p, m.phi, m.Vektor, m.Landschaft, radius);
      if (ergebnis == 0) {
        m.Wert = static_cast<int32_t>(Strecke->Module.size()) - 1;
        ModulVerknuepfen(RoutenFrame(), m, true);
        ModulIcon(i, ModulGeladen);
      } else {
        ModulIcon(i, ModulFehler);
      }
    }
    Strecke->Init();
    Stellwerke->Aufbauen(*Strecke);
  } else {
    Laufzustand = LaufzustandLaeuft;
    AktionenFreigeben();
    SzeneZuruecksetzen();
    if (Strecke) Strecke->FrameSetzen(RoutenFrame());
    if (Stellwerke) Stellwerke->Zuruecksetzen();
    for (const auto& m : Fahrplan->Module) {
      if (m->Wert >= 0) ModulVerknuepfen(RoutenFrame(), *m, true);
    }
  }
  StreckeGeladen = true;
}

void TFormSimHauptfenster::StreckeFreigeben() {
  if (!StreckeGeladen) return;
  StreckeGeladen = false;
  for (int i = 0; i < TreeViewStreckenLaden->topLevelItemCount(); ++i) ModulIcon(i, ModulNichtGeladen);
  // The viewpoint tree comes with the viewpoint dialog.
  Strecke.reset();
  Stellwerke.reset();
  Registerliste.clear();
}

void TFormSimHauptfenster::SimulationStarten() {
  for (;;) {
    StreckeLaden(StreckeNeuLaden ? 1 : 0);
    if (!Strecke) return;
    Fahrplan->Starten(*Strecke);
    Fahrplan->ZuegeBerechnen();
    Laufzustand = LaufzustandLaeuft;
    ZugbaeumeFuellen();
    Aktion("Action_Simulation_Start")->setEnabled(false);
    AktionenFreigeben();
    if (GewaehlterZug) GewaehlterZug->Spielerzug = true;
    if (SimEinstellungen) SimEinstellungen->BewertungUnterdruecken = false;
    DreiDAusfuehren();
    menuBar()->show();
    if (Laufzustand != LaufzustandFahrplanGeladen) Laufzustand = LaufzustandBeendet;
    if (SchliessenNachFahrt) QTimer::singleShot(0, this, &QWidget::close);
    AktionenFreigeben();
    if (!NeustartAngefordert || !GrafikVorhanden()) return;
    // The restart is carried out now; left pending, every later end would
    // start the run once more.
    NeustartAngefordert = false;
    FahrplanNeuLaden();
    GewaehlterZug = Fahrplan->ZugSuchenNachDatei(GemerkteZugdatei());
  }
}

void TFormSimHauptfenster::SimulationFortsetzen() {
  Laufzustand = LaufzustandLaeuft;
  AktionenFreigeben();
  SzeneZuruecksetzen();
  if (Strecke) Strecke->FrameSetzen(RoutenFrame());
  for (const auto& m : Fahrplan->Module) {
    if (m->Wert >= 0) ModulVerknuepfen(RoutenFrame(), *m, false);
  }
  PanelSchriftzug->hide();
  DreiDAusfuehren(true);
  Laufzustand = LaufzustandBeendet;
  if (SchliessenNachFahrt) QTimer::singleShot(0, this, &QWidget::close);
  AktionenFreigeben();
}

void TFormSimHauptfenster::FahrplanNeustarten() {
  ZugFreigeben("");
  SimulationBeenden(1);
  FahrplanNeuLaden();
}

void TFormSimHauptfenster::ZugNachNummerStarten(const std::string& nummer) {
  if (Laufzustand != LaufzustandFahrplanGeladen && Laufzustand != LaufzustandZugGewaehlt) return;
  ZugWaehlen(Fahrplan->ZugSuchenNachNummer(nummer));
  SimulationStarten();
}

void TFormSimHauptfenster::ZugdateiStarten(const std::string& zugdatei) {
  if (!DateiVorhanden(Datenverzeichnis, zugdatei)) return;
  std::string fahrplan;
  {
    TZug zug;
    zug.Laden(Datenverzeichnis, zugdatei);
    fahrplan = zug.Datei.Dateiname;
  }
  if (fahrplan.empty()) {
    MeldungAusgeben("", "Zugdatei " + zugdatei + " enthält keine Information über die zugehörige Fahrplandatei", 2);
    return;
  }
  if (!GrafikVorhanden()) return;
  FahrplanLaden(fahrplan);
  GewaehlterZug = Fahrplan->ZugSuchenNachDatei(zugdatei);
  Laufzustand = LaufzustandZugGewaehlt;
  AktionenFreigeben();
  GemerkteZugdateiSetzen(zugdatei);
  AktionAusfuehren("Action_Simulation_Start");
}
