/*
 * Builds and combines column-major transforms, where the element at a column and row is m[column *
 * 4 + row] and the translation sits in m[12] to m[14]. The three rotations share Turn, and the
 * factories start from the identity that a default Mat4 holds, changing only the cells they need,
 * except for Perspective and Camera, which fill the whole matrix. Products apply the right-hand
 * factor first.
 */
#include "app/window/Mat4.h"

#include <cmath>

namespace {
float Cos(float degrees) { return static_cast<float>(std::cos(platform::Radians(degrees))); }
float Sin(float degrees) { return static_cast<float>(std::sin(platform::Radians(degrees))); }

// The turn in the plane of two axes (0 x, 1 y, 2 z) that takes axis `from` toward axis `to`:
// x to y about z, y to z about x, z to x about y; the third axis stays.
Mat4 Turn(float degrees, int from, int to) {
    // Starts as the identity, which keeps the third axis still. RotationY(90) has from 2 and to 0,
    // so m[8] becomes 1 and m[2] becomes -1, and +z turns to +x.
    Mat4 r;
    const float c = Cos(degrees);
    const float s = Sin(degrees);
    const auto at = [](int column, int row) { return static_cast<std::size_t>(column * 4 + row); };
    r.m[at(from, from)] = c;
    r.m[at(from, to)] = s;
    r.m[at(to, from)] = -s;
    r.m[at(to, to)] = c;
    return r;
}
}  // namespace

Mat4 Mat4::Translation(const platform::Vec3& by) {
    Mat4 t;
    t.m[12] = by.x;
    t.m[13] = by.y;
    t.m[14] = by.z;
    return t;
}

// The axis pairs follow the cycle x, y, z, x; swapping a pair would reverse the turn.
Mat4 Mat4::RotationX(float degrees) { return Turn(degrees, 1, 2); }
Mat4 Mat4::RotationY(float degrees) { return Turn(degrees, 2, 0); }
Mat4 Mat4::RotationZ(float degrees) { return Turn(degrees, 0, 1); }

Mat4 Mat4::Scale(const platform::Vec3& by) {
    Mat4 s;
    s.m[0] = by.x;
    s.m[5] = by.y;
    s.m[10] = by.z;
    return s;
}

// The near and far planes must differ and the aspect must not be 0, as both end up in divisors.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    Mat4 p;
    const float f = 1.0f / static_cast<float>(std::tan(platform::Radians(fovYDegrees) / 2.0));
    // Clears the identity's diagonal: m[15] has to be 0, so that w comes from m[11] alone and
    // equals -z.
    p.m = {};
    p.m[0] = f / aspect;
    p.m[5] = f;
    // With m[14] this maps the near plane to -1 and the far one to 1 after the divide by w. For
    // near 1 and far 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    p.m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    p.m[11] = -1.0f;
    p.m[14] = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    return p;
}

Mat4 Mat4::Camera(const platform::Vec3& eye, const platform::Vec3& r, const platform::Vec3& u, const platform::Vec3& f) {
    Mat4 v;
    // The axes go in as rows, the transpose of the camera's own turn, which undoes that turn only
    // if they are unit length and at right angles. Forward is negated because GL looks down -z.
    v.m = {r.x, u.x, -f.x, 0, r.y, u.y, -f.y, 0, r.z, u.z, -f.z, 0, 0, 0, 0, 1};
    // Moves the eye to the origin. With the eye at z 5 looking along +z, m[14] is 5, so the eye
    // lands at 0 and a point at z 7 lands at -2.
    v.m[12] = -platform::Dot(r, eye);
    v.m[13] = -platform::Dot(u, eye);
    v.m[14] = platform::Dot(f, eye);
    return v;
}

// Leaves out the bottom row and divides by no w, so it suits moves, turns and scales but not a
// Perspective matrix.
platform::Vec3 Mat4::Point(const platform::Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Scale still applies, so a unit direction may come back with another length.
platform::Vec3 Mat4::Direction(const platform::Vec3& d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z, m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

// Translation by 1 along x times a Scale of 2 takes x 3 to 7, while the other order takes it to 8.
// The result is a separate matrix, so either operand may also be the target of the assignment.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[static_cast<std::size_t>(k * 4 + row)] * b.m[static_cast<std::size_t>(col * 4 + k)];
            r.m[static_cast<std::size_t>(col * 4 + row)] = sum;
        }
    }
    return r;
}

Mat4 Mat4::Inverse() const {
    // Cofactors (the adjugate over the determinant), as in the GLU reference implementation.
    const auto& a = m;
    // Holds the adjugate undivided until the determinant is known.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors above: the first column of the matrix times the first row of the
    // adjugate. Scale by 2, 4 and 5 gives 2 * 20 = 40, and 20 / 40 is the expected 0.5 in m[0].
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Only an exact zero or a non-finite determinant counts as having no inverse; a tiny one is
    // still divided by and yields very large values.
    if (det == 0.0f || !std::isfinite(det)) return {};
    Mat4 r;
    for (std::size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}
