/*
 * Turns the "Animations" part of a model file into key lists and samples those lists at a given
 * tick. Reading goes from animation to channel to key, and each count is checked against its array
 * before it sizes anything, so a malformed channel stops the read by exception. Sampling needs no
 * file: both interpolators ask PairAt for two neighbouring keys and a factor, then blend them,
 * linearly for vectors and by Slerp for rotations. Nothing is cached between calls, so each sample
 * searches its key list from the start.
 */
#include "factory/scenefbx/SceneAnimation.h"

#include "factory/scenefbx/ModelJson.h"
#include "math/Rotation.h"

#include <cmath>

using namespace MathLib;

namespace
{

// A key count must name at least one key and no more than its array holds.
unsigned KeyCount(const Json::Value& channel, const char* countKey, const char* arrayKey)
{
    const Json::Value& count = modeljson::Member(channel, countKey);
    const unsigned n = modeljson::Count(count, countKey);
    // The array may be longer than the count: with 3 named and 5 stored, the first 3 are read and
    // the rest ignored. A count of 0 is refused, so a channel that was read has at least one key
    // of each kind.
    if (n == 0 || n > modeljson::Length(modeljson::Member(channel, arrayKey), arrayKey))
    {
        modeljson::Refuse(count, std::string("\"") + countKey + "\" must be from 1 to the length of \"" + arrayKey +
                                     "\"");
    }
    return n;
}

void ReadVectorKeys(const Json::Value& array, unsigned count, const char* what, std::vector<VectorKey>& keys)
{
    modeljson::Entries entries(array, what);
    keys.resize(count);
    for (VectorKey& key : keys)
    {
        const Json::Value& entry = entries.Next();
        key.time = modeljson::Number(modeljson::Member(entry, "mTime"), "mTime");
        key.value = modeljson::Vector3(modeljson::Member(entry, "mValue"), "mValue");
    }
}

void ReadRotationKeys(const Json::Value& array, unsigned count, std::vector<QuatKey>& keys)
{
    modeljson::Entries entries(array, "mRotationKeys");
    keys.resize(count);
    for (QuatKey& key : keys)
    {
        const Json::Value& entry = entries.Next();
        key.time = modeljson::Number(modeljson::Member(entry, "mTime"), "mTime");
        key.value = modeljson::Quaternion(modeljson::Member(entry, "mValue"), "mValue");
    }
}

AnimationChannel ReadChannel(const Json::Value& entry)
{
    AnimationChannel channel;
    channel.nodeName = modeljson::String(modeljson::Member(entry, "mNodeName"), "mNodeName");
    // The three counts are checked before any keys are read, because the readers below resize to
    // them; an unchecked count could ask for far more memory than the file's array justifies.
    channel.numPositionKeys = KeyCount(entry, "mNumPositionKeys", "mPositionKeys");
    channel.numRotationKeys = KeyCount(entry, "mNumRotationKeys", "mRotationKeys");
    channel.numScalingKeys = KeyCount(entry, "mNumScalingKeys", "mScalingKeys");
    ReadVectorKeys(modeljson::Member(entry, "mScalingKeys"), channel.numScalingKeys, "mScalingKeys",
                   channel.scalingKeys);
    ReadVectorKeys(modeljson::Member(entry, "mPositionKeys"), channel.numPositionKeys, "mPositionKeys",
                   channel.positionKeys);
    ReadRotationKeys(modeljson::Member(entry, "mRotationKeys"), channel.numRotationKeys, channel.rotationKeys);
    return channel;
}

// The first pair whose second key is later than t; at or past the last key
// the first pair. The factor is that of t between the pair's times.
template<typename Key>
float PairAt(const std::vector<Key>& keys, float t, size_t& first)
{
    first = 0;
    // Needs at least two keys, since keys[first + 1] is read below. With keys at 0, 10 and 20, t =
    // 12 passes over the first pair and stops at i = 1, giving the factor (12 - 10) / 10 = 0.2. A
    // t of -5 stops at i = 0 with the factor -0.5.
    for (size_t i = 0; i + 1 < keys.size(); ++i)
    {
        if (t < keys[i + 1].time)
        {
            first = i;
            break;
        }
    }
    // A pair of equal times holds its first key.
    const float span = static_cast<float>(keys[first + 1].time - keys[first].time);
    return span != 0.0f ? (t - static_cast<float>(keys[first].time)) / span : 0.0f;
}

}

void ReadAnimations(std::vector<Animation>& animations, const Json::Value& value)
{
    modeljson::Entries entries(value, "Animations");
    const unsigned count = modeljson::Length(value, "Animations");
    for (unsigned a = 0; a < count; ++a)
    {
        const Json::Value& entry = entries.Next();
        Animation animation;
        const Json::Value& channelCount = modeljson::Member(entry, "mNumChannels");
        animation.numChannels = modeljson::Count(channelCount, "mNumChannels");
        animation.duration = modeljson::Number(modeljson::Member(entry, "Duration"), "Duration");
        animation.ticksPerSecond = modeljson::Number(modeljson::Member(entry, "TicksPerSecond"), "TicksPerSecond");
        const Json::Value& nodes = modeljson::Member(entry, "AnimationNodes");
        // Checked before the reserve and the loop below, which both rely on the count. Nodes past
        // the count are ignored, as with keys.
        if (animation.numChannels == 0 || animation.numChannels > modeljson::Length(nodes, "AnimationNodes"))
        {
            modeljson::Refuse(channelCount, "\"mNumChannels\" must be from 1 to the length of \"AnimationNodes\"");
        }
        modeljson::Entries channels(nodes, "AnimationNodes");
        animation.channels.reserve(animation.numChannels);
        for (unsigned c = 0; c < animation.numChannels; ++c)
        {
            animation.channels.push_back(ReadChannel(channels.Next()));
        }
        // Appended once complete, so an exception in a channel leaves out the animation being read
        // but keeps those before it; the caller has to clear them.
        animations.push_back(std::move(animation));
    }
}

ZVector3 InterpolateVector(const std::vector<VectorKey>& keys, float t)
{
    // PairAt needs two keys, so shorter lists are settled here: a single key holds its value for
    // every t.
    if (keys.size() < 2)
    {
        return keys.empty() ? ZVector3() : keys[0].value;
    }
    size_t i = 0;
    const float f = PairAt(keys, t, i);
    const ZVector3& a = keys[i].value;
    const ZVector3& b = keys[i + 1].value;
    return ZVector3(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z));
}

ZQuaternion InterpolateRotation(const std::vector<QuatKey>& keys, float t)
{
    ZQuaternion q = ZQuaternion::cIdentity;
    if (keys.size() == 1)
    {
        q = keys[0].value;
    }
    else if (keys.size() > 1)
    {
        size_t i = 0;
        const float f = PairAt(keys, t, i);
        q = Slerp(keys[i].value, keys[i + 1].value, f);
    }
    // A lone key taken straight from the file passes through here too, so its length need not be
    // 1: (0, 0, 0, 2) has the squared length 4 and comes out as (0, 0, 0, 1). Zero is caught
    // first, as dividing by it would give no usable rotation.
    const float lengthSq = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (lengthSq == 0.0f)
    {
        return ZQuaternion::cIdentity;
    }
    const float length = std::sqrt(lengthSq);
    return ZQuaternion(q.x / length, q.y / length, q.z / length, q.w / length);
}
