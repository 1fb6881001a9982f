#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "StreckenTestDatei.h"
#include "track/Rovu3StreckenElement.h"

using namespace streckentest;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

TEST(StreckenElement, OlderFormStartPointMapsAxes) {
  TempDir dir;
  TStrecke s;
  Laden(dir, s, "<StrElement Nr=\"1\" xa=\"10\" ya=\"2\" za=\"5\" xe=\"0\" ye=\"0\" ze=\"20\"/>", "A.0");
  const TStreckenelement* e = s.Element(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->g, (platform::gfx::Vector3{5, -10, 2}));
  EXPECT_EQ(e->b, (platform::gfx::Vector3{20, 0, 0}));
}

}  // namespace
