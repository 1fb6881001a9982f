#pragma once
// What a person does during a run, as a list of steps: each waits until its
// condition holds (checked by the event loop, also inside the run's own loop,
// 20 ms after the last check ended) and then acts. A step that waits longer than its limit
// fails the test and ends the run. The limit is generous: only a hang
// reaches it, never a slow or loaded machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class FahrtAblauf {
 public:
  using Bedingung = std::function<bool()>;
  using Handlung = std::function<void()>;

  // `abbrechen` ends the run when a step times out.
  explicit FahrtAblauf(Handlung abbrechen) : abbrechen_(std::move(abbrechen)) {
    // The next check is due 20 ms after the last one ended. A check that
    // takes longer than that (a grab of the screen in a sanitizer build)
    // would otherwise always be due again, and the run's loop, which handles
    // a waiting event before it draws, would draw no frame that a check
    // waits for.
    takt_.setSingleShot(true);
    takt_.setInterval(20);
    QObject::connect(&takt_, &QTimer::timeout, [this] {
      Weiter();
      if (!Fertig()) takt_.start();
    });
  }

  static constexpr double kGrenze = 300;  // s

  FahrtAblauf& Wenn(std::string name, Bedingung b, Handlung h, double grenzeSekunden = kGrenze) {
    schritte_.push_back({std::move(name), std::move(b), std::move(h), grenzeSekunden});
    return *this;
  }
  FahrtAblauf& Nach(std::string name, double sekunden, Handlung h) {
    auto start = std::make_shared<double>(-1);
    return Wenn(
        std::move(name),
        [this, start, sekunden] {
          if (*start < 0) *start = Jetzt();
          return Jetzt() - *start >= sekunden;
        },
        std::move(h), sekunden + kGrenze);
  }
  void Starten() {
    index_ = 0;
    begonnen_ = Jetzt();
    takt_.start();
  }
  bool Fertig() const { return index_ >= schritte_.size(); }

 private:
  struct Schritt {
    std::string name;
    Bedingung bereit;
    Handlung tun;
    double grenze;
  };
  static double Jetzt() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void Weiter() {
    if (Fertig()) {
      takt_.stop();
      return;
    }
    Schritt& s = schritte_[index_];
    if (s.bereit()) {
      ++index_;
      begonnen_ = Jetzt();
      s.tun();
    } else if (Jetzt() - begonnen_ > s.grenze) {
      ADD_FAILURE() << "step \"" << s.name << "\" did not come about";
      index_ = schritte_.size();
      takt_.stop();
      abbrechen_();
    }
  }

  Handlung abbrechen_;
  std::vector<Schritt> schritte_;
  size_t index_ = 0;
  double begonnen_ = 0;
  QTimer takt_;
};

// A key as the keyboard sends it to a window: X11 reports the Linux key code plus 8.
inline void TasteSenden(QWidget& fenster, int qtTaste, quint32 linuxCode, bool gedrueckt) {
  QKeyEvent e(gedrueckt ? QEvent::KeyPress : QEvent::KeyRelease, qtTaste, Qt::NoModifier, linuxCode + 8, 0, 0);
  QApplication::sendEvent(&fenster, &e);
}

// A click on the link whose text is `link`, where the page shows it; false
// when the page has no such link. The first occurrence that is a link
// counts, the same text elsewhere on the page aside.
inline bool LinkKlicken(QTextBrowser& browser, const QString& link) {
  QTextCursor treffer = browser.document()->find(link, 0, QTextDocument::FindCaseSensitively);
  while (!treffer.isNull() && !treffer.charFormat().isAnchor())
    treffer = browser.document()->find(link, treffer, QTextDocument::FindCaseSensitively);
  if (treffer.isNull()) return false;
  QTextCursor mitte(browser.document());
  mitte.setPosition((treffer.selectionStart() + treffer.selectionEnd()) / 2);
  browser.setTextCursor(mitte);
  browser.ensureCursorVisible();
  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(mitte).center());
  return true;
}

}  // namespace testsupport
