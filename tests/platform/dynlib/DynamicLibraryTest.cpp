/*
 * Opens the C maths library, calls one of its functions, and follows lookups and error texts
 * through a missing symbol, a close and a failed open, all on one reused object.
 */
#include "platform/dynlib/DynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(DynamicLibrary, LoadsFindsExportsAndReportsWhatIsMissing) {
  platform::DynamicLibrary lib;
  ASSERT_TRUE(lib.open("libm.so.6")) << lib.error();
  auto cosinus = lib.function<double (*)(double)>("cos");
  ASSERT_NE(cosinus, nullptr);
  EXPECT_DOUBLE_EQ(cosinus(0.0), 1.0);
  EXPECT_EQ(lib.symbol("gibt_es_nicht"), nullptr);
  EXPECT_NE(lib.error().find("gibt_es_nicht"), std::string::npos);
  lib.close();
  EXPECT_FALSE(lib.isOpen());
  // After the close even a name that was found before must give null.
  EXPECT_EQ(lib.symbol("cos"), nullptr);

  EXPECT_FALSE(lib.open("/nicht/da/libx.so"));
  EXPECT_FALSE(lib.error().empty());
}

}  // namespace
