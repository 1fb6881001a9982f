// The window's key events reach the key table the keyboard device reads.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "QtAnwendung.h"
#include "Warten.h"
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

// A release reaches the table a moment late: waited for while the window's
// events are handled.
bool Losgelassen(uint8_t scancode) {
  return testsupport::Warten([&] {
    QApplication::processEvents();
    return !Gedrueckt(scancode);
  });
}

// Each event is built in the same place, as the window system does it.
void Senden(QWidget& ziel, quint32 linuxCode, bool gedrueckt, quint64 zeit) {
  QKeyEvent e(gedrueckt ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier, linuxCode + 8, 0, 0);
  e.setTimestamp(zeit);
  QApplication::sendEvent(&ziel, &e);
}

// A window with its key filter; the table starts with no key held. Its
// field has the focus: ignored keys travel up to the window.
struct TOhneTaste {
  TOhneTaste() {
    QtAnwendung();
    KeyboardFeed::focusLost();
  }
};
struct TFenster : TOhneTaste {
  TFenster() {
    (new QVBoxLayout(&fenster))->addWidget(feld);
    TastaturEingabeInstallieren(&fenster);
  }
  QWidget fenster;
  QLineEdit* feld = new QLineEdit(&fenster);
};

TEST(TastaturEingabe, EveryPressAndReleaseCountsOnceThoughEventsShareTheirPlace) {
  TFenster f;
  QLineEdit* feld = f.feld;
  // W (17), then U (22) while W is held, then both released and W pressed again.
  Senden(*feld, 17, true, 1);
  EXPECT_TRUE(Gedrueckt(17));
  Senden(*feld, 22, true, 2);
  EXPECT_TRUE(Gedrueckt(22));
  Senden(*feld, 17, false, 3);
  EXPECT_TRUE(Losgelassen(17));
  EXPECT_TRUE(Gedrueckt(22));
  Senden(*feld, 22, false, 4);
  EXPECT_TRUE(Losgelassen(22));
  Senden(*feld, 17, true, 5);
  EXPECT_TRUE(Gedrueckt(17));
  Senden(*feld, 17, false, 6);
  EXPECT_TRUE(Losgelassen(17));
  KeyboardFeed::focusLost();
}

// X repeats a held key as a release and a press with one time stamp; Qt
// hands the first such pair on unmarked at times. The key stays held for a
// reader throughout (R held a second to leave the brake valve's rapid
// braking saw a release and never got its second), and a real release ends it.
TEST(TastaturEingabe, AKeyHeldThroughTheWindowSystemsRepeatStaysHeld) {
  TFenster f;
  QLineEdit* feld = f.feld;
  Keyboard leser;
  ASSERT_TRUE(leser.acquire());
  platform::input::KeyStates z{};
  Senden(*feld, 19, true, 10);  // R
  ASSERT_TRUE(leser.read(z));
  EXPECT_NE(z[19], 0);
  Senden(*feld, 19, false, 20);
  Senden(*feld, 19, true, 20);
  // W tapped meanwhile: once its release is read, R's would have been too.
  Senden(*feld, 17, true, 21);
  Senden(*feld, 17, false, 22);
  bool rLos = false, wGesehen = false;
  EXPECT_TRUE(testsupport::Warten([&] {
    QApplication::processEvents();
    if (!leser.read(z)) return false;
    rLos = rLos || z[19] == 0;
    wGesehen = wGesehen || z[17] != 0;
    return wGesehen && z[17] == 0;
  }));
  EXPECT_FALSE(rLos) << "the held key was read as let go";
  Senden(*feld, 19, false, 30);
  EXPECT_TRUE(testsupport::Warten([&] {
    QApplication::processEvents();
    return leser.read(z) && z[19] == 0;
  }));
  KeyboardFeed::focusLost();
}

// Each release is held back only its own moment: another key's releases or
// repeats that keep coming never postpone it (one timer for every release
// held W's back as long as a held key's unmarked repeat pairs came).
TEST(TastaturEingabe, AKeysReleaseIsNotHeldBackByAnotherKey) {
  struct Fall {
    const char* was;
    quint32 andere;
    bool gehalten;  // the other key is held through repeat pairs, else tapped
  } faelle[] = {{"R held, its repeat pairs unmarked", 19, true}, {"U tapped again and again", 22, false}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TFenster fe;
    QLineEdit* feld = fe.feld;
    Keyboard leser;
    ASSERT_TRUE(leser.acquire());
    platform::input::KeyStates z{};
    quint64 zeit = 100;
    if (f.gehalten) Senden(*feld, f.andere, true, ++zeit);
    Senden(*feld, 17, true, ++zeit);  // W
    Senden(*feld, 17, false, ++zeit);
    // The other key goes on as long as W is read held; it stops only at the
    // waiting's own limit, which W's release must come long before.
    bool andereLos = false;
    EXPECT_TRUE(testsupport::Warten([&] {
      ++zeit;
      if (f.gehalten) {
        Senden(*feld, f.andere, false, zeit);
        Senden(*feld, f.andere, true, zeit);
      } else {
        Senden(*feld, f.andere, true, zeit);
        Senden(*feld, f.andere, false, ++zeit);
      }
      QApplication::processEvents();
      if (!leser.read(z)) return false;
      andereLos = andereLos || (f.gehalten && z[f.andere] == 0);
      return z[17] == 0;
    })) << "W's release was held back while the other key went on";
    EXPECT_FALSE(andereLos) << "the held key was read as let go";
    KeyboardFeed::focusLost();
  }
}

// A key let go while its release is held back, just before the window goes,
// is not left pressed in the table.
TEST(TastaturEingabe, AKeyLetGoAsTheWindowGoesIsLetGo) {
  {
    TFenster f;
    Senden(*f.feld, 17, true, 1);
    ASSERT_TRUE(Gedrueckt(17));
    Senden(*f.feld, 17, false, 2);
  }
  EXPECT_FALSE(Gedrueckt(17));
  KeyboardFeed::focusLost();
}

}  // namespace
