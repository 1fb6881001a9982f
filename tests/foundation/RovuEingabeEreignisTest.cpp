// The input event record: its bytes are a wire format.
#include <gtest/gtest.h>

#include "foundation/RovuEingabeEreignis.h"

namespace {

TEST(Eingabeereignis, ElfByteInAnkunftsreihenfolge) {
  TZustandEingabe e;
  EingabeAnhaengen({1, 3, 1, 1, 0.0f}, e);
  EXPECT_EQ(EingabenAlsBytes(e), (std::vector<uint8_t>{1, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
  EingabeAnhaengen({2, 8, 6, -2, 1.0f}, e);
  EingabeAnhaengen({46, 2, 94, 0, 0.0f}, e);
  const std::vector<uint8_t> b = EingabenAlsBytes(e);
  ASSERT_EQ(b.size(), 33u);
  EXPECT_EQ(b[0], 1);  // the oldest first
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 11, b.begin() + 22),
            (std::vector<uint8_t>{2, 8, 6, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(b[22], 46);
}

}  // namespace
