#pragma once

#include "runtime/Monobehaviour.h"

// Markers scenes and prefabs may name on missile objects; they do nothing.
class MisslePing : public Monobehaviour
{
public:
    Component* GetClass() override;
    Component* Clone() override;
               ~MisslePing() override;
};

class MissleLockOn : public Monobehaviour
{
public:
    Component* GetClass() override;
    Component* Clone() override;
               ~MissleLockOn() override;
};
