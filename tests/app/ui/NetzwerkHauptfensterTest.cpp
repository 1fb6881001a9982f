// The network from the main window: "Netzwerk..." is there, the server
// starts at the first showing when so set, and a client's command drives
// the session on the main thread, never while a modal dialog is open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "../../network/NeustartProzess.h"
#include "../../network/TestClient.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/SimEinstellungen.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "platform/net/Tcp.h"

namespace {

using namespace std::chrono_literals;
using namespace testclient;

TEST(NetzwerkHauptfenster, TheServerStartsWhenSoSetAndClientCommandsWaitForModalDialogs) {
  QtAnwendung();
  testsupport::ScopedRegistryFolder registry;
  SimEinstellungen = new TSimEinstellungen;
  SimEinstellungen->Initialisieren();
  SimEinstellungen->NetzwerkServerAutom = true;
  SimEinstellungen->Speichern();
  {
    TFormSimHauptfenster fenster;
    TFormRovuNetzwerk netz(&fenster);
    fenster.NetzwerkfensterSetzen(&netz);
    netz.Netzwerk.ProzessFabrik = [](uint8_t art) { return std::make_unique<NeustartProzess>(art, 100, 1 << 20); };
    netz.EditPort->setText("0");
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QAction* aktion = fenster.findChild<QAction*>("Action_Konfig_Netzwerk");
    ASSERT_TRUE(aktion);
    EXPECT_TRUE(aktion->isEnabled());
    ASSERT_TRUE(netz.Netzwerk.ServerAktiv());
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
    const auto bis = std::chrono::steady_clock::now() + 2500ms;
    while (std::chrono::steady_clock::now() < bis) {
      QApplication::processEvents();
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(fenster.Sitzung.Laufzustand, LaufzustandInitial);
    box.close();
    const auto ende = std::chrono::steady_clock::now() + 5s;
    while (fenster.Sitzung.Laufzustand == LaufzustandInitial && std::chrono::steady_clock::now() < ende) {
      QApplication::processEvents();
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(fenster.Sitzung.Laufzustand, LaufzustandFahrplanGeladen) << "the restart reloaded the timetable";
    client.reset();
    fenster.NetzwerkfensterSetzen(nullptr);
    fenster.close();
  }
  delete SimEinstellungen;
  SimEinstellungen = nullptr;
}

}  // namespace
