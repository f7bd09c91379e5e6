#pragma once

#include "math/EulerAngles.h"
#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

namespace MathLib
{

// Quaternions are taken as unit length and not normalised.
ZMatrix3    ToMatrix3(const ZQuaternion& q);
void        ToMatrix3(const ZQuaternion& q, ZMatrix3* out);
ZMatrix4    ToMatrix4(const ZQuaternion& q);
void        ToMatrix4(const ZQuaternion& q, ZMatrix4* out);

// Axis-angle forms: the axis is used as passed, not normalised; a ZVector4
// carries the angle in w.
ZMatrix3    ToMatrix3(const ZVector4& axisAngle);
void        ToMatrix3(const ZVector4& axisAngle, ZMatrix3* out);
ZMatrix3    ToMatrix3(const ZVector3& axis, float angle);
void        ToMatrix3(const ZVector3& axis, float angle, ZMatrix3* out);

ZQuaternion ToQuaternion(const ZMatrix3& m);
void        ToQuaternion(const ZMatrix3& m, ZQuaternion* out);
ZQuaternion ToQuaternion(const ZMatrix4& m);
void        ToQuaternion(const ZMatrix4& m, ZQuaternion* out);
// The pure quaternion (v, 0).
ZQuaternion ToQuaternion(const ZVector3& v);
void        ToQuaternion(const ZVector3& v, ZQuaternion* out);
ZQuaternion ToQuaternion(const ZVector4& axisAngle);
void        ToQuaternion(const ZVector4& axisAngle, ZQuaternion* out);
ZQuaternion ToQuaternion(const ZVector3& axis, float angle);
void        ToQuaternion(const ZVector3& axis, float angle, ZQuaternion* out);

// Near the identity the axis is the short raw vector part, not a unit vector.
ZVector4    ToAxisAngle(const ZQuaternion& q);
void        ToAxisAngle(const ZQuaternion& q, ZVector4* out);
void        ToAxisAngle(const ZQuaternion& q, ZVector3* axis, float* angle);

// Vector inputs are taken as unit length.
float       Angle(const ZVector2& a, const ZVector2& b);
float       Angle(const ZVector3& a, const ZVector3& b);
// 2 acos(dot): no absolute value, so it runs up to 2 pi; a zero dot gives 0.
float       Angle(const ZQuaternion& a, const ZQuaternion& b);
// Positive when to lies a right-handed turn about axis away from from.
float       SignedAngle(const ZVector3& from, const ZVector3& to, const ZVector3& axis);

ZVector2    Slerp(const ZVector2& a, const ZVector2& b, float t);
ZVector3    Slerp(const ZVector3& a, const ZVector3& b, float t);
// Takes the shorter arc; the result is not normalised.
ZQuaternion Slerp(const ZQuaternion& a, const ZQuaternion& b, float t);
// Normalised; no shorter-arc test.
ZQuaternion Lerp(const ZQuaternion& a, const ZQuaternion& b, float t);

// Turns from toward to by at most maxAngle. The vector forms return unit
// directions whatever the input lengths.
ZVector2    RotateTowards(const ZVector2& from, const ZVector2& to, float maxAngle);
ZVector3    RotateTowards(const ZVector3& from, const ZVector3& to, float maxAngle);
ZQuaternion RotateTowards(const ZQuaternion& from, const ZQuaternion& to, float maxAngle);

// u and v perpendicular to n and each other; n must not be zero.
void        GenerateOrthonormalBasis(const ZVector3& n, ZVector3* u, ZVector3* v);
void        DebugGenerateOrthonormalBasis(const ZVector3& n, ZVector3* u, ZVector3* v);

// The unit q for which Q^T a Q is diagonal, Q = ToMatrix3(q), a symmetric.
ZQuaternion CreateDiagonalizer(const ZMatrix3& a);

}
