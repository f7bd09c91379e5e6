#pragma once

#include "runtime/Component.h"

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <list>
#include <string>
#include <vector>

class GameObject;

// A component with a variable of every type word the file readers know, so
// the fuzz programs reach every reading rule, the object references included.
// The engine's own classes hold only some of them.
class FuzzProbe : public Component
{
public:
    FuzzProbe();
    FuzzProbe(const FuzzProbe& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
    void       AddToImGUIPlusPlus() override;

    int                            wholeNumber = 0;
    long                           longNumber = 0;
    float                          fraction = 0.0f;
    bool                           flag = false;
    std::string                    text;
    MathLib::ZVector2              pair;
    MathLib::ZVector3              triple;
    MathLib::ZVector4              quadruple;
    std::vector<int>               wholeNumbers;
    std::vector<long>              longNumbers;
    std::vector<float>             fractions;
    std::vector<bool>              flags;
    std::vector<std::string>       texts;
    std::vector<MathLib::ZVector2> pairs;
    std::vector<MathLib::ZVector3> triples;
    std::vector<MathLib::ZVector4> quadruples;
    std::vector<GameObject*>       targets;
    std::vector<Component*>        parts;
    std::list<int>                 listed;
};
