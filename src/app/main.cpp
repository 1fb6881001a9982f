// The simulator program. It reads no command line and no environment of its
// own; everything comes from the settings and the data folder.
#include <QApplication>

#include "app/ui/Programm.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/ui/ListBoxIcon.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "platform/SessionBus.h"
#include "platform/thread/Allocator.h"

int main(int argc, char** argv) {
  // A few arenas serve the main thread, the loader and the rest; one per
  // thread would keep what every network connection's thread freed.
  platform::limitAllocatorArenas(4);
  platform::skipUnreachableSessionBus();
  QApplication anwendung(argc, argv);
  // Calls handed to the main thread run in Qt's event loop: set up before any
  // other thread starts.
  HauptthreadPumpeEinrichten();
  WarnungsFensterEinrichten();
  EigenerOrdnerHinweisEinrichten();
  PlattformMeldungenUmleiten();
  return ProgrammAusfuehren(anwendung);
}
