#pragma once

#include "runtime/Monobehaviour.h"

#include <string>

// Keeps the free-flying player near the world origin: past "warningBound"
// the warning sprite fades in, past "maxBound" the scene starts again with
// the sound faded out.
class BoundaryChecker : public Monobehaviour
{
public:
    BoundaryChecker();
    BoundaryChecker(const BoundaryChecker& other);

    Component*  GetClass() override;
    Component*  Clone() override;
                ~BoundaryChecker() override;

    void        Start() override;
    void        Update() override;

    float       maxBound = 0.0f;
    float       warningBound = 0.0f;
    // The scene current at Start, which the boundary reloads.
    std::string sceneName;

private:
    void        Reflect();
};
