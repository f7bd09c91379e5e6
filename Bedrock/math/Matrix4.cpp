/*
 * The larger operations of ZMatrix4: the glm bridges, determinant and inverse, the transform
 * builders and the decomposition. Determinant and inverse both start from the same twelve 2x2
 * minors, so a change to their numbering touches both. The builders write all sixteen elements and
 * need no reset beforehand. Decompose takes an affine matrix apart again and leaves the matrix
 * itself untouched.
 */
#include "math/Matrix4.h"

#include <cmath>

namespace MathLib
{

const ZMatrix4 ZMatrix4::cIdentity(ZVector4(1.0f, 0.0f, 0.0f, 0.0f),
                                   ZVector4(0.0f, 1.0f, 0.0f, 0.0f),
                                   ZVector4(0.0f, 0.0f, 1.0f, 0.0f),
                                   ZVector4(0.0f, 0.0f, 0.0f, 1.0f));

static_assert(sizeof(ZMatrix4) == sizeof(glm::mat4), "the glm bridges copy the sixteen floats");

ZMatrix4::ZMatrix4(const float* p)
{
    for (unsigned n = 0; n < 16; ++n)
    {
        // The input is transposed on the way in: p[1] lands in row 1, element 0, and p[4] in row
        // 0, element 1. The translation in row 3 therefore comes from p[3], p[7] and p[11].
        rows[n % 4][n / 4] = p[n];
    }
}

ZMatrix4::ZMatrix4(float v0, float v1, float v2, float v3,
                   float v4, float v5, float v6, float v7,
                   float v8, float v9, float v10, float v11,
                   float v12, float v13, float v14, float v15)
{
    // Goes through the pointer constructor, so the sixteen arguments follow the same transposed
    // order.
    const float values[16] = { v0, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15 };
    *this = ZMatrix4(values);
}

ZMatrix4::ZMatrix4(const glm::mat4& m)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        rows[i].Set(m[i][0], m[i][1], m[i][2], m[i][3]);
    }
}

glm::mat4 ZMatrix4::ToGLM() const
{
    // Depending on its configuration glm may leave this uninitialised; the loop assigns all four
    // columns.
    glm::mat4 m;
    for (unsigned i = 0; i < 4; ++i)
    {
        m[i] = glm::vec4(rows[i].x, rows[i].y, rows[i].z, rows[i].w);
    }
    return m;
}

ZMatrix4 ZMatrix4::Transposed() const
{
    // Cross(i) gathers element i of the four rows, which is row i of the transpose.
    return ZMatrix4(Cross(0), Cross(1), Cross(2), Cross(3));
}

namespace
{
    // The 2x2 determinants of rows 0 and 1 (s) and of rows 2 and 3 (c),
    // shared by the determinant and the adjugate.
    struct Minors
    {
        float s0, s1, s2, s3, s4, s5;
        float c0, c1, c2, c3, c4, c5;
    };

    // Within each set the indices 0 to 5 stand for the column pairs xy, xz, xw, yz, yw and zw. The
    // formulas below depend on that order.
    inline Minors ComputeMinors(const ZMatrix4& m)
    {
        const ZVector4& r0 = m.rows[0];
        const ZVector4& r1 = m.rows[1];
        const ZVector4& r2 = m.rows[2];
        const ZVector4& r3 = m.rows[3];
        Minors k;
        k.s0 = r0.x * r1.y - r1.x * r0.y;
        k.s1 = r0.x * r1.z - r1.x * r0.z;
        k.s2 = r0.x * r1.w - r1.x * r0.w;
        k.s3 = r0.y * r1.z - r1.y * r0.z;
        k.s4 = r0.y * r1.w - r1.y * r0.w;
        k.s5 = r0.z * r1.w - r1.z * r0.w;
        k.c5 = r2.z * r3.w - r3.z * r2.w;
        k.c4 = r2.y * r3.w - r3.y * r2.w;
        k.c3 = r2.y * r3.z - r3.y * r2.z;
        k.c2 = r2.x * r3.w - r3.x * r2.w;
        k.c1 = r2.x * r3.z - r3.x * r2.z;
        k.c0 = r2.x * r3.y - r3.x * r2.y;
        return k;
    }

    inline float DeterminantOf(const Minors& k)
    {
        // Laplace expansion over the first two rows: each s is paired with the c of the two
        // remaining columns, so s0 (xy) goes with c5 (zw). For the identity only s0 and c5 are
        // non-zero and the result is 1.
        return k.s0 * k.c5 - k.s1 * k.c4 + k.s2 * k.c3 + k.s3 * k.c2 - k.s4 * k.c1 + k.s5 * k.c0;
    }
}

float ZMatrix4::Determinant() const
{
    return DeterminantOf(ComputeMinors(*this));
}

ZMatrix4 ZMatrix4::Inverted() const
{
    const ZVector4& r0 = rows[0];
    const ZVector4& r1 = rows[1];
    const ZVector4& r2 = rows[2];
    const ZVector4& r3 = rows[3];
    const Minors k = ComputeMinors(*this);
    // One division here, then only multiplications. The determinant is not tested for zero.
    const float inv = 1.0f / DeterminantOf(k);

    ZMatrix4 result;
    // In every row, elements 0 and 1 come from rows 1 and 0 with the c minors, elements 2 and 3
    // from rows 3 and 2 with the s minors. For Scale(2, 4, 5), c5 is 5 and the determinant 40, so
    // the first element is 4 * 5 / 40 = 0.5.
    result.rows[0].Set(( r1.y * k.c5 - r1.z * k.c4 + r1.w * k.c3) * inv,
                       (-r0.y * k.c5 + r0.z * k.c4 - r0.w * k.c3) * inv,
                       ( r3.y * k.s5 - r3.z * k.s4 + r3.w * k.s3) * inv,
                       (-r2.y * k.s5 + r2.z * k.s4 - r2.w * k.s3) * inv);
    result.rows[1].Set((-r1.x * k.c5 + r1.z * k.c2 - r1.w * k.c1) * inv,
                       ( r0.x * k.c5 - r0.z * k.c2 + r0.w * k.c1) * inv,
                       (-r3.x * k.s5 + r3.z * k.s2 - r3.w * k.s1) * inv,
                       ( r2.x * k.s5 - r2.z * k.s2 + r2.w * k.s1) * inv);
    result.rows[2].Set(( r1.x * k.c4 - r1.y * k.c2 + r1.w * k.c0) * inv,
                       (-r0.x * k.c4 + r0.y * k.c2 - r0.w * k.c0) * inv,
                       ( r3.x * k.s4 - r3.y * k.s2 + r3.w * k.s0) * inv,
                       (-r2.x * k.s4 + r2.y * k.s2 - r2.w * k.s0) * inv);
    result.rows[3].Set((-r1.x * k.c3 + r1.y * k.c1 - r1.z * k.c0) * inv,
                       ( r0.x * k.c3 - r0.y * k.c1 + r0.z * k.c0) * inv,
                       (-r3.x * k.s3 + r3.y * k.s1 - r3.z * k.s0) * inv,
                       ( r2.x * k.s3 - r2.y * k.s1 + r2.z * k.s0) * inv);
    return result;
}

void ZMatrix4::Scale(float x, float y, float z)
{
    rows[0].Set(x, 0.0f, 0.0f, 0.0f);
    rows[1].Set(0.0f, y, 0.0f, 0.0f);
    rows[2].Set(0.0f, 0.0f, z, 0.0f);
    rows[3].Set(0.0f, 0.0f, 0.0f, 1.0f);
}

void ZMatrix4::Translate(float x, float y, float z)
{
    rows[0].Set(1.0f, 0.0f, 0.0f, 0.0f);
    rows[1].Set(0.0f, 1.0f, 0.0f, 0.0f);
    rows[2].Set(0.0f, 0.0f, 1.0f, 0.0f);
    rows[3].Set(x, y, z, 1.0f);
}

void ZMatrix4::Rotate(float x, float y, float z, float angle)
{
    ZMatrix3 r;
    // The 3x3 version holds the formula; ToMatrix4 then adds a zero translation and the last row.
    r.Rotate(x, y, z, angle);
    *this = ToMatrix4(r);
}

namespace
{
    // One division per vector rather than three; a zero vector stays as it
    // is instead of turning into NaN.
    inline ZVector3 UnitOrZero(ZVector3 v)
    {
        const float length = v.Length();
        return length == 0.0f ? v : v * (1.0f / length);
    }
}

void ZMatrix4::LookAt(const ZVector3& eye, const ZVector3& target, const ZVector3& up)
{
    // The three axes are crossed before any is made unit, which scales none
    // of their directions, so the three normalisations run side by side.
    const ZVector3 back = eye - target;
    // If up is parallel to the view direction this is zero, and so is the cross product taken from
    // it. UnitOrZero then leaves two axes zero, giving a singular matrix instead of NaN.
    const ZVector3 side = up.Cross(back);
    const ZVector3 f = UnitOrZero(back);
    const ZVector3 s = UnitOrZero(side);
    // The operand order matters: back cross side points to the up side, the reverse would turn the
    // image upside down.
    const ZVector3 u = UnitOrZero(back.Cross(side));
    // The camera axes go down the columns, not along the rows. That is the transpose of the
    // camera's own orientation and hence its inverse.
    rows[0].Set(s.x, u.x, f.x, 0.0f);
    rows[1].Set(s.y, u.y, f.y, 0.0f);
    rows[2].Set(s.z, u.z, f.z, 0.0f);
    // Moves the eye to the origin. With eye (0, 0, 5), the origin as target and y up, this row is
    // (0, 0, -5, 1), so the target ends up at z = -5, in front of the camera.
    rows[3].Set(-s.Dot(eye), -u.Dot(eye), -f.Dot(eye), 1.0f);
}

void ZMatrix4::BuildTransform(const ZVector3& translation, const ZMatrix3& rotation, const ZVector3& scale)
{
    // A point's x multiplies the whole of row 0, so scaling that row is the same as scaling x
    // before the rotation.
    rows[0] = ZVector4(rotation.rows[0] * scale.x, 0.0f);
    rows[1] = ZVector4(rotation.rows[1] * scale.y, 0.0f);
    rows[2] = ZVector4(rotation.rows[2] * scale.z, 0.0f);
    rows[3] = ZVector4(translation, 1.0f);
}

namespace
{
    // Plain division: unlike ZVector3's operator/, a zero length must not be
    // skipped silently, it shows as non-finite output.
    ZVector3 DivideUnguarded(const ZVector3& v, float s)
    {
        return ZVector3(v.x / s, v.y / s, v.z / s);
    }
}

void ZMatrix4::Decompose(ZVector3* scale, ZVector3* shear, ZMatrix3* rotation, ZVector3* translation) const
{
    const ZVector3 row0 = Basis3X();
    const ZVector3 row1 = Basis3Y();
    const ZVector3 row2 = Basis3Z();
    *translation = Basis3W();

    ZVector3 r0 = row0;
    ZVector3 r1 = row1;
    ZVector3 r2 = row2;

    scale->x = row0.Length();
    r0 = DivideUnguarded(r0, scale->x);

    // With r0 already unit, this dot product is how far row 1 leans along row 0; subtracting that
    // part leaves r1 perpendicular to r0.
    shear->z = r0.Dot(r1);
    r1 -= r0 * shear->z;

    scale->y = row1.Length();
    r1 = DivideUnguarded(r1, scale->y);
    shear->z /= scale->y;

    shear->y = r0.Dot(r2);
    shear->x = r1.Dot(r2);
    r2 -= r0 * shear->y;
    r2 -= r1 * shear->x;

    scale->z = row2.Length();
    r2 = DivideUnguarded(r2, scale->z);
    shear->y /= scale->z;
    shear->x /= scale->z;

    // A negative triple product means a mirrored basis. Negating three rows flips its sign, and
    // negating the scale too keeps their product unchanged. Scale(-1, 1, 1) therefore comes back
    // as scale (-1, -1, -1) with a half turn about x.
    if (r0.Dot(r1.Cross(r2)) < 0.0f)
    {
        r0 = -r0;
        r1 = -r1;
        r2 = -r2;
        *scale = -*scale;
    }
    *rotation = ZMatrix3(r0, r1, r2);
}

void ZMatrix4::Decompose(ZVector3* scale, ZMatrix3* rotation, ZVector3* translation) const
{
    ZVector3 shear;
    // The shear is computed and dropped, so a sheared matrix cannot be rebuilt from these three
    // outputs.
    Decompose(scale, &shear, rotation, translation);
}

}
