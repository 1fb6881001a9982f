/*
 * Checks the text forms of a vector, a position with angles and a vertex: name=value lines that
 * one function writes and its counterpart reads back. Reading fills the caller's value in place
 * and returns a bool, so the tests look at the result and at what the target holds afterwards.
 * Lines whose name the target does not have are skipped, which lets a vector and a position be
 * pasted into each other.
 */
#include "foundation/Zwischenablage.h"

#include <gtest/gtest.h>

using platform::gfx::Vector3;

TEST(Zwischenablage, TheThreeTextForms) {
  // Numbers carry up to 15 significant digits, so a float shows its binary value: 0.1f becomes
  // 0.100000001490116. Of the three forms, the position alone ends with a line break.
  EXPECT_EQ(VektorText({1.5f, -2, 0.1f}), "x=1.5\r\ny=-2\r\nz=0.100000001490116");
  EXPECT_EQ(PositionText({1, 2, 3, 0.25f, 0, -1e-7f}),
            "x=1\r\ny=2\r\nz=3\r\nphix=0.25\r\nphiy=0\r\nphiz=-1.0000000116861e-07\r\n");
  EXPECT_EQ(VertexText({1, 2, 3, 0, 0, 1, 0.5f, 0.75f, 2, 4}),
            "x=1\r\ny=2\r\nz=3\r\nxn=0\r\nyn=0\r\nzn=1\r\nTexU=0.5\r\nTexV=0.75\r\nTexU2=2\r\nTexV2=4");

  // Every form reads back what it wrote.
  const TVertexWerte vertex{1.25f, -7, 1e9f, 0.6f, 0.8f, 0, 0.1f, 0.2f, 3, 1e-3f};
  TVertexWerte v2;
  EXPECT_TRUE(VertexAusText(VertexText(vertex), v2));
  EXPECT_EQ(v2, vertex);
  const TPositionWinkel pos{100.5f, -3, 7, 0.1f, 0.2f, 3.1415927f};
  TPositionWinkel p2;
  EXPECT_TRUE(PositionAusText(PositionText(pos), p2));
  EXPECT_EQ(p2, pos);
}

TEST(Zwischenablage, PastingTakesKnownLinesAndRefusesANonNumber) {
  struct Fall {
    const char* text;
    bool ergebnis;
    Vector3 danach;  // from (9, 9, 9)
  } faelle[] = {
      {"y=2", true, {9, 2, 9}},
      {"x=abc\r\ny=2", false, {9, 9, 9}},
      {"y=2\nx=", false, {9, 2, 9}},  // set before the bad line stays set
      {"kein Gleichheitszeichen\r\nauch nicht", true, {9, 9, 9}},
      {"", true, {9, 9, 9}},
      {"z=1\r\n\r\nz=4\rX=5\nxn=6", true, {9, 9, 4}},  // last wins; names are case-sensitive
      {"x= 1.5 \r\ny=+3\r\nz=-1e3", true, {1.5f, 3, -1000}},
      {"x=1,5", false, {9, 9, 9}},
      {"x==1", false, {9, 9, 9}},
      {"=1\r\ny=1", true, {9, 1, 9}},
      {"x=1e999", false, {9, 9, 9}},
  };
  for (const auto& f : faelle) {
    // Starts at 9 in each case, so a component the text did not set can be told from one it did.
    Vector3 v{9, 9, 9};
    EXPECT_EQ(VektorAusText(f.text, v), f.ergebnis) << f.text;
    EXPECT_EQ(v, f.danach) << f.text;
  }
}

TEST(Zwischenablage, PositionAndVectorPasteIntoEachOther) {
  Vector3 v{9, 9, 9};
  EXPECT_TRUE(VektorAusText(PositionText({1, 2, 3, 4, 5, 6}), v));
  EXPECT_EQ(v, (Vector3{1, 2, 3}));

  TPositionWinkel pos{0, 0, 0, 4, 5, 6};
  EXPECT_TRUE(PositionAusText(VektorText({7, 8, 9}), pos));
  EXPECT_EQ(pos, (TPositionWinkel{7, 8, 9, 4, 5, 6}));
}
