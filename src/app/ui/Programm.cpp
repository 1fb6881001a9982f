#include "app/ui/Programm.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "app/StartProtokoll.h"
#include "app/ui/BlickpunktAuswahlForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/StelltischForm.h"
#include "app/ui/ZugauswahlForm.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/ui/FstEditorForm.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/SimEinstellungenForm.h"
#include "foundation/ui/VerwaltungEinstellungenForm.h"
#include "input/ui/EingabegeraeteForm.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "models/RovuModellArten.h"
#include "run/ui/BefehlForm.h"
#include "run/ui/ZugdatenForm.h"

bool QtUebersetzungLaden(QApplication& anwendung) {
  static QTranslator* uebersetzung = nullptr;
  if (uebersetzung) return true;
  auto neu = std::make_unique<QTranslator>(&anwendung);
  const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!neu->load(QStringLiteral("qtbase_de"), ordner)) {
    MeldungAusgeben(ordner.toStdString() + "/qtbase_de.qm",
                    "Die deutschen Texte der Dialoge fehlen (Paket qt6-translations-l10n)", 3);
    return false;
  }
  uebersetzung = neu.release();
  return QApplication::installTranslator(uebersetzung);
}

int ProgrammAusfuehren(QApplication& anwendung) {
  // The program folder is the executable's, taken when the process started.
  StartSchritt("Programmverzeichnis");
  anwendung.setApplicationName(QStringLiteral("Rovu Simulator"));
  StartSchritt("Titel");
  // The language table needs no creating: it builds itself on the first
  // lookup. The process-wide state the program keeps is the settings object
  // made here (freed after the message loop), the data folder the main window
  // chooses and the central 3D object the run's graphics set up.
  StartSchritt("TMehrsprachig.Create");
  SimEinstellungen = new TSimEinstellungen;
  StartSchritt("TSimEinstellungen.Create");
  QtUebersetzungLaden(anwendung);
  TFormSimEinstellungen::AlsDialogEinsetzen();
  TFormVerwaltungEinstellungen::AlsDialogEinsetzen();
  ModellArtenRegistrieren();
  FuehrerstandDiensteEinrichten();
  FuehrerstandEditorAnmelden();
  StartSchritt("Anwendung");

  // The long-lived windows, in this order. The object tree is made for each use.
  auto haupt = std::make_unique<TFormSimHauptfenster>();
  auto blickpunkte = std::make_unique<TFormBlickpunktAuswahl>(haupt.get());
  StartSchritt("TFormBlickpunktAuswahl.Create");
  auto zugauswahl = std::make_unique<TFormZugauswahl>(haupt.get());
  StartSchritt("TFormZugauswahl.Create");
  auto stelltisch = std::make_unique<TFormStelltisch>(haupt.get());
  StartSchritt("TFormStelltisch.Create");
  haupt->KleineFensterSetzen(blickpunkte.get(), zugauswahl.get(), stelltisch.get());
  auto netzwerk = std::make_unique<TFormRovuNetzwerk>(haupt.get());
  haupt->NetzwerkfensterSetzen(netzwerk.get());
  StartSchritt("TFormRovuNetzwerk.Create");
  // The game controllers and desks are set up once the main window shows:
  // the controller library is not loaded nor the ports searched before it.
  auto eingabegeraete = std::make_unique<TFormEingabegeraete>(haupt.get(), TFormSimHauptfenster::IniBenutzen, true);
  StartSchritt("TFormEingabegeraete.Create");
  auto befehl = std::make_unique<TFormBefehl>();
  StartSchritt("TFormBefehl.Create");
  haupt->FensterSetzen(eingabegeraete.get(), befehl.get());
  StartSchritt("TFormBefehl.Hauptfenster");
  // Hidden until a train is taken over or the user asks for it.
  auto zugdaten = std::make_unique<TFormZugdaten>();
  haupt->ZugdatenfensterSetzen(zugdaten.get());
  StartSchritt("TFormZugdaten.Create");

  QEventLoop schleife;
  haupt->Geschlossen = [&schleife] { schleife.quit(); };
  haupt->show();
  StartSchritt("Nachrichtenschleife");
  schleife.exec();

  delete SimEinstellungen;
  SimEinstellungen = nullptr;
  StartSchritt("TSimEinstellungen.Free");
  haupt->ZugdatenfensterSetzen(nullptr);
  haupt->NetzwerkfensterSetzen(nullptr);
  netzwerk.reset();
  zugdaten.reset();
  befehl.reset();
  eingabegeraete.reset();
  haupt->KleineFensterSetzen(nullptr, nullptr, nullptr);
  stelltisch.reset();
  zugauswahl.reset();
  blickpunkte.reset();
  haupt.reset();
  StartSchritt("Ende");
  return 0;
}
