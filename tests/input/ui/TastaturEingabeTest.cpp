// The window's key events reach the key table the keyboard device reads.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "QtAnwendung.h"
#include "input/ui/TastaturEingabe.h"
#include "platform/input/Keyboard.h"

namespace {

using platform::input::Keyboard;
using platform::input::KeyboardFeed;

bool Gedrueckt(uint8_t scancode) {
  Keyboard tastatur;
  platform::input::KeyStates zustand{};
  return tastatur.acquire() && tastatur.read(zustand) && zustand[scancode] != 0;
}

// Each event is built in the same place, as the window system does it.
void Senden(QWidget& ziel, quint32 linuxCode, bool gedrueckt, quint64 zeit) {
  QKeyEvent e(gedrueckt ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier, linuxCode + 8, 0, 0);
  e.setTimestamp(zeit);
  QApplication::sendEvent(&ziel, &e);
}

TEST(TastaturEingabe, EveryPressAndReleaseCountsOnceThoughEventsShareTheirPlace) {
  QtAnwendung();
  KeyboardFeed::focusLost();
  QWidget fenster;
  auto* feld = new QLineEdit(&fenster);  // the focus widget; ignored keys travel up to the window
  (new QVBoxLayout(&fenster))->addWidget(feld);
  TastaturEingabeInstallieren(&fenster);
  // W (17), then U (22) while W is held, then both released and W pressed again.
  Senden(*feld, 17, true, 1);
  EXPECT_TRUE(Gedrueckt(17));
  Senden(*feld, 22, true, 2);
  EXPECT_TRUE(Gedrueckt(22));
  Senden(*feld, 17, false, 3);
  EXPECT_FALSE(Gedrueckt(17));
  EXPECT_TRUE(Gedrueckt(22));
  Senden(*feld, 22, false, 4);
  EXPECT_FALSE(Gedrueckt(22));
  Senden(*feld, 17, true, 5);
  EXPECT_TRUE(Gedrueckt(17));
  Senden(*feld, 17, false, 6);
  EXPECT_FALSE(Gedrueckt(17));
  KeyboardFeed::focusLost();
}

}  // namespace
