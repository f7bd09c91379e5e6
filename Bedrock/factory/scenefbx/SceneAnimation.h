#pragma once

#include "math/Quaternion.h"
#include "math/Vector3.h"

#include <string>
#include <vector>

namespace Json
{
class Value;
}

// The animation records of a skinned model, as its file holds them. Times are
// in ticks; the frame the renderer passes is used as the tick count directly.
class VectorKey
{
public:
    double            time = 0.0;
    MathLib::ZVector3 value;
};

class QuatKey
{
public:
    double               time = 0.0;
    // Stored x, y, z, w; the file writes w first.
    MathLib::ZQuaternion value = MathLib::ZQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
};

class AnimationChannel
{
public:
    std::string            nodeName;
    unsigned               numPositionKeys = 0;
    unsigned               numRotationKeys = 0;
    unsigned               numScalingKeys = 0;
    std::vector<VectorKey> positionKeys;
    std::vector<QuatKey>   rotationKeys;
    std::vector<VectorKey> scalingKeys;
};

class Animation
{
public:
    unsigned                      numChannels = 0;
    std::vector<AnimationChannel> channels;
    // Kept from the file; the pose uses neither.
    double                        ticksPerSecond = 0.0;
    double                        duration = 0.0;
};

// Appends one Animation per entry of the file's "Animations" value. A value of
// the wrong type, or a channel or key count of 0 or beyond its array, throws
// ModelFileError (factory/scenefbx/ModelJson.h).
void              ReadAnimations(std::vector<Animation>& animations, const Json::Value& value);

// The value at t: the pair of keys whose second is the first later than t, or
// the first pair once t reaches the last key; the factor is not clamped, and
// equal key times give the first key of the pair. No keys give zero.
MathLib::ZVector3    InterpolateVector(const std::vector<VectorKey>& keys, float t);
// The same pair rule, slerped and normalised; a zero result and no keys give
// the identity.
MathLib::ZQuaternion InterpolateRotation(const std::vector<QuatKey>& keys, float t);
