// The order window: link commands act without navigating, other links are followed.
#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include "QtAnwendung.h"
#include "TempDir.h"
#include "run/ui/BefehlForm.h"

namespace {

TEST(BefehlForm, LowerCasePauseLinkPausesWithoutNavigating) {
  QtAnwendung();
  testsupport::TempDir dir;
  const auto seite = dir.write("seite.htm",
                               "<html><a href=\"pause\"><img src=\"p.png\"/></a> <a href=\"continue\" "
                               "rovu_param=\"close\">weiter</a> <a href=\"ziel.htm\">Ziel</a></html>");
  dir.write("ziel.htm", "<html>Ziel</html>");
  TFormBefehl f;
  int taste = 0, pause = -1;
  f.TasteGedrueckt = [&](int32_t t) { taste = t; };
  f.PauseSchalten = [&](uint8_t p) { pause = p; };
  f.SeiteAnzeigen(seite.string());
  ASSERT_TRUE(f.isVisible());
  const QUrl vorher = f.Browser->source();
  emit f.Browser->anchorClicked(QUrl("pause"));
  EXPECT_EQ(taste, 113);
  EXPECT_EQ(f.Browser->source(), vorher);
  emit f.Browser->anchorClicked(QUrl("continue"));
  EXPECT_EQ(pause, 0);
  EXPECT_FALSE(f.isVisible());  // its parameter closes the window
  // A click in the browser reports the target resolved against the page.
  f.SeiteAnzeigen(seite.string());
  emit f.Browser->anchorClicked(f.Browser->source().resolved(QUrl("continue")));
  EXPECT_FALSE(f.isVisible());
  emit f.Browser->anchorClicked(QUrl("ziel.htm"));
  EXPECT_TRUE(f.Browser->source().toString().endsWith("ziel.htm"));
}

}  // namespace

namespace {

// The order's date follows the user's locale; the core's own form is the
// German one.
TEST(BefehlForm, OrderDateInTheLocalesShortFormat) {
  QtAnwendung();
  const QLocale alt;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TFormBefehl f;
  EXPECT_EQ(f.KurzesDatum(46000.75), "09.12.25");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(f.KurzesDatum(46000.75), "12/9/25");
  QLocale::setDefault(alt);
  struct Kern : TBefehlsanzeige {
    void VorlageLaden(const std::string&) override {}
    void BefehlAnzeigen(const TBefehl&) override {}
    void DateiAnzeigen(const std::string&) override {}
    void Zeigen() override {}
  } kern;
  EXPECT_EQ(kern.KurzesDatum(46000.75), "09.12.2025");
}

// A mouse click on the picture inside a link to "pause" pauses and the page stays.
TEST(BefehlForm, ClickOnThePictureOfAPauseLinkPauses) {
  QtAnwendung();
  testsupport::TempDir dir;
  const auto seite = dir.write("seite.htm",
                               "<html><body><p><a href=\"pause\"><img src=\"p.png\" width=\"64\" height=\"64\"/>"
                               "</a></p></body></html>");
  TFormBefehl f;
  int taste = 0;
  f.TasteGedrueckt = [&](int32_t t) { taste = t; };
  f.SeiteAnzeigen(seite.string());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, 30000));
  const QUrl vorher = f.Browser->source();
  // The picture is the first character of the page.
  QTextCursor c(f.Browser->document());
  c.setPosition(1);
  const QRect r = f.Browser->cursorRect(c);
  const QPoint punkt(r.left() - 32, r.center().y());
  ASSERT_EQ(f.Browser->anchorAt(punkt), QStringLiteral("pause"));
  QTest::mouseClick(f.Browser->viewport(), Qt::LeftButton, {}, punkt);
  EXPECT_EQ(taste, 113);
  EXPECT_EQ(f.Browser->source(), vorher);
}

}  // namespace
