// The network from the main window: "Netzwerk..." is there, the server
// starts at the first showing when so set, and a client's command drives
// the session on the main thread, never while a modal dialog is open; the
// research interface's events leave as UDP datagrams once it was shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <thread>

#include "Globale.h"
#include "../../network/NeustartProzess.h"
#include "../../network/TestClient.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "Warten.h"
#include "UdpEmpfaenger.h"
#include "app/ui/SimHauptfensterForm.h"
#include "engine3d/ObjektListe.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungsliste.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/ListBoxIcon.h"
#include "foundation/SimEinstellungen.h"
#include "network/UDPEreignis.h"
#include "run/Rovu3Grafik.h"
#include "run/StwFahrplan.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "platform/net/Tcp.h"

namespace {

using namespace std::chrono_literals;
using namespace testclient;

TEST(NetzwerkHauptfenster, TheServerStartsWhenSoSetAndClientCommandsWaitForModalDialogs) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  TSimEinstellungen einstellungen;
  const testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen(SimEinstellungen, &einstellungen);
  SimEinstellungen->Initialisieren();
  SimEinstellungen->NetzwerkServerAutom = true;
  SimEinstellungen->NetzwerkFiFoPuffer = 77;
  SimEinstellungen->Speichern();
  {
    TFormSimHauptfenster fenster;
    TFormRovuNetzwerk netz(&fenster);
    fenster.NetzwerkfensterSetzen(&netz);
    netz.Netzwerk.ProzessFabrik = [](uint8_t art) { return std::make_unique<NeustartProzess>(art, 100, 1 << 20); };
    netz.EditPort->setText("0");
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
    QAction* aktion = fenster.findChild<QAction*>("Action_Konfig_Netzwerk");
    ASSERT_TRUE(aktion);
    EXPECT_TRUE(aktion->isEnabled());
    ASSERT_TRUE(netz.Netzwerk.ServerAktiv());
    // The main window handed the network window the program's settings.
    EXPECT_EQ(netz.Netzwerk.Kontext.Einstellungen, &einstellungen);
    EXPECT_EQ(netz.Netzwerk.FifoKapazitaet, 77);
    EXPECT_EQ(fenster.Sitzung.Laufzustand, LaufzustandInitial);

    std::string fehler;
    auto client = platform::net::TcpStream::connect("127.0.0.1", netz.Netzwerk.Port(), fehler);
    ASSERT_TRUE(client) << fehler;
    Bytes b = Hello(2, 2);
    const Bytes nachricht = LeereNachrichten(1);
    b.insert(b.end(), nachricht.begin(), nachricht.end());
    client->writeAll(b.data(), b.size());

    // A modal dialog is open: the network timer leaves the command waiting.
    QMessageBox box(QMessageBox::Information, "t", "modal", QMessageBox::Ok, &fenster);
    box.setModal(true);
    box.show();
    // The message is queued, then the timer comes twice while the box is open.
    ASSERT_TRUE(testsupport::Warten([&] {
      QApplication::processEvents();
      return netz.Netzwerk.Fifo && netz.Netzwerk.Fifo->Anzahl() > 0;
    }));
    int takte = 0;
    QObject::connect(fenster.Timer_Netzwerk, &QTimer::timeout, &box, [&takte] { ++takte; });
    fenster.Timer_Netzwerk->setInterval(10);
    ASSERT_TRUE(testsupport::Warten([&] {
      QApplication::processEvents();
      return takte >= 2;
    }));
    EXPECT_EQ(fenster.Sitzung.Laufzustand, LaufzustandInitial);
    box.close();
    EXPECT_TRUE(testsupport::Warten([&] {
      QApplication::processEvents();
      return fenster.Sitzung.Laufzustand != LaufzustandInitial;
    }));
    fenster.Timer_Netzwerk->setInterval(1000);
    EXPECT_EQ(fenster.Sitzung.Laufzustand, LaufzustandFahrplanGeladen) << "the restart reloaded the timetable";
    client.reset();
    fenster.NetzwerkfensterSetzen(nullptr);
    fenster.close();
  }
}

// A client refused while a modal dialog is open is reported as it happens,
// with its own time: only the messages that act wait for the dialog.
TEST(NetzwerkHauptfenster, ClientsRefusedWhileAModalDialogIsOpenAreReportedAtOnce) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  TSimEinstellungen einstellungen;
  const testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen(SimEinstellungen, &einstellungen);
  {
    TFormSimHauptfenster fenster;
    TFormRovuNetzwerk netz(&fenster);
    fenster.NetzwerkfensterSetzen(&netz);
    netz.EditPort->setText("0");
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
    netz.ServerStarten();
    ASSERT_TRUE(netz.Netzwerk.ServerAktiv());
    QMessageBox box(QMessageBox::Information, "t", "modal", QMessageBox::Ok, &fenster);
    box.setModal(true);
    box.show();
    fenster.Timer_Netzwerk->setInterval(10);
    std::string fehler;
    auto client = platform::net::TcpStream::connect("127.0.0.1", netz.Netzwerk.Port(), fehler);
    ASSERT_TRUE(client) << fehler;
    const Bytes b = Hello(3, 2);
    client->writeAll(b.data(), b.size());
    const auto gemeldet = [&] {
      const TMeldungsListe& liste = fenster.ListBoxIconMeldungen->Meldungen();
      for (size_t i = 0; i < liste.Anzahl(); ++i)
        if (liste.Zeile(i).find("Protokoll-Version 2 erwartet") != std::string::npos) return true;
      return false;
    };
    EXPECT_TRUE(testsupport::Warten([&] {
      QApplication::processEvents();
      return gemeldet();
    })) << "the refusal is in the message list while the dialog is open";
    box.close();
    fenster.Timer_Netzwerk->setInterval(1000);
    client.reset();
    fenster.NetzwerkfensterSetzen(nullptr);
    fenster.close();
  }
}

// An event raised through the scene's event callback reaches a listener on
// loopback as one datagram, once the main window was first shown.
TEST(NetzwerkHauptfenster, SceneEventsLeaveAsDatagramsOnceTheWindowWasShown) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  TSimEinstellungen einstellungen;
  const testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen(SimEinstellungen, &einstellungen);
  testsupport::UdpEmpfaenger empfaenger;
  ASSERT_NE(empfaenger.Port(), 0);
  {
    TFormSimHauptfenster fenster;
    EXPECT_EQ(fenster.Grafik(), nullptr);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
    ASSERT_TRUE(fenster.Grafik() && fenster.Grafik()->Zentrale && fenster.Grafik()->Zentrale->ObjektListe);
    ASSERT_TRUE(fenster.UDPEreignis);
    fenster.UDPEreignis->Host = "127.0.0.1";
    fenster.UDPEreignis->Port = empfaenger.Port();
    fenster.UDPEreignis->Jetzt = [] { return 2.5; };
    TObjektListe& liste = *fenster.Grafik()->Zentrale->ObjektListe;
    ASSERT_TRUE(liste.Ereignis);
    liste.Ereignis(9, 3);
    uint8_t puffer[64];
    ASSERT_EQ(empfaenger.Empfangen(puffer, sizeof puffer), 23);
    TUDPEreignisDatagramm d{};
    std::memcpy(d.data(), puffer, d.size());
    EXPECT_EQ(d, UDPEreignisDatagramm(fenster.UDPEreignis->Tabelle, 2.5, 2.5, 9));
    // One event, one datagram.
    EXPECT_LT(empfaenger.Empfangen(puffer, sizeof puffer, 200), 0);
    fenster.close();
  }
}

// While the route modules load, the window lets its messages through between
// modules: received messages are executed, but a client's command waits
// until the loading is over.
TEST(NetzwerkHauptfenster, ClientCommandsWaitWhileTheRouteLoads) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  TSimEinstellungen einstellungen;
  const testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen(SimEinstellungen, &einstellungen);
  {
    TFormSimHauptfenster fenster;
    TFormRovuNetzwerk netz(&fenster);
    fenster.NetzwerkfensterSetzen(&netz);
    netz.Netzwerk.ProzessFabrik = [](uint8_t art) { return std::make_unique<NeustartProzess>(art, 100, 1 << 20); };
    netz.EditPort->setText("0");
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
    const testsupport::Datenordner datenordner(ROVU_DEMO);
    testsupport::TempDir temp;
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
    netz.ServerStarten();
    ASSERT_TRUE(netz.Netzwerk.ServerAktiv());
    fenster.Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
    ASSERT_GE(fenster.Sitzung.Fahrplan->Module.size(), 2u);
    int neustarts = 0;
    netz.Netzwerk.FahrplanNeustart = [&] { ++neustarts; };
    // The window's timer would carry the message out as soon as it came;
    // here it must wait in the queue for the loading.
    fenster.Timer_Netzwerk->stop();

    std::string fehler;
    auto client = platform::net::TcpStream::connect("127.0.0.1", netz.Netzwerk.Port(), fehler);
    ASSERT_TRUE(client) << fehler;
    Bytes b = Hello(2, 2);
    const Bytes nachricht = LeereNachrichten(1);
    b.insert(b.end(), nachricht.begin(), nachricht.end());
    client->writeAll(b.data(), b.size());
    ASSERT_TRUE(testsupport::Warten([&] {
      QApplication::processEvents();
      return netz.Netzwerk.Fifo && netz.Netzwerk.Fifo->Anzahl() > 0;
    }));
    // The network timer is due at every chance the loading gives it.
    fenster.Timer_Netzwerk->setInterval(0);
    fenster.Timer_Netzwerk->start();
    fenster.Sitzung.StreckeLaden(1);
    EXPECT_EQ(netz.Netzwerk.Fifo->Anzahl(), 0u) << "the message was executed during the loading";
    EXPECT_EQ(neustarts, 0);
    QApplication::processEvents();
    EXPECT_EQ(neustarts, 1);
    fenster.Timer_Netzwerk->setInterval(1000);
    client.reset();
    fenster.NetzwerkfensterSetzen(nullptr);
    fenster.close();
  }
}

}  // namespace
