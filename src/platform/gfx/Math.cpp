/*
 * Stateless arithmetic on small value types. The matrix builders start from a default Matrix,
 * which is the identity, and write only the cells that differ. Determinant and inverse are left to
 * GLM through a plain byte copy, and project and unproject are built on the product, transform and
 * inverse functions. The quaternion functions share the signs of the rotation matrices, so an axis
 * and angle give the same rotation either way.
 */
#include "platform/gfx/Math.h"

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>

namespace platform::gfx {

namespace {

// A row-major matrix acting on row vectors has the memory layout of a
// column-major GLM matrix acting on column vectors, so the bytes carry over.
glm::mat4 toGlm(const Matrix& m) {
  glm::mat4 g;
  std::memcpy(&g[0][0], &m.m[0][0], sizeof(m.m));
  return g;
}

Matrix fromGlm(const glm::mat4& g) {
  Matrix m;
  std::memcpy(&m.m[0][0], &g[0][0], sizeof(m.m));
  return m;
}

}  // namespace

Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
float dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
float length(const Vector2& v) { return std::sqrt(dot(v, v)); }
// A NaN length fails the l > 0 test too, so it also ends in the default vector; the 3D and 4D
// versions do the same.
Vector2 normalize(const Vector2& v) {
  const float l = length(v);
  return l > 0 ? v * (1.0f / l) : Vector2{};
}

Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vector3 operator*(float s, const Vector3& a) { return a * s; }
float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float lengthSq(const Vector3& v) { return dot(v, v); }
float length(const Vector3& v) { return std::sqrt(lengthSq(v)); }
Vector3 normalize(const Vector3& v) {
  const float l = length(v);
  return l > 0 ? v * (1.0f / l) : Vector3{};
}
// t is not clamped: values outside 0..1 run past the end points.
Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
// f = g = 0 gives p0, f = 1 alone p1 and g = 1 alone p2; the point is inside the triangle while
// both are non-negative and f + g is at most 1.
Vector3 baryCentric(const Vector3& p0, const Vector3& p1, const Vector3& p2, float f, float g) {
  return p0 + (p1 - p0) * f + (p2 - p0) * g;
}

Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
float dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
float length(const Vector4& v) { return std::sqrt(dot(v, v)); }
Vector4 normalize(const Vector4& v) {
  const float l = length(v);
  return l > 0 ? v * (1.0f / l) : Vector4{};
}

Vector4 transform(const Vector4& v, const Matrix& m) {
  const auto& a = m.m;
  return {v.x * a[0][0] + v.y * a[1][0] + v.z * a[2][0] + v.w * a[3][0],
          v.x * a[0][1] + v.y * a[1][1] + v.z * a[2][1] + v.w * a[3][1],
          v.x * a[0][2] + v.y * a[1][2] + v.z * a[2][2] + v.w * a[3][2],
          v.x * a[0][3] + v.y * a[1][3] + v.z * a[2][3] + v.w * a[3][3]};
}
Vector4 transform(const Vector3& v, const Matrix& m) { return transform(Vector4{v.x, v.y, v.z, 1}, m); }
Vector3 transformCoord(const Vector3& v, const Matrix& m) {
  const Vector4 r = transform(v, m);
  // A w of 0 has no finite point; the factor 0 gives the zero vector instead of infinities.
  const float inv = r.w != 0 ? 1.0f / r.w : 0.0f;
  return {r.x * inv, r.y * inv, r.z * inv};
}
// The length is not restored, so a scaling matrix changes it. Under uneven scaling a surface
// normal stays perpendicular only if m is the inverse transpose.
Vector3 transformNormal(const Vector3& v, const Matrix& m) {
  const Vector4 r = transform(Vector4{v.x, v.y, v.z, 0}, m);
  return {r.x, r.y, r.z};
}

Vector3 project(const Vector3& v, const Viewport& vp, const Matrix& projection, const Matrix& view,
                const Matrix& world) {
  const Vector3 c = transformCoord(v, world * view * projection);
  // Maps -1..1 onto the viewport, with y turned over. In an 800 x 600 viewport at the origin, c =
  // (0, 0.5) lands on pixel (400, 150).
  return {static_cast<float>(vp.x) + (1.0f + c.x) * static_cast<float>(vp.width) / 2.0f,
          static_cast<float>(vp.y) + (1.0f - c.y) * static_cast<float>(vp.height) / 2.0f,
          vp.minZ + c.z * (vp.maxZ - vp.minZ)};
}

Vector3 unproject(const Vector3& v, const Viewport& vp, const Matrix& projection, const Matrix& view,
                  const Matrix& world) {
  Matrix inv;
  // The size tests prevent a division by zero in the steps below, which undo project in reverse
  // order.
  if (!inverse(world * view * projection, inv) || vp.width == 0 || vp.height == 0) return {};
  // With minZ equal to maxZ the depth cannot be recovered, so 0 is used, the near plane of
  // perspectiveFovRH.
  const float depth = vp.maxZ - vp.minZ;
  const Vector3 c{2.0f * (v.x - static_cast<float>(vp.x)) / static_cast<float>(vp.width) - 1.0f,
                  1.0f - 2.0f * (v.y - static_cast<float>(vp.y)) / static_cast<float>(vp.height),
                  depth != 0 ? (v.z - vp.minZ) / depth : 0.0f};
  return transformCoord(c, inv);
}

Matrix identityMatrix() { return Matrix{}; }

Matrix operator*(const Matrix& a, const Matrix& b) {
  // A row of the product is the rows of b weighted by a's row, four columns
  // at once; the sums run in the order of the written-out products, so the
  // result is the same to the bit. The device multiplies for every draw.
  using Row = float __attribute__((vector_size(16)));
  Row rows[4];
  // Copying the rows needs no 16-byte alignment of b.m, which reading them through a Row pointer
  // would.
  std::memcpy(rows, b.m, sizeof rows);
  Matrix r;
  for (int i = 0; i < 4; ++i) {
    const Row row = a.m[i][0] * rows[0] + a.m[i][1] * rows[1] + a.m[i][2] * rows[2] + a.m[i][3] * rows[3];
    std::memcpy(r.m[i], &row, sizeof row);
  }
  return r;
}

Matrix transpose(const Matrix& m) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
  return r;
}

float determinant(const Matrix& m) { return glm::determinant(toGlm(m)); }

// The determinant is reported even when the result is false. Only an exact 0 or a non-finite value
// is refused, so a nearly singular matrix still inverts, with large rounding errors. `out` may be
// the same object as `m`, which is copied first.
bool inverse(const Matrix& m, Matrix& out, float* det) {
  const glm::mat4 g = toGlm(m);
  const float d = glm::determinant(g);
  if (det != nullptr) *det = d;
  if (d == 0 || !std::isfinite(d)) return false;
  out = fromGlm(glm::inverse(g));
  return true;
}

// With row vectors the offset sits in row 3, which the point's w of 1 adds in; a direction with w
// = 0 skips it.
Matrix translationMatrix(float x, float y, float z) {
  Matrix r;
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix scalingMatrix(float x, float y, float z) {
  Matrix r;
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

// A quarter turn takes +y to +z: row 1 becomes (0, 0, 1).
Matrix rotationX(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r;
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

// The signs are mirrored against the x and z versions because a quarter turn takes +z to +x.
Matrix rotationY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r;
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

Matrix rotationZ(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Matrix rotationAxis(const Vector3& axis, float angle) {
  // The formula holds for a unit axis only; any other length would scale and skew the result.
  const Vector3 v = normalize(axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  Matrix r;
  r.m[0][0] = t * v.x * v.x + c;
  r.m[0][1] = t * v.x * v.y + s * v.z;
  r.m[0][2] = t * v.x * v.z - s * v.y;
  r.m[1][0] = t * v.x * v.y - s * v.z;
  r.m[1][1] = t * v.y * v.y + c;
  r.m[1][2] = t * v.y * v.z + s * v.x;
  r.m[2][0] = t * v.x * v.z + s * v.y;
  r.m[2][1] = t * v.y * v.z - s * v.x;
  r.m[2][2] = t * v.z * v.z + c;
  return r;
}

Matrix rotationYawPitchRoll(float yaw, float pitch, float roll) {
  return rotationZ(roll) * rotationX(pitch) * rotationY(yaw);
}

// Expects a unit quaternion and does not normalise it. Each term multiplies two components, so q
// and -q give the same matrix.
Matrix rotationQuaternion(const Quaternion& q) {
  Matrix r;
  r.m[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  r.m[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
  r.m[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
  r.m[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
  r.m[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  r.m[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
  r.m[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
  r.m[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
  r.m[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  return r;
}

// The axes fill the columns, so that a point times the matrix yields its dot product with each
// axis, and row 3 moves the eye to the origin. `up` must not be parallel to the line of sight, and
// eye and at must differ; otherwise a cross product or z is zero and the matrix is singular.
Matrix lookAtRH(const Vector3& eye, const Vector3& at, const Vector3& up) {
  const Vector3 z = normalize(eye - at);
  const Vector3 x = normalize(cross(up, z));
  const Vector3 y = cross(z, x);
  Matrix r;
  r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x;
  r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y;
  r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z;
  r.m[3][0] = -dot(x, eye), r.m[3][1] = -dot(y, eye), r.m[3][2] = -dot(z, eye);
  return r;
}

Matrix perspectiveFovRH(float fovY, float aspect, float zNear, float zFar) {
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  Matrix r;
  r.m[0][0] = yScale / aspect;
  r.m[1][1] = yScale;
  // With zNear = 1 and zFar = 101 both this cell and m[3][2] are -1.01. A point at z = -1 gets
  // depth 1.01 - 1.01 = 0; one at z = -101 gets 102.01 - 1.01 = 101, which divided by w = 101 is
  // 1.
  r.m[2][2] = zFar / (zNear - zFar);
  r.m[2][3] = -1.0f;
  r.m[3][2] = zNear * zFar / (zNear - zFar);
  // Clears the identity's 1, so that w is exactly -z, the distance in front of the camera.
  r.m[3][3] = 0.0f;
  return r;
}

Quaternion quaternionRotationAxis(const Vector3& axis, float angle) {
  const Vector3 v = normalize(axis);
  const float s = std::sin(angle / 2.0f);
  return {v.x * s, v.y * s, v.z * s, std::cos(angle / 2.0f)};
}

// Expects a pure rotation. For one, the trace is 4w² - 1, so a positive trace means |w| > 0.5 and
// a division by s = 4w is well conditioned. Otherwise the largest diagonal cell picks the largest
// of x, y and z as the divisor. A half turn about x has the diagonal (1, -1, -1): the trace is -1,
// s = 4, x = 1 and w = 0.
Quaternion quaternionRotationMatrix(const Matrix& m) {
  const auto& a = m.m;
  const float trace = a[0][0] + a[1][1] + a[2][2];
  Quaternion q;
  if (trace > 0) {
    const float s = 2.0f * std::sqrt(trace + 1.0f);
    q = {(a[1][2] - a[2][1]) / s, (a[2][0] - a[0][2]) / s, (a[0][1] - a[1][0]) / s, 0.25f * s};
  } else if (a[0][0] >= a[1][1] && a[0][0] >= a[2][2]) {
    const float s = 2.0f * std::sqrt(1.0f + a[0][0] - a[1][1] - a[2][2]);
    q = {0.25f * s, (a[0][1] + a[1][0]) / s, (a[0][2] + a[2][0]) / s, (a[1][2] - a[2][1]) / s};
  } else if (a[1][1] >= a[2][2]) {
    const float s = 2.0f * std::sqrt(1.0f + a[1][1] - a[0][0] - a[2][2]);
    q = {(a[0][1] + a[1][0]) / s, 0.25f * s, (a[1][2] + a[2][1]) / s, (a[2][0] - a[0][2]) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + a[2][2] - a[0][0] - a[1][1]);
    q = {(a[0][2] + a[2][0]) / s, (a[1][2] + a[2][1]) / s, 0.25f * s, (a[0][1] - a[1][0]) / s};
  }
  return q;
}

float dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quaternion normalize(const Quaternion& q) {
  const float l = std::sqrt(dot(q, q));
  // A zero quaternion stays zero rather than becoming the identity.
  if (l <= 0) return {0, 0, 0, 0};
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
  float d = dot(a, b);
  float sign = 1.0f;
  // q and -q are the same rotation, so a negative dot product means that -b is nearer. The sign
  // goes into b's weight, and t = 1 then returns -b.
  if (d < 0) {
    sign = -1.0f;
    d = -d;
  }
  float wa = 1.0f - t, wb = t;
  // Close quaternions interpolate linearly, which avoids dividing by sin(0).
  if (1.0f - d > 0.001f) {
    // At d = 0 and t = 0.5 both weights are sin(45°) = 0.707. A d that rounding has pushed above 1
    // never gets here, where acos would give NaN.
    const float theta = std::acos(d), s = std::sin(theta);
    wa = std::sin(theta * (1.0f - t)) / s;
    wb = std::sin(theta * t) / s;
  }
  wb *= sign;
  return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

}  // namespace platform::gfx
