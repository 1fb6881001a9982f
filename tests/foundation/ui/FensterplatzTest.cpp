#include "foundation/ui/Fensterplatz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen of 1280 x 1024 and where the windows shown on it stand.
const QRect kSchirm(0, 0, 1280, 1024);

TEST(Fensterplatz, ASideWindowGoesWhereItFitsElseWhereMostOfItIsSeenElseWhereItCoversLeast) {
  const QRect haupt(0, 0, 1000, 640);
  struct Fall {
    std::string was;
    QSize groesse, mindest;
    std::vector<QRect> belegt;
    QRect erwartet;
  };
  const std::vector<Fall> faelle = {
      {"whole, right of the main window", QSize(260, 400), QSize(240, 160), {haupt}, QRect(1000, 0, 260, 400)},
      {"whole, below it", QSize(800, 300), QSize(240, 160), {haupt}, QRect(0, 640, 800, 300)},
      // Neither strip holds 800 x 600: below shows 800 x 384, right only 280 x 600.
      {"cut to the strip below", QSize(800, 600), QSize(240, 160), {haupt}, QRect(0, 640, 800, 384)},
      {"beside the first side window", QSize(460, 379), QSize(240, 160), {haupt, QRect(0, 640, 800, 384)},
       QRect(800, 640, 460, 379)},
      // A kiosk: the main window takes the screen; at its least size in the top right corner.
      {"no room at all", QSize(800, 600), QSize(300, 200), {kSchirm}, QRect(980, 0, 300, 200)},
      // A large editor under a main window with room below it: where it covers the least.
      {"no room, least covered", QSize(900, 700), QSize(640, 500), {haupt}, QRect(640, 524, 640, 500)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const QRect platz = FreienPlatzWaehlen(f.groesse, f.mindest, kSchirm, f.belegt);
    EXPECT_EQ(platz, f.erwartet);
    EXPECT_TRUE(kSchirm.contains(platz));
  }
}

TEST(Fensterplatz, TheFreeAreasAreTheLargestRectanglesNoWindowCovers) {
  const std::vector<QRect> frei = FreieFlaechen(kSchirm, {QRect(0, 0, 1000, 640), QRect(0, 640, 800, 384)});
  ASSERT_EQ(frei.size(), 2u);
  EXPECT_EQ(frei[0], QRect(1000, 0, 280, 1024));
  EXPECT_EQ(frei[1], QRect(800, 640, 480, 384));
  EXPECT_EQ(FreieFlaechen(kSchirm, {kSchirm}).size(), 0u);
}

}  // namespace
