#pragma once

namespace MathLib
{

class ZMatrix3;
class ZMatrix4;
class ZQuaternion;

// An order code packs: bit 0 frame (0 static axes, 1 rotating axes), bit 1
// repetition (third axis = first), bit 2 odd parity, bits 3-4 the first axis.
//
// Names read as the axes the angles x, y and z turn about, in that order:
// "s" names turn about the fixed world axes, x's turn first; "r" names turn
// about the body's own axes, x's turn first (so ZYXr is the rotation of XYZs
// with x and z exchanged).
namespace EulerOrders
{
    enum Enum
    {
        XYZs, ZYXr, XYXs, XYXr, XZYs, YZXr, XZXs, XZXr,
        YZXs, XZYr, YZYs, YZYr, YXZs, ZXYr, YXYs, YXYr,
        ZXYs, YXZr, ZXZs, ZXZr, ZYXs, XYZr, ZYZs, ZYZr,
        Count   // the number of orders, not an order
    };
}

class ZEulerAngles
{
public:
    float            x = 0.0f;
    float            y = 0.0f;
    float            z = 0.0f;
    EulerOrders::Enum order = EulerOrders::XYZs;

    ZEulerAngles() = default;
    ZEulerAngles(float x, float y, float z, EulerOrders::Enum order);
};

ZQuaternion  ToQuaternion(const ZEulerAngles& e);
void         ToQuaternion(const ZEulerAngles& e, ZQuaternion* out);
ZMatrix3     ToMatrix3(const ZEulerAngles& e);
void         ToMatrix3(const ZEulerAngles& e, ZMatrix3* out);
ZMatrix4     ToMatrix4(const ZEulerAngles& e);
void         ToMatrix4(const ZEulerAngles& e, ZMatrix4* out);

// Angles come back in [-pi, pi]. The pointer forms take the order from *out.
ZEulerAngles ToEulerAngles(const ZMatrix3& m, EulerOrders::Enum order);
ZEulerAngles ToEulerAngles(const ZMatrix4& m, EulerOrders::Enum order);
ZEulerAngles ToEulerAngles(const ZQuaternion& q, EulerOrders::Enum order);
void         ToEulerAngles(const ZMatrix3& m, ZEulerAngles* out);
void         ToEulerAngles(const ZMatrix4& m, ZEulerAngles* out);
void         ToEulerAngles(const ZQuaternion& q, ZEulerAngles* out);

}
