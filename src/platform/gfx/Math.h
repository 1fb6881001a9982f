#pragma once
// Vector, matrix and quaternion arithmetic in the program's conventions:
// 32-bit floats, angles in radians, row vectors (a point p maps to p * M, so
// A * B applies A first), right-handed world. Rotation matrices turn
// counter-clockwise about their axis seen from its positive end.
#include "platform/gfx/Types.h"

namespace platform::gfx {

// --- vectors ---------------------------------------------------------------
Vector2 operator+(const Vector2& a, const Vector2& b);
Vector2 operator-(const Vector2& a, const Vector2& b);
Vector2 operator*(const Vector2& a, float s);
float dot(const Vector2& a, const Vector2& b);
float length(const Vector2& v);
Vector2 normalize(const Vector2& v);

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a);
Vector3 operator*(const Vector3& a, float s);
Vector3 operator*(float s, const Vector3& a);
float dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
float length(const Vector3& v);
float lengthSq(const Vector3& v);
// A vector of length 0 normalises to the zero vector.
Vector3 normalize(const Vector3& v);
Vector3 lerp(const Vector3& a, const Vector3& b, float t);
// p0 + f (p1 - p0) + g (p2 - p0).
Vector3 baryCentric(const Vector3& p0, const Vector3& p1, const Vector3& p2, float f, float g);

Vector4 operator+(const Vector4& a, const Vector4& b);
Vector4 operator-(const Vector4& a, const Vector4& b);
Vector4 operator*(const Vector4& a, float s);
float dot(const Vector4& a, const Vector4& b);
float length(const Vector4& v);
Vector4 normalize(const Vector4& v);

// (x, y, z, 1) * M, without the divide.
Vector4 transform(const Vector3& v, const Matrix& m);
Vector4 transform(const Vector4& v, const Matrix& m);
// (x, y, z, 1) * M divided by its w.
Vector3 transformCoord(const Vector3& v, const Matrix& m);
// (x, y, z, 0) * M: directions and normals (no translation).
Vector3 transformNormal(const Vector3& v, const Matrix& m);

// Object space to screen: x, y in viewport pixels (y down), z in minZ..maxZ.
Vector3 project(const Vector3& v, const Viewport& viewport, const Matrix& projection, const Matrix& view,
                const Matrix& world);
// The inverse of project. A singular matrix chain gives the zero vector.
Vector3 unproject(const Vector3& v, const Viewport& viewport, const Matrix& projection, const Matrix& view,
                  const Matrix& world);

// --- matrices --------------------------------------------------------------
Matrix identityMatrix();
Matrix operator*(const Matrix& a, const Matrix& b);
Matrix transpose(const Matrix& m);
float determinant(const Matrix& m);
// False (and `out` untouched) for a singular matrix; `det` receives the
// determinant when given.
bool inverse(const Matrix& m, Matrix& out, float* det = nullptr);
Matrix translationMatrix(float x, float y, float z);
Matrix scalingMatrix(float x, float y, float z);
Matrix rotationX(float angle);
Matrix rotationY(float angle);
Matrix rotationZ(float angle);
Matrix rotationAxis(const Vector3& axis, float angle);
// Roll about z, then pitch about x, then yaw about y.
Matrix rotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix rotationQuaternion(const Quaternion& q);
// Right-handed view: the camera looks along -z of view space.
Matrix lookAtRH(const Vector3& eye, const Vector3& at, const Vector3& up);
// Right-handed projection, depth 0..1 between the near and far planes.
Matrix perspectiveFovRH(float fovY, float aspect, float zNear, float zFar);

// --- quaternions -----------------------------------------------------------
Quaternion quaternionRotationAxis(const Vector3& axis, float angle);
Quaternion quaternionRotationMatrix(const Matrix& m);
Quaternion normalize(const Quaternion& q);
float dot(const Quaternion& a, const Quaternion& b);
// Spherical interpolation along the shorter arc; t = 0 gives a, t = 1 gives b.
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace platform::gfx
