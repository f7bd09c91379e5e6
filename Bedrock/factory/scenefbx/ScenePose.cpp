/*
 * Computes the bone matrices of a skinned model for one frame. The first pose after a read
 * flattens the node tree into an array with parents ahead of their children; later poses walk that
 * array once, without recursion or name lookups. Each node's global matrix builds on its parent's,
 * and nodes tied to a bone also write that bone's final matrix, which is then copied to the
 * caller.
 */
#include "factory/scenefbx/SceneFBX.h"

#include <algorithm>

using namespace MathLib;

void SceneFBX::FlattenPose(const SceneNode& node, int parent)
{
    PoseNode flat;
    flat.parent = parent;
    flat.transform = node.transform;
    // The first channel of the first animation that names the node.
    const Animation& animation = animations.front();
    // The smaller of the stored count and the real length, so the channel index kept here is valid
    // when a pose uses it.
    const size_t searched = std::min<size_t>(animation.numChannels, animation.channels.size());
    for (size_t c = 0; c < searched; ++c)
    {
        if (animation.channels[c].nodeName == node.name)
        {
            flat.channel = static_cast<int>(c);
            break;
        }
    }
    const std::map<std::string, unsigned>::const_iterator bone = boneMapping.find(node.name);
    if (bone != boneMapping.end() && bone->second < boneInfo.size())
    {
        flat.bone = static_cast<int>(bone->second);
    }
    // Taken before the push, so it is the node's own position and the parent index for its
    // children. A root with children A and B, where A has a child C, is stored as root, A, C, B
    // with parents -1, 0, 1, 0.
    const int index = static_cast<int>(poseNodes.size());
    poseNodes.push_back(flat);
    for (const SceneNode& child : node.children)
    {
        FlattenPose(child, index);
    }
}

void SceneFBX::EvaluatePose(float frame, std::vector<ZMatrix4>& out)
{
    if (!hasBones || animations.empty())
    {
        return;
    }
    if (poseNodes.empty())
    {
        FlattenPose(root, -1);
    }
    poseGlobals.resize(poseNodes.size());
    const Animation& animation = animations.front();
    for (size_t i = 0; i < poseNodes.size(); ++i)
    {
        const PoseNode& node = poseNodes[i];
        ZMatrix4 local = node.transform;
        if (node.channel >= 0)
        {
            // Scale, then rotation, then translation, written out: the rows
            // of the rotation scaled, the translation in row 3.
            const AnimationChannel& channel = animation.channels[static_cast<size_t>(node.channel)];
            const ZVector3 s = InterpolateVector(channel.scalingKeys, frame);
            const ZMatrix4 r = InterpolateRotation(channel.rotationKeys, frame).getMat();
            const ZVector3 p = InterpolateVector(channel.positionKeys, frame);
            local.rows[0] = r.rows[0] * s.x;
            local.rows[1] = r.rows[1] * s.y;
            local.rows[2] = r.rows[2] * s.z;
            local.rows[3] = ZVector4(p, 1.0f);
        }
        ZMatrix4& global = poseGlobals[i];
        // The parent's entry already holds this frame's matrix, because parents come first in the
        // array; any other order would mix in the last frame's pose.
        global = node.parent < 0 ? local : poseGlobals[static_cast<size_t>(node.parent)].Concat(local);
        if (node.bone >= 0)
        {
            BoneInfo& info = boneInfo[static_cast<size_t>(node.bone)];
            info.final = m_GlobalInverseTransform.Concat(global.Concat(info.offset));
        }
    }
    // Grows but never shrinks, so a caller can reuse one vector for several models; entries from
    // numBones on keep their old content.
    if (out.size() < numBones)
    {
        out.resize(numBones, ZMatrix4::cIdentity);
    }
    const size_t posed = std::min<size_t>(numBones, boneInfo.size());
    for (size_t b = 0; b < posed; ++b)
    {
        out[b] = boneInfo[b].final;
    }
}
