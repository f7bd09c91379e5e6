#pragma once

#include "runtime/Monobehaviour.h"

// The fade of a full-screen sprite such as the prefab "White": its
// direction, speed and whether the object goes once the fade is done.
class Fade : public Monobehaviour
{
public:
    Fade();
    Fade(const Fade& other);

    Component* GetClass() override;
    Component* Clone() override;
               ~Fade() override;

    float      speed = 0.5f;
    bool       fadeIn = false;
    bool       destroyWhenDone = false;

private:
    void       Reflect();
};
