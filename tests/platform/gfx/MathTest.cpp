/*
 * Checks the vector, matrix and quaternion functions against results worked out by hand, or by
 * applying an operation and then its inverse. Together the cases fix the conventions that callers
 * depend on: points are row vectors, so the left matrix of a product acts first, views are
 * right-handed and look down -z, and projected depth runs from 0 at the near plane to 1 at the far
 * one.
 */
#include "platform/gfx/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform::gfx;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

void expectNear(const Matrix& a, const Matrix& b, float tol = 1e-5f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << i << "," << j;
}

}  // namespace

TEST(Math, RotationsFollowTheRowVectorConvention) {
  // Quarter turns carry one axis onto another, which shows the direction of rotation. The axis of
  // length 2 shows that its length does not matter. In the roll and pitch case, roll takes x to y
  // and pitch then takes y to z.
  struct Case {
    const char* name;
    Matrix m;
    Vector3 in, out;
  } cases[] = {
      {"z 90", rotationZ(kPi / 2), {1, 0, 0}, {0, 1, 0}},
      {"x 90", rotationX(kPi / 2), {0, 1, 0}, {0, 0, 1}},
      {"y 90", rotationY(kPi / 2), {0, 0, 1}, {1, 0, 0}},
      {"axis z 90", rotationAxis({0, 0, 2}, kPi / 2), {1, 0, 0}, {0, 1, 0}},
      {"quaternion z 90", rotationQuaternion(quaternionRotationAxis({0, 0, 1}, kPi / 2)), {1, 0, 0}, {0, 1, 0}},
      {"yaw 90 turns about y", rotationYawPitchRoll(kPi / 2, 0, 0), {0, 0, 1}, {1, 0, 0}},
      {"roll then pitch", rotationYawPitchRoll(0, kPi / 2, kPi / 2), {1, 0, 0}, {0, 0, 1}},
      {"translation", translationMatrix(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
      {"scaling", scalingMatrix(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
      {"rotate first, then move", rotationZ(kPi / 2) * translationMatrix(10, 0, 0), {1, 0, 0}, {10, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(transformCoord(c.in, c.m), c.out);
  }
  // Normals ignore the translation; coordinates divide by w.
  expectNear(transformNormal({1, 0, 0}, translationMatrix(5, 5, 5)), {1, 0, 0});
  // With w = 2 the point (2, 4, 6) must come out as (1, 2, 3).
  Matrix w = scalingMatrix(1, 1, 1);
  w.m[3][3] = 2;
  expectNear(transformCoord({2, 4, 6}, w), {1, 2, 3});
}

TEST(Math, InverseTimesMatrixIsIdentityAndSingularFails) {
  const Matrix m = rotationYawPitchRoll(0.3f, -1.1f, 2.0f) * scalingMatrix(2, 0.5f, 3) * translationMatrix(4, -7, 9);
  Matrix inv;
  float det = 0;
  ASSERT_TRUE(inverse(m, inv, &det));
  // Rotation and translation leave the determinant alone, so the scaling gives it: 2 * 0.5 * 3 =
  // 3.
  EXPECT_NEAR(det, 3.0f, 1e-4f);
  expectNear(inv * m, identityMatrix());
  expectNear(m * inv, identityMatrix());

  // A singular matrix must leave the output matrix as it was, though the determinant is still
  // written.
  Matrix keep = translationMatrix(1, 2, 3);
  EXPECT_FALSE(inverse(scalingMatrix(1, 0, 1), keep, &det));
  EXPECT_EQ(det, 0.0f);
  EXPECT_EQ(keep, translationMatrix(1, 2, 3));
}

TEST(Math, LookAtAndPerspective) {
  // From (100, 0, 0) towards the origin with z up: view x is world +y, view y
  // is world z, and the camera looks down view -z.
  const Matrix v = lookAtRH({100, 0, 0}, {0, 0, 0}, {0, 0, 1});
  expectNear(transformCoord({0, 0, 0}, v), {0, 0, -100});
  expectNear(transformCoord({0, 1, 0}, v), {1, 0, -100});
  expectNear(transformCoord({0, 0, 1}, v), {0, 1, -100});

  // A vertical angle of 90 degrees makes the view 1 high on either side of the axis at distance 1,
  // and the aspect of 2 makes it 2 wide. The point (2, 1, -1) is therefore the upper right corner
  // of the near plane.
  const Matrix p = perspectiveFovRH(kPi / 2, 2.0f, 1.0f, 100.0f);
  EXPECT_NEAR(transformCoord({0, 0, -1}, p).z, 0.0f, 1e-6f);
  EXPECT_NEAR(transformCoord({0, 0, -100}, p).z, 1.0f, 1e-5f);
  expectNear(transformCoord({2, 1, -1}, p), {1, 1, 0});
}

TEST(Math, ProjectThenUnprojectReturnsThePoint) {
  const Viewport vp{10, 20, 800, 600, 0, 1};
  const Matrix proj = perspectiveFovRH(kPi / 4, 800.0f / 600.0f, 1.0f, 1000.0f);
  const Matrix view = lookAtRH({100, 0, 10}, {0, 0, 0}, {0, 0, 1});
  const Matrix world = rotationZ(0.4f) * translationMatrix(3, 4, 5);
  // The look-at target lands in the viewport's centre.
  const Vector3 centre = project(transformCoord({0, 0, 0}, [&] {
                                   // The inverse cancels the world matrix that project applies, so
                                   // the point reaches the view at the world origin. The centre is
                                   // then 10 + 800 / 2 = 410 and 20 + 600 / 2 = 320.
                                   Matrix inv;
                                   inverse(world, inv);
                                   return inv;
                                 }()),
                                 vp, proj, view, world);
  EXPECT_NEAR(centre.x, 410.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 320.0f, 1e-3f);
  for (Vector3 p : {Vector3{1, 2, 3}, Vector3{-5, 8, 0}, Vector3{20, -3, 2}}) {
    const Vector3 s = project(p, vp, proj, view, world);
    EXPECT_GT(s.z, 0.0f);
    EXPECT_LT(s.z, 1.0f);
    // At about 100 units from the eye the depth is already near 0.991, so rounding in s.z grows on
    // the way back; hence the wider tolerance.
    expectNear(unproject(s, vp, proj, view, world), p, 1e-2f);
  }
}

TEST(Math, VectorHelpers) {
  expectNear(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  EXPECT_FLOAT_EQ(dot(Vector3{1, 2, 3}, Vector3{4, 5, 6}), 32.0f);
  expectNear(normalize(Vector3{0, 3, 4}), {0, 0.6f, 0.8f});
  // A zero vector stays zero instead of turning into NaN.
  EXPECT_EQ(normalize(Vector3{}), Vector3{});
  EXPECT_FLOAT_EQ(length(normalize(Vector4{1, 2, 3, 4})), 1.0f);
  EXPECT_FLOAT_EQ(length(Vector2{3, 4}), 5.0f);
  // The weights belong to the second and third corner: 0.25 * 2 = 0.5 in x and 0.5 * 4 = 2 in y.
  expectNear(baryCentric({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, 0.25f, 0.5f), {0.5f, 2, 0});
}

TEST(Math, QuaternionsFromMatricesAndSlerp) {
  // The three large angles give a negative trace, for example 1 + 2 * cos(2.5) = -0.6, where w is
  // small and a conversion dividing by it would lose precision. The results are compared as
  // matrices because q and -q are the same rotation.
  for (const Matrix& m : {rotationX(2.5f), rotationY(-2.9f), rotationZ(3.0f), rotationYawPitchRoll(0.3f, 0.2f, 0.1f),
                          identityMatrix()}) {
    expectNear(rotationQuaternion(quaternionRotationMatrix(m)), m);
  }
  const Quaternion a = quaternionRotationAxis({0, 0, 1}, 0);
  const Quaternion b = quaternionRotationAxis({0, 0, 1}, kPi / 2);
  expectNear(rotationQuaternion(slerp(a, b, 0.5f)), rotationZ(kPi / 4));
  expectNear(rotationQuaternion(slerp(a, b, 1.0f)), rotationZ(kPi / 2));
  // The shorter arc: -b is the same rotation as b.
  const Quaternion nb{-b.x, -b.y, -b.z, -b.w};
  // The dot product of a and nb is -0.707; without a change of sign the halfway point would be a
  // turn of -135 degrees instead of 45.
  expectNear(rotationQuaternion(slerp(a, nb, 0.5f)), rotationZ(kPi / 4));
  // Nearly equal quaternions interpolate without dividing by zero.
  const Quaternion c = slerp(a, a, 0.5f);
  EXPECT_FLOAT_EQ(c.w, 1.0f);
}
