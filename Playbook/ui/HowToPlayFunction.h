#pragma once

#include "runtime/Monobehaviour.h"

// The pause menu's how-to-play page: shown by the pause menu, it hides
// itself on enter or pad "a"; nothing else closes it.
class HowToPlayFunction : public Monobehaviour
{
public:
    HowToPlayFunction() = default;
    HowToPlayFunction(const HowToPlayFunction& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~HowToPlayFunction() override;

    void       Update() override;

    int        padPort = 0;
    bool       inactive = true;
};
