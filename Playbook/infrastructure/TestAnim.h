#pragma once

#include "runtime/Monobehaviour.h"

class AnimationComponent;

// Plays ("p"), pauses ("o") and stops ("l") the animation of its object.
class TestAnim : public Monobehaviour
{
public:
    TestAnim() = default;
    TestAnim(const TestAnim& other) = default;

    Component*          GetClass() override;
    Component*          Clone() override;
                        ~TestAnim() override;

    void                Start() override;
    void                Update() override;

    // Found again every frame, so a component removed since is never used.
    AnimationComponent* animation = nullptr;
};
