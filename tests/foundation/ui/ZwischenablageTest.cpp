/*
 * Copies positions, vertices and vectors through the Qt clipboard and pastes them back, also
 * between kinds with different numbers of values, then checks that unusable contents make the
 * paste return false.
 */
#include "foundation/ui/Zwischenablage.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "QtAnwendung.h"

using platform::gfx::Vector3;

TEST(ZwischenablageQt, CopyAndPasteThroughTheClipboard) {
  QtAnwendung();
  PositionKopieren({1, 2, 3, 0.5f, 0, -1});
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "x=1\r\ny=2\r\nz=3\r\nphix=0.5\r\nphiy=0\r\nphiz=-1\r\n");
  Vector3 v;
  EXPECT_TRUE(VektorEinfuegen(v));
  EXPECT_EQ(v, (Vector3{1, 2, 3}));

  VertexKopieren({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  TVertexWerte vertex;
  EXPECT_TRUE(VertexEinfuegen(vertex));
  EXPECT_EQ(vertex, (TVertexWerte{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  // Three values pasted into six: x, y, z become 4, 5, 6 and the angles keep 7, 8, 9.
  VektorKopieren({4, 5, 6});
  TPositionWinkel pos{0, 0, 0, 7, 8, 9};
  EXPECT_TRUE(PositionEinfuegen(pos));
  EXPECT_EQ(pos, (TPositionWinkel{4, 5, 6, 7, 8, 9}));

  QGuiApplication::clipboard()->setText("x=keine Zahl");
  EXPECT_FALSE(VektorEinfuegen(v));

  // No text at all: false, nothing changed.
  auto* bild = new QMimeData;
  bild->setData("image/png", QByteArray("\x89PNG", 4));
  // The clipboard takes ownership of the object, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(bild);
  v = {9, 9, 9};
  EXPECT_FALSE(VektorEinfuegen(v));
  EXPECT_EQ(v, (Vector3{9, 9, 9}));
}
