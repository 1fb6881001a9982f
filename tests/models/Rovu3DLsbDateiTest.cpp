/*
 * Checks the binary companion of a landscape file: how its name is formed, the exact bytes the
 * writer produces, and what the reader returns from whole and cut data. A block is a head followed
 * by indices and vertices, and the reader must ask for them in that order, since each read moves
 * it on.
 */
#include "models/Rovu3DLsbDatei.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TRovu3DVertex V(float x) {
  TRovu3DVertex v;
  v.Position = {x, x + 1, x + 2};
  v.Normale = {0, 0, 1};
  v.tu = 0.25f;
  v.tv2 = -1;
  return v;
}

}  // namespace

TEST(LsbDatei, CompanionNameReplacesOnlyTheLastExtension) {
  EXPECT_EQ(LsbDateiname("a.ls3"), "a.lsb");
  EXPECT_EQ(LsbDateiname("Strecke\\b.lod.ls3"), "Strecke\\b.lod.lsb");
  // The dot belongs to the folder, so nothing is cut off and the extension is appended.
  EXPECT_EQ(LsbDateiname("x.y\\ohne"), "x.y\\ohne.lsb");
}

TEST(LsbDatei, BytesAreLittleEndianInBothLayouts) {
  TLsbSchreiber s;
  TRovu3DIndexArray indizes(30);
  // Low and high byte differ from the second index on, so a swapped byte order would show.
  for (size_t i = 0; i < indizes.size(); ++i) indizes[i] = static_cast<uint16_t>(0x0100 + i);
  ASSERT_TRUE(s.KopfSchreiben(indizes.size()));
  s.IndizesSchreiben(indizes);
  s.VerticesSchreiben({V(1.5f)});
  const std::string& b = s.Inhalt();
  // Head 4 + 2 bytes, 30 indices of 2 bytes, one vertex of ten floats.
  ASSERT_EQ(b.size(), 6u + 60u + 40u);
  // The head: 60.0 as an IEEE single (0x42700000), then 30.
  EXPECT_EQ(b.substr(0, 6), std::string("\x00\x00\x70\x42\x1E\x00", 6));
  EXPECT_EQ(b.substr(6, 4), std::string("\x00\x01\x01\x01", 4));
  // First vertex value 1.5 = 0x3FC00000.
  EXPECT_EQ(b.substr(66, 4), std::string("\x00\x00\xC0\x3F", 4));
  // The count is stored in 16 bits, so 65535 is the limit.
  EXPECT_FALSE(s.KopfSchreiben(65536));

  TLsbLeser l;
  l.Setzen(b, "t.lsb");
  TLsbBlockKopf kopf{};
  TRovu3DIndexArray gelesen;
  TRovu3DVertexArray vertices;
  ASSERT_TRUE(l.KopfLesen(kopf));
  EXPECT_EQ(kopf.IndexBytes, 60.0f);
  EXPECT_EQ(kopf.IndexAnzahl, 30);
  ASSERT_TRUE(l.IndizesLesen(gelesen, 30));
  ASSERT_TRUE(l.VerticesLesen(vertices, 1));
  EXPECT_EQ(gelesen, indizes);
  EXPECT_EQ(vertices[0].Position.y, 2.5f);
  EXPECT_EQ(vertices[0].tu, 0.25f);
  EXPECT_EQ(vertices[0].tv2, -1.0f);
  EXPECT_EQ(l.Rest(), 0u);
}

TEST(LsbDatei, ShortFileKeepsWhatItHolds) {
  TLsbSchreiber s;
  s.VerticesSchreiben({V(1), V(2)});
  std::string b = s.Inhalt();
  b.resize(b.size() - 1);  // the second vertex is one byte short
  TLsbLeser l;
  l.Setzen(b, "t.lsb");
  TRovu3DVertexArray v;
  EXPECT_FALSE(l.VerticesLesen(v, 1000000));
  // Of 79 bytes the first 40 make a vertex. The broken one is not consumed, so 39 bytes remain for
  // the index read.
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].Position.x, 1.0f);
  TRovu3DIndexArray ix;
  EXPECT_FALSE(l.IndizesLesen(ix, 100));
  EXPECT_EQ(ix.size(), 19u);  // 39 bytes left: 19 whole indices
  TLsbBlockKopf k{};
  // One byte is left, too little for the six of a head.
  EXPECT_FALSE(l.KopfLesen(k));
}
