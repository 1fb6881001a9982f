// The network window as a person uses it: tick addresses, start the server,
// see a client come and go in the list, stop it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstring>
#include <thread>

#include "Artefakt.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "../TestClient.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/ListBoxIcon.h"
#include "network/ui/RovuNetzwerkForm.h"
#include "platform/net/Tcp.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

using namespace testclient;
using namespace std::chrono_literals;

// Polls the condition and runs Qt's events between the checks. Sleeping alone would not do, since
// work handed to the main thread runs only when its event loop turns. Returns false once 30
// seconds have passed without success; a condition that already holds returns at once, without
// processing events.
template <class F>
bool WartenMitEreignissen(F bedingung) {
  const auto ende = std::chrono::steady_clock::now() + 30s;
  while (!bedingung()) {
    if (std::chrono::steady_clock::now() > ende) return false;
    QApplication::processEvents();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// Finds the colour the label's text is really painted in, by rendering the whole window and
// searching the label's rectangle in window coordinates. Smoothed glyph edges blend with the
// lighter background, so the pixel of lowest lightness comes closest to the pure text colour. The
// search starts from white, which is also the result if nothing darker is found.
QColor Statusfarbe(QWidget& fenster, QLabel& label) {
  const QImage bild = fenster.grab().toImage();
  const QRect r(label.mapTo(&fenster, QPoint(0, 0)), label.size());
  // The darkest pixel of the label is its text.
  QColor dunkel(255, 255, 255);
  for (int y = r.top(); y < r.bottom(); ++y)
    for (int x = r.left(); x < r.right(); ++x) {
      const QColor c = bild.pixelColor(x, y);
      if (c.lightness() < dunkel.lightness()) dunkel = c;
    }
  return dunkel;
}

TEST(NetzwerkFenster, StartsOnTheTickedAddressesListsClientsAndStops) {
  QtAnwendung();
  // As in the program: what connections hand to the main thread runs in the
  // event loop.
  HauptthreadPumpeEinrichten();
  TFormRovuNetzwerk fenster;
  fenster.FifoErzeugen();
  fenster.show();
  ASSERT_GE(fenster.ListBoxIPAdressen->count(), 1);
  EXPECT_EQ(fenster.ListBoxIPAdressen->item(0)->text(), "127.0.0.1") << "loopback first when the machine lists none";
  EXPECT_EQ(fenster.EditPort->text(), "1436");
  EXPECT_EQ(fenster.LabelStatus->text(), "Server gestoppt");
  EXPECT_FALSE(fenster.ButtonStoppen->isEnabled());
  // The colour is checked by ranges, not by an exact value, because it is read from rendered
  // pixels.
  const QColor rot = Statusfarbe(fenster, *fenster.LabelStatus);
  EXPECT_GT(rot.red(), 150);
  EXPECT_LT(rot.green(), 100);

  // Only loopback stays ticked; the port is the system's choice.
  std::string andere;
  // Every address starts out ticked. The last one that is not loopback is remembered in andere, to
  // check later that an unticked address takes no connection; it stays empty on a machine with
  // loopback only.
  for (int i = 0; i < fenster.ListBoxIPAdressen->count(); ++i) {
    QListWidgetItem* e = fenster.ListBoxIPAdressen->item(i);
    EXPECT_EQ(e->checkState(), Qt::Checked);
    if (e->text() != "127.0.0.1") {
      e->setCheckState(Qt::Unchecked);
      andere = e->text().toStdString();
    }
  }
  fenster.EditPort->setText("0");
  QTest::mouseClick(fenster.ButtonStarten, Qt::LeftButton);
  ASSERT_EQ(fenster.LabelStatus->text(), "Server läuft");
  EXPECT_FALSE(fenster.ButtonStarten->isEnabled());
  const QColor gruen = Statusfarbe(fenster, *fenster.LabelStatus);
  EXPECT_LT(gruen.red(), 60);
  EXPECT_GT(gruen.green(), 100);
  // After the start the field holds the port the system chose in place of the 0 typed above, and
  // the clients below need that number.
  const auto port = static_cast<uint16_t>(fenster.EditPort->text().toInt());
  ASSERT_NE(port, 0);

  // A second server on the same port fails, says so and stays stopped.
  {
    // Has to exist before the click, so that the message about the failed start is caught.
    testsupport::MeldungsMitschnitt m;
    TFormRovuNetzwerk zweites;
    for (int i = 0; i < zweites.ListBoxIPAdressen->count(); ++i)
      if (zweites.ListBoxIPAdressen->item(i)->text() != "127.0.0.1")
        zweites.ListBoxIPAdressen->item(i)->setCheckState(Qt::Unchecked);
    // Same address and same port as the running server, so the second one cannot bind.
    zweites.EditPort->setText(QString::number(port));
    QTest::mouseClick(zweites.ButtonStarten, Qt::LeftButton);
    EXPECT_EQ(zweites.LabelStatus->text(), "Server gestoppt");
    EXPECT_TRUE(zweites.ButtonStarten->isEnabled());
    EXPECT_TRUE(m.Enthaelt("TCP-Server konnte nicht gestartet werden"));
  }

  std::string fehler;
  if (!andere.empty()) {
    EXPECT_EQ(platform::net::TcpStream::connect(andere, port, fehler), nullptr) << "not ticked";
  }
  auto client = platform::net::TcpStream::connect("127.0.0.1", port, fehler);
  ASSERT_TRUE(client) << fehler;
  // A desk's hello, then its needs (none).
  Bytes hello = Hello(2, 2, "Pult", "Test");
  // One empty message with root id 2, ten bytes long. It is sent in the same write as the hello,
  // so the server has to find the boundary between the two messages itself.
  const Bytes bedarf = LeereNachrichten(1);
  hello.insert(hello.end(), bedarf.begin(), bedarf.end());
  client->writeAll(hello.data(), hello.size());
  // The list is filled through the event loop, so the entry cannot be expected right after the
  // write.
  ASSERT_TRUE(WartenMitEreignissen([&] { return fenster.ListBoxClients->count() == 1; }));
  EXPECT_EQ(fenster.ListBoxClients->item(0)->text(), "0.: Fahrpult  Pult (Test)");
  fenster.grab().save(QString::fromStdString(testsupport::Artefakt("netzwerk_fenster.png").string()));

  // Destroying the stream closes the connection, which the server must notice without any farewell
  // message.
  client.reset();
  ASSERT_TRUE(WartenMitEreignissen([&] { return fenster.ListBoxClients->count() == 0; }));
  QTest::mouseClick(fenster.ButtonStoppen, Qt::LeftButton);
  EXPECT_EQ(fenster.LabelStatus->text(), "Server gestoppt");
  EXPECT_TRUE(fenster.ButtonStarten->isEnabled());
  EXPECT_EQ(platform::net::TcpStream::connect("127.0.0.1", port, fehler), nullptr);
  // The queue is shared by the whole process, so its wakeup is emptied here and does not carry
  // over into later tests.
  platform::MainThreadQueue::instance().setWakeup({});
}

// The window hands the settings its owner gives it to the messages its
// server runs: a trainer station's friction reaches them.
TEST(NetzwerkFenster, ATrainerStationsSettingReachesTheProgramsSettings) {
  QtAnwendung();
  TSimEinstellungen einstellungen;
  TFormRovuNetzwerk fenster;
  // The window gets a pointer to a local object. The settings are declared before the window and
  // so are destroyed after it, which keeps the pointer valid for the window's whole life.
  fenster.Programmeinstellungen = [&einstellungen] { return &einstellungen; };
  fenster.FifoErzeugen();
  for (int i = 0; i < fenster.ListBoxIPAdressen->count(); ++i)
    if (fenster.ListBoxIPAdressen->item(i)->text() != "127.0.0.1")
      fenster.ListBoxIPAdressen->item(i)->setCheckState(Qt::Unchecked);
  fenster.EditPort->setText("0");
  QTest::mouseClick(fenster.ButtonStarten, Qt::LeftButton);
  ASSERT_EQ(fenster.LabelStatus->text(), "Server läuft");
  std::string fehler;
  auto station = platform::net::TcpStream::connect("127.0.0.1", static_cast<uint16_t>(fenster.EditPort->text().toInt()), fehler);
  ASSERT_TRUE(station) << fehler;
  // The hello, its needs (none), then root 0003 { control 010B { friction
  // 000B { 1 = 0.2 } } }.
  Bytes b = Hello(2, 3, "Stw", "Ausbilder");
  // For this client type the message has root id 3, where the desk in the test above uses 2.
  const Bytes bedarf = LeereNachrichten(1, 3);
  b.insert(b.end(), bedarf.begin(), bedarf.end());
  // Opens three nodes, each inside the one before: a zero length followed by the id. None is
  // closed here; the three end marks of -1 are written after the attribute.
  for (uint16_t k : {uint16_t{3}, uint16_t{0x010B}, uint16_t{0x000B}}) {
    Int32(b, 0);
    Word(b, k);
  }
  const float reibwert = 0.2f;
  uint32_t roh;
  std::memcpy(&roh, &reibwert, 4);
  // The length counts the 2 id bytes and the 4 payload bytes. The float travels as its bit
  // pattern, low byte first: 0.2f is 0x3E4CCCCD and goes out as CD CC 4C 3E.
  Int32(b, 6);
  Word(b, 1);
  Int32(b, static_cast<int32_t>(roh));
  for (int i = 0; i < 3; ++i) Int32(b, -1);
  ASSERT_TRUE(station->writeAll(b.data(), b.size()));
  // No frame loop runs in this test, so the condition itself executes the received packets on each
  // poll. The exact comparison of floats is sound because the bits cross the wire unchanged.
  ASSERT_TRUE(WartenMitEreignissen([&] {
    fenster.Netzwerk.PaketeAusfuehren();
    return einstellungen.mueHaftreibungSchiene == reibwert;
  }));
  QTest::mouseClick(fenster.ButtonStoppen, Qt::LeftButton);
}

}  // namespace
