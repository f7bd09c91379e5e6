#pragma once

#include "math/Vector4.h"

#include <cstddef>
#include <cstdint>

// One light of the lighting pass, laid out as an element of the std140
// "LightBlock" array: 128 bytes, every vec4 on a 16-byte boundary.
class LightRecord
{
public:
    void              SetUmbra(float degrees);
    void              SetPenumbra(float degrees);

    MathLib::ZVector4 position = MathLib::ZVector4(2.0f, 2.0f, 2.0f, 1.0f);
    MathLib::ZVector4 viewPosition;
    MathLib::ZVector4 lookAt = MathLib::ZVector4(0.0f, 0.0f, 0.0f, 1.0f);
    MathLib::ZVector4 viewDirection;
    MathLib::ZVector4 diffuse = MathLib::ZVector4(0.7f, 0.3f, 0.0f, 1.0f);
    // Never written by the renderer.
    MathLib::ZVector4 spareColour = MathLib::ZVector4(0.3f, 0.3f, 0.3f, 1.0f);
    float             spareScalar = 20.0f;
    int32_t           lightType = 2;
    // Radians.
    float             umbra = 0.05f;
    float             penumbra = 0.0f;
    MathLib::ZVector4 cs = MathLib::ZVector4(1.0f, 0.0f, 0.0f, 0.0f);
};

static_assert(sizeof(LightRecord) == 128, "a light record is one std140 array element");
static_assert(offsetof(LightRecord, spareScalar) == 96 && offsetof(LightRecord, lightType) == 100 &&
              offsetof(LightRecord, umbra) == 104 && offsetof(LightRecord, penumbra) == 108 &&
              offsetof(LightRecord, cs) == 112, "the light record's scalars sit where std140 puts them");

inline void LightRecord::SetUmbra(float degrees)
{
    umbra = degrees * 0.017453292f;
}

inline void LightRecord::SetPenumbra(float degrees)
{
    penumbra = degrees * 0.017453292f;
}
