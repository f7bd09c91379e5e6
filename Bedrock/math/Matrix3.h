/*
 * A 3x3 float matrix for rotations and scaled axes, with the vector multiplied in from the left.
 * Transform blends the rows by the vector's components, and the BasisDot functions go the other
 * way by projecting a vector onto a row. For orthonormal rows the three projections together undo
 * Transform. Row indices are not checked and must be 0 to 2.
 */
#pragma once

#include "math/Vector3.h"

namespace MathLib
{

// Three rows of three floats, stored row after row. Row i is the image of
// axis i (row-vector convention): m[r][c] is element c of row r.
class ZMatrix3
{
public:
    ZVector3 rows[3];

    static const ZMatrix3 cIdentity;

    // All zeros.
    constexpr ZMatrix3() {}
    constexpr ZMatrix3(const ZVector3& r0, const ZVector3& r1, const ZVector3& r2) : rows{ r0, r1, r2 } {}

    // Returns a reference into the matrix, so writing to the result changes the row; Basis does
    // the same under another name.
    ZVector3&       operator[](unsigned i);
    const ZVector3& operator[](unsigned i) const;
    ZVector3&       Basis(unsigned i);
    const ZVector3& Basis(unsigned i) const;
    ZVector3&       BasisX();
    const ZVector3& BasisX() const;
    ZVector3&       BasisY();
    const ZVector3& BasisY() const;
    ZVector3&       BasisZ();
    const ZVector3& BasisZ() const;
    void            SetBasis(unsigned i, const ZVector3& v);
    void            SetBasis(unsigned i, float a, float b, float c);

    float*          ToFloats();
    const float*    ToFloats() const;

    bool            operator==(const ZMatrix3& rhs) const;
    bool            operator!=(const ZMatrix3& rhs) const;
    bool            Valid() const;

    ZMatrix3&       SetIdentity();
    ZMatrix3&       ZeroOut();
    ZMatrix3        Transposed() const;

    // The axis is used as passed, not normalised.
    void            Rotate(float x, float y, float z, float angle);
    void            Rotate(const ZVector3& axis, float angle);
};

// v.x * row0 + v.y * row1 + v.z * row2.
ZVector3    Transform(const ZMatrix3& m, const ZVector3& v);
void        Transform(const ZMatrix3& m, ZVector3* v);

float       BasisNDot(const ZMatrix3& m, unsigned i, const ZVector3& v);
float       BasisXDot(const ZMatrix3& m, const ZVector3& v);
float       BasisYDot(const ZMatrix3& m, const ZVector3& v);
float       BasisZDot(const ZMatrix3& m, const ZVector3& v);

// The matrix whose Transform of p is v x p.
ZMatrix3    SkewSymmetric(const ZVector3& v);

inline ZVector3& ZMatrix3::operator[](unsigned i)
{
    return rows[i];
}

inline const ZVector3& ZMatrix3::operator[](unsigned i) const
{
    return rows[i];
}

inline ZVector3& ZMatrix3::Basis(unsigned i)
{
    return rows[i];
}

inline const ZVector3& ZMatrix3::Basis(unsigned i) const
{
    return rows[i];
}

inline ZVector3& ZMatrix3::BasisX()
{
    return rows[0];
}

inline const ZVector3& ZMatrix3::BasisX() const
{
    return rows[0];
}

inline ZVector3& ZMatrix3::BasisY()
{
    return rows[1];
}

inline const ZVector3& ZMatrix3::BasisY() const
{
    return rows[1];
}

inline ZVector3& ZMatrix3::BasisZ()
{
    return rows[2];
}

inline const ZVector3& ZMatrix3::BasisZ() const
{
    return rows[2];
}

inline void ZMatrix3::SetBasis(unsigned i, const ZVector3& v)
{
    rows[i] = v;
}

inline void ZMatrix3::SetBasis(unsigned i, float a, float b, float c)
{
    rows[i].Set(a, b, c);
}

inline float* ZMatrix3::ToFloats()
{
    return rows[0].ToFloats();
}

inline const float* ZMatrix3::ToFloats() const
{
    return rows[0].ToFloats();
}

inline bool ZMatrix3::operator==(const ZMatrix3& rhs) const
{
    return rows[0] == rhs.rows[0] && rows[1] == rhs.rows[1] && rows[2] == rhs.rows[2];
}

// Defined through == so that the two operators cannot disagree.
inline bool ZMatrix3::operator!=(const ZMatrix3& rhs) const
{
    return !(*this == rhs);
}

inline bool ZMatrix3::Valid() const
{
    return rows[0].Valid() && rows[1].Valid() && rows[2].Valid();
}

inline ZMatrix3& ZMatrix3::SetIdentity()
{
    *this = cIdentity;
    return *this;
}

inline ZMatrix3& ZMatrix3::ZeroOut()
{
    rows[0].ZeroOut();
    rows[1].ZeroOut();
    rows[2].ZeroOut();
    return *this;
}

// Row i of the result collects element i of each row. For a pure rotation this is also the
// inverse, without any division.
inline ZMatrix3 ZMatrix3::Transposed() const
{
    return ZMatrix3(ZVector3(rows[0].x, rows[1].x, rows[2].x),
                    ZVector3(rows[0].y, rows[1].y, rows[2].y),
                    ZVector3(rows[0].z, rows[1].z, rows[2].z));
}

inline void ZMatrix3::Rotate(const ZVector3& axis, float angle)
{
    // The length of the axis matters: (2, 0, 0) with a quarter turn gives row 0 = (4, 0, 0)
    // instead of (1, 0, 0).
    Rotate(axis.x, axis.y, axis.z, angle);
}

inline ZVector3 Transform(const ZMatrix3& m, const ZVector3& v)
{
    // With a quarter turn about z the rows are (0, 1, 0), (-1, 0, 0) and (0, 0, 1), so v = (1, 2,
    // 0) becomes 1 * row0 + 2 * row1 = (-2, 1, 0).
    return m.rows[0] * v.x + m.rows[1] * v.y + m.rows[2] * v.z;
}

// In-place form: the whole result is computed before *v is assigned, so no component is read after
// it was overwritten. The pointer is not checked for null.
inline void Transform(const ZMatrix3& m, ZVector3* v)
{
    *v = Transform(m, *v);
}

inline float BasisNDot(const ZMatrix3& m, unsigned i, const ZVector3& v)
{
    // Element i of v times the transposed matrix; when row i has unit length, this is the
    // coordinate of v along that axis.
    return m.rows[i].Dot(v);
}

inline float BasisXDot(const ZMatrix3& m, const ZVector3& v)
{
    return m.rows[0].Dot(v);
}

inline float BasisYDot(const ZMatrix3& m, const ZVector3& v)
{
    return m.rows[1].Dot(v);
}

inline float BasisZDot(const ZMatrix3& m, const ZVector3& v)
{
    return m.rows[2].Dot(v);
}

inline ZMatrix3 SkewSymmetric(const ZVector3& v)
{
    // For v = (0, 0, 1) row 0 is (0, 1, 0), so p = (1, 0, 0) maps to (0, 1, 0), which is z cross
    // x. Transposing the matrix negates it, which is the same as swapping the operands of the
    // cross product.
    return ZMatrix3(ZVector3(0.0f, v.z, -v.y),
                    ZVector3(-v.z, 0.0f, v.x),
                    ZVector3(v.y, -v.x, 0.0f));
}

}
