/*
 * Tests TKleineListe with two inline entries: growth past them, resizing, copying, moving and
 * comparing, where content and order must survive the change of storage.
 */
#include "track/KleineListe.h"

#include <gtest/gtest.h>

#include <utility>

using TListe = TKleineListe<int, 2>;

TEST(KleineListe, GrowsBeyondItsInlineEntriesKeepingOrder) {
  TListe l{1, 2};
  // The value pushed lies in the inline memory the growth gives up.
  l.push_back(l[0]);
  for (int i = 4; i <= 20; ++i) l.push_back(i);
  ASSERT_EQ(l.size(), 20u);
  EXPECT_EQ(l[0], 1);
  EXPECT_EQ(l[1], 2);
  EXPECT_EQ(l[2], 1);
  EXPECT_EQ(l[19], 20);
  l.resize(25, 7);
  EXPECT_EQ(l[24], 7);
  EXPECT_EQ(l[19], 20);
  l.assign(3, 0);
  EXPECT_EQ(l, (TListe{0, 0, 0}));
}

TEST(KleineListe, CopiesAreIndependentAndMovesLeaveTheSourceEmpty) {
  // One and two entries fit inline, three and nine do not, so copy and move are tried for both
  // kinds of storage.
  for (int anzahl : {1, 2, 3, 9}) {
    SCOPED_TRACE(anzahl);
    TListe a;
    for (int i = 0; i < anzahl; ++i) a.push_back(i);
    TListe b = a;
    b[0] = 99;
    EXPECT_EQ(a[0], 0);
    // Holds an entry beforehand, so the assignment has to replace content, not just fill an empty
    // list.
    TListe c{5};
    c = a;
    EXPECT_EQ(c, a);
    TListe d = std::move(c);
    EXPECT_EQ(d, a);
    EXPECT_TRUE(c.empty());
    c.push_back(4);  // a list moved from is usable again
    EXPECT_EQ(c, TListe{4});
    TListe e{1, 2, 3, 4};
    e = std::move(d);
    EXPECT_EQ(e, a);
    EXPECT_FALSE(e == b);
  }
}
