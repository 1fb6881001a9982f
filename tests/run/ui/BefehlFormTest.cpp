// The order window: link commands act without navigating, other links are followed.
#include <gtest/gtest.h>

#include <QSignalSpy>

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
  emit f.Browser->anchorClicked(QUrl("ziel.htm"));
  EXPECT_TRUE(f.Browser->source().toString().endsWith("ziel.htm"));
}

}  // namespace
