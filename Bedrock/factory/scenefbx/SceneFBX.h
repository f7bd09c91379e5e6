#pragma once

#include "math/Matrix4.h"

#include <map>
#include <string>
#include <vector>

// One bone of a skinned model: its offset from the file and its matrix in
// the current pose.
class BoneInfo
{
public:
    MathLib::ZMatrix4 offset;
    MathLib::ZMatrix4 final;
};

// A loaded model. So far it holds what joint attachment reads: whether the
// model is skinned and its bones by name.
class SceneFBX
{
public:
    std::map<std::string, unsigned> boneMapping;
    std::vector<BoneInfo>           boneInfo;
    bool                            hasBones = false;
};
