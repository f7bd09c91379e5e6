/*
 * A 4x4 float matrix for moving points and directions between spaces, laid out so that it can be
 * exchanged with glm. Rows are reached through Basis and the square brackets, columns through
 * Cross and the call operator. Vectors stand on the left, so in a chain of products the rightmost
 * matrix acts first. The short operations are inline below, and the in-place ones such as Invert
 * and Transpose assign the result of their const counterparts. No index is checked; rows and
 * elements run from 0 to 3.
 */
#pragma once

#include "math/Matrix3.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <glm/mat4x4.hpp>

namespace MathLib
{

// A forward declaration is enough, since the quaternion is only taken by reference here.
class ZQuaternion;

// Four rows of four floats, stored row after row, in the row-vector
// convention: rows 0 to 2 are the images of the x, y and z axes, row 3 the
// translation, and a point p maps to p.x * row0 + p.y * row1 + p.z * row2 + row3.
// The memory is that of glm::mat4 (row i here is glm column i); every glm
// bridge copies the sixteen floats in order.
class ZMatrix4
{
public:
    ZVector4 rows[4];

    static const ZMatrix4 cIdentity;

    // Callers assign before reading.
    ZMatrix4() {}
    // Value n goes to row n % 4, element n / 4.
    explicit ZMatrix4(const float* p);
    // Same order as the pointer constructor: v0 to v3 fill element 0 of rows 0 to 3, not row 0.
    ZMatrix4(float v0, float v1, float v2, float v3,
             float v4, float v5, float v6, float v7,
             float v8, float v9, float v10, float v11,
             float v12, float v13, float v14, float v15);
    // Takes the rows as they are, without the transposition done by the two constructors from
    // plain floats.
    constexpr ZMatrix4(const ZVector4& r0, const ZVector4& r1, const ZVector4& r2, const ZVector4& r3)
        : rows{ r0, r1, r2, r3 } {}
    // Not explicit, so a glm::mat4 can be passed wherever a ZMatrix4 is expected; the way back
    // needs a call to ToGLM.
    ZMatrix4(const glm::mat4& m);

    static ZMatrix4 fromGLM(const glm::mat4& m);
    glm::mat4       ToGLM() const;

    ZVector4&       operator[](unsigned i);
    const ZVector4& operator[](unsigned i) const;
    ZVector4&       Basis(unsigned i);
    const ZVector4& Basis(unsigned i) const;
    ZVector4&       BasisX();
    const ZVector4& BasisX() const;
    ZVector4&       BasisY();
    const ZVector4& BasisY() const;
    ZVector4&       BasisZ();
    const ZVector4& BasisZ() const;
    ZVector4&       BasisW();
    const ZVector4& BasisW() const;
    ZVector3        Basis3(unsigned i) const;
    ZVector3        Basis3X() const;
    ZVector3        Basis3Y() const;
    ZVector3        Basis3Z() const;
    ZVector3        Basis3W() const;
    // Element i of every row.
    ZVector4        Cross(unsigned i) const;
    ZVector3        Cross3(unsigned i) const;
    // Element i of row j.
    float           operator()(unsigned i, unsigned j) const;
    float&          operator()(unsigned i, unsigned j);

    void            SetBasis(unsigned i, const ZVector4& v);
    void            SetBasis(unsigned i, float a, float b, float c, float d);
    void            SetBasis(unsigned i, const ZVector3& v, float w);
    // The single float goes first: (w, v.x, v.y, v.z).
    void            SetBasis(unsigned i, float w, const ZVector3& v);
    // The counterpart of Cross: writes element i of each row and leaves the other twelve elements
    // alone.
    void            SetCross(unsigned i, const ZVector4& v);
    void            SetCross(unsigned i, const ZVector3& v, float w);
    void            SetCross(unsigned i, float a, float b, float c, float d);

    float*          ToFloats();
    const float*    ToFloats() const;

    ZMatrix4        operator+(const ZMatrix4& rhs) const;
    ZMatrix4        operator-(const ZMatrix4& rhs) const;
    ZMatrix4&       operator+=(const ZMatrix4& rhs);
    ZMatrix4&       operator-=(const ZMatrix4& rhs);
    ZMatrix4        operator*(float s) const;
    ZMatrix4        operator/(float s) const;
    ZMatrix4&       operator*=(float s);
    ZMatrix4&       operator/=(float s);

    // rhs acts first: p * (a * b) == (p * b) * a. Same floats as glm's a * b.
    ZMatrix4        operator*(const ZMatrix4& rhs) const;
    ZMatrix4        Concat(const ZMatrix4& rhs) const;

    bool            operator==(const ZMatrix4& rhs) const;
    bool            operator!=(const ZMatrix4& rhs) const;
    bool            Valid() const;

    ZMatrix4        Transposed() const;
    ZMatrix4&       Transpose();
    float           Determinant() const;
    // Adjugate / determinant; a singular matrix gives non-finite elements.
    ZMatrix4        Inverted() const;
    // Replaces the matrix by its inverse; unlike Inverted, the old value is gone even if the
    // matrix was singular.
    ZMatrix4&       Invert();
    ZMatrix4&       SetIdentity();
    ZMatrix4&       ZeroOut();

    // Builders set the whole matrix.
    void            Scale(float x, float y, float z);
    void            Scale(const ZVector3& s);
    void            Translate(float x, float y, float z);
    void            Translate(const ZVector3& t);
    // The axis is used as passed, not normalised.
    void            Rotate(float x, float y, float z, float angle);
    void            Rotate(const ZVector3& axis, float angle);
    // Right-handed view matrix; the camera looks down its own -z.
    void            LookAt(const ZVector3& eye, const ZVector3& target, const ZVector3& up);
    // Scale, then rotate, then translate.
    void            BuildTransform(const ZVector3& translation, const ZQuaternion& rotation, const ZVector3& scale);
    void            BuildTransform(const ZVector3& translation, const ZMatrix3& rotation, const ZVector3& scale);
    // Splits an affine matrix; a negative basis negates rotation and scale.
    void            Decompose(ZVector3* scale, ZVector3* shear, ZMatrix3* rotation, ZVector3* translation) const;
    void            Decompose(ZVector3* scale, ZMatrix3* rotation, ZVector3* translation) const;
};

// x, y, z of v.x * row0 + v.y * row1 + v.z * row2 + row3.
ZVector3    Transform(const ZMatrix4& m, const ZVector3& v);
// v.x * row0 + v.y * row1 + v.z * row2 + v.w * row3.
ZVector4    Transform(const ZMatrix4& m, const ZVector4& v);
void        Transform(const ZMatrix4& m, ZVector4* v);
// Reads m transposed: translation from element 3 of rows 0 to 2, row 3 ignored.
ZVector3    TransformPoint(const ZMatrix4& m, const ZVector3& v);

float       BasisNDot(const ZMatrix4& m, unsigned i, const ZVector4& v);
float       BasisXDot(const ZMatrix4& m, const ZVector4& v);
float       BasisYDot(const ZMatrix4& m, const ZVector4& v);
float       BasisZDot(const ZMatrix4& m, const ZVector4& v);

ZMatrix3    ToMatrix3(const ZMatrix4& m);
ZMatrix4    ToMatrix4(const ZMatrix3& m);

inline ZMatrix4 ZMatrix4::fromGLM(const glm::mat4& m)
{
    return ZMatrix4(m);
}

// Returns the row itself, so m[3][0] = 7 sets the x translation.
inline ZVector4& ZMatrix4::operator[](unsigned i)
{
    return rows[i];
}

inline const ZVector4& ZMatrix4::operator[](unsigned i) const
{
    return rows[i];
}

inline ZVector4& ZMatrix4::Basis(unsigned i)
{
    return rows[i];
}

inline const ZVector4& ZMatrix4::Basis(unsigned i) const
{
    return rows[i];
}

inline ZVector4& ZMatrix4::BasisX()
{
    return rows[0];
}

inline const ZVector4& ZMatrix4::BasisX() const
{
    return rows[0];
}

inline ZVector4& ZMatrix4::BasisY()
{
    return rows[1];
}

inline const ZVector4& ZMatrix4::BasisY() const
{
    return rows[1];
}

inline ZVector4& ZMatrix4::BasisZ()
{
    return rows[2];
}

inline const ZVector4& ZMatrix4::BasisZ() const
{
    return rows[2];
}

// In an affine matrix this row is the translation followed by 1.
inline ZVector4& ZMatrix4::BasisW()
{
    return rows[3];
}

inline const ZVector4& ZMatrix4::BasisW() const
{
    return rows[3];
}

// Returns a copy without w, so changing the result does not change the matrix.
inline ZVector3 ZMatrix4::Basis3(unsigned i) const
{
    return rows[i].GetVec3();
}

inline ZVector3 ZMatrix4::Basis3X() const
{
    return rows[0].GetVec3();
}

inline ZVector3 ZMatrix4::Basis3Y() const
{
    return rows[1].GetVec3();
}

inline ZVector3 ZMatrix4::Basis3Z() const
{
    return rows[2].GetVec3();
}

inline ZVector3 ZMatrix4::Basis3W() const
{
    return rows[3].GetVec3();
}

inline ZVector4 ZMatrix4::Cross(unsigned i) const
{
    // For an affine matrix Cross(3) is (0, 0, 0, 1); other values there mean a projective part.
    return ZVector4(rows[0][i], rows[1][i], rows[2][i], rows[3][i]);
}

inline ZVector3 ZMatrix4::Cross3(unsigned i) const
{
    return ZVector3(rows[0][i], rows[1][i], rows[2][i]);
}

inline float ZMatrix4::operator()(unsigned i, unsigned j) const
{
    // The indices are the reverse of the square brackets: after Translate(7, 8, 9) the 7 is m(0,
    // 3) but m[3][0].
    return rows[j][i];
}

inline float& ZMatrix4::operator()(unsigned i, unsigned j)
{
    return rows[j][i];
}

inline void ZMatrix4::SetBasis(unsigned i, const ZVector4& v)
{
    rows[i] = v;
}

inline void ZMatrix4::SetBasis(unsigned i, float a, float b, float c, float d)
{
    rows[i].Set(a, b, c, d);
}

inline void ZMatrix4::SetBasis(unsigned i, const ZVector3& v, float w)
{
    rows[i].Set(v.x, v.y, v.z, w);
}

// Only the position of the single float separates this overload from the previous one. Swapped
// arguments still compile and move the vector by one element.
inline void ZMatrix4::SetBasis(unsigned i, float w, const ZVector3& v)
{
    rows[i].Set(w, v.x, v.y, v.z);
}

inline void ZMatrix4::SetCross(unsigned i, const ZVector4& v)
{
    // The components are passed on by value before anything is written, so v may be a row of this
    // same matrix.
    SetCross(i, v.x, v.y, v.z, v.w);
}

inline void ZMatrix4::SetCross(unsigned i, const ZVector3& v, float w)
{
    SetCross(i, v.x, v.y, v.z, w);
}

inline void ZMatrix4::SetCross(unsigned i, float a, float b, float c, float d)
{
    rows[0][i] = a;
    rows[1][i] = b;
    rows[2][i] = c;
    rows[3][i] = d;
}

inline float* ZMatrix4::ToFloats()
{
    // Elements follow row by row, so in this order the translation sits at indices 12, 13 and 14.
    return rows[0].ToFloats();
}

inline const float* ZMatrix4::ToFloats() const
{
    return rows[0].ToFloats();
}

inline ZMatrix4 ZMatrix4::operator+(const ZMatrix4& rhs) const
{
    return ZMatrix4(rows[0] + rhs.rows[0], rows[1] + rhs.rows[1], rows[2] + rhs.rows[2], rows[3] + rhs.rows[3]);
}

inline ZMatrix4 ZMatrix4::operator-(const ZMatrix4& rhs) const
{
    return ZMatrix4(rows[0] - rhs.rows[0], rows[1] - rhs.rows[1], rows[2] - rhs.rows[2], rows[3] - rhs.rows[3]);
}

inline ZMatrix4& ZMatrix4::operator+=(const ZMatrix4& rhs)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        rows[i] += rhs.rows[i];
    }
    return *this;
}

inline ZMatrix4& ZMatrix4::operator-=(const ZMatrix4& rhs)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        rows[i] -= rhs.rows[i];
    }
    return *this;
}

inline ZMatrix4 ZMatrix4::operator*(float s) const
{
    return ZMatrix4(rows[0] * s, rows[1] * s, rows[2] * s, rows[3] * s);
}

inline ZMatrix4 ZMatrix4::operator/(float s) const
{
    // Each row does its own division, so what happens for s = 0 is decided by ZVector4.
    return ZMatrix4(rows[0] / s, rows[1] / s, rows[2] / s, rows[3] / s);
}

inline ZMatrix4& ZMatrix4::operator*=(float s)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        rows[i] *= s;
    }
    return *this;
}

inline ZMatrix4& ZMatrix4::operator/=(float s)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        rows[i] /= s;
    }
    return *this;
}

inline ZMatrix4 ZMatrix4::Concat(const ZMatrix4& rhs) const
{
    // Summed in the order glm uses, so the product has the same bits.
    const ZVector4 a0 = rows[0];
    // The rows of the left matrix are the ones being blended; the rows of rhs only supply the
    // weights.
    const ZVector4 a1 = rows[1];
    const ZVector4 a2 = rows[2];
    const ZVector4 a3 = rows[3];
    const ZVector4* b = rhs.rows;
    // Row i of the product is row i of rhs transformed by this matrix, which is why rhs acts
    // first. With a translation by (1, 0, 0) times a uniform scale of 2, the point (1, 0, 0) goes
    // to 2 + 1 = 3 on x; with the factors swapped it goes to 4.
    return ZMatrix4(a0 * b[0].x + a1 * b[0].y + a2 * b[0].z + a3 * b[0].w,
                    a0 * b[1].x + a1 * b[1].y + a2 * b[1].z + a3 * b[1].w,
                    a0 * b[2].x + a1 * b[2].y + a2 * b[2].z + a3 * b[2].w,
                    a0 * b[3].x + a1 * b[3].y + a2 * b[3].z + a3 * b[3].w);
}

inline ZMatrix4 ZMatrix4::operator*(const ZMatrix4& rhs) const
{
    return Concat(rhs);
}

inline bool ZMatrix4::operator==(const ZMatrix4& rhs) const
{
    return rows[0] == rhs.rows[0] && rows[1] == rhs.rows[1] && rows[2] == rhs.rows[2] && rows[3] == rhs.rows[3];
}

// The negation of ==, so both follow whatever comparison ZVector4 uses.
inline bool ZMatrix4::operator!=(const ZMatrix4& rhs) const
{
    return !(*this == rhs);
}

inline bool ZMatrix4::Valid() const
{
    return rows[0].Valid() && rows[1].Valid() && rows[2].Valid() && rows[3].Valid();
}

// The transpose is built completely before the assignment; swapping in place row by row would read
// elements already overwritten.
inline ZMatrix4& ZMatrix4::Transpose()
{
    *this = Transposed();
    return *this;
}

inline ZMatrix4& ZMatrix4::Invert()
{
    *this = Inverted();
    return *this;
}

inline ZMatrix4& ZMatrix4::SetIdentity()
{
    *this = cIdentity;
    return *this;
}

// Clears the w of row 3 as well, so the result is not a usable transform until it is filled again;
// SetIdentity gives a neutral one.
inline ZMatrix4& ZMatrix4::ZeroOut()
{
    for (unsigned i = 0; i < 4; ++i)
    {
        rows[i].ZeroOut();
    }
    return *this;
}

inline void ZMatrix4::Scale(const ZVector3& s)
{
    Scale(s.x, s.y, s.z);
}

inline void ZMatrix4::Translate(const ZVector3& t)
{
    Translate(t.x, t.y, t.z);
}

// The angle is in radians, as in the four-float overload that does the work.
inline void ZMatrix4::Rotate(const ZVector3& axis, float angle)
{
    Rotate(axis.x, axis.y, axis.z, angle);
}

inline ZVector3 Transform(const ZMatrix4& m, const ZVector3& v)
{
    // The vector counts as a point with w = 1, so row 3 is added in full. Use the ZVector4
    // overload with w = 0 for a direction, which must not be moved.
    const ZVector4 r = m.rows[0] * v.x + m.rows[1] * v.y + m.rows[2] * v.z + m.rows[3];
    // The resulting w is dropped without dividing by it. That loses nothing for an affine matrix,
    // but after a projection the caller needs the ZVector4 overload and its w.
    return r.GetVec3();
}

inline ZVector4 Transform(const ZMatrix4& m, const ZVector4& v)
{
    // v.w decides how much of the translation is applied: 1 for a point, 0 for a direction.
    return m.rows[0] * v.x + m.rows[1] * v.y + m.rows[2] * v.z + m.rows[3] * v.w;
}

// In-place form; the right-hand side is finished before *v is written, and the pointer must not be
// null.
inline void Transform(const ZMatrix4& m, ZVector4* v)
{
    *v = Transform(m, *v);
}

inline ZVector3 TransformPoint(const ZMatrix4& m, const ZVector3& v)
{
    // Each component is the dot product of one row with (v, 1). For the transpose of Translate(7,
    // 8, 9), element 3 of rows 0 to 2 holds 7, 8 and 9, so the origin maps to (7, 8, 9). Given an
    // untransposed matrix, this function would miss the translation.
    return ZVector3(m.rows[0].GetVec3().Dot(v) + m.rows[0].w,
                    m.rows[1].GetVec3().Dot(v) + m.rows[1].w,
                    m.rows[2].GetVec3().Dot(v) + m.rows[2].w);
}

inline float BasisNDot(const ZMatrix4& m, unsigned i, const ZVector4& v)
{
    // All four components take part. For rows 0 to 2 of an affine matrix w is 0, so v.w has no
    // effect there.
    return m.rows[i].Dot(v);
}

inline float BasisXDot(const ZMatrix4& m, const ZVector4& v)
{
    return m.rows[0].Dot(v);
}

inline float BasisYDot(const ZMatrix4& m, const ZVector4& v)
{
    return m.rows[1].Dot(v);
}

inline float BasisZDot(const ZMatrix4& m, const ZVector4& v)
{
    return m.rows[2].Dot(v);
}

inline ZMatrix3 ToMatrix3(const ZMatrix4& m)
{
    // Keeps rotation, scale and shear; the translation in row 3 and the w elements are lost.
    return ZMatrix3(m.rows[0].GetVec3(), m.rows[1].GetVec3(), m.rows[2].GetVec3());
}

inline ZMatrix4 ToMatrix4(const ZMatrix3& m)
{
    // The zeros in w and the last row make the result affine with no translation, so ToMatrix3
    // gives back the same nine floats.
    return ZMatrix4(ZVector4(m.rows[0], 0.0f),
                    ZVector4(m.rows[1], 0.0f),
                    ZVector4(m.rows[2], 0.0f),
                    ZVector4(0.0f, 0.0f, 0.0f, 1.0f));
}

}
